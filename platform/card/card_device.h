#pragma once
// The card driver device: what a program opens as "\\.\VIRUREV.VXD" and
// talks to with DeviceIoControl.
//
// The device exists while the card is plugged in (card_store.h); opening it
// never creates or deletes a file, and any number of handles may be open in
// any number of processes. Two services answer on it:
//   - CardDriverIoctl::PORT_ACCESS: reads and writes of the card's I/O ports
//     (card_port_protocol.h). The codec registers and the card configuration
//     port live in the card's state, so every process sees one codec; each
//     handle has its own codec address latch, so two programs writing the
//     codec at once cannot mix one's register number with the other's value.
//   - CardDriverIoctl::ASIO: the ASIO service (card_asio_protocol.h), with
//     its instances, buffers and event clock kept in this process.
// Requests need a plugged-in, enabled card, except the two ASIO requests that
// only let go (ASIOFN_RELEASE_WAIT, ASIOFN_CLOSE_INSTANCE), so a driver can
// always stop. An ASIO instance belongs to the handle that opened it: the
// requests of other handles cannot reach it. Thread-safe: one thread may sit
// in an ASIO wait while others send requests on the same handle.

#include "platform/card/card_asio_protocol.h"
#include "platform/card/card_port_protocol.h"
#include "platform/os/handle.h"

// Arguments CreateFile takes as the system's programs pass them to a device.
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;

// Errors of the device beyond platform/os/errors.h.
constexpr LONG ERROR_NOT_READY = 21;     // the card's driver is disabled
constexpr LONG ERROR_GEN_FAILURE = 31;   // the device failed the request
constexpr LONG ERROR_DEV_NOT_EXIST = 55; // the card was taken out

struct OVERLAPPED; // overlapped requests are not served

// Opens a device by its "\\.\NAME" (case-insensitive). Access, share mode,
// creation mode and attributes are accepted as given; a device has no file
// to create or delete. INVALID_HANDLE_VALUE on failure: ERROR_FILE_NOT_FOUND
// for an unknown device or a card that is not plugged in (or whose state
// cannot be read, reported on standard error), ERROR_NOT_SUPPORTED for a name
// that is no device (files are opened through platform/os/files.h) and for
// FILE_FLAG_OVERLAPPED, ERROR_INVALID_PARAMETER for a null name. CloseHandle
// closes the handle and, with it, the ASIO instances opened through it.
HANDLE CreateFile(const char* name, DWORD access, DWORD shareMode, void* security, DWORD creation,
                  DWORD flags, HANDLE templateFile);

// Sends one request. *returned (when not null) receives the bytes written to
// `out`. `in` is read only when inSize is exactly the size of the code's
// request record. FALSE with the last error: ERROR_INVALID_HANDLE (not a
// device handle), ERROR_NOT_SUPPORTED (an OVERLAPPED given),
// ERROR_INVALID_FUNCTION (unknown code), ERROR_INVALID_PARAMETER (a malformed
// packet or an input of the wrong size), ERROR_INSUFFICIENT_BUFFER (the output is too small for the
// answer), ERROR_DEV_NOT_EXIST (the card was taken out), ERROR_NOT_READY (its
// driver is disabled), ERROR_GEN_FAILURE (the state cannot be read or
// written). A port write answers 0 bytes, a port read 1, 2 or 4, an ASIO
// request always a whole AsioDriverReply; a failed call answers 0.
BOOL DeviceIoControl(HANDLE device, DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize,
                     DWORD* returned, OVERLAPPED* overlapped);

// The memory behind a buffer token that an ASIOFN_CREATE_BUFFERS reply of
// this process handed out: bufferSize samples of CARD_ASIO_SAMPLE_BYTES each.
// nullptr for 0 and for tokens of buffers already disposed.
void* CardAsioBufferAddress(DWORD token);
