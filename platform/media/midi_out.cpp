// MIDI output handles: a short message goes to the device at once, on the
// caller's thread.

#include "platform/media/midi.h"

#include "platform/media/midi_device.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

using namespace media_detail;

namespace {

struct OutputPort {
    std::shared_ptr<MidiOutputDevice> device;
    MIDIOUTPROC callback;
    DWORD_PTR instance;
};

struct OutputTable {
    std::mutex mutex;
    std::map<HMIDIOUT, OutputPort> ports;
};

OutputTable& Outputs()
{
    static OutputTable table;
    return table;
}

std::shared_ptr<MidiOutputDevice> FindDevice(HMIDIOUT handle)
{
    std::lock_guard lock(Outputs().mutex);
    auto it = Outputs().ports.find(handle);
    return it == Outputs().ports.end() ? nullptr : it->second.device;
}

// The device list is fetched again on each call, so ids follow the current order of
// ListMidiOutputs. MIDI_MAPPER picks the first listed output, and any id past the end gives null.
std::shared_ptr<MidiOutputDevice> OutputDevice(UINT_PTR deviceId)
{
    auto list = ListMidiOutputs();
    if (deviceId == MIDI_MAPPER) return list.empty() ? nullptr : list.front();
    return deviceId < list.size() ? list[deviceId] : nullptr;
}

} // namespace

UINT midiOutGetNumDevs()
{
    return static_cast<UINT>(ListMidiOutputs().size());
}

MMRESULT midiOutGetDevCaps(UINT_PTR deviceId, MIDIOUTCAPS* caps, UINT cbCaps)
{
    if (!caps) return MMSYSERR_INVALPARAM;
    auto device = OutputDevice(deviceId);
    // A null device for MIDI_MAPPER can only mean the list is empty, so it gets MIDIERR_NODEVICE.
    // Other ids get MMSYSERR_BADDEVICEID.
    if (!device) return deviceId == MIDI_MAPPER ? MIDIERR_NODEVICE : MMSYSERR_BADDEVICEID;
    MIDIOUTCAPS full{};
    full.vDriverVersion = 0x0100;
    // At most MAXPNAMELEN - 1 (31) characters are copied into the zeroed struct, so the name
    // always keeps a terminating zero.
    device->Name().copy(full.szPname, MAXPNAMELEN - 1);
    full.wTechnology = MOD_MIDIPORT;
    full.wChannelMask = 0xFFFF;
    // Copies min(cbCaps, sizeof full) bytes, so a caller with a smaller struct gets only its
    // leading fields, and a cbCaps of 0 copies nothing.
    std::memcpy(caps, &full, std::min<std::size_t>(cbCaps, sizeof full));
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    if (!handle) return MMSYSERR_INVALPARAM;
    DWORD kind = flags & CALLBACK_TYPEMASK;
    if (kind != CALLBACK_NULL && kind != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
    auto device = OutputDevice(deviceId);
    if (!device) return deviceId == MIDI_MAPPER ? MIDIERR_NODEVICE : MMSYSERR_BADDEVICEID;
    if (MMRESULT claimed = device->Claim(); claimed != MMSYSERR_NOERROR) return claimed;

    auto h = reinterpret_cast<HMIDIOUT>(NextMidiHandleValue());
    auto proc = kind == CALLBACK_FUNCTION ? reinterpret_cast<MIDIOUTPROC>(callback) : nullptr;
    {
        std::lock_guard lock(Outputs().mutex);
        // The entry is in the table before *handle is set and before MOM_OPEN is sent, so the
        // callback can already use the handle.
        Outputs().ports.emplace(h, OutputPort{device, proc, instance});
    }
    *handle = h;
    // The callback runs on the caller's thread after the table lock is released. It may therefore
    // call other midiOut functions without locking the non-recursive mutex twice.
    if (proc) proc(h, MOM_OPEN, instance, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message)
{
    auto device = FindDevice(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    // A result of 0 means refused: any accepted message keeps a status byte of 0x80 or more, so it
    // is never 0.
    DWORD checked = CheckedShortMessage(message);
    if (!checked) return MMSYSERR_INVALPARAM;
    return device->Send(checked);
}

MMRESULT midiOutReset(HMIDIOUT handle)
{
    auto device = FindDevice(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    for (DWORD channel = 0; channel < 16; ++channel) {
        // Control change (0xB0 | channel) with controller 123, the MIDI all-notes-off, sent on all
        // 16 channels. For channel 9 the packed message is 0x7BB9. The first failure stops the
        // loop and is returned.
        MMRESULT sent = device->Send(0xB0 | channel | (123u << 8));
        if (sent != MMSYSERR_NOERROR) return sent;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle)
{
    OutputPort port;
    {
        std::lock_guard lock(Outputs().mutex);
        auto it = Outputs().ports.find(handle);
        if (it == Outputs().ports.end()) return MMSYSERR_INVALHANDLE;
        // The entry leaves the table first, so later calls with this handle get
        // MMSYSERR_INVALHANDLE. Release and MOM_CLOSE then run outside the lock.
        port = std::move(it->second);
        Outputs().ports.erase(it);
    }
    port.device->Release();
    if (port.callback) port.callback(handle, MOM_CLOSE, port.instance, 0, 0);
    return MMSYSERR_NOERROR;
}
