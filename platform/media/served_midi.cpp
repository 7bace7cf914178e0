// MIDI output ports whose messages go to a receiver of another layer.

#include "platform/media/served_midi.h"

#include "platform/media/midi_device_list.h"

#include <mutex>

namespace media_detail {

// plugged_ and claimed_ are read and changed only under mutex_, and every receiver call is made
// under the same lock.
class ServedOutputDevice final : public MidiOutputDevice {
  public:
    ServedOutputDevice(std::string name, std::shared_ptr<MidiOutputReceiver> receiver)
        : name_(std::move(name)), receiver_(std::move(receiver))
    {
    }

    std::string Name() const override { return name_; }
    bool Present() const override
    {
        std::lock_guard lock(mutex_);
        return plugged_;
    }
    MMRESULT Claim() override
    {
        std::lock_guard lock(mutex_);
        // An unplugged port answers MMSYSERR_NODRIVER before any check for an existing claim.
        if (!plugged_) return MMSYSERR_NODRIVER;
        if (claimed_) return MMSYSERR_ALLOCATED;
        const MMRESULT opened = receiver_->Open();
        // The port counts as claimed only if the receiver's Open succeeds. A refusal leaves it
        // free and passes the receiver's code to midiOutOpen.
        claimed_ = opened == MMSYSERR_NOERROR;
        return opened;
    }
    void Release() override
    {
        std::lock_guard lock(mutex_);
        // Release after Unplug, or a second Release, does nothing, so Close runs only once for
        // each successful Open.
        if (!claimed_) return;
        claimed_ = false;
        receiver_->Close();
    }
    // The receiver is called under the port's lock: one call at a time, and
    // never after Unplug has returned.
    MMRESULT Send(DWORD message) override
    {
        std::lock_guard lock(mutex_);
        if (!plugged_) return MMSYSERR_NODRIVER;
        return receiver_->Receive(message);
    }
    void Unplug()
    {
        std::lock_guard lock(mutex_);
        plugged_ = false;
        // Closes the receiver for a handle still open. That handle's later midiOutClose then
        // reaches Release with claimed_ false, and every send before it answers MMSYSERR_NODRIVER.
        if (claimed_) receiver_->Close();
        claimed_ = false;
    }

  private:
    const std::string name_;
    const std::shared_ptr<MidiOutputReceiver> receiver_;
    mutable std::mutex mutex_;
    bool plugged_ = true;
    bool claimed_ = false;
};

std::shared_ptr<MidiOutputDevice> MakeServedOutputDevice(std::string name,
                                                         std::shared_ptr<MidiOutputReceiver> receiver)
{
    return std::make_shared<ServedOutputDevice>(std::move(name), std::move(receiver));
}

} // namespace media_detail

using namespace media_detail;

ServedMidiOutput::ServedMidiOutput(std::string productName, std::shared_ptr<MidiOutputReceiver> receiver)
    : device_(std::make_shared<ServedOutputDevice>(std::move(productName), std::move(receiver)))
{
    // The port becomes listable as soon as the object is built.
    PlugVirtualOutput(device_);
}

ServedMidiOutput::~ServedMidiOutput()
{
    Unplug();
}

void ServedMidiOutput::Unplug()
{
    // The device is marked unplugged before it leaves the list, so a handle already holding it
    // gets MMSYSERR_NODRIVER rather than reaching the receiver.
    device_->Unplug();
    UnplugVirtualOutput(device_.get());
}
