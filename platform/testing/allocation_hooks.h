#pragma once
// The heap as a test sees it. A test program that links zarn_test_allocations
// gets a global operator new (every form but the aligned ones) that tests can
// steer: make it fail after a number of allocations, to reach out-of-memory
// paths, or watch the largest single allocation, to show that a reader of
// outside input never allocates more than the input it was given, whatever
// its length fields claim. Link it only into test programs that use it.

#include <cstddef>

namespace test_allocations {

// While it lives, operator new throws std::bad_alloc once `allocations`
// more allocations have been made.
class FailAfter {
  public:
    explicit FailAfter(long allocations);
    ~FailAfter();
    FailAfter(const FailAfter&) = delete;
    FailAfter& operator=(const FailAfter&) = delete;
};

// The largest single allocation made (by any thread) while it lives.
class LargestAllocation {
  public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t Bytes() const;
};

} // namespace test_allocations
