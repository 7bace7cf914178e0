/*
 * Counts this process's start in a named page-file section under a named mutex. The mapping and
 * the lock are made on the first call and kept until Close, which the destructor also runs.
 */
#include "mixer/app/instance_counter.h"

#include "platform/os/handle.h"
#include "platform/os/section.h"
#include "platform/os/sync.h"

CInstanceCounter::~CInstanceCounter()
{
    Close();
}

DWORD CInstanceCounter::CountThisStart()
{
    if (!count_) {
        section_ = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(std::uint32_t),
                                     kSectionName);
        if (!section_) return 0;
        count_ = static_cast<std::uint32_t*>(MapViewOfFile(section_, FILE_MAP_WRITE, 0, 0, sizeof(std::uint32_t)));
        lock_ = CreateMutex(nullptr, FALSE, kLockName);
        // A partly made set is released, so a later call starts over.
        if (!count_ || !lock_) {
            Close();
            return 0;
        }
    }
    // A failed wait answers 0 and leaves the mapping held.
    if (WaitForSingleObject(lock_, INFINITE) != WAIT_OBJECT_0) return 0;
    const std::uint32_t count = ++*count_;
    ReleaseMutex(lock_);
    return count;
}

void CInstanceCounter::Close()
{
    if (count_) UnmapViewOfFile(count_);
    if (section_) CloseHandle(section_);
    if (lock_) CloseHandle(lock_);
    count_ = nullptr;
    section_ = nullptr;
    lock_ = nullptr;
}
