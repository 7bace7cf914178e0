#pragma once
// Virtual MIDI devices: MIDI ports that live inside this process, for tests
// and for wiring programs together without hardware. Constructing one plugs
// it in (it becomes the next device number after the other virtual devices);
// destroying it, or Unplug, takes it away: open handles then answer
// MMSYSERR_NODRIVER and must still be closed. Thread-safe.

#include "platform/media/mm_types.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media_detail {
class VirtualInputDevice;
class VirtualOutputDevice;
} // namespace media_detail

// One short message and the message-clock time (milliseconds) it passed the device.
struct MidiEventRecord {
    DWORD message;
    std::uint64_t timeMs;
    bool operator==(const MidiEventRecord&) const = default;
};

// An input device whose messages come from Feed.
class VirtualMidiInput {
  public:
    explicit VirtualMidiInput(std::string productName);
    ~VirtualMidiInput();
    VirtualMidiInput(const VirtualMidiInput&) = delete;
    VirtualMidiInput& operator=(const VirtualMidiInput&) = delete;

    // Delivers a short message as arriving now to the handle that has the
    // device open and started. False when it is no short message (midi.h),
    // the device is unplugged, or no started handle took it.
    bool Feed(DWORD message);
    void Unplug();

  private:
    friend class VirtualMidiOutput; // a cable feeds this device
    std::shared_ptr<media_detail::VirtualInputDevice> device_;
};

// An output device that records what is sent to it and, when given an input,
// passes every message on to it as a cable would.
class VirtualMidiOutput {
  public:
    explicit VirtualMidiOutput(std::string productName, VirtualMidiInput* cableTo = nullptr);
    ~VirtualMidiOutput();
    VirtualMidiOutput(const VirtualMidiOutput&) = delete;
    VirtualMidiOutput& operator=(const VirtualMidiOutput&) = delete;

    // Every message sent so far, in sending order.
    std::vector<MidiEventRecord> Received() const;
    // Waits until at least count messages have arrived; false on timeout.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const;
    void Unplug();

    // Faults a test asks for. Every open of the port answers `result` until
    // it is asked again with MMSYSERR_NOERROR.
    void FailOpens(MMRESULT result);
    // The nth message sent from now on (1: the next one) is refused with
    // `result` and not recorded; the messages around it pass.
    void FailSend(std::size_t nth, MMRESULT result);

  private:
    std::shared_ptr<media_detail::VirtualOutputDevice> device_;
};
