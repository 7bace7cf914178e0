/*
 * Replaces the global new and delete forms with malloc and free. While any AllocationWatch is
 * alive, new also keeps the largest size it has been asked for in a shared atomic. Opening a watch
 * resets that maximum, and Largest reads it.
 */
#include "controls/tests/allocation_watch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> g_open{0};
std::atomic<std::size_t> g_largest{0};

void* Allocate(std::size_t size)
{
    if (g_open.load(std::memory_order_relaxed) > 0) {
        std::size_t seen = g_largest.load(std::memory_order_relaxed);
        // A failed compare-exchange reloads seen, so the loop ends once the stored maximum is at
        // least size, even when other threads raise it in the meantime.
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
    // Asking malloc for one byte on a zero-size request still yields a distinct non-null pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

AllocationWatch::AllocationWatch()
{
    g_largest = 0;
    ++g_open;
}

AllocationWatch::~AllocationWatch()
{
    --g_open;
}

std::size_t AllocationWatch::Largest() const
{
    return g_largest.load();
}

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

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
