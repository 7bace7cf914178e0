#pragma once
// MIDI output ports served by code outside the media layer: the simulated
// card's synthesizer takes its MIDI input this way. A served port is listed
// with the virtual devices (midi.h), in plugging order, under its product
// name while its object lives; a handle opened on it hands every short
// message to the port's receiver on the sender's thread. Destroying the
// object, or Unplug, takes the port away: open handles then answer
// MMSYSERR_NODRIVER and must still be closed. Thread-safe.

#include "platform/media/mm_types.h"

#include <memory>
#include <string>

namespace media_detail {
class ServedOutputDevice;
} // namespace media_detail

// What stands behind a served port. Open and Close bracket one handle (the
// port has at most one at a time); Receive gets each checked short message
// (packed as midi.h says). Each answers MMSYSERR_NOERROR or the reason of a
// refusal, which the handle's caller gets. Called on the caller's thread,
// one call at a time per port.
class MidiOutputReceiver {
  public:
    virtual ~MidiOutputReceiver() = default;
    virtual MMRESULT Open() = 0;
    virtual void Close() = 0;
    virtual MMRESULT Receive(DWORD message) = 0;
};

class ServedMidiOutput {
  public:
    ServedMidiOutput(std::string productName, std::shared_ptr<MidiOutputReceiver> receiver);
    ~ServedMidiOutput();
    ServedMidiOutput(const ServedMidiOutput&) = delete;
    ServedMidiOutput& operator=(const ServedMidiOutput&) = delete;

    void Unplug();

  private:
    std::shared_ptr<media_detail::ServedOutputDevice> device_;
};
