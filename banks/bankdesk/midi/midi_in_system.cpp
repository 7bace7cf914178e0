// SystemMidiIn: the platform's MIDI input functions behind IMidiInSystem.

#include "banks/bankdesk/midi/midi_in_system.h"

namespace {

// Each method forwards its arguments unchanged to the midiIn function of the same name and returns
// that function's result.
class SystemMidiInputs final : public IMidiInSystem {
  public:
    UINT GetNumDevs() override { return midiInGetNumDevs(); }
    MMRESULT GetDevCaps(UINT deviceId, MIDIINCAPS* caps) override
    {
        // The size passed is that of MIDIINCAPS, the type the caller's pointer points to.
        return midiInGetDevCaps(deviceId, caps, sizeof *caps);
    }
    MMRESULT Open(HMIDIIN* handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) override
    {
        return midiInOpen(handle, deviceId, callback, instance, flags);
    }
    MMRESULT Start(HMIDIIN handle) override { return midiInStart(handle); }
    MMRESULT Stop(HMIDIIN handle) override { return midiInStop(handle); }
    MMRESULT Close(HMIDIIN handle) override { return midiInClose(handle); }
    MMRESULT GetErrorText(MMRESULT result, char* text, UINT cchText) override
    {
        return midiInGetErrorText(result, text, cchText);
    }
};

} // namespace

IMidiInSystem& SystemMidiIn()
{
    // One function-local instance, built on the first call and handed to every caller; it holds no
    // state of its own.
    static SystemMidiInputs inputs;
    return inputs;
}
