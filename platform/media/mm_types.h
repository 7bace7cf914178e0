#pragma once
// Result codes and callback kinds shared by the multimedia functions: MIDI
// devices (midi.h), the multimedia timer (mm_timer.h) and media control (mci.h).

#include "platform/base/types.h"

using MMRESULT = UINT;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2; // no device with that number
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;   // the device is already open
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5; // closed or never-opened handle
constexpr MMRESULT MMSYSERR_NODRIVER = 6;    // the device has disappeared
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_BADERRNUM = 9; // no text for that result code
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MMSYSERR_HANDLEBUSY = 12; // called from inside the handle's own callback thread
constexpr MMRESULT MIDIERR_NODEVICE = 68;    // the MIDI mapper found no output device

// How a device reports to its opener (the high word of the open flags).
constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;

// Longest product name, terminating zero included.
constexpr int MAXPNAMELEN = 32;
// Room callers give for a result code's text.
constexpr int MAXERRORLENGTH = 256;
