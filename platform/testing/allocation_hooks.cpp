/*
 * Replaces the global operator new and delete so that tests can steer the heap. Every new form
 * goes through Allocate, which reads shared atomics: it may spend one unit of the failure budget
 * and may raise the largest-size mark. FailAfter and LargestAllocation set those atomics for as
 * long as they live. Each delete form hands the block to free, which matches Allocate's use of
 * malloc.
 */
#include "platform/testing/allocation_hooks.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations left before new fails; negative: no limit.
std::atomic<long> g_budget{-1};
// Number of live LargestAllocation objects; sizes are tracked only while it is above zero.
std::atomic<int> g_watches{0};
std::atomic<std::size_t> g_largest{0};

void* Allocate(std::size_t size)
{
    long left = g_budget.load();
    // Takes one unit of budget by compare-exchange, so threads cannot spend the same unit twice:
    // with 2 left, two allocations succeed and the third throws. A negative budget skips the loop.
    while (left >= 0) {
        if (left == 0) throw std::bad_alloc();
        if (g_budget.compare_exchange_weak(left, left - 1)) break;
    }
    if (g_watches.load(std::memory_order_relaxed) > 0) {
        std::size_t seen = g_largest.load(std::memory_order_relaxed);
        // Raises the mark only upward; a failed exchange reloads `seen`, and the loop ends once
        // the mark is at least `size`.
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
    // A zero-size request asks malloc for 1 byte, so even new of size 0 returns a distinct
    // pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateNoThrow(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

namespace test_allocations {

FailAfter::FailAfter(long allocations)
{
    // FailAfter(0) makes the very next allocation throw.
    g_budget = allocations;
}

FailAfter::~FailAfter()
{
    g_budget = -1;
}

LargestAllocation::LargestAllocation()
{
    // Each new watch resets the mark, and live watches share it, so a later watch also clears what
    // an earlier one saw.
    g_largest = 0;
    ++g_watches;
}

LargestAllocation::~LargestAllocation()
{
    --g_watches;
}

std::size_t LargestAllocation::Bytes() const
{
    return g_largest.load();
}

} // namespace test_allocations

// Every form that pairs with free(): the nothrow ones too, since a block one
// form allocates may be freed by another (the sanitizers check the pairing).
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
