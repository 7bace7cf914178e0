#pragma once
// CInstanceCounter: the count of Mixdesk starts that every running instance
// of the user shares (the design's MixdeskInstanceSection). Each start counts
// itself once and the count never goes down while any instance runs; it
// starts again at 0 once no instance holds it (the shared section goes with
// its last holder). The count is taken under a named mutex, so two instances
// started at the same moment never both see themselves as the first.
// The application object holds one for the life of the process; UI thread.

#include "platform/base/types.h"

#include <cstdint>

class CInstanceCounter {
  public:
    // The section's and the lock's names, shared by every instance.
    static constexpr const char* kSectionName = "MixdeskInstanceSection";
    static constexpr const char* kLockName = "MixdeskInstanceLock";

    CInstanceCounter() = default;
    ~CInstanceCounter();
    CInstanceCounter(const CInstanceCounter&) = delete;
    CInstanceCounter& operator=(const CInstanceCounter&) = delete;

    // Maps the shared count (made at 0 when no instance holds it) and counts
    // this start; the new count. 0 when the section or the lock cannot be
    // had (no usable runtime folder): the caller then runs as the first.
    DWORD CountThisStart();
    // Lets go of the section (this process's hold on the count).
    void Close();

  private:
    HANDLE section_ = nullptr;
    HANDLE lock_ = nullptr;
    std::uint32_t* count_ = nullptr;
};
