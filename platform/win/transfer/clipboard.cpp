// The clipboard: text shared through the runtime folder, other formats kept in the process.

#include "platform/win/transfer/clipboard.h"

#include "platform/os/errors.h"
#include "platform/os/files.h"
#include "platform/os/safe_open.h"
#include "platform/os/thread.h"
#include "platform/win/core/runtime_slot.h"
#include "platform/win/testing/win_testing.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

// 16 MiB, 16777216 bytes. A read that does not return Ok, including one this limit stops, leaves
// no CF_TEXT.
constexpr std::size_t kMaxText = 16 * 1024 * 1024;

// One per process, with every field guarded by mutex. open, openThread and openWindow tell who
// holds the clipboard. textChanged marks that CF_TEXT must be written back on close. formats owns
// its HGLOBAL blocks and frees them when replaced or emptied.
struct Clipboard {
    std::mutex mutex;
    bool open = false;
    DWORD openThread = 0;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    bool textChanged = false;
    std::map<UINT, HGLOBAL> formats; // CF_TEXT here is this process's copy of the shared text
};

Clipboard& C()
{
    static Clipboard* c = new Clipboard; // lives as long as the process
    return *c;
}

// Gives nullopt when the runtime folder is unavailable; callers then treat the text as absent or
// fail.
std::optional<std::filesystem::path> TextFile()
{
    auto dir = win_detail::WinRuntimeDir(nullptr);
    if (!dir) return std::nullopt;
    return *dir / "clipboard.txt";
}

HGLOBAL TextBlock(const std::string& text)
{
    // One byte more than the text, so the NUL terminator is copied too.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return nullptr;
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

// Reloads the shared text (another process may have changed it).
void LoadTextLocked(Clipboard& c)
{
    auto file = TextFile();
    std::string text;
    bool present = file && ReadWholeFile(*file, kMaxText, &text, nullptr, nullptr) == ReadFileStatus::Ok;
    // The old copy is dropped even when the file is gone, so text another process removed
    // disappears here as well.
    auto it = c.formats.find(CF_TEXT);
    if (it != c.formats.end()) {
        GlobalFree(it->second);
        c.formats.erase(it);
    }
    if (present)
        if (HGLOBAL block = TextBlock(text)) c.formats[CF_TEXT] = block;
}

// Only the opening thread counts as holder; another thread of the same process does not.
bool HeldByCaller(const Clipboard& c)
{
    return c.open && c.openThread == GetCurrentThreadId();
}

} // namespace

BOOL OpenClipboard(HWND hwnd)
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    // The same thread may reopen with the same window; any other thread or window gets
    // ERROR_ACCESS_DENIED.
    if (c.open && !(c.openThread == GetCurrentThreadId() && c.openWindow == hwnd)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.open = true;
    c.openThread = GetCurrentThreadId();
    c.openWindow = hwnd;
    // Each open starts unchanged and reloads the shared text, so other processes' writes become
    // visible. Nothing is written back unless this session changes the text.
    c.textChanged = false;
    LoadTextLocked(c);
    return TRUE;
}

BOOL CloseClipboard()
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (!HeldByCaller(c)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    c.open = false;
    if (!c.textChanged) return TRUE;
    auto file = TextFile();
    if (!file) return FALSE;
    auto it = c.formats.find(CF_TEXT);
    // An emptied clipboard with no new text removes the shared file, so other processes see no
    // text. A failed removal still returns TRUE.
    if (it == c.formats.end()) {
        if (UniqueFd folder = OpenFolder(file->parent_path(), IfMissing::Fail, nullptr))
            RemoveIn(folder.get(), file->filename().string());
        return TRUE;
    }
    const char* text = static_cast<const char*>(GlobalLock(it->second));
    // strnlen is bounded by the block size, so a block without a terminator is not read past its
    // end.
    std::string_view bytes(text, strnlen(text, GlobalSize(it->second)));
    bool written = AtomicReplaceFile(*file, bytes, nullptr);
    GlobalUnlock(it->second);
    return written ? TRUE : FALSE;
}

BOOL EmptyClipboard()
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (!HeldByCaller(c)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    for (auto& [format, block] : c.formats)
        GlobalFree(block);
    c.formats.clear();
    // The opener's window becomes the owner. Marking text as changed makes the close remove or
    // rewrite the shared file.
    c.owner = c.openWindow;
    c.textChanged = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HGLOBAL data)
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (!HeldByCaller(c) || !data) {
        // Not open gives ERROR_CLIPBOARD_NOT_OPEN. Open but held by another thread, or null data,
        // gives ERROR_INVALID_PARAMETER.
        SetLastError(c.open ? ERROR_INVALID_PARAMETER : ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    auto& slot = c.formats[format];
    // Setting the same block twice keeps it; a different one frees the old. The clipboard owns
    // data from here on.
    if (slot && slot != data) GlobalFree(slot);
    slot = data;
    if (format == CF_TEXT) c.textChanged = true;
    return const_cast<void*>(data);
}

HGLOBAL GetClipboardData(UINT format)
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (!HeldByCaller(c)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    auto it = c.formats.find(format);
    return it == c.formats.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    // While closed, the shared file is reread to reflect other processes; while open, the
    // session's own copy answers.
    if (!c.open) LoadTextLocked(c);
    return c.formats.count(format) ? TRUE : FALSE;
}

HWND GetClipboardOwner()
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    return c.owner;
}

namespace win_testing {

// Frees every block and clears the holder and owner. The shared file is left as it is.
void ResetClipboard()
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    for (auto& [format, block] : c.formats)
        GlobalFree(block);
    c.formats.clear();
    c.open = false;
    c.owner = nullptr;
}

} // namespace win_testing
