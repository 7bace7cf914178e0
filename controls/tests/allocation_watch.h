#pragma once
// The largest single heap allocation made while a watch is open. This test
// program replaces the global operator new to see every allocation, so a
// test can show that a reader of outside input never allocates more than
// the input it was given, whatever its length fields claim.

#include <cstddef>

class AllocationWatch {
  public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    std::size_t Largest() const;
};
