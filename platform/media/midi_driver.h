#pragma once
// MIDI output drivers: modules of the install folder whose ports are MIDI
// outputs of every process of the user, as a sound card's driver makes its
// synthesizer a MIDI output of every program. A driver is installed by its
// module name (module.h) as a value of kMidiDriversKey under
// HKEY_LOCAL_MACHINE, "midi" or "midi1" to "midi9" (InstallMidiDriver).
// Each listing of the output devices (midi.h) reads those values: the ports
// of each installed driver follow the process's virtual devices, in the
// values' order, and come before the ALSA sequencer's. A driver is loaded at
// the first listing that names it and stays loaded, so a handle of one of
// its ports never outlives its code; its ports then keep their objects for
// the process's life, and a port whose driver is no longer installed is
// left out of the listings (open handles stay with it).
//
// A driver exports, with C linkage, its one entry point
//   DWORD modMessage(UINT port, UINT message, DWORD_PTR param1, DWORD_PTR param2)
// which answers these messages:
//   MODM_GETNUMDEVS  the number of its ports (asked once, at its load)
//   MODM_GETDEVCAPS  the port's product name into the char[MAXPNAMELEN] at
//                    param1 (terminated; param2 is its size)
//   MODM_OPEN        takes the port for one handle of this process:
//                    MMSYSERR_NOERROR, or the refusal the opener gets
//   MODM_CLOSE       lets the port go (after a successful MODM_OPEN only)
//   MODM_DATA        plays the checked short message param1 (midi.h):
//                    MMSYSERR_NOERROR or the sender's error
// and MMSYSERR_NOTSUPPORTED to any other. The media layer calls it on the
// caller's thread, one call at a time per port.

#include "platform/base/hresult.h"
#include "platform/media/mm_types.h"

#include <string_view>

constexpr UINT MODM_GETNUMDEVS = 1;
constexpr UINT MODM_GETDEVCAPS = 2;
constexpr UINT MODM_OPEN = 3;
constexpr UINT MODM_CLOSE = 4;
constexpr UINT MODM_DATA = 7;

using MidiDriverEntry = DWORD (*)(UINT port, UINT message, DWORD_PTR param1, DWORD_PTR param2);

// Where the installed drivers are named, below HKEY_LOCAL_MACHINE.
inline constexpr char kMidiDriversKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32";
// How many drivers can be installed: "midi", then "midi1" to "midi9".
inline constexpr int kMidiDriverSlots = 10;

// Installs a driver by its module name under the first free value, unless a
// value names it already (compared ignoring case), in one write of the
// registry. ERROR_SUCCESS, ERROR_ALREADY_EXISTS when all ten values name
// other drivers, or the registry's error.
LONG InstallMidiDriver(std::string_view moduleName);
