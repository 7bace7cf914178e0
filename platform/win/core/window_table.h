#pragma once
// The per-user table of top-level windows that FindWindow reads: one small
// file per window in the "windows" folder of the runtime "win" folder, named
// by the handle value (eight upper-case hex digits). The owner keeps each file
// open with an exclusive flock for as long as the window exists, so an entry
// counts only while its lock is held: entries of a process that died (however
// it died) are ignored by readers and removed by the next owner of its slot.
// Files are written under a temporary name, locked, then renamed into place,
// so a reader never sees a half-written or unlocked live entry.
//
// Entry contents: "ZWIN2\n" class '\0' title '\0' process id '\0' visible '\0',
// where visible is "1" while the window has WS_VISIBLE, else "0".

#include "platform/base/types.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win_detail {

struct ListedWindow {
    DWORD hwnd = 0;
    std::string className;
    std::string title;
    DWORD processId = 0;
    bool visible = false;
};

class WindowTableEntry {
  public:
    // Publishes an entry; nullptr with a reason when the file cannot be written.
    static std::unique_ptr<WindowTableEntry> Publish(const std::filesystem::path& winDir,
                                                     const ListedWindow& w, std::string* error);
    // Removes the entry.
    ~WindowTableEntry();
    WindowTableEntry(const WindowTableEntry&) = delete;
    WindowTableEntry& operator=(const WindowTableEntry&) = delete;

    // Replace the title or the visibility. False (the old entry stays) when it
    // cannot be written.
    bool SetTitle(const std::string& title);
    bool SetVisible(bool visible);

  private:
    bool Rewrite(ListedWindow w);
    WindowTableEntry(std::filesystem::path dir, ListedWindow w, int fd)
        : dir_(std::move(dir)), window_(std::move(w)), fd_(fd)
    {
    }
    std::filesystem::path dir_;
    ListedWindow window_;
    int fd_;
};

// The live entries of every slot except skipSlot (0: none skipped), ordered
// by handle value.
std::vector<ListedWindow> ListTopLevelWindows(const std::filesystem::path& winDir, DWORD skipSlot);

// The live entry of one handle, if any.
std::optional<ListedWindow> FindListedWindow(const std::filesystem::path& winDir, DWORD hwnd);

// An entry's contents, and the window read back from contents (nullopt for
// anything but a well-formed entry).
std::string WindowEntryText(const ListedWindow& w);
std::optional<ListedWindow> ParseWindowEntry(DWORD hwnd, const std::string& text);

// Removes every entry of a slot; called by the slot's new owner, which holds
// the slot lock, so none of them can be live.
void RemoveEntriesOfSlot(const std::filesystem::path& winDir, DWORD slot);

} // namespace win_detail
