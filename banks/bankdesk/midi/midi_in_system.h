#pragma once
// IMidiInSystem: the system's MIDI input functions as the MIDI input manager
// uses them (platform/media/midi.h). SystemMidiIn() calls them directly; a
// test puts a recording layer in between (banks/bankdesk/testing). Every
// function as its midiIn... counterpart; any thread.

#include "platform/media/midi.h"

class IMidiInSystem {
  public:
    virtual UINT GetNumDevs() = 0;
    virtual MMRESULT GetDevCaps(UINT deviceId, MIDIINCAPS* caps) = 0;
    virtual MMRESULT Open(HMIDIIN* handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) = 0;
    virtual MMRESULT Start(HMIDIIN handle) = 0;
    virtual MMRESULT Stop(HMIDIIN handle) = 0;
    virtual MMRESULT Close(HMIDIIN handle) = 0;
    virtual MMRESULT GetErrorText(MMRESULT result, char* text, UINT cchText) = 0;

  protected:
    ~IMidiInSystem() = default;
};

// The system's own MIDI inputs (virtual devices and ALSA sequencer ports).
IMidiInSystem& SystemMidiIn();
