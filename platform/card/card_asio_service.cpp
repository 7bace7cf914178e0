/*
 * Simulates the card driver's ASIO service. A single process-wide object holds the open instances
 * keyed by id, buffer memory keyed by token, and the device configuration, all guarded by one
 * mutex. Serve checks the service code and dispatches to Open, to per-instance functions whose
 * owner must match the calling device object, or to device-wide queries. No thread drives
 * playback. Buffer switches and the sample position are computed from each run's start time and
 * rate. Wait blocks on the condition variable changed_, which every state change notifies, until
 * an event, a due switch, a release, a close or card loss ends it. A manual clock and event
 * posting serve tests.
 */
#include "platform/card/card_asio_service.h"

#include "platform/card/card_store.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace card_detail {
namespace {

// Open refuses a new instance with CARD_ASIO_ERR_TOO_MANY once this many are open.
constexpr size_t kMaxInstances = 16;
// SET_LATENCY accepts 1 to this many milliseconds.
constexpr DWORD kMaxLatencyMs = 1000;
constexpr std::uint64_t kMaxLag = 2; // switches a waiter may fall behind before older ones are skipped
constexpr std::uint64_t kNsPerSecond = 1000000000;

// Only the two status fields change, and data already written stays. This lets GET_SAMPLE_POSITION
// return a position together with ASE_SPNotAdvancing.
void Refuse(AsioDriverReply& reply, ASIOError status, DWORD error)
{
    reply.status = status;
    reply.error = error;
}

// The single results at reply offsets 8 and 12.
void PutWord(AsioDriverReply& reply, size_t offset, DWORD value)
{
    // Offsets count from the start of the reply, so 8 maps to data[0] and 12 to data[4].
    std::memcpy(reply.data + (offset - offsetof(AsioDriverReply, data)), &value, sizeof value);
}

DWORD RequestWord(const AsioDriverRequest& request)
{
    DWORD value;
    // The first four request data bytes, for example the rate for CAN_SAMPLE_RATE and
    // SET_SAMPLE_RATE.
    std::memcpy(&value, request.data, sizeof value);
    return value;
}

void CopyName(char (&field)[32], const std::string& name)
{
    // Zero-fills first and copies at most 31 bytes, so the name is always zero-terminated; longer
    // names are cut off.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), std::min(name.size(), sizeof field - 1));
}

// Functions answered without an instance; GET_CHANNEL_INFO still reads the caller's instance if it
// has one.
bool IsDeviceWide(WORD function)
{
    switch (function) {
    case ASIOFN_GET_DRIVER_NAME:
    case ASIOFN_GET_DRIVER_VERSION:
    case ASIOFN_GET_CHANNELS:
    case ASIOFN_CAN_SAMPLE_RATE:
    case ASIOFN_GET_SAMPLE_RATE:
    case ASIOFN_GET_CLOCK_SOURCES:
    case ASIOFN_GET_CHANNEL_INFO:
        return true;
    default:
        return false;
    }
}

// Functions that need an open instance owned by the caller. OPEN_INSTANCE is in neither list and
// is handled first.
bool IsInstanceFunction(WORD function)
{
    switch (function) {
    case ASIOFN_CLOSE_INSTANCE:
    case ASIOFN_START:
    case ASIOFN_STOP:
    case ASIOFN_GET_LATENCIES:
    case ASIOFN_GET_BUFFER_SIZE:
    case ASIOFN_SET_SAMPLE_RATE:
    case ASIOFN_SET_CLOCK_SOURCE:
    case ASIOFN_GET_SAMPLE_POSITION:
    case ASIOFN_CREATE_BUFFERS:
    case ASIOFN_DISPOSE_BUFFERS:
    case ASIOFN_OUTPUT_READY:
    case ASIOFN_WAIT_EVENT:
    case ASIOFN_RELEASE_WAIT:
    case ASIOFN_SET_LATENCY:
        return true;
    default:
        return false;
    }
}

} // namespace

AsioService& AsioService::Get()
{
    static AsioService* service = new AsioService; // outlives static destructors and late handles
    return *service;
}

std::uint64_t AsioService::NowNs() const
{
    // Under the manual clock, time moves only through AdvanceClock.
    if (manualClock_) return manualNs_;
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

std::shared_ptr<AsioInstance> AsioService::Find(DWORD id) const
{
    // Open never hands out id 0, so id 0 always finds nothing.
    auto it = instances_.find(id);
    return it == instances_.end() ? nullptr : it->second;
}

// The card's count of status changes; nullopt while it is away (or its
// state cannot be read, which the card store reports).
std::optional<DWORD> CardChangesWhilePresent()
{
    std::string why;
    const std::optional<CardState> card = CardReadState(&why);
    // A card that is plugged in but not enabled counts as away.
    if (!card || card->StatusWord() != CARD_STATUS_ENABLED) return std::nullopt;
    return card->statusChanges;
}

// Switches of the current run due by `now`: switch n is due n buffer periods after the start.
std::uint64_t AsioService::DueSwitches(const AsioInstance& in, std::uint64_t now) const
{
    if (now <= in.startNs) return 0;
    // 128-bit math keeps elapsed times rate from overflowing. Example: one second at 48000 Hz with
    // 480-sample buffers gives 1e9 × 48000 / (480 × 1e9) = 100 switches.
    unsigned __int128 elapsed = now - in.startNs;
    return static_cast<std::uint64_t>(elapsed * in.runRate /
                                      (static_cast<unsigned __int128>(in.bufferSize) * kNsPerSecond));
}

std::uint64_t AsioService::SwitchTime(const AsioInstance& in, std::uint64_t n) const
{
    // Rounds up, so the result is the first nanosecond at which DueSwitches counts n. For n = 1,
    // 480 samples at 48000 Hz, that is 10 ms after the start.
    unsigned __int128 samples = static_cast<unsigned __int128>(n) * in.bufferSize * kNsPerSecond;
    return in.startNs + static_cast<std::uint64_t>((samples + in.runRate - 1) / in.runRate);
}

std::uint64_t AsioService::Position(const AsioInstance& in, std::uint64_t now) const
{
    // basePosition holds samples from earlier runs. A running instance adds whole buffers, one per
    // due switch.
    return in.basePosition + (in.running ? DueSwitches(in, now) * in.bufferSize : 0);
}

DWORD AsioService::PreferredSize(const AsioInstance& in) const
{
    // Converts the latency to samples, rounds to the nearest multiple of the granularity (0 counts
    // as 1), then clamps. Example: 10 ms at 48000 Hz is 480 samples; with granularity 64, (480 +
    // 32) / 64 × 64 = 512.
    std::uint64_t samples = std::uint64_t{in.latencyMs} * config_.rate / 1000;
    DWORD step = std::max<DWORD>(config_.granularity, 1);
    std::uint64_t rounded = (samples + step / 2) / step * step;
    return static_cast<DWORD>(
        std::clamp<std::uint64_t>(rounded, config_.minBufferSize, config_.maxBufferSize));
}

void AsioService::Stop(AsioInstance& in)
{
    // Stopping a stopped instance changes nothing.
    if (!in.running) return;
    in.basePosition = Position(in, NowNs());
    // Keeps the total switch count, so the half-buffer order in Wait goes on across runs.
    in.switchesBefore += in.delivered;
    in.running = false;
}

void AsioService::FreeBuffers(AsioInstance& in)
{
    // Stops first, so no instance is left running without buffers.
    Stop(in);
    // Freed tokens make BufferAddress answer null from then on.
    for (const AsioWireBufferInfo& info : in.buffers)
        for (DWORD token : info.buffers)
            memory_.erase(token);
    in.buffers.clear();
    // bufferSize 0 is the "no buffers" state that START, DISPOSE, OUTPUT_READY and CREATE_BUFFERS
    // test.
    in.bufferSize = 0;
}

void AsioService::Close(AsioInstance& in)
{
    FreeBuffers(in);
    // The flag and the notify end a pending Wait. That Wait holds its own shared_ptr, so the
    // instance outlives the erase.
    in.closed = true;
    instances_.erase(in.id);
    changed_.notify_all();
}

void AsioService::Serve(const CardDeviceObject* device, const AsioDriverRequest& request,
                        AsioDriverReply& reply)
{
    // The whole request runs under the mutex. Wait releases it only while blocked on changed_.
    Lock lock(mutex_);
    if (request.service != CARD_ASIO_SERVICE)
        return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_BAD_SERVICE);
    WORD fn = request.function;
    if (fn == ASIOFN_OPEN_INSTANCE) return Open(request, reply, device);
    if (IsInstanceFunction(fn)) {
        auto instance = Find(request.instance);
        if (!instance) return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_NO_INSTANCE);
        // An instance can be used only through the device object that opened it.
        if (instance->owner != device) return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_NOT_OWNER);
        return ServeInstance(lock, std::move(instance), request, reply);
    }
    if (!IsDeviceWide(fn)) return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_BAD_FUNCTION);
    switch (fn) {
    case ASIOFN_GET_DRIVER_NAME: {
        // The name is cut to 31 bytes.
        size_t n = std::min(config_.driverName.size(), size_t{31});
        std::memcpy(reply.data, config_.driverName.data(), n);
        return;
    }
    case ASIOFN_GET_DRIVER_VERSION:
        return PutWord(reply, 8, config_.driverVersion);
    case ASIOFN_GET_CHANNELS:
        PutWord(reply, 8, config_.inputs);
        // The input count goes at offset 8, the output count in value0.
        reply.value0 = config_.outputs;
        return;
    case ASIOFN_CAN_SAMPLE_RATE: {
        DWORD rate = RequestWord(request);
        // An unsupported rate is refused with ASE_NoClock; a supported one leaves the default
        // ASE_OK.
        if (std::find(config_.rates.begin(), config_.rates.end(), rate) == config_.rates.end())
            Refuse(reply, ASE_NoClock, CARD_ASIO_ERR_BAD_PARAMETER);
        return;
    }
    case ASIOFN_GET_SAMPLE_RATE:
        return PutWord(reply, 8, config_.rate);
    case ASIOFN_GET_CLOCK_SOURCES: {
        // value0 reports the full count even when fewer records fit. The records written are
        // limited by the caller's param0, by the count and by the 34 that fit in the reply.
        size_t count = config_.clockSources.size();
        reply.value0 = static_cast<DWORD>(count);
        size_t room = std::min<size_t>({request.param0, count, CARD_ASIO_MAX_CLOCK_SOURCES});
        for (size_t i = 0; i < room; ++i) {
            AsioWireClockSource source;
            source.index = static_cast<LONG>(i);
            source.isCurrentSource = i == config_.clockSource ? 1 : 0;
            CopyName(source.name, config_.clockSources[i]);
            std::memcpy(reply.data + i * sizeof source, &source, sizeof source);
        }
        return;
    }
    default:
        // GET_CHANNEL_INFO is the only device-wide function left at this point.
        return ChannelInfo(request, reply, device);
    }
}

void AsioService::Open(const AsioDriverRequest& request, Reply& reply, const CardDeviceObject* owner)
{
    // An object that opens again hands its old instance back; another
    // handle's instance is not its to hand back.
    if (auto old = Find(request.instance)) {
        if (old->owner != owner) return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_NOT_OWNER);
        // The instance is closed before the limit check, so reopening works even when every slot
        // is full.
        Close(*old);
    }
    if (instances_.size() >= kMaxInstances) return Refuse(reply, ASE_NoMemory, CARD_ASIO_ERR_TOO_MANY);
    auto instance = std::make_shared<AsioInstance>();
    // Skips 0 and any id still in use, including after nextId_ wraps around.
    do
        instance->id = nextId_++;
    while (instance->id == 0 || instances_.count(instance->id));
    instance->owner = owner;
    instances_[instance->id] = instance;
    PutWord(reply, 8, instance->id);
}

void AsioService::ChannelInfo(const AsioDriverRequest& request, Reply& reply, const CardDeviceObject* device)
{
    AsioWireChannelInfo info;
    std::memcpy(&info, request.data, sizeof info);
    // Any non-zero isInput selects the input count here; the check below then refuses values other
    // than 0 and 1.
    DWORD count = info.isInput ? config_.inputs : config_.outputs;
    if (info.channel < 0 || static_cast<DWORD>(info.channel) >= count ||
        (info.isInput != 0 && info.isInput != 1))
        return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_BAD_PARAMETER);
    info.isActive = 0;
    auto instance = Find(request.instance);
    // isActive comes only from the caller's own instance's buffers. With no instance, or another
    // handle's instance, it stays 0.
    if (instance && instance->owner == device)
        for (const AsioWireBufferInfo& b : instance->buffers)
            if (b.isInput == info.isInput && b.channelNum == info.channel) info.isActive = 1;
    info.channelGroup = 0;
    info.type = CARD_ASIO_SAMPLE_TYPE;
    CopyName(info.name,
             std::string(info.isInput ? "Zarn In " : "Zarn Out ") + std::to_string(info.channel + 1));
    std::memcpy(reply.data, &info, sizeof info);
}

void AsioService::CreateBuffers(AsioInstance& in, const AsioDriverRequest& request, Reply& reply)
{
    // Only one buffer set at a time; DISPOSE_BUFFERS must come first.
    if (in.bufferSize != 0) return Refuse(reply, ASE_InvalidMode, CARD_ASIO_ERR_STATE);
    DWORD channels = request.param0, size = request.param1;
    DWORD step = std::max<DWORD>(config_.granularity, 1);
    // The size must lie within the configured bounds and be a multiple of the granularity.
    if (size < config_.minBufferSize || size > config_.maxBufferSize || size % step != 0)
        return Refuse(reply, ASE_InvalidMode, CARD_ASIO_ERR_BAD_PARAMETER);
    // At most 32 records fit in 512 request bytes.
    if (channels == 0 || channels > CARD_ASIO_MAX_BUFFER_INFOS)
        return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_BAD_PARAMETER);
    std::vector<AsioWireBufferInfo> infos(channels);
    std::memcpy(infos.data(), request.data, channels * sizeof(AsioWireBufferInfo));
    std::set<std::pair<LONG, LONG>> seen;
    for (const AsioWireBufferInfo& info : infos) {
        DWORD count = info.isInput ? config_.inputs : config_.outputs;
        bool valid = (info.isInput == 0 || info.isInput == 1) && info.channelNum >= 0 &&
                     static_cast<DWORD>(info.channelNum) < count &&
                     seen.insert({info.isInput, info.channelNum}).second;
        // Every record is checked before anything is allocated, so a refused request leaves
        // nothing half made. A repeated channel fails because inserting it into the set fails.
        if (!valid) return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_BAD_PARAMETER);
    }
    for (AsioWireBufferInfo& info : infos) {
        for (DWORD& token : info.buffers) {
            // Tokens skip 0 and any in use.
            while (nextToken_ == 0 || memory_.count(nextToken_))
                ++nextToken_;
            token = nextToken_++;
            // Two halves per channel, each holding size samples of 4 bytes.
            memory_[token] = std::make_unique<BYTE[]>(size_t{size} * CARD_ASIO_SAMPLE_BYTES);
        }
    }
    in.bufferSize = size;
    in.buffers = infos;
    // Echoes the records back with their tokens filled in.
    std::memcpy(reply.data, infos.data(), channels * sizeof(AsioWireBufferInfo));
}

void AsioService::SetRate(AsioInstance& in, DWORD rate, Reply& reply)
{
    if (std::find(config_.rates.begin(), config_.rates.end(), rate) == config_.rates.end())
        return Refuse(reply, ASE_NoClock, CARD_ASIO_ERR_BAD_PARAMETER);
    // Setting the current rate queues no events.
    if (rate == config_.rate) return;
    std::uint64_t now = NowNs();
    for (auto& [id, other] : instances_) {
        if (other->running) { // the running count goes on from here at the new rate
            other->basePosition = Position(*other, now);
            // The position carries over the rate change; delivered restarts because the switch
            // count starts again from the new startNs.
            other->switchesBefore += other->delivered;
            other->delivered = 0;
            other->startNs = now;
            other->runRate = rate;
        }
        // Every other instance is told, stopped ones too; the caller is not.
        if (other.get() != &in) other->events.push_back({ASIOEV_SAMPLE_RATE_CHANGED, 0, 0});
    }
    config_.rate = rate;
    changed_.notify_all();
}

// Returns false while the card is away. The first call after the card's status-change count moves
// queues one resync message.
bool AsioService::FollowCard(AsioInstance& in)
{
    const std::optional<DWORD> changes = CardChangesWhilePresent();
    if (!changes) return false;
    if (*changes != in.cardChanges) {
        in.cardChanges = *changes;
        in.events.push_back({ASIOEV_ASIO_MESSAGE, CARD_ASIO_MESSAGE_RESYNC, 0});
    }
    return true;
}

void AsioService::Wait(Lock& lock, std::shared_ptr<AsioInstance> in, Reply& reply)
{
    // A release that came with no wait pending is used up here. The wait returns at once without
    // an event.
    if (in->releaseLatched) {
        in->releaseLatched = false;
        return;
    }
    // RELEASE_WAIT raises the generation while this wait is pending, which ends the loop.
    std::uint64_t generation = in->releaseGeneration;
    // The waiting count lets RELEASE_WAIT choose between waking waits and latching.
    ++in->waiting;
    for (;;) {
        if (in->closed) {
            Refuse(reply, ASE_InvalidMode, CARD_ASIO_ERR_CLOSED);
            break;
        }
        if (in->releaseGeneration != generation) break; // released: ASIOEV_NONE
        // Card loss is checked only while running. Queued events come before switches.
        if (in->running && !FollowCard(*in)) {
            Refuse(reply, ASE_NotPresent, CARD_ASIO_ERR_CARD_AWAY);
            break;
        }
        if (!in->events.empty()) {
            AsioQueuedEvent event = in->events.front();
            in->events.pop_front();
            PutWord(reply, 8, event.event);
            reply.value0 = event.value0;
            reply.value2 = event.value2;
            break;
        }
        if (in->running) {
            std::uint64_t now = NowNs();
            std::uint64_t due = DueSwitches(*in, now);
            if (due > in->delivered) {
                // Catches up when far behind. Example: due 5, delivered 1, a gap of 4 exceeds 2,
                // so delivered becomes 4 and switch 5 is reported.
                if (due - in->delivered > kMaxLag) in->delivered = due - 1;
                std::uint64_t n = ++in->delivered;
                PutWord(reply, 8, ASIOEV_BUFFER_SWITCH);
                // Alternates halves across runs. The first switch ever is (0 + 1 − 1) % 2 = 0;
                // after a run that delivered 3, the next run starts at (3 + 1 − 1) % 2 = 1.
                reply.value0 = static_cast<DWORD>((in->switchesBefore + n - 1) % 2);
                break;
            }
            if (!manualClock_) {
                // The next switch is after `now`, since it was not due then.
                std::uint64_t wait = SwitchTime(*in, in->delivered + 1) - now;
                changed_.wait_for(lock,
                                  std::chrono::nanoseconds(std::min<std::uint64_t>(wait, kNsPerSecond)));
                continue;
            }
        }
        // A stopped instance, or one under the manual clock, sleeps until a notify.
        changed_.wait(lock);
    }
    // Every exit breaks out of the loop, so the count always drops.
    --in->waiting;
}

void AsioService::ServeInstance(Lock& lock, std::shared_ptr<AsioInstance> in,
                                const AsioDriverRequest& request, Reply& reply)
{
    switch (request.function) {
    case ASIOFN_CLOSE_INSTANCE:
        return Close(*in);
    case ASIOFN_START:
        if (in->bufferSize == 0) return Refuse(reply, ASE_InvalidMode, CARD_ASIO_ERR_STATE);
        if (in->running) return;
        in->running = true;
        // Records the card's count now, so only later changes cause a resync; a card away at START
        // records 0.
        in->cardChanges = CardChangesWhilePresent().value_or(0);
        in->startNs = NowNs();
        in->runRate = config_.rate;
        in->delivered = 0;
        changed_.notify_all();
        return;
    case ASIOFN_STOP:
        return Stop(*in);
    case ASIOFN_GET_LATENCIES: {
        DWORD size = in->bufferSize ? in->bufferSize : PreferredSize(*in);
        PutWord(reply, 8, size + config_.inputExtraLatency);
        reply.value0 = size + config_.outputExtraLatency;
        return;
    }
    case ASIOFN_GET_BUFFER_SIZE:
        // Minimum at offset 8, maximum in value0, preferred size in value2, granularity in value3.
        PutWord(reply, 8, config_.minBufferSize);
        reply.value0 = config_.maxBufferSize;
        reply.value2 = PreferredSize(*in);
        reply.value3 = config_.granularity;
        return;
    case ASIOFN_SET_SAMPLE_RATE:
        return SetRate(*in, RequestWord(request), reply);
    case ASIOFN_SET_CLOCK_SOURCE:
        if (request.param0 >= config_.clockSources.size())
            return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_BAD_PARAMETER);
        // The clock source is device-wide, so setting it through any instance affects all of them.
        config_.clockSource = request.param0;
        return;
    case ASIOFN_GET_SAMPLE_POSITION: {
        std::uint64_t now = NowNs();
        std::uint64_t position = Position(*in, now);
        // A running instance is stamped with its last due switch time, a stopped one with now;
        // value1 holds that time in milliseconds, cut to 32 bits.
        std::uint64_t at = in->running ? SwitchTime(*in, DueSwitches(*in, now)) : now;
        // The 64-bit position goes high word at offset 8, low word at 12.
        PutWord(reply, 8, static_cast<DWORD>(position >> 32));
        PutWord(reply, 12, static_cast<DWORD>(position));
        reply.value1 = static_cast<DWORD>(at / 1000000);
        if (!in->running) Refuse(reply, ASE_SPNotAdvancing, CARD_ASIO_ERR_STATE);
        return;
    }
    case ASIOFN_CREATE_BUFFERS:
        return CreateBuffers(*in, request, reply);
    case ASIOFN_DISPOSE_BUFFERS:
        if (in->bufferSize == 0) return Refuse(reply, ASE_InvalidMode, CARD_ASIO_ERR_STATE);
        // Disposing also stops the instance.
        return FreeBuffers(*in);
    case ASIOFN_OUTPUT_READY:
        if (in->bufferSize == 0) Refuse(reply, ASE_InvalidMode, CARD_ASIO_ERR_STATE);
        return;
    case ASIOFN_WAIT_EVENT:
        // The shared_ptr handed over keeps the instance alive while Wait has the mutex released.
        return Wait(lock, std::move(in), reply);
    case ASIOFN_RELEASE_WAIT:
        if (in->waiting > 0) {
            ++in->releaseGeneration;
            changed_.notify_all();
        } else {
            in->releaseLatched = true;
        }
        return;
    // SET_LATENCY is the only instance function left to reach here.
    default: // ASIOFN_SET_LATENCY
        if (request.param0 == 0 || request.param0 > kMaxLatencyMs)
            return Refuse(reply, ASE_InvalidParameter, CARD_ASIO_ERR_BAD_PARAMETER);
        in->latencyMs = request.param0;
        return;
    }
}

void AsioService::CloseInstancesOf(const CardDeviceObject* owner)
{
    Lock lock(mutex_);
    // Collected first, because Close erases from instances_ while the loop would still be walking
    // it.
    std::vector<std::shared_ptr<AsioInstance>> closing;
    for (auto& [id, instance] : instances_)
        if (instance->owner == owner) closing.push_back(instance);
    for (auto& instance : closing)
        Close(*instance);
}

void* AsioService::BufferAddress(DWORD token)
{
    Lock lock(mutex_);
    auto it = memory_.find(token);
    // The address stays valid until FreeBuffers erases the token; unknown tokens give null.
    return it == memory_.end() ? nullptr : it->second.get();
}

CardAsioConfig AsioService::Config()
{
    Lock lock(mutex_);
    return config_;
}

void AsioService::Configure(const CardAsioConfig& config)
{
    Lock lock(mutex_);
    // Replaces the whole configuration; the instances keep their runRate and bufferSize.
    config_ = config;
    changed_.notify_all();
}

bool AsioService::PostEvent(DWORD id, const AsioQueuedEvent& event)
{
    Lock lock(mutex_);
    auto instance = Find(id);
    if (!instance) return false;
    instance->events.push_back(event);
    changed_.notify_all();
    return true;
}

void AsioService::UseManualClock(bool manual)
{
    Lock lock(mutex_);
    // The manual clock restarts at 0 only when switching from the real clock.
    if (manual && !manualClock_) manualNs_ = 0;
    manualClock_ = manual;
    changed_.notify_all();
}

void AsioService::AdvanceClock(std::uint64_t ns)
{
    Lock lock(mutex_);
    manualNs_ += ns;
    changed_.notify_all();
}

bool AsioService::WaitsWithNothingQueued(DWORD id)
{
    Lock lock(mutex_);
    auto instance = Find(id);
    // Lets a test see that a wait is blocked with nothing queued.
    return instance && instance->waiting > 0 && instance->events.empty();
}

std::vector<DWORD> AsioService::OpenInstances()
{
    Lock lock(mutex_);
    std::vector<DWORD> ids;
    for (const auto& entry : instances_)
        ids.push_back(entry.first);
    return ids;
}

void ServeAsioRequest(const CardDeviceObject* device, const AsioDriverRequest& request,
                      AsioDriverReply& reply)
{
    AsioService::Get().Serve(device, request, reply);
}

void CloseAsioInstancesOf(const CardDeviceObject* device)
{
    AsioService::Get().CloseInstancesOf(device);
}

} // namespace card_detail

using card_detail::AsioService;

// The functions below take the process-wide service and forward each call to it; each call locks
// the shared mutex on its own.
void* CardAsioBufferAddress(DWORD token)
{
    return AsioService::Get().BufferAddress(token);
}

CardAsioConfig CardAsioCurrentConfig()
{
    return AsioService::Get().Config();
}

void CardAsioConfigure(const CardAsioConfig& config)
{
    AsioService::Get().Configure(config);
}

bool CardAsioPostEvent(DWORD instance, AsioDriverEvent event, DWORD value0, DWORD value2)
{
    return AsioService::Get().PostEvent(instance, {event, value0, value2});
}

void CardAsioUseManualClock()
{
    AsioService::Get().UseManualClock(true);
}

void CardAsioAdvanceClock(std::uint64_t ns)
{
    AsioService::Get().AdvanceClock(ns);
}

void CardAsioUseRealClock()
{
    AsioService::Get().UseManualClock(false);
}

bool CardAsioWaitsWithNothingQueued(DWORD instance)
{
    return AsioService::Get().WaitsWithNothingQueued(instance);
}

std::vector<DWORD> CardAsioOpenInstances()
{
    return AsioService::Get().OpenInstances();
}
