#pragma once
// An ASIO host's callbacks that record what the driver calls them with, one
// line per call, for the tests to read and wait for. One host at a time.

#include "asio/iasio.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class RecordingHost {
  public:
    RecordingHost();
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // Lines: "bufferSwitch <half> <directProcess>", "sampleRateDidChange
    // <rate>", "asioMessage <selector> <value>".
    static ASIOCallbacks Callbacks();
    std::vector<std::string> Calls();
    // Waits until at least `count` calls are recorded; false after 10 s.
    bool WaitForCalls(size_t count);
    // Waits until this call is recorded; false after 10 s.
    bool WaitForCall(const std::string& call);

  private:
    static void BufferSwitch(LONG half, ASIOBool directProcess);
    static void SampleRateDidChange(ASIOSampleRate rate);
    static LONG Message(LONG selector, LONG value, void* message, double* opt);
    static void Record(std::string call);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
};
