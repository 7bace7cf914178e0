#include "platform/win/core/window_table.h"

#include "platform/win/core/runtime_slot.h"
#include "platform/win/core/text_util.h"

#include "platform/os/files.h"
#include "platform/os/safe_open.h"

#include <algorithm>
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
constexpr std::size_t kMaxEntryBytes = 8192;

fs::path EntriesDir(const fs::path& winDir)
{
    return winDir / "windows";
}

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

// Writes the entry by atomic replace, locked before it takes its name, so a
// reader never finds it unlocked. Not durable: the runtime folder does not
// outlive the boot. Returns the open, locked descriptor, or -1 with a reason.
int WriteLockedEntry(const fs::path& winDir, const ListedWindow& w, std::string* error)
{
    const fs::path dir = EntriesDir(winDir);
    std::string why;
    UniqueFd folder = OpenFolder(dir, IfMissing::Create, &why);
    if (!folder) {
        if (error) *error = "cannot open the window table: " + why;
        return -1;
    }
    int fd = -1;
    ReplaceOptions options;
    options.durable = false;
    options.lockBeforeRename = true;
    options.keepFd = &fd;
    const std::string name = EntryName(w.hwnd);
    if (!AtomicReplaceFileIn(folder.get(), name, dir / name, WindowEntryText(w), &why, options)) {
        if (error) *error = "cannot write window entry: " + why;
        return -1;
    }
    return fd;
}

// Reads one entry of the open table folder when its owner still holds it.
// Anything but a regular file there (a link, a FIFO) is passed over at once.
std::optional<ListedWindow> ReadLiveEntry(int folder, const fs::path& dir, DWORD hwnd)
{
    const std::string name = EntryName(hwnd);
    UniqueFd fd = OpenFileIn(folder, name, O_RDONLY, 0, dir / name, nullptr);
    if (!fd) return std::nullopt;
    std::optional<ListedWindow> result;
    // Our shared lock is refused exactly while the owner holds its exclusive one.
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        std::string text(kMaxEntryBytes + 1, '\0');
        ssize_t n = ::pread(fd.get(), text.data(), text.size(), 0);
        if (n > 0 && static_cast<std::size_t>(n) <= kMaxEntryBytes) {
            text.resize(static_cast<std::size_t>(n));
            result = ParseWindowEntry(hwnd, text);
        }
    }
    return result;
}

// Calls f with the name of every entry of the open folder.
template <typename F> void ForEachName(int folder, F&& f)
{
    DIR* d = ::fdopendir(::dup(folder)); // closedir closes the duplicate
    if (!d) return;
    while (dirent* e = ::readdir(d))
        f(std::string(e->d_name));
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
    if (UniqueFd folder = OpenFolder(EntriesDir(dir_), IfMissing::Fail, nullptr))
        RemoveIn(folder.get(), EntryName(window_.hwnd));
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
    const fs::path dir = EntriesDir(winDir);
    UniqueFd folder = OpenFolder(dir, IfMissing::Fail, nullptr);
    if (!folder) return {};
    std::vector<DWORD> handles;
    ForEachName(folder.get(), [&](const std::string& name) {
        auto hwnd = ParseEntryName(name.c_str());
        if (hwnd && (skipSlot == 0 || SlotOfHandle(*hwnd) != skipSlot)) handles.push_back(*hwnd);
    });
    std::sort(handles.begin(), handles.end());
    std::vector<ListedWindow> result;
    for (DWORD hwnd : handles)
        if (auto w = ReadLiveEntry(folder.get(), dir, hwnd)) result.push_back(std::move(*w));
    return result;
}

std::optional<ListedWindow> FindListedWindow(const fs::path& winDir, DWORD hwnd)
{
    const fs::path dir = EntriesDir(winDir);
    UniqueFd folder = OpenFolder(dir, IfMissing::Fail, nullptr);
    if (!folder) return std::nullopt;
    return ReadLiveEntry(folder.get(), dir, hwnd);
}

void RemoveEntriesOfSlot(const fs::path& winDir, DWORD slot)
{
    UniqueFd folder = OpenFolder(EntriesDir(winDir), IfMissing::Fail, nullptr);
    if (!folder) return;
    ForEachName(folder.get(), [&](const std::string& name) {
        // Entries "XXXXXXXX" and the temporary files "XXXXXXXX.tmp-......" a dead owner left behind.
        auto hwnd = ParseEntryName(name.substr(0, 8).c_str());
        if (hwnd && SlotOfHandle(*hwnd) == slot &&
            (name.size() == 8 || IsReplaceTemporaryOf(name, name.substr(0, 8))))
            RemoveIn(folder.get(), name);
    });
}

} // namespace win_detail
