/*
 * Records the driver's callbacks into the live host's list under its mutex and wakes the test
 * threads waiting on it. The callbacks are static functions because ASIOCallbacks holds plain
 * function pointers. They reach the host through g_host, which the constructor sets and the
 * destructor clears.
 */
#include "asio/tests/recording_host.h"

#include "platform/testing/patience.h"

#include <algorithm>
#include <chrono>

namespace {

RecordingHost* g_host = nullptr;

} // namespace

RecordingHost::RecordingHost()
{
    g_host = this;
}

RecordingHost::~RecordingHost()
{
    g_host = nullptr;
}

ASIOCallbacks RecordingHost::Callbacks()
{
    return ASIOCallbacks{&BufferSwitch, &SampleRateDidChange, &Message, nullptr};
}

std::vector<std::string> RecordingHost::Calls()
{
    std::lock_guard hold(mutex_);
    return calls_;
}

bool RecordingHost::WaitForCalls(size_t count)
{
    std::unique_lock hold(mutex_);
    // Waits on changed_ until the predicate holds or kPatience passes, and returns the predicate's
    // final value.
    return changed_.wait_for(hold, testing_support::kPatience, [&] { return calls_.size() >= count; });
}

bool RecordingHost::WaitForCall(const std::string& call)
{
    std::unique_lock hold(mutex_);
    return changed_.wait_for(hold, testing_support::kPatience,
                             [&] { return std::find(calls_.begin(), calls_.end(), call) != calls_.end(); });
}

void RecordingHost::Record(std::string call)
{
    // A callback that arrives while no host exists is dropped.
    if (!g_host) return;
    std::lock_guard hold(g_host->mutex_);
    g_host->calls_.push_back(std::move(call));
    g_host->changed_.notify_all();
}

void RecordingHost::BufferSwitch(LONG half, ASIOBool directProcess)
{
    Record("bufferSwitch " + std::to_string(half) + " " + std::to_string(directProcess));
}

void RecordingHost::SampleRateDidChange(ASIOSampleRate rate)
{
    // The rate is truncated to a whole number for the line.
    Record("sampleRateDidChange " + std::to_string(static_cast<long>(rate)));
}

LONG RecordingHost::Message(LONG selector, LONG value, void* message, double* opt)
{
    Record("asioMessage " + std::to_string(selector) + " " + std::to_string(value) +
           (message || opt ? " with pointers" : ""));
    // Answers 1 to every selector.
    return 1;
}
