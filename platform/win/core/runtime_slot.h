#pragma once
// The slot of a process in the runtime folder's "win" subfolder: slot-N.lock,
// held with an exclusive flock for the life of the process (the kernel drops it
// when the process ends, however it ends). The slot is the high part of every
// window handle of the process and names its inbox, inbox-N. A slot whose
// owner died is free again; the next claimer removes what the dead owner left.

#include "platform/base/types.h"
#include "platform/os/safe_open.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace win_detail {

// Handle layout: (slot << kSlotShift) | index. Slots stop below 2048 so that a
// handle value never has its top bit set (it survives a trip through a signed
// 32-bit field); index 0 is never used, so no handle is 0.
constexpr unsigned kSlotShift = 20;
constexpr DWORD kIndexMask = (1u << kSlotShift) - 1;
constexpr DWORD kFirstSlot = 1;
constexpr DWORD kLastSlot = 2047;

constexpr DWORD SlotOfHandle(DWORD value)
{
    return value >> kSlotShift;
}
constexpr DWORD IndexOfHandle(DWORD value)
{
    return value & kIndexMask;
}
constexpr DWORD MakeHandleValue(DWORD slot, DWORD index)
{
    return (slot << kSlotShift) | index;
}

// The "win" folder of the runtime folder (created 0700), or nullopt with a reason.
std::optional<std::filesystem::path> WinRuntimeDir(std::string* error);

std::filesystem::path InboxPath(const std::filesystem::path& winDir, DWORD slot);

// One of a folder's numbered lock files, "<stem>-N.lock", held with an
// exclusive flock while its descriptor is open: the kernel drops it when
// the process ends, however it ends.
struct NumberedLock {
    DWORD number = 0;
    UniqueFd fd;
};

// Takes the lowest N from first to last whose lock no process holds; the
// descriptor is close-on-exec, so a child started meanwhile does not hold
// it too. nullopt when every one is held (*error then says so, naming
// `what` they are) or the folder cannot be used (*error says why).
std::optional<NumberedLock> ClaimNumberedLock(const std::filesystem::path& dir, const std::string& stem,
                                              const std::string& what, DWORD first, DWORD last,
                                              std::string* error);

class RuntimeSlot {
  public:
    // Takes the lowest free slot; nullopt with a reason when none is free or the
    // folder cannot be used.
    static std::unique_ptr<RuntimeSlot> Claim(const std::filesystem::path& winDir, std::string* error);
    ~RuntimeSlot();
    RuntimeSlot(const RuntimeSlot&) = delete;
    RuntimeSlot& operator=(const RuntimeSlot&) = delete;

    DWORD number() const { return number_; }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    RuntimeSlot(std::filesystem::path dir, DWORD number, int fd)
        : dir_(std::move(dir)), number_(number), fd_(fd)
    {
    }
    std::filesystem::path dir_;
    DWORD number_;
    int fd_;
};

} // namespace win_detail
