/*
 * Keeps the card call log as one process-wide deque behind a mutex, created on first use. The
 * count of live CardCallRecording objects gates CardCallLogAdd, and the readers copy the deque out
 * under the lock.
 */
#include "platform/card/card_calllog.h"

#include "platform/card/card_types.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

namespace {

struct Log {
    std::mutex mutex;
    std::deque<CardCall> calls;
};

Log& TheLog()
{
    static Log log;
    return log;
}

// The number of live CardCallRecording objects. It is atomic so that construction and destruction
// on any thread need no lock.
std::atomic<int> g_recordings{0};

bool IsHandle(std::int64_t v)
{
    return v == CARD_HARDWARE_HANDLE || v == CARD_MIXER_HANDLE;
}

} // namespace

std::string CardCall::ToString() const
{
    std::string text = function + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        if (IsHandle(args[i])) {
            char hex[16];
            // Handles are cast to unsigned and printed as eight hex digits. Other arguments go
            // through to_string, so a negative one keeps its sign.
            std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(args[i]));
            text += hex;
        } else {
            text += std::to_string(args[i]);
        }
    }
    return text + ") -> " + std::to_string(result);
}

CardCallRecording::CardCallRecording()
{
    ++g_recordings;
}

CardCallRecording::~CardCallRecording()
{
    --g_recordings;
}

bool CardCallLogRecording()
{
    return g_recordings.load() > 0;
}

std::vector<CardCall> CardCallLog()
{
    Log& log = TheLog();
    std::lock_guard hold(log.mutex);
    return {log.calls.begin(), log.calls.end()};
}

std::vector<CardCall> CardCallLogOf(const std::string& function)
{
    Log& log = TheLog();
    std::lock_guard hold(log.mutex);
    std::vector<CardCall> calls;
    for (const CardCall& call : log.calls)
        if (call.function == function) calls.push_back(call);
    return calls;
}

void CardCallLogClear()
{
    Log& log = TheLog();
    std::lock_guard hold(log.mutex);
    log.calls.clear();
}

void CardCallLogAdd(CardCall call)
{
    // The check comes before the lock, so a process that never records pays only for an atomic
    // load.
    if (!CardCallLogRecording()) return;
    Log& log = TheLog();
    std::lock_guard hold(log.mutex);
    // At the limit the oldest call is dropped before the push, so the deque never grows past
    // kCardCallLogLimit.
    if (log.calls.size() == kCardCallLogLimit) log.calls.pop_front();
    log.calls.push_back(std::move(call));
}
