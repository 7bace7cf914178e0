/*
 * Pins the calling thread to CPUs taken from the affinity it had at construction, and restores
 * that affinity at destruction. The constructor picks the highest allowed CPU for self and the
 * next highest for the peer.
 */
#include "bench/common/cpu_placement.h"

namespace bench_support {

CpuPlacement::CpuPlacement(Placement placement) : placement_(placement)
{
    CPU_ZERO(&saved_);
    if (::sched_getaffinity(0, sizeof saved_, &saved_) != 0) {
        possible_ = placement == Placement::Unpinned;
        return;
    }
    if (placement == Placement::Unpinned) return;
    // The last CPUs allowed: the first ones tend to take more of the
    // machine's interrupts.
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && peerCpu_ < 0; --cpu) {
        if (!CPU_ISSET(cpu, &saved_)) continue;
        if (selfCpu_ < 0)
            selfCpu_ = cpu;
        else
            peerCpu_ = cpu;
    }
    if (placement == Placement::OneCpu) peerCpu_ = selfCpu_;
    // With CPUs 0 to 7 allowed, self is 7 and peer is 6. With a single allowed CPU, peer stays -1,
    // so TwoCpus is impossible.
    possible_ = selfCpu_ >= 0 && peerCpu_ >= 0;
}

CpuPlacement::~CpuPlacement()
{
    if (placement_ != Placement::Unpinned) ::sched_setaffinity(0, sizeof saved_, &saved_);
}

bool CpuPlacement::PinTo(int cpu)
{
    if (placement_ == Placement::Unpinned) return true;
    if (!possible_) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return ::sched_setaffinity(0, sizeof set, &set) == 0;
}

bool CpuPlacement::PinForPeer()
{
    return PinTo(peerCpu_);
}

bool CpuPlacement::PinSelf()
{
    return PinTo(selfCpu_);
}

} // namespace bench_support
