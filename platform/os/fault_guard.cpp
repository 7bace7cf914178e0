#include "platform/os/fault_guard.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace os_detail {
namespace {

// One guarded view. A slot is claimed through `used`; its range is published
// after the other fields, and cleared before the slot is given back, so the
// handler sees a range only while its fields are valid.
struct GuardSlot {
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<int> prot{0};
    std::atomic<bool> faulted{false};
};

GuardSlot g_slots[kMaxGuardedViews];
std::uintptr_t g_pageMask = ~std::uintptr_t(0);
struct sigaction g_previous {};
std::once_flag g_installed;

// Replaces the view of slot from the page holding address to its end by zero
// pages; false when that cannot be done.
bool ReplaceWithZeros(GuardSlot& slot, std::uintptr_t address)
{
    const std::uintptr_t page = address & g_pageMask;
    const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
    if (page >= end) return false;
    void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, slot.prot.load(std::memory_order_relaxed),
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) return false;
    slot.faulted.store(true, std::memory_order_release);
    return true;
}

GuardSlot* SlotHolding(std::uintptr_t address)
{
    for (GuardSlot& slot : g_slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (begin != 0 && address >= begin && address < slot.end.load(std::memory_order_acquire))
            return &slot;
    }
    return nullptr;
}

// Hands a fault that is not ours to the handler that was there before us.
void PassOn(int signal, siginfo_t* info, void* context)
{
    if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default action: restored, and the signal raised again, so that it
    // ends the process when this handler returns (a fault would recur anyway).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (GuardSlot* slot = SlotHolding(address); slot && ReplaceWithZeros(*slot, address)) return;
    PassOn(signal, info, context);
}

void Install()
{
    g_pageMask = ~(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)) - 1);
    struct sigaction ours {};
    ours.sa_sigaction = OnBusError;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    ::sigaction(SIGBUS, &ours, &g_previous);
}

} // namespace

int GuardView(void* address, std::size_t length, int prot)
{
    std::call_once(g_installed, Install);
    for (std::size_t i = 0; i < kMaxGuardedViews; ++i) {
        GuardSlot& slot = g_slots[i];
        bool expected = false;
        if (!slot.used.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) continue;
        slot.prot.store(prot, std::memory_order_relaxed);
        slot.faulted.store(false, std::memory_order_relaxed);
        slot.end.store(reinterpret_cast<std::uintptr_t>(address) + length, std::memory_order_release);
        slot.begin.store(reinterpret_cast<std::uintptr_t>(address), std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void UnguardView(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= kMaxGuardedViews) return;
    GuardSlot& s = g_slots[slot];
    s.begin.store(0, std::memory_order_release);
    s.end.store(0, std::memory_order_release);
    s.used.store(false, std::memory_order_release);
}

bool GuardedViewFaulted(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= kMaxGuardedViews) return false;
    return g_slots[slot].faulted.load(std::memory_order_acquire);
}

} // namespace os_detail
