/*
 * Replaces the global operator new and delete with malloc/free wrappers; new throws std::bad_alloc
 * once the budget set by FailAfter runs out, and the destructor restores the unlimited state.
 */
#include "banks/bankconv/tests/alloc_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations left before new fails; negative: no limit.
std::atomic<long> budget{-1};

void* Allocate(std::size_t size)
{
    long left = budget.load();
    while (left >= 0) {
        if (left == 0) throw std::bad_alloc();
        // A failed exchange reloads left, and the loop retries until one allocation has been taken
        // from the budget.
        if (budget.compare_exchange_weak(left, left - 1)) break;
    }
    // A zero-size request asks for one byte, since new must return a distinct non-null pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace alloc_failure {

FailAfter::FailAfter(long allocations)
{
    budget = allocations;
}

FailAfter::~FailAfter()
{
    budget = -1;
}

} // namespace alloc_failure

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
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
