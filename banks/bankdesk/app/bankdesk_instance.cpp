/*
 * Keeps the shared count of running instances in a named memory section guarded by a named mutex:
 * CountThisStart opens both, raises the count under the lock and notes the first process, and
 * Leave (also run by the destructor) lowers it, clears the first process id when it is this one,
 * and closes every handle.
 */
#include "banks/bankdesk/app/bankdesk_instance.h"

#include "platform/os/handle.h"
#include "platform/os/section.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"

CBankdeskInstance::~CBankdeskInstance()
{
    Leave();
}

DWORD CBankdeskInstance::CountThisStart(const std::function<void()>& onFirst)
{
    // A second call in the same instance counts nothing and returns 0.
    if (counted_) return 0;
    section_ =
        CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Record), kSectionName);
    if (section_)
        record_ = static_cast<Record*>(MapViewOfFile(section_, FILE_MAP_WRITE, 0, 0, sizeof(Record)));
    lock_ = CreateMutex(nullptr, FALSE, kLockName);
    // On any failure every handle opened so far is closed and onFirst still runs, so the caller
    // acts as the first instance.
    if (!record_ || !lock_ || WaitForSingleObject(lock_, INFINITE) != WAIT_OBJECT_0) {
        Leave();
        if (onFirst) onFirst();
        return 0;
    }
    const std::uint32_t count = ++record_->count;
    counted_ = true;
    if (count == 1) {
        record_->firstProcessId = GetCurrentProcessId();
        if (onFirst) onFirst();
    }
    ReleaseMutex(lock_);
    return count;
}

DWORD CBankdeskInstance::FirstProcessId() const
{
    return record_ ? record_->firstProcessId : 0;
}

void CBankdeskInstance::Leave()
{
    // Only an instance that was counted lowers the count, and never below zero.
    if (counted_ && record_ && lock_ && WaitForSingleObject(lock_, INFINITE) == WAIT_OBJECT_0) {
        if (record_->count > 0) --record_->count;
        if (record_->firstProcessId == GetCurrentProcessId()) record_->firstProcessId = 0;
        ReleaseMutex(lock_);
    }
    counted_ = false;
    if (record_) UnmapViewOfFile(record_);
    if (section_) CloseHandle(section_);
    if (lock_) CloseHandle(lock_);
    record_ = nullptr;
    section_ = nullptr;
    lock_ = nullptr;
}
