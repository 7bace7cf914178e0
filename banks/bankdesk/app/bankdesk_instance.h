#pragma once
// CBankdeskInstance: the bank manager's single-instance record that every
// running instance of the user shares (the design's BankdeskInstanceSection:
// the count of running instances and the process id of the first). Each
// start counts itself under a named mutex, so two instances started at the
// same moment never both take themselves for the first, and each instance
// counts itself out again when it ends (Leave, or the destructor). The
// section goes with its last holder, so an instance that died without
// counting itself out leaves nothing behind once the others have ended.
// The first instance also opens the hand-over channel (shell_file_channel.h)
// while it holds the lock, so that a later start that counts more than one
// always finds the channel listening, unless the first has died.
// The application object holds one for the life of the process; UI thread.

#include "platform/base/types.h"

#include <cstdint>
#include <functional>

class CBankdeskInstance {
  public:
    static constexpr const char* kSectionName = "BankdeskInstanceSection";
    static constexpr const char* kLockName = "BankdeskInstanceLock";

    CBankdeskInstance() = default;
    ~CBankdeskInstance();
    CBankdeskInstance(const CBankdeskInstance&) = delete;
    CBankdeskInstance& operator=(const CBankdeskInstance&) = delete;

    // Counts this start under the lock: the new count of running
    // instances. When it is 1 this is the first instance: its process id
    // is stored and onFirst runs, still under the lock. 0 when the section
    // or the lock cannot be had (no usable runtime folder): the caller then
    // runs as the first, without the shared record.
    DWORD CountThisStart(const std::function<void()>& onFirst = {});
    // The first instance's process id (0 before CountThisStart).
    DWORD FirstProcessId() const;
    // Counts this instance out (once) and lets go of the section.
    void Leave();

  private:
    struct Record {
        std::uint32_t count;
        std::uint32_t firstProcessId;
    };

    HANDLE section_ = nullptr;
    HANDLE lock_ = nullptr;
    Record* record_ = nullptr;
    bool counted_ = false;
};
