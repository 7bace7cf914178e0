#pragma once
// Internal: the ASIO service of the card driver device, one per process.
//
// An instance is what one ASIO driver object opens. It keeps its latency,
// its buffers and its event queue; the card's rate and clock source are the
// service's and shared by all instances. While an instance runs, a clock
// (the monotonic clock, or the manual one of card_device_testing.h) makes a
// buffer switch due every bufferSize / rate seconds, alternating half
// buffers 0 and 1; ASIOFN_WAIT_EVENT hands out queued events first, then the
// next due switch, and blocks until one is due. A waiter more than two
// switches behind skips to the newest, as a card that does not wait for a
// slow host would. ASIOFN_RELEASE_WAIT ends the pending waits of its
// instance, or is latched for the next wait when none is pending. An
// instance is reached only through the handle that opened it.
//
// A running instance's wait watches the card: a card taken out or disabled
// meanwhile fails it (ASE_NotPresent), and once the card is back the first
// wait hands out the ASIO message CARD_ASIO_MESSAGE_RESYNC before any
// switch: the buffers of that time were lost. The card's count of status
// changes (CardState::statusChanges) tells, so a card that went and came
// back between two looks is seen too.

#include "platform/card/card_device_internal.h"
#include "platform/card/card_device_testing.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace card_detail {

struct AsioQueuedEvent {
    AsioDriverEvent event = ASIOEV_NONE;
    DWORD value0 = 0;
    DWORD value2 = 0;
};

struct AsioInstance {
    DWORD id = 0;
    const CardDeviceObject* owner = nullptr;
    DWORD latencyMs = 40;
    DWORD bufferSize = 0; // 0: no buffers
    std::vector<AsioWireBufferInfo> buffers;
    bool running = false;
    DWORD cardChanges = 0;            // the card's status changes the run has seen
    std::uint64_t startNs = 0;        // when the current run (or rate) began
    DWORD runRate = 0;                // the rate the current run counts with
    std::uint64_t delivered = 0;      // switches of this run handed out
    std::uint64_t basePosition = 0;   // samples before this run
    std::uint64_t switchesBefore = 0; // switches handed out before this run
    std::deque<AsioQueuedEvent> events;
    bool releaseLatched = false;
    int waiting = 0;
    std::uint64_t releaseGeneration = 0;
    bool closed = false;
};

class AsioService {
  public:
    static AsioService& Get();

    void Serve(const CardDeviceObject* device, const AsioDriverRequest& request, AsioDriverReply& reply);
    void CloseInstancesOf(const CardDeviceObject* owner);
    void* BufferAddress(DWORD token);

    CardAsioConfig Config();
    void Configure(const CardAsioConfig& config);
    bool PostEvent(DWORD instance, const AsioQueuedEvent& event);
    void UseManualClock(bool manual);
    void AdvanceClock(std::uint64_t ns);
    bool WaitsWithNothingQueued(DWORD id);
    std::vector<DWORD> OpenInstances();

  private:
    using Lock = std::unique_lock<std::mutex>;
    using Reply = AsioDriverReply;

    std::uint64_t NowNs() const;
    std::shared_ptr<AsioInstance> Find(DWORD id) const;
    void Close(AsioInstance& instance);
    void FreeBuffers(AsioInstance& instance);
    void Stop(AsioInstance& instance);
    DWORD PreferredSize(const AsioInstance& instance) const;
    std::uint64_t DueSwitches(const AsioInstance& instance, std::uint64_t now) const;
    std::uint64_t SwitchTime(const AsioInstance& instance, std::uint64_t n) const;
    std::uint64_t Position(const AsioInstance& instance, std::uint64_t now) const;

    void Open(const AsioDriverRequest& request, Reply& reply, const CardDeviceObject* owner);
    void ChannelInfo(const AsioDriverRequest& request, Reply& reply, const CardDeviceObject* device);
    void CreateBuffers(AsioInstance& instance, const AsioDriverRequest& request, Reply& reply);
    void SetRate(AsioInstance& instance, DWORD rate, Reply& reply);
    void Wait(Lock& lock, std::shared_ptr<AsioInstance> instance, Reply& reply);
    // For a running instance: false when the card is away now; a card that
    // was away since the last look queues the resync message.
    bool FollowCard(AsioInstance& instance);
    void ServeInstance(Lock& lock, std::shared_ptr<AsioInstance> instance, const AsioDriverRequest& request,
                       Reply& reply);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    CardAsioConfig config_;
    std::map<DWORD, std::shared_ptr<AsioInstance>> instances_;
    DWORD nextId_ = 1;
    std::map<DWORD, std::unique_ptr<BYTE[]>> memory_;
    DWORD nextToken_ = 1;
    bool manualClock_ = false;
    std::uint64_t manualNs_ = 0;
};

} // namespace card_detail
