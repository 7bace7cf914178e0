/*
 * Builds a Toolhelp-style process snapshot from /proc. CreateToolhelp32Snapshot collects the
 * numeric /proc entries and sorts their pids. It reads each one's stat line and executable into a
 * PROCESSENTRY32, then stores the list in a ProcessSnapshot registered as a kernel-object handle.
 * Process32First and Process32Next both go through Walk, which finds that object, checks dwSize
 * and copies out the next entry. The list is fixed when taken; a process that vanishes while it is
 * read is left out.
 */
#include "platform/os/process_snapshot.h"

#include "platform/os/kernel_object.h"
#include "platform/os/process_state.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class ProcessSnapshot : public os_detail::KernelObject {
public:
    explicit ProcessSnapshot(std::vector<PROCESSENTRY32> entries) : entries_(std::move(entries)) {}

    // The entry at the walk's position `next` (0 restarts), and the position after it.
    bool Fill(bool first, PROCESSENTRY32* entry)
    {
        // The lock makes reading and advancing next_ one step, since every caller of the handle
        // shares the position.
        std::lock_guard hold(lock_);
        if (first) next_ = 0;
        // Past the end every further Process32Next keeps returning false until a Process32First
        // restarts the walk.
        if (next_ >= entries_.size()) return false;
        *entry = entries_[next_++];
        return true;
    }

private:
    std::mutex lock_;
    std::vector<PROCESSENTRY32> entries_;
    std::size_t next_ = 0;
};

// Windows' base priorities of its priority classes, by the process's nice value.
LONG PriorityClassBase(long nice)
{
    // For example, nice 5 gives 6 (below normal) and nice -15 gives 13 (high).
    if (nice >= 10) return 4;  // idle
    if (nice > 0) return 6;    // below normal
    if (nice == 0) return 8;   // normal
    if (nice > -10) return 10; // above normal
    return 13;                 // high
}

void CopyName(const std::string& name, char (&field)[sizeof PROCESSENTRY32::szExeFile])
{
    // At most 259 bytes are copied, leaving room for the NUL, so a longer name is cut.
    const std::size_t n = std::min(name.size(), sizeof field - 1);
    std::memcpy(field, name.data(), n);
    field[n] = '\0';
}

std::optional<PROCESSENTRY32> ReadProcess(DWORD pid)
{
    const std::optional<ProcessStat> stat = ReadProcessStat(pid);
    if (!stat) return std::nullopt; // ended while we looked
    PROCESSENTRY32 entry {};
    entry.dwSize = sizeof entry;
    entry.th32ProcessID = pid;
    entry.th32ParentProcessID = stat->parent;
    entry.cntThreads = stat->threads;
    entry.pcPriClassBase = PriorityClassBase(stat->nice);
    const std::string path = ProcessExecutable(pid).string();
    // A path of 260 bytes or more becomes the text after its last '/'. An empty path (an
    // unreadable link, or a zombie) falls back to the kernel's command name.
    if (!path.empty() && path.size() < sizeof entry.szExeFile)
        CopyName(path, entry.szExeFile);
    else if (!path.empty())
        CopyName(path.substr(path.rfind('/') + 1), entry.szExeFile);
    else
        CopyName(stat->name, entry.szExeFile);
    return entry;
}

BOOL Walk(HANDLE snapshot, PROCESSENTRY32* entry, bool first)
{
    auto object = os_detail::FindHandleOf<ProcessSnapshot>(snapshot);
    if (!object) return os_detail::Fail(ERROR_INVALID_HANDLE, FALSE);
    // dwSize is checked before Fill, so nothing is copied into a record of another size.
    if (!entry || entry->dwSize != sizeof(PROCESSENTRY32)) return os_detail::Fail(ERROR_BAD_LENGTH, FALSE);
    if (!object->Fill(first, entry)) return os_detail::Fail(ERROR_NO_MORE_FILES, FALSE);
    return TRUE;
}

} // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD /*processId*/)
{
    // TH32CS_SNAPPROCESS alone or with TH32CS_INHERIT passes; a flags value of 0 is refused.
    if (!(flags & TH32CS_SNAPPROCESS) || (flags & ~(TH32CS_SNAPPROCESS | TH32CS_INHERIT)))
        return os_detail::Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
    DIR* proc = ::opendir("/proc");
    if (!proc) return os_detail::Fail(os_detail::Win32ErrorFromErrno(errno), INVALID_HANDLE_VALUE);
    std::vector<DWORD> pids;
    while (dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(e->d_name, &end, 10);
        // A first digit of 1-9 skips ".", "..", "self" and leading zeros; *end == '\0' skips names
        // such as "12a".
        if (e->d_name[0] >= '1' && e->d_name[0] <= '9' && *end == '\0' && pid <= 0xFFFFFFFFul)
            pids.push_back(static_cast<DWORD>(pid));
    }
    ::closedir(proc);
    // Sorting makes the walk go by ascending pid, whatever order readdir gave.
    std::sort(pids.begin(), pids.end());
    std::vector<PROCESSENTRY32> entries;
    entries.reserve(pids.size());
    for (DWORD pid : pids)
        if (auto entry = ReadProcess(pid)) entries.push_back(*entry);
    HANDLE handle = os_detail::AddHandle(std::make_shared<ProcessSnapshot>(std::move(entries)));
    return handle ? handle : INVALID_HANDLE_VALUE;
}

BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry)
{
    return Walk(snapshot, entry, true);
}

BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry)
{
    return Walk(snapshot, entry, false);
}
