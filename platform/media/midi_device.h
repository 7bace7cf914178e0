#pragma once
// The devices behind the MIDI handles: a virtual device of this process or an
// ALSA sequencer port. The handle functions (midi_in.cpp, midi_out.cpp) see
// only these two interfaces; MidiDeviceList numbers them.

#include "platform/media/mm_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace media_detail {

// Receives a packed short message and its arrival time on the message clock;
// answers whether the handle took it (false while input is stopped).
using MidiSink = std::function<bool(DWORD message, std::uint64_t arrivalMs)>;

class MidiInputDevice {
  public:
    virtual ~MidiInputDevice() = default;
    virtual std::string Name() const = 0;
    virtual bool Present() const = 0;
    // Claims the device for one handle; MMSYSERR_ALLOCATED when it has one,
    // MMSYSERR_NODRIVER when the device is gone. The sink may be called on any
    // thread until Release returns.
    virtual MMRESULT Claim(MidiSink sink) = 0;
    virtual void Release() = 0;
};

class MidiOutputDevice {
  public:
    virtual ~MidiOutputDevice() = default;
    virtual std::string Name() const = 0;
    virtual bool Present() const = 0;
    virtual MMRESULT Claim() = 0;
    virtual void Release() = 0;
    // message is a checked short message (ShortMessageLength > 0).
    virtual MMRESULT Send(DWORD message) = 0;
};

// The current devices in number order (midi.h).
std::vector<std::shared_ptr<MidiInputDevice>> ListMidiInputs();
std::vector<std::shared_ptr<MidiOutputDevice>> ListMidiOutputs();

// Bytes of a short message with this status byte (1-3), 0 when the status is
// not one a short message carries.
int ShortMessageLength(BYTE status);

// The message with the bytes its kind does not use cleared; 0 when it is no
// short message (see midi.h).
DWORD CheckedShortMessage(DWORD message);

} // namespace media_detail

namespace media_detail {

// A fresh handle value for an input or output handle; values are never reused,
// so a closed handle can never name a newer one.
UINT_PTR NextMidiHandleValue();

} // namespace media_detail
