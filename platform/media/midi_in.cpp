// MIDI input handles. Each open handle owns a thread that hands the queued
// messages to the opener's callback one at a time, so a slow callback never
// holds up the device and the callback always runs on the same thread.

#include "platform/media/midi.h"

#include "platform/media/midi_device.h"
#include "platform/win/core/clock.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

using namespace media_detail;

namespace {

// Set while this thread runs a MIDI input callback: the handle functions that
// wait for an input thread refuse then, as they would wait for themselves.
thread_local bool t_inInputCallback = false;

// One open input handle. Its state is shared by the device sink (Arrive), the handle functions and
// the delivery thread. mutex_ guards the queue, the three flags and startMs_.
class InputPort {
  public:
    InputPort(HMIDIIN handle, std::shared_ptr<MidiInputDevice> device, DWORD_PTR callback, DWORD_PTR instance,
              DWORD flags)
        : handle_(handle), device_(std::move(device)), callback_(reinterpret_cast<MIDIINPROC>(callback)),
          instance_(instance), reportMore_((flags & MIDI_IO_STATUS) != 0)
    {
    }

    ~InputPort() { EndThread(); } // a handle left open at exit

    MidiInputDevice& Device() { return *device_; }

    // Sets t_inInputCallback around the callback, so midiInStart, Stop, Reset and Close called
    // from inside it return MMSYSERR_HANDLEBUSY. This holds for MIM_OPEN and MIM_CLOSE too, which
    // run on the opener's thread.
    void Call(UINT msg, DWORD_PTR p1, DWORD_PTR p2)
    {
        if (!callback_) return;
        t_inInputCallback = true;
        callback_(handle_, msg, instance_, p1, p2);
        t_inInputCallback = false;
    }

    void RunThread()
    {
        // The thread uses this object, so EndThread must join it before the port is destroyed.
        thread_ = std::thread([this] { Deliver(); });
    }

    // On the device's thread: a message arrived.
    bool Arrive(DWORD message, std::uint64_t arrivalMs)
    {
        std::lock_guard lock(mutex_);
        // Returning false tells the device the message was not taken while input is stopped.
        if (!started_) return false;
        // Started at 10000 ms, an arrival at 10250 ms is stamped 250. An arrival before the start
        // is stamped 0.
        std::uint64_t stamp = arrivalMs > startMs_ ? arrivalMs - startMs_ : 0;
        queue_.push_back({message, static_cast<DWORD>(stamp)});
        changed_.notify_all();
        return true;
    }

    void Start(std::uint64_t nowMs)
    {
        std::lock_guard lock(mutex_);
        // A second Start while running keeps the first start time.
        if (started_) return;
        started_ = true;
        startMs_ = nowMs;
    }

    // Stops taking messages and waits until the queued ones are delivered.
    void Stop()
    {
        std::unique_lock lock(mutex_);
        started_ = false;
        // New arrivals are refused from here on. The wait ends after the delivery thread has
        // emptied the queue and its last callback has returned, since it notifies after each one.
        changed_.wait(lock, [&] { return queue_.empty() && !delivering_; });
    }

    void EndThread()
    {
        {
            // Unlike Stop, queued messages are dropped, and ending_ wakes the thread even with an
            // empty queue.
            std::lock_guard lock(mutex_);
            ending_ = true;
            started_ = false;
            queue_.clear();
            changed_.notify_all();
        }
        // The join happens outside the lock, because the thread needs the mutex to see ending_.
        if (thread_.joinable()) thread_.join();
    }

  private:
    struct Queued {
        DWORD message;
        DWORD stamp;
    };

    // The lock is released during the callback, so Arrive keeps queuing meanwhile. delivering_
    // lets Stop wait for a callback that is already running.
    void Deliver()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return ending_ || !queue_.empty(); });
            if (ending_) return;
            Queued next = queue_.front();
            queue_.pop_front();
            // MIM_MOREDATA is used only when the handle was opened with MIDI_IO_STATUS and another
            // message is already queued behind this one.
            UINT msg = reportMore_ && !queue_.empty() ? MIM_MOREDATA : MIM_DATA;
            delivering_ = true;
            lock.unlock();
            Call(msg, next.message, next.stamp);
            lock.lock();
            delivering_ = false;
            changed_.notify_all();
        }
    }

    const HMIDIIN handle_;
    const std::shared_ptr<MidiInputDevice> device_;
    const MIDIINPROC callback_;
    const DWORD_PTR instance_;
    const bool reportMore_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Queued> queue_;
    bool started_ = false;
    bool delivering_ = false;
    bool ending_ = false;
    std::uint64_t startMs_ = 0;
    std::thread thread_;
};

struct InputTable {
    std::mutex mutex;
    std::map<HMIDIIN, std::shared_ptr<InputPort>> ports;
};

InputTable& Inputs()
{
    static InputTable table;
    return table;
}

// Returns a shared_ptr copy, so the port stays alive for the call even if another thread closes
// the handle.
std::shared_ptr<InputPort> Find(HMIDIIN handle)
{
    std::lock_guard lock(Inputs().mutex);
    auto it = Inputs().ports.find(handle);
    return it == Inputs().ports.end() ? nullptr : it->second;
}

// Numbers come from a fresh listing each time, so the same number can name a different device
// between calls.
std::shared_ptr<MidiInputDevice> InputDevice(UINT_PTR deviceId)
{
    auto list = ListMidiInputs();
    return deviceId < list.size() ? list[deviceId] : nullptr;
}

} // namespace

UINT midiInGetNumDevs()
{
    return static_cast<UINT>(ListMidiInputs().size());
}

MMRESULT midiInGetDevCaps(UINT_PTR deviceId, MIDIINCAPS* caps, UINT cbCaps)
{
    if (!caps) return MMSYSERR_INVALPARAM;
    auto device = InputDevice(deviceId);
    if (!device) return MMSYSERR_BADDEVICEID;
    MIDIINCAPS full{};
    full.vDriverVersion = 0x0100;
    device->Name().copy(full.szPname, MAXPNAMELEN - 1);
    // Copies at most cbCaps bytes, so a smaller buffer gets the start of the struct. The name is
    // cut to MAXPNAMELEN - 1 bytes and stays terminated because full is zeroed.
    std::memcpy(caps, &full, std::min<std::size_t>(cbCaps, sizeof full));
    return MMSYSERR_NOERROR;
}

MMRESULT midiInOpen(HMIDIIN* handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    if (!handle) return MMSYSERR_INVALPARAM;
    DWORD kind = flags & CALLBACK_TYPEMASK;
    if (kind != CALLBACK_NULL && kind != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
    if (kind == CALLBACK_NULL) callback = 0;
    auto device = InputDevice(deviceId);
    if (!device) return MMSYSERR_BADDEVICEID;

    auto h = reinterpret_cast<HMIDIIN>(NextMidiHandleValue());
    auto port = std::make_shared<InputPort>(h, device, callback, instance, flags);
    std::weak_ptr<InputPort> weak = port;
    // The sink holds only a weak_ptr, so once the port is freed it answers false. If the claim
    // fails, the port is discarded before any thread starts.
    MMRESULT claimed = device->Claim([weak](DWORD message, std::uint64_t arrivalMs) {
        auto p = weak.lock();
        return p && p->Arrive(message, arrivalMs);
    });
    if (claimed != MMSYSERR_NOERROR) return claimed;
    port->RunThread();
    {
        std::lock_guard lock(Inputs().mutex);
        Inputs().ports.emplace(h, port);
    }
    *handle = h;
    // MIM_OPEN is sent only after the handle is in the table and stored in *handle, so the
    // callback can use it.
    port->Call(MIM_OPEN, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStart(HMIDIIN handle)
{
    if (t_inInputCallback) return MMSYSERR_HANDLEBUSY;
    auto port = Find(handle);
    if (!port) return MMSYSERR_INVALHANDLE;
    // A vanished device leaves the handle in the table; it must still be closed.
    if (!port->Device().Present()) return MMSYSERR_NODRIVER;
    port->Start(win_detail::ClockNowMs());
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStop(HMIDIIN handle)
{
    if (t_inInputCallback) return MMSYSERR_HANDLEBUSY;
    auto port = Find(handle);
    if (!port) return MMSYSERR_INVALHANDLE;
    port->Stop();
    return MMSYSERR_NOERROR;
}

MMRESULT midiInReset(HMIDIIN handle)
{
    return midiInStop(handle); // no long-message buffers are ever queued
}

MMRESULT midiInClose(HMIDIIN handle)
{
    if (t_inInputCallback) return MMSYSERR_HANDLEBUSY;
    std::shared_ptr<InputPort> port;
    {
        std::lock_guard lock(Inputs().mutex);
        auto it = Inputs().ports.find(handle);
        if (it == Inputs().ports.end()) return MMSYSERR_INVALHANDLE;
        // Removing the entry first makes other calls on this handle answer MMSYSERR_INVALHANDLE.
        // Then the device is released so the sink stops, and the thread ends, dropping queued
        // messages.
        port = std::move(it->second);
        Inputs().ports.erase(it);
    }
    port->Device().Release();
    port->EndThread();
    // MIM_CLOSE comes last, on the closer's thread, after no further MIM_DATA can be delivered.
    port->Call(MIM_CLOSE, 0, 0);
    return MMSYSERR_NOERROR;
}
