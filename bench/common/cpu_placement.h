#pragma once
// Where the two processes of a cross-process benchmark run: wherever the
// scheduler puts them, both on one CPU (the cost of the software path alone),
// or each on a CPU of its own (every message wakes the other CPU).

#include <sched.h>

namespace bench_support {

enum class Placement { Unpinned, OneCpu, TwoCpus };

// Pins the calling thread for the length of one benchmark and restores its
// earlier CPUs at the end. Call PinForPeer() before starting the second
// process (it inherits the CPUs of the thread that starts it), then PinSelf().
class CpuPlacement {
  public:
    explicit CpuPlacement(Placement placement);
    ~CpuPlacement();
    CpuPlacement(const CpuPlacement&) = delete;
    CpuPlacement& operator=(const CpuPlacement&) = delete;

    // False when the placement needs more CPUs than this process may use.
    bool possible() const { return possible_; }
    bool PinForPeer();
    bool PinSelf();

  private:
    bool PinTo(int cpu);

    Placement placement_;
    cpu_set_t saved_;
    bool possible_ = true;
    int selfCpu_ = -1;
    int peerCpu_ = -1;
};

} // namespace bench_support
