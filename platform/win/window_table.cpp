/*
 * Publishes each top-level window as a small file, named by its handle in eight hex digits, in the
 * windows directory of the runtime folder, so other processes can list windows. An entry counts
 * only while its owner holds an exclusive flock on it. WindowTableEntry writes each version under
 * a temporary name, locks it, renames it into place and keeps the descriptor open, and readers
 * take a file only when their own shared lock is refused. A dead owner's lock goes with it, so its
 * leftovers are ignored and RemoveEntriesOfSlot can delete them.
 */
#include "platform/win/window_table.h"

#include "platform/win/runtime_slot.h"
#include "platform/win/text_util.h"

#include "platform/os/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win_detail {

namespace {

constexpr char kHeader[] = "ZWIN1\n";
constexpr std::size_t kMaxTitleBytes = 4000;
constexpr std::size_t kMaxClassBytes = 256;
// Above a full entry when both fields stay within their caps: 6 header bytes + 256 + 4000 + three
// NULs + a ten-digit pid = 4275.
constexpr std::size_t kMaxEntryBytes = 8192;

fs::path EntriesDir(const fs::path& winDir)
{
    return winDir / "windows";
}

// E.g. handle 0x1A2B gives "00001A2B", exactly what ParseEntryName accepts back: eight uppercase
// hex digits, so lowercase names and temporary files are skipped.
std::string EntryName(DWORD hwnd)
{
    char name[16];
    std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(hwnd));
    return name;
}

std::optional<DWORD> ParseEntryName(const char* name)
{
    if (std::strlen(name) != 8) return std::nullopt;
    DWORD v = 0;
    for (int i = 0; i < 8; ++i) {
        char c = name[i];
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<DWORD>(d);
    }
    return v;
}

// Writes a locked file under a temporary name and renames it over the entry.
// Returns the open, locked descriptor, or -1 with a reason.
int WriteLockedEntry(const fs::path& winDir, const ListedWindow& w, std::string* error)
{
    // The pid and a per-process counter keep temporary names unique, which O_EXCL needs.
    static std::atomic<unsigned> counter{0};
    fs::path dir = EntriesDir(winDir);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = "cannot create " + dir.string() + ": " + std::strerror(errno);
        return -1;
    }
    fs::path tmp = dir / (".tmp-" + EntryName(w.hwnd) + "-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter.fetch_add(1)));
    int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error) *error = "cannot create " + tmp.string() + ": " + std::strerror(errno);
        return -1;
    }
    // Locking before the rename means the file is already locked when it appears at the entry's
    // name, so no reader takes a half-written or unowned entry as live.
    bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && WriteFully(fd, WindowEntryText(w)) &&
              ::rename(tmp.c_str(), (dir / EntryName(w.hwnd)).c_str()) == 0;
    if (!ok) {
        if (error) *error = "cannot write window entry " + tmp.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads one entry when its owner still holds it.
std::optional<ListedWindow> ReadLiveEntry(const fs::path& dir, DWORD hwnd)
{
    int fd = ::open((dir / EntryName(hwnd)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::optional<ListedWindow> result;
    // Our shared lock is refused exactly while the owner holds its exclusive one.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // One byte more than the cap is read so an oversized file shows as n > kMaxEntryBytes and
        // is rejected.
        std::string text(kMaxEntryBytes + 1, '\0');
        ssize_t n = ::pread(fd, text.data(), text.size(), 0);
        if (n > 0 && static_cast<std::size_t>(n) <= kMaxEntryBytes) {
            text.resize(static_cast<std::size_t>(n));
            result = ParseWindowEntry(hwnd, text);
        }
    }
    ::close(fd);
    return result;
}

template <typename F> void ForEachEntryName(const fs::path& dir, F&& f)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d))
        if (auto hwnd = ParseEntryName(e->d_name)) f(*hwnd);
    ::closedir(d);
}

} // namespace

std::string WindowEntryText(const ListedWindow& w)
{
    std::string text = kHeader;
    text += Utf8Prefix(w.className, kMaxClassBytes);
    text += '\0';
    text += Utf8Prefix(w.title, kMaxTitleBytes);
    text += '\0';
    text += std::to_string(w.processId);
    text += '\0';
    return text;
}

// The text must be the header, then exactly three NUL-terminated fields with nothing after the
// last; the pid must be 1 to 10 decimal digits.
std::optional<ListedWindow> ParseWindowEntry(DWORD hwnd, const std::string& text)
{
    const std::size_t header = sizeof kHeader - 1;
    if (text.compare(0, header, kHeader) != 0) return std::nullopt;
    std::size_t a = text.find('\0', header);
    if (a == std::string::npos) return std::nullopt;
    std::size_t b = text.find('\0', a + 1);
    if (b == std::string::npos) return std::nullopt;
    std::size_t c = text.find('\0', b + 1);
    if (c == std::string::npos || c + 1 != text.size()) return std::nullopt;
    ListedWindow w;
    w.hwnd = hwnd;
    w.className = text.substr(header, a - header);
    w.title = text.substr(a + 1, b - a - 1);
    std::string pid = text.substr(b + 1, c - b - 1);
    if (pid.empty() || pid.size() > 10 || pid.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    w.processId = static_cast<DWORD>(std::stoul(pid));
    return w;
}

std::unique_ptr<WindowTableEntry> WindowTableEntry::Publish(const fs::path& winDir, const ListedWindow& w,
                                                            std::string* error)
{
    int fd = WriteLockedEntry(winDir, w, error);
    if (fd < 0) return nullptr;
    return std::unique_ptr<WindowTableEntry>(new WindowTableEntry(winDir, w, fd));
}

WindowTableEntry::~WindowTableEntry()
{
    // Unlink before unlocking: a reader never sees our file unlocked at its name.
    ::unlink((EntriesDir(dir_) / EntryName(window_.hwnd)).c_str());
    ::close(fd_);
}

bool WindowTableEntry::SetTitle(const std::string& title)
{
    ListedWindow w = window_;
    w.title = title;
    int fd = WriteLockedEntry(dir_, w, nullptr);
    if (fd < 0) return false;
    ::close(fd_);
    fd_ = fd;
    window_ = std::move(w);
    return true;
}

std::vector<ListedWindow> ListTopLevelWindows(const fs::path& winDir, DWORD skipSlot)
{
    fs::path dir = EntriesDir(winDir);
    std::vector<DWORD> handles;
    ForEachEntryName(dir, [&](DWORD hwnd) {
        // skipSlot 0 keeps every entry; handles are sorted so the list comes in handle order, and
        // ReadLiveEntry drops those whose owner is gone.
        if (skipSlot == 0 || SlotOfHandle(hwnd) != skipSlot) handles.push_back(hwnd);
    });
    std::sort(handles.begin(), handles.end());
    std::vector<ListedWindow> result;
    for (DWORD hwnd : handles)
        if (auto w = ReadLiveEntry(dir, hwnd)) result.push_back(std::move(*w));
    return result;
}

std::optional<ListedWindow> FindListedWindow(const fs::path& winDir, DWORD hwnd)
{
    return ReadLiveEntry(EntriesDir(winDir), hwnd);
}

void RemoveEntriesOfSlot(const fs::path& winDir, DWORD slot)
{
    fs::path dir = EntriesDir(winDir);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        // Entries "XXXXXXXX" and temporary files ".tmp-XXXXXXXX-..." a dead owner left behind.
        std::string name = e->d_name;
        // ".tmp-" is 5 characters and the handle 8, so a temporary name must be longer than 13 to
        // carry its pid and counter; a plain name must itself be the eight digits.
        std::string handle = name.rfind(".tmp-", 0) == 0 ? name.substr(5, 8) : name;
        auto hwnd = ParseEntryName(handle.c_str());
        if (hwnd && SlotOfHandle(*hwnd) == slot && (handle == name || name.size() > 13))
            ::unlink((dir / name).c_str());
    }
    ::closedir(d);
}

} // namespace win_detail
