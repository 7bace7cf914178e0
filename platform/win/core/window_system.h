#pragma once
// The process-wide state of the window layer: the windows of this process by
// local index, the thread queues by thread id, the window classes, the slot
// with its inbox (the "session", opened by the first window), and the post
// office. One mutex guards the windows, the queue table and the session; it is
// never held while a window procedure or a descriptor callback runs.
// Lock order: this mutex, then the post office's, then a queue's.
//
// The object lives for the whole process (it is never destroyed, so nothing
// depends on the order of static destructors at exit).

#include "platform/gdi/gdi_types.h"
#include "platform/os/shared_counter.h"
#include "platform/win/core/desktop.h"
#include "platform/win/core/post_office.h"
#include "platform/win/core/runtime_slot.h"
#include "platform/win/core/thread_queue.h"
#include "platform/win/core/window_class.h"
#include "platform/win/core/window_table.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace win_detail {

struct Window {
    Window() = default;
    ~Window(); // releases the painting objects
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd = nullptr;
    std::uint64_t creationOrder = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    HWND parent = nullptr; // nullptr for top-level and message-only windows
    bool messageOnly = false;
    // In z-order, topmost first. Whoever changes the list or a child's id
    // calls WindowSystem::ChildrenChangedLocked.
    std::vector<HWND> children;
    // The children's ids beside their handles, in z-order: GetDlgItem's
    // list, made again when the children's version has moved since.
    std::vector<std::pair<LONG_PTR, HWND>> childIndex;
    std::uint64_t childIndexVersion = 0;
    std::shared_ptr<ThreadQueue> queue;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    DWORD helpContext = 0; // SetWindowContextHelpId
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;
    // The window rectangle: in the parent's client coordinates for a child,
    // in screen coordinates otherwise.
    int x = 0, y = 0, width = 0, height = 0;
    HWND owner = nullptr; // top-level windows: the owner given as parent
    HMENU menuBar = nullptr;
    HMENU systemMenu = nullptr; // the window's own copy, made on first request
    // The rows a menu bar takes at the window's width (see the menus).
    int menuBarRows = 1;
    // WM_SETICON's icons; nullptr: the class's.
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // The rectangle to restore a minimized or maximized window to.
    RECT restoreRect{};
    // Hidden because its owner was minimized (ShowOwnedPopups): shown again with it.
    bool hiddenWithOwner = false;
    // A modal dialog, which keeps its owner out of reach while it runs (MarkModal).
    bool modal = false;
    bool destroying = false;
    std::unique_ptr<WindowTableEntry> entry; // top-level windows only
    // Painting: the part of the client area to repaint (client coordinates,
    // null when none), whether it is to be erased first, whether the frame is
    // to be redrawn; and for a top-level window, the bitmap it and its
    // children draw into (the window rectangle's size).
    HRGN updateRgn = nullptr;
    bool eraseNeeded = false;
    bool frameNeeded = false;
    // Counted among its queue's windows waiting to be painted (see
    // NotePaintStateLocked).
    bool countedToPaint = false;
    HBITMAP backing = nullptr;
};

class WindowSystem {
  public:
    static WindowSystem& Get();

    std::mutex& mutex() { return mutex_; }
    ClassRegistry& classes() { return classes_; }
    PostOffice& postOffice() { return postOffice_; }
    // Locked: the mutex is held by the caller.
    Desktop& desktop() { return desktop_; }

    // The calling thread's queue, created on first use.
    // The calling thread's queue, made at first use; the reference holds
    // until the thread ends.
    const std::shared_ptr<ThreadQueue>& CurrentQueue();
    std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);
    void WakeAllQueues();

    // Takes a slot and binds the inbox unless done already. False with a reason.
    bool EnsureSession(std::string* error);

    // Whether a handle names a window of this process (its slot), whether
    // or not that window still exists; needs no lock.
    bool IsLocal(HWND hwnd) const;

    // Locked: the mutex is held by the caller.
    std::shared_ptr<Window> FindLocked(HWND hwnd) const;
    // The same without a reference of its own, for a look that ends before
    // the caller lets go of the mutex (a walk over many windows then takes
    // no reference count in and out for each).
    const Window* PeekLocked(HWND hwnd) const;
    // Counts a change of some window's children or of a child's id; indexes
    // made of the children before it are then made again.
    void ChildrenChangedLocked() { ++childrenVersion_; }
    std::uint64_t ChildrenVersionLocked() const { return childrenVersion_; }
    // The same, setting ERROR_INVALID_WINDOW_HANDLE as the thread's last error
    // when there is no such window of this process.
    std::shared_ptr<Window> FindLockedOrFail(HWND hwnd) const;
    // A new window registered under a fresh handle; nullptr when every index is used.
    std::shared_ptr<Window> AllocateLocked();
    // Forgets a window: unlinks it from its parent and drops its queued messages.
    void RemoveLocked(const std::shared_ptr<Window>& window);
    std::vector<std::shared_ptr<Window>> WindowsLocked() const;
    std::optional<DWORD> OwnSlotLocked() const;
    std::optional<std::filesystem::path> SessionDirLocked() const;

    // The runtime "win" folder to read the window table from: the session's, or
    // the current runtime folder when this process has no session.
    std::optional<std::filesystem::path> TableDir();

    // Counts a top-level window given the default place (CW_USEDEFAULT) and
    // answers how many were given one before it. The count is the user's,
    // shared by every program through a counter in the runtime "win" folder,
    // as Windows keeps one count for the whole desktop: programs started one
    // after another do not open on top of each other. Where that folder
    // cannot be had, the count is this program's own. Locked.
    std::uint64_t CountDefaultPlaceLocked();

    // Calls the procedure of a window of the calling thread (without the lock).
    // nullopt when hwnd is not such a window.
    std::optional<LRESULT> CallOwnWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Puts everything back to the state of a fresh process: windows dropped
    // without messages, classes, queues' contents, the slot, the inbox and the
    // table entries released (tests that run in one process, one after another).
    void ResetForTesting();

  private:
    WindowSystem();
    friend struct QueueHolder;
    void OnThreadExit(const std::shared_ptr<ThreadQueue>& queue);
    DeliverResult DeliverFromInbox(const PostedMessage& message, std::function<void()> onRoom);

    mutable std::mutex mutex_;
    ClassRegistry classes_;
    std::unordered_map<DWORD, std::shared_ptr<Window>> windows_; // by local index
    std::uint64_t childrenVersion_ = 1; // an index made at version 0 is never current
    std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> queues_;
    std::unique_ptr<RuntimeSlot> slot_;
    std::atomic<DWORD> slotNumber_{0}; // slot_'s number, 0 while none
    DWORD nextIndex_;
    std::uint64_t creationCounter_ = 0;
    PostOffice postOffice_;
    Desktop desktop_;
    SharedCounter defaultPlaces_; // opened at the first default place
    bool defaultPlacesOpened_ = false;
};

// The table's entry of a live top-level window of another process (or of this
// one: the caller asks its own windows first); nullopt for anything else.
std::optional<ListedWindow> ListedWindowOf(HWND hwnd);

} // namespace win_detail
