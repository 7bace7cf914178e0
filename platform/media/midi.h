#pragma once
// MIDI input and output devices. Devices are numbered 0 .. count - 1: first the
// virtual devices this process has plugged in (virtual_midi.h), in plugging
// order, then, where the machine has an ALSA sequencer, this process's own
// sequencer ports ("Zarn MIDI In" / "Zarn MIDI Out", which other ALSA programs
// connect to) and every other client's port. Numbers are taken afresh at each
// call, as devices come and go; an open handle stays with its device.
//
// A short message is packed as status | data1 << 8 | data2 << 16; bytes a kind
// does not use are ignored on output and zero on input. Accepted kinds: channel
// messages 0x80-0xEF, system common 0xF1, 0xF2, 0xF3, 0xF6 and real time
// 0xF8-0xFF (0xF9 and 0xFD excepted). System exclusive is not carried.
//
// Every function may be called from any thread. Results: MMSYSERR_NOERROR, or
//  MMSYSERR_BADDEVICEID   no device with that number;
//  MMSYSERR_ALLOCATED     the device is already open (through any handle);
//  MMSYSERR_INVALHANDLE   a handle that is closed or was never opened;
//  MMSYSERR_NODRIVER      the device has disappeared since it was opened
//                         (the handle must still be closed);
//  MMSYSERR_HANDLEBUSY    midiInStart/Stop/Reset/Close called from inside a
//                         MIDI input callback (it would wait for itself);
//  MMSYSERR_INVALFLAG     a callback kind other than CALLBACK_NULL/FUNCTION;
//  MMSYSERR_INVALPARAM    a null pointer or a message that is not a short one.

#include "platform/media/mm_types.h"

using HMIDIIN = struct MidiInHandle*;
using HMIDIOUT = struct MidiOutHandle*;

// Input callback messages; dwParam1 and dwParam2 as noted.
constexpr UINT MIM_OPEN = 0x3C1;     // from inside midiInOpen
constexpr UINT MIM_CLOSE = 0x3C2;    // from inside midiInClose
constexpr UINT MIM_DATA = 0x3C3;     // packed message, milliseconds since midiInStart
constexpr UINT MIM_MOREDATA = 0x3CC; // as MIM_DATA, with more messages waiting (MIDI_IO_STATUS)
// Output callback messages.
constexpr UINT MOM_OPEN = 0x3C7;
constexpr UINT MOM_CLOSE = 0x3C8;

// Open flag of an input: report MIM_MOREDATA while messages are queued behind.
constexpr DWORD MIDI_IO_STATUS = 0x00000020;
// Output device number that stands for the first output device.
constexpr UINT MIDI_MAPPER = 0xFFFFFFFFu;

constexpr WORD MOD_MIDIPORT = 1;

using MIDIINPROC = void (*)(HMIDIIN, UINT msg, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);
using MIDIOUTPROC = void (*)(HMIDIOUT, UINT msg, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

struct MIDIINCAPS {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char szPname[MAXPNAMELEN]; // product name, UTF-8, cut to fit
    DWORD dwSupport;
};

struct MIDIOUTCAPS {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char szPname[MAXPNAMELEN];
    WORD wTechnology; // MOD_MIDIPORT
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask; // 0xFFFF: all sixteen channels
    DWORD dwSupport;
};

UINT midiInGetNumDevs();
// Copies up to cbCaps bytes of the device's capabilities.
MMRESULT midiInGetDevCaps(UINT_PTR deviceId, MIDIINCAPS* caps, UINT cbCaps);
// callback is a MIDIINPROC (CALLBACK_FUNCTION) or 0 (CALLBACK_NULL); it runs on
// the handle's own input thread, one message at a time, except MIM_OPEN and
// MIM_CLOSE, which run inside midiInOpen and midiInClose. Input waits for midiInStart.
MMRESULT midiInOpen(HMIDIIN* handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
// Starts input and its time stamps at zero; messages arriving before are dropped.
MMRESULT midiInStart(HMIDIIN handle);
// Stops input; messages already queued are still delivered before it returns.
MMRESULT midiInStop(HMIDIIN handle);
MMRESULT midiInReset(HMIDIIN handle);
// Stops input, waits for the input thread to end, then frees the handle.
MMRESULT midiInClose(HMIDIIN handle);
// The text of a result code, cut to cchText (terminating zero included).
MMRESULT midiInGetErrorText(MMRESULT result, char* text, UINT cchText);

UINT midiOutGetNumDevs();
MMRESULT midiOutGetDevCaps(UINT_PTR deviceId, MIDIOUTCAPS* caps, UINT cbCaps);
// deviceId may be MIDI_MAPPER (MIDIERR_NODEVICE when there is no device).
// callback is a MIDIOUTPROC receiving MOM_OPEN and MOM_CLOSE, or 0.
MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
// Sends one short message at once, on the caller's thread.
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
// Sends "all notes off" (controller 123) on every channel.
MMRESULT midiOutReset(HMIDIOUT handle);
MMRESULT midiOutClose(HMIDIOUT handle);
MMRESULT midiOutGetErrorText(MMRESULT result, char* text, UINT cchText);
