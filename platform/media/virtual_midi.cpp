// Virtual MIDI devices: an input fed by code and an output that records.

#include "platform/media/virtual_midi.h"

#include "platform/media/midi_device_list.h"
#include "platform/win/core/clock.h"

#include <condition_variable>
#include <mutex>

namespace media_detail {

// An input port. Claim gives it the sink of the handle that opens it, and Feed hands messages to
// that sink. plugged_ only goes from true to false, so an unplugged device stays unplugged.
class VirtualInputDevice final : public MidiInputDevice {
  public:
    explicit VirtualInputDevice(std::string name) : name_(std::move(name)) {}

    std::string Name() const override { return name_; }
    bool Present() const override
    {
        std::lock_guard lock(mutex_);
        return plugged_;
    }
    MMRESULT Claim(MidiSink sink) override
    {
        std::lock_guard lock(mutex_);
        // Checked in this order: an unplugged device answers MMSYSERR_NODRIVER even while a sink
        // is attached. A second open while one sink is held answers MMSYSERR_ALLOCATED.
        if (!plugged_) return MMSYSERR_NODRIVER;
        if (sink_) return MMSYSERR_ALLOCATED;
        sink_ = std::move(sink);
        return MMSYSERR_NOERROR;
    }
    void Release() override
    {
        std::lock_guard lock(mutex_);
        sink_ = nullptr;
    }

    // The sink runs under the device lock so that Release never returns while
    // a message is still being handed over.
    bool Feed(DWORD message)
    {
        // Validated before the lock is taken. A zero result is refused without the sink being
        // touched.
        DWORD checked = CheckedShortMessage(message);
        std::lock_guard lock(mutex_);
        if (!checked || !plugged_ || !sink_) return false;
        // The sink's answer becomes Feed's answer, and the time stamp is the message clock at
        // delivery.
        return sink_(checked, win_detail::ClockNowMs());
    }
    void Unplug()
    {
        std::lock_guard lock(mutex_);
        plugged_ = false;
    }

  private:
    const std::string name_;
    mutable std::mutex mutex_;
    bool plugged_ = true;
    MidiSink sink_;
};

// An output port that records each accepted message with its message-clock time and wakes
// WaitForCount callers. With a cable it also feeds the message to that input device. cable_ shares
// ownership, so the input device outlives its VirtualMidiInput for as long as this output exists.
class VirtualOutputDevice final : public MidiOutputDevice {
  public:
    VirtualOutputDevice(std::string name, std::shared_ptr<VirtualInputDevice> cable)
        : name_(std::move(name)), cable_(std::move(cable))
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
        // An unplugged port wins over a held one, and a held port answers MMSYSERR_ALLOCATED even
        // while FailOpens is set.
        if (!plugged_) return MMSYSERR_NODRIVER;
        if (claimed_) return MMSYSERR_ALLOCATED;
        if (openFault_ != MMSYSERR_NOERROR) return openFault_;
        claimed_ = true;
        return MMSYSERR_NOERROR;
    }
    void Release() override
    {
        std::lock_guard lock(mutex_);
        claimed_ = false;
    }
    MMRESULT Send(DWORD message) override
    {
        {
            std::lock_guard lock(mutex_);
            if (!plugged_) return MMSYSERR_NODRIVER;
            // Example: after FailSend(2, r), the next send moves the count from 2 to 1 and is
            // recorded. The send after that moves it to 0 and returns r unrecorded. Later sends
            // pass because the count stays 0.
            if (sendFaultIn_ > 0 && --sendFaultIn_ == 0) return sendFault_;
            received_.push_back({message, win_detail::ClockNowMs()});
        }
        // Notification and the cable run after the lock is released, so the input's lock and sink
        // never run under this lock. A refused message never reaches the cable, and the cable's
        // answer is ignored.
        arrived_.notify_all();
        if (cable_) cable_->Feed(message);
        return MMSYSERR_NOERROR;
    }

    std::vector<MidiEventRecord> Received() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const
    {
        std::unique_lock lock(mutex_);
        // The predicate is tested first, so a count already reached returns true without waiting.
        return arrived_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
    }
    void Unplug()
    {
        std::lock_guard lock(mutex_);
        plugged_ = false;
    }
    void FailOpens(MMRESULT result)
    {
        std::lock_guard lock(mutex_);
        openFault_ = result;
    }
    void FailSend(std::size_t nth, MMRESULT result)
    {
        std::lock_guard lock(mutex_);
        sendFaultIn_ = nth;
        sendFault_ = result;
    }

  private:
    const std::string name_;
    const std::shared_ptr<VirtualInputDevice> cable_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    bool plugged_ = true;
    bool claimed_ = false;
    MMRESULT openFault_ = MMSYSERR_NOERROR;
    std::size_t sendFaultIn_ = 0; // sends until the faulty one; 0: none
    MMRESULT sendFault_ = MMSYSERR_NOERROR;
    std::vector<MidiEventRecord> received_;
};

} // namespace media_detail

using namespace media_detail;

VirtualMidiInput::VirtualMidiInput(std::string productName)
    : device_(std::make_shared<VirtualInputDevice>(std::move(productName)))
{
    PlugVirtualInput(device_);
}

VirtualMidiInput::~VirtualMidiInput()
{
    Unplug();
}

bool VirtualMidiInput::Feed(DWORD message)
{
    return device_->Feed(message);
}

void VirtualMidiInput::Unplug()
{
    // The device is marked unplugged before it leaves the device list, so anything still sharing
    // it sees it as unplugged from then on.
    device_->Unplug();
    UnplugVirtualInput(device_.get());
}

// The friend access shares the input's device object, not the wrapper. A null cableTo gives an
// output without a cable.
VirtualMidiOutput::VirtualMidiOutput(std::string productName, VirtualMidiInput* cableTo)
    : device_(
          std::make_shared<VirtualOutputDevice>(std::move(productName), cableTo ? cableTo->device_ : nullptr))
{
    PlugVirtualOutput(device_);
}

VirtualMidiOutput::~VirtualMidiOutput()
{
    Unplug();
}

std::vector<MidiEventRecord> VirtualMidiOutput::Received() const
{
    return device_->Received();
}

bool VirtualMidiOutput::WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const
{
    return device_->WaitForCount(count, timeout);
}

void VirtualMidiOutput::Unplug()
{
    device_->Unplug();
    UnplugVirtualOutput(device_.get());
}

void VirtualMidiOutput::FailOpens(MMRESULT result)
{
    device_->FailOpens(result);
}

void VirtualMidiOutput::FailSend(std::size_t nth, MMRESULT result)
{
    device_->FailSend(nth, result);
}
