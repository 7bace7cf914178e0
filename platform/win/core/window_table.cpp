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
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win_detail {

namespace {

constexpr char kHeader[] = "ZWIN2\n";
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

// The table folder, opened once per process and kept: FindWindow and
// IsWindow of foreign handles read it often, and opening it walks every
// folder from the root with its checks. A folder removed meanwhile (its link
// count falls to 0) is opened again. Callers hold the shared descriptor while
// they use it.
std::shared_ptr<UniqueFd> EntriesFolder(const fs::path& winDir, IfMissing ifMissing)
{
    static std::mutex lock;
    static fs::path cachedDir;
    static std::shared_ptr<UniqueFd> cached;
    const fs::path dir = EntriesDir(winDir);
    std::lock_guard hold(lock);
    struct stat st {};
    if (cached && cachedDir == dir && ::fstat(cached->get(), &st) == 0 && st.st_nlink > 0) return cached;
    UniqueFd folder = OpenFolder(dir, ifMissing, nullptr);
    if (!folder) return nullptr;
    cached = std::make_shared<UniqueFd>(std::move(folder));
    cachedDir = dir;
    return cached;
}

// Writes the entry by atomic replace, locked before it takes its name, so a
// reader never finds it unlocked. Not durable: the runtime folder does not
// outlive the boot. Returns the open, locked descriptor, or -1 with a reason.
int WriteLockedEntry(const fs::path& winDir, const ListedWindow& w, std::string* error)
{
    const fs::path dir = EntriesDir(winDir);
    std::string why;
    auto folder = EntriesFolder(winDir, IfMissing::Create);
    if (!folder) {
        // Once more for the reason, which the kept folder does not keep.
        (void)OpenFolder(dir, IfMissing::Create, &why);
        if (error) *error = "cannot open the window table: " + why;
        return -1;
    }
    int fd = -1;
    ReplaceOptions options;
    options.durable = false;
    options.locked = true;
    options.keepFd = &fd;
    const std::string name = EntryName(w.hwnd);
    if (!AtomicReplaceFileIn(folder->get(), name, dir / name, WindowEntryText(w), &why, options)) {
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
    // An owner rewrites its entry by putting a new locked file in its place
    // and only then letting the old one go: an old file found unlocked that
    // no longer has the name was replaced, not left by a dead owner, and the
    // entry is read again from the new one. Bounded, as an owner rewriting
    // without pause could outrun any reader.
    for (int replaced = 0; replaced < 100; ++replaced) {
        UniqueFd fd = OpenFileIn(folder, name, O_RDONLY, 0, dir / name, nullptr);
        if (!fd) return std::nullopt;
        // Our shared lock is refused exactly while the owner holds its exclusive one.
        if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            std::string text(kMaxEntryBytes + 1, '\0');
            ssize_t n = ::pread(fd.get(), text.data(), text.size(), 0);
            if (n <= 0 || static_cast<std::size_t>(n) > kMaxEntryBytes) return std::nullopt;
            text.resize(static_cast<std::size_t>(n));
            return ParseWindowEntry(hwnd, text);
        }
        if (StillNamed(folder, name, fd.get())) return std::nullopt;
    }
    return std::nullopt;
}

// Calls f with the name of every entry of the open folder.
template <typename F> void ForEachName(int folder, F&& f)
{
    // A listing of its own (not a dup, which would share the kept
    // descriptor's position with other threads); closedir closes it.
    int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* d = ::fdopendir(listing);
    if (!d) {
        ::close(listing);
        return;
    }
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
    text += w.visible ? '1' : '0';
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
    if (c == std::string::npos || c + 3 != text.size() || text.back() != '\0') return std::nullopt;
    const char visible = text[c + 1];
    if (visible != '0' && visible != '1') return std::nullopt;
    ListedWindow w;
    w.hwnd = hwnd;
    w.className = text.substr(header, a - header);
    w.title = text.substr(a + 1, b - a - 1);
    std::string pid = text.substr(b + 1, c - b - 1);
    if (pid.empty() || pid.size() > 10 || pid.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    w.processId = static_cast<DWORD>(std::stoul(pid));
    w.visible = visible == '1';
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
    if (auto folder = EntriesFolder(dir_, IfMissing::Fail)) RemoveIn(folder->get(), EntryName(window_.hwnd));
    ::close(fd_);
}

bool WindowTableEntry::SetTitle(const std::string& title)
{
    ListedWindow w = window_;
    w.title = title;
    return Rewrite(std::move(w));
}

bool WindowTableEntry::SetVisible(bool visible)
{
    if (visible == window_.visible) return true;
    ListedWindow w = window_;
    w.visible = visible;
    return Rewrite(std::move(w));
}

bool WindowTableEntry::Rewrite(ListedWindow w)
{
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
    auto folder = EntriesFolder(winDir, IfMissing::Fail);
    if (!folder) return {};
    std::vector<DWORD> handles;
    ForEachName(folder->get(), [&](const std::string& name) {
        auto hwnd = ParseEntryName(name.c_str());
        if (hwnd && (skipSlot == 0 || SlotOfHandle(*hwnd) != skipSlot)) handles.push_back(*hwnd);
    });
    std::sort(handles.begin(), handles.end());
    std::vector<ListedWindow> result;
    for (DWORD hwnd : handles)
        if (auto w = ReadLiveEntry(folder->get(), dir, hwnd)) result.push_back(std::move(*w));
    return result;
}

std::optional<ListedWindow> FindListedWindow(const fs::path& winDir, DWORD hwnd)
{
    auto folder = EntriesFolder(winDir, IfMissing::Fail);
    if (!folder) return std::nullopt;
    return ReadLiveEntry(folder->get(), EntriesDir(winDir), hwnd);
}

void RemoveEntriesOfSlot(const fs::path& winDir, DWORD slot)
{
    auto folder = EntriesFolder(winDir, IfMissing::Fail);
    if (!folder) return;
    ForEachName(folder->get(), [&](const std::string& name) {
        // Entries "XXXXXXXX" and the temporary files of entries a dead owner left behind.
        auto hwnd = ParseEntryName(name.substr(0, 8).c_str());
        if (hwnd && SlotOfHandle(*hwnd) == slot &&
            (name.size() == 8 || IsReplaceTemporaryOf(name, name.substr(0, 8))))
            RemoveIn(folder->get(), name);
    });
}

} // namespace win_detail
