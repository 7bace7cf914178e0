/*
 * Counts live FxCallRecording objects in one atomic shared by the whole process; logging is on
 * while that count is above zero.
 */
#include "platform/card/fxhost_recording.h"

#include <atomic>

namespace {

std::atomic<int> g_fxRecordings{0};

} // namespace

FxCallRecording::FxCallRecording()
{
    ++g_fxRecordings;
}

FxCallRecording::~FxCallRecording()
{
    --g_fxRecordings;
}

bool FxCallLogRecording()
{
    return g_fxRecordings.load() > 0;
}
