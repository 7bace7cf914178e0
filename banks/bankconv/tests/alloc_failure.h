#pragma once
// Makes the test program's operator new fail after a number of allocations, so
// that the converter's out-of-memory paths can be reached.

namespace alloc_failure {

class FailAfter {
  public:
    explicit FailAfter(long allocations);
    ~FailAfter();
    FailAfter(const FailAfter&) = delete;
    FailAfter& operator=(const FailAfter&) = delete;
};

} // namespace alloc_failure
