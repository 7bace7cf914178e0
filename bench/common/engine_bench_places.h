#pragma once
// What the benchmarks that start the real engine server share: the tools of
// the install folder run to their end, the servers reaped, and a private
// home with the simulated card plugged in and the server registered.

#include <string>
#include <vector>

namespace bench_support {

// Starts <install folder>/<argv[0]> with the arguments, without a window,
// and waits for it; true when it ended with exit code 0.
bool RunTool(const std::vector<std::string>& argv);

// Waits for every orphaned server (and what it started) to end; the calling
// process must be their subreaper.
void ReapAll();

// A private temporary ZARN_HOME and ZARN_RUNTIME (below TMPDIR or /tmp, the
// folder named after `name`), made the current ones; this process becomes
// the subreaper of the servers started from it. Ready() once the card is
// plugged in and enabled and mixcore is registered. Going away, it disables
// the card (which ends the server), reaps and removes the folder.
class EngineBenchPlaces {
  public:
    explicit EngineBenchPlaces(const std::string& name);
    ~EngineBenchPlaces();
    EngineBenchPlaces(const EngineBenchPlaces&) = delete;
    EngineBenchPlaces& operator=(const EngineBenchPlaces&) = delete;

    bool Ready() const { return ready_; }

  private:
    std::string folder_;
    bool ready_ = false;
};

} // namespace bench_support
