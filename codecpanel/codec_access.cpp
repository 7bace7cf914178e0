/*
 * Reaches the card's codec through one device handle for the whole process, kept in an atomic.
 * OpenCardDevice publishes the handle with a compare-exchange, and every other call loads it and
 * answers false while it is null. SendPort packs each port access into one PORT_ACCESS device
 * call. WriteCodecRegister polls the codec address port for the ready bit, then writes the address
 * and then the data. ResetCodec puts its codec write between configuration-port writes.
 */
#include "codecpanel/codec_access.h"

#include "codecpanel/codec_poll_clock.h"
#include "platform/card/card_device.h"
#include "platform/win/dialogs/dialogs.h"

#include <atomic>

namespace {

constexpr const char* kDeviceName = "\\\\.\\VIRUREV.VXD";
constexpr DWORD kConfigLinkOff = 0x00070000;
constexpr DWORD kConfigResetting = 0x00004010;
constexpr DWORD kConfigRunning = 0x00004013;

// The process's device; null while none is open.
std::atomic<HANDLE> g_device{nullptr};

// Answers false without any device call while no handle is open. Otherwise it answers whether
// DeviceIoControl succeeded; the returned byte count is never looked at.
bool SendPort(WORD operation, WORD port, WORD width, DWORD value, void* out, DWORD outSize)
{
    HANDLE device = g_device.load();
    if (!device) return false;
    CardPortRequest request;
    request.operation = operation;
    request.width = width;
    request.port = port;
    request.value = value;
    DWORD returned = 0;
    return DeviceIoControl(device, static_cast<DWORD>(CardDriverIoctl::PORT_ACCESS), &request, sizeof request,
                           out, outSize, &returned, nullptr) != FALSE;
}

} // namespace

bool OpenCardDevice()
{
    if (g_device.load()) return true;
    HANDLE device = CreateFile(kDeviceName, 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (device == INVALID_HANDLE_VALUE) return false;
    HANDLE none = nullptr;
    // When two threads open at once, only the first to swap null for its handle keeps it. The
    // other closes its own handle and still answers true, because a device is open.
    if (!g_device.compare_exchange_strong(none, device)) CloseHandle(device); // another thread won
    return true;
}

bool CardDeviceIsOpen()
{
    return g_device.load() != nullptr;
}

bool PortWrite(WORD port, WORD width, DWORD value)
{
    return SendPort(CARD_PORT_WRITE, port, width, value, nullptr, 0);
}

bool PortRead(WORD port, WORD width, BYTE* out)
{
    // A width that CardPortWidthBytes maps to 0 bytes is refused before any device call.
    DWORD size = CardPortWidthBytes(width);
    if (!g_device.load() || size == 0) return false;
    // Only buffer[0] reaches the caller, so a word or dword read keeps just its lowest byte.
    BYTE buffer[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    bool ok = SendPort(CARD_PORT_READ, port, width, CARD_PORT_READ_VALUE, buffer, size);
    *out = buffer[0];
    return ok;
}

bool WriteCodecRegister(BYTE reg, WORD value)
{
    if (!g_device.load()) return false;
    // A failed read leaves all ones, which reads as ready; the writes that
    // follow fail as well, so the result is still false.
    bool readOk = false;
    BYTE status = 0;
    // The first poll reads at once and each later poll waits first. That gives at most 100 waits
    // of 5 ms, so about 500 ms before giving up.
    for (int poll = 0; poll < kCodecReadyPolls; ++poll) {
        if (poll > 0) CurrentCodecPollClock().Wait(kCodecPollWaitMs);
        readOk = PortRead(CARD_PORT_CODEC_ADDRESS, CARD_PORT_BYTE, &status);
        if (status & CARD_CODEC_READY) break;
    }
    // Only the status from the last read decides whether the write goes ahead.
    if (!(status & CARD_CODEC_READY)) return false;
    bool addressOk = PortWrite(CARD_PORT_CODEC_ADDRESS, CARD_PORT_BYTE, reg);
    bool dataOk = PortWrite(CARD_PORT_CODEC_DATA, CARD_PORT_WORD, value);
    return readOk && addressOk && dataOk;
}

bool ResetCodec()
{
    if (!g_device.load()) return false;
    PortWrite(CARD_PORT_CONFIG, CARD_PORT_DWORD, kConfigLinkOff);
    PortWrite(CARD_PORT_CONFIG, CARD_PORT_DWORD, kConfigResetting);
    bool reset = WriteCodecRegister(AC97_RESET, 0);
    // This runs whether or not the codec write succeeded, so the configuration port always ends on
    // kConfigRunning.
    PortWrite(CARD_PORT_CONFIG, CARD_PORT_DWORD, kConfigRunning);
    if (!reset) MessageBox(nullptr, kCodecNotReadyText, kCardWarningCaption, MB_OK | MB_ICONWARNING);
    return reset;
}
