/*
 * Keeps the process-wide window registry. Windows are held by local index under one mutex, thread
 * queues are registered per thread at first use, and one session slot is claimed whose number goes
 * into every handle this process makes. A handle is checked as local by its slot without the lock,
 * then looked up by index under it. Messages from other processes reach a window's queue through
 * DeliverFromInbox. A thread that ends has its windows removed through QueueHolder.
 */
#include "platform/win/core/window_system.h"

#include "platform/win/core/window_layer_hooks.h"

#include "platform/os/errors.h"
#include "platform/os/thread.h"

#include <cstdlib>
#include <random>

namespace win_detail {
namespace {

// How long a process that ends waits for its posts to other processes that
// still wait for room in their inboxes.
constexpr int kExitDrainMs = 2000;

} // namespace

// Registers the thread's queue on first use and retires it when the thread
// ends. Windows the thread still owns then are dropped without messages: a
// thread that ends has no loop left to run their procedures on.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        // Only a thread that asked for its queue has one to retire. OnThreadExit is private and is
        // reached through this friend.
        if (queue) WindowSystem::Get().OnThreadExit(queue);
    }
};

WindowSystem& WindowSystem::Get()
{
    // Never destroyed: threads and static destructors of other modules may
    // still post or look up windows while the process exits.
    static WindowSystem* system = [] {
        auto* s = new WindowSystem;
        // Registered inside the one-time initializer, so it is set up once. At exit it waits up to
        // kExitDrainMs for posts still waiting on other inboxes.
        std::atexit([] { WindowSystem::Get().postOffice().DrainPending(kExitDrainMs); });
        return s;
    }();
    return *system;
}

WindowSystem::WindowSystem()
    : postOffice_([this](const PostedMessage& m,
                         std::function<void()> onRoom) { return DeliverFromInbox(m, std::move(onRoom)); },
                  [this] { WakeAllQueues(); })
{
    // Start the local indices at a random point, so that a handle kept from a
    // process that has ended is unlikely to name a window of the slot's next owner.
    std::random_device rd;
    // rd() % kIndexMask lies in 0..kIndexMask-1, so the first index is 1..kIndexMask, the range
    // AllocateLocked wraps in.
    nextIndex_ = 1 + rd() % kIndexMask;
}

const std::shared_ptr<ThreadQueue>& WindowSystem::CurrentQueue()
{
    thread_local QueueHolder holder;
    if (!holder.queue) {
        // The queue is keyed by thread id, so a later thread given the same id replaces the entry.
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        std::lock_guard lock(mutex_);
        queues_[queue->threadId()] = queue;
        holder.queue = std::move(queue);
    }
    return holder.queue;
}

std::shared_ptr<ThreadQueue> WindowSystem::QueueOfThread(DWORD threadId)
{
    std::lock_guard lock(mutex_);
    auto it = queues_.find(threadId);
    return it == queues_.end() ? nullptr : it->second.lock();
}

void WindowSystem::WakeAllQueues()
{
    std::lock_guard lock(mutex_);
    for (auto& [id, weak] : queues_)
        if (auto q = weak.lock()) q->Wake();
}

void WindowSystem::OnThreadExit(const std::shared_ptr<ThreadQueue>& queue)
{
    // Collected first, since RemoveLocked erases from windows_ during the walk. These references
    // outlive the lock, so each ~Window and its hook run without the mutex.
    std::vector<std::shared_ptr<Window>> dropped;
    {
        std::lock_guard lock(mutex_);
        for (auto& [index, w] : windows_)
            if (w->queue == queue) dropped.push_back(w);
        for (auto& w : dropped)
            RemoveLocked(w);
        auto it = queues_.find(queue->threadId());
        // Erased only when the entry is still this queue, because a newer thread with the same id
        // may have put its own there.
        if (it != queues_.end() && it->second.lock() == queue) queues_.erase(it);
    }
    queue->Close();
}

bool WindowSystem::EnsureSession(std::string* error)
{
    {
        std::lock_guard lock(mutex_);
        if (slot_) return true;
        auto dir = WinRuntimeDir(error);
        if (!dir) return false;
        auto slot = RuntimeSlot::Claim(*dir, error);
        if (!slot) return false;
        // AllocateLocked makes no handle before slot_ is set, so entries already named with this
        // slot were left by an earlier holder.
        RemoveEntriesOfSlot(*dir, slot->number());
        if (!postOffice_.OpenInbox(*dir, slot->number(), error)) return false;
        // slot_ and slotNumber_ are set only once the inbox is open. Any failure above leaves no
        // session, and a later call tries again.
        slot_ = std::move(slot);
        slotNumber_ = slot_->number();
    }
    // Threads already waiting for messages watch the new inbox from now on.
    WakeAllQueues();
    return true;
}

bool WindowSystem::IsLocal(HWND hwnd) const
{
    auto raw = reinterpret_cast<std::uintptr_t>(hwnd);
    const DWORD slot = slotNumber_.load();
    // Handle values fit in 32 bits. Slot 0 means no session yet, so no handle is local before the
    // first window exists.
    if (raw == 0 || raw > 0xFFFFFFFFu || slot == 0) return false;
    return SlotOfHandle(static_cast<DWORD>(raw)) == slot;
}

std::shared_ptr<Window> WindowSystem::FindLocked(HWND hwnd) const
{
    if (!IsLocal(hwnd)) return nullptr;
    auto it = windows_.find(IndexOfHandle(HwndValue(hwnd)));
    return it == windows_.end() ? nullptr : it->second;
}

const Window* WindowSystem::PeekLocked(HWND hwnd) const
{
    if (!IsLocal(hwnd)) return nullptr;
    auto it = windows_.find(IndexOfHandle(HwndValue(hwnd)));
    return it == windows_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Window> WindowSystem::FindLockedOrFail(HWND hwnd) const
{
    auto window = FindLocked(hwnd);
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

std::shared_ptr<Window> WindowSystem::AllocateLocked()
{
    if (!slot_) return nullptr;
    // One try per possible index. After kIndexMask the next index tried is 1, and indices still in
    // use are skipped.
    for (DWORD tries = 0; tries < kIndexMask; ++tries) {
        DWORD index = nextIndex_;
        nextIndex_ = nextIndex_ == kIndexMask ? 1 : nextIndex_ + 1;
        if (windows_.count(index)) continue;
        auto w = std::make_shared<Window>();
        w->hwnd = HwndFromValue(MakeHandleValue(slot_->number(), index));
        // Kept separately, because indices wrap and start at a random point.
        w->creationOrder = creationCounter_++;
        windows_[index] = w;
        return w;
    }
    return nullptr;
}

Window::~Window()
{
    Hooks().releaseWindowObjects(*this);
}

void WindowSystem::RemoveLocked(const std::shared_ptr<Window>& window)
{
    if (window->parent) {
        if (auto parent = FindLocked(window->parent)) {
            std::erase(parent->children, window->hwnd);
            ChildrenChangedLocked();
        }
    }
    auto it = windows_.find(IndexOfHandle(HwndValue(window->hwnd)));
    if (it == windows_.end() || it->second != window) return;
    windows_.erase(it);
    std::erase(desktop_.zOrder, window->hwnd);
    for (HWND* held : {&desktop_.active, &desktop_.focus, &desktop_.capture, &desktop_.lastClick.hwnd})
        if (*held == window->hwnd) *held = nullptr;
    // Dropping the entry unlinks its file from the window table, so other processes stop listing
    // the window.
    window->entry.reset();
    window->cls->windows.fetch_sub(1);
    Hooks().forgetWindowLocked(*window);
    // The window's queued messages and timers go with it.
    window->queue->RemoveMessagesFor(window->hwnd);
    window->queue->KillTimersOf(window->hwnd);
}

std::vector<std::shared_ptr<Window>> WindowSystem::WindowsLocked() const
{
    std::vector<std::shared_ptr<Window>> all;
    all.reserve(windows_.size());
    for (const auto& [index, w] : windows_)
        all.push_back(w);
    return all;
}

std::optional<DWORD> WindowSystem::OwnSlotLocked() const
{
    if (!slot_) return std::nullopt;
    return slot_->number();
}

std::optional<std::filesystem::path> WindowSystem::SessionDirLocked() const
{
    if (!slot_) return std::nullopt;
    return slot_->dir();
}

std::optional<std::filesystem::path> WindowSystem::TableDir()
{
    {
        std::lock_guard lock(mutex_);
        if (slot_) return slot_->dir();
    }
    return WinRuntimeDir(nullptr);
}

std::uint64_t WindowSystem::CountDefaultPlaceLocked()
{
    if (!defaultPlacesOpened_) {
        // Set before trying, so a folder that cannot be had is not tried again for every window.
        defaultPlacesOpened_ = true;
        const auto dir = slot_ ? std::optional(slot_->dir()) : WinRuntimeDir(nullptr);
        if (dir) defaultPlaces_.Open(*dir / "default-places");
    }
    // The shared count after this window, less one, is how many came before it. The local
    // post-increment gives the same, for example 0 for the first window.
    if (defaultPlaces_.IsOpen()) return defaultPlaces_.Increment() - 1;
    return desktop_.defaultPlaces++;
}

std::optional<ListedWindow> ListedWindowOf(HWND hwnd)
{
    auto raw = reinterpret_cast<std::uintptr_t>(hwnd);
    if (raw == 0 || raw > 0xFFFFFFFFu) return std::nullopt;
    auto dir = WindowSystem::Get().TableDir();
    if (!dir) return std::nullopt;
    return FindListedWindow(*dir, static_cast<DWORD>(raw));
}

std::optional<LRESULT> WindowSystem::CallOwnWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto& current = CurrentQueue();
    // Holds the record while the procedure runs without the lock, so destroying the window from
    // inside the procedure cannot free it mid-call.
    std::shared_ptr<Window> keepAlive;
    WNDPROC proc;
    {
        std::lock_guard lock(mutex_);
        keepAlive = FindLocked(hwnd);
        // Only a window of the calling thread is called; any other answers nullopt.
        if (!keepAlive || keepAlive->queue != current) return std::nullopt;
        proc = keepAlive->proc;
    }
    return proc(hwnd, msg, wParam, lParam);
}

DeliverResult WindowSystem::DeliverFromInbox(const PostedMessage& message, std::function<void()> onRoom)
{
    MSG msg{};
    msg.hwnd = HwndFromValue(message.hwnd);
    msg.message = message.message;
    msg.wParam = message.wParam;
    msg.lParam = message.lParam;
    // Queued under our lock, so a window being destroyed either gets it before
    // its messages are dropped or not at all.
    std::lock_guard lock(mutex_);
    auto window = FindLocked(msg.hwnd);
    if (!window) return DeliverResult::Dropped;
    // A closed queue, like a window not found, counts as Dropped.
    switch (window->queue->PostFromInbox(msg, std::move(onRoom))) {
    case PostResult::Queued:
        return DeliverResult::Delivered;
    case PostResult::Full:
        return DeliverResult::Full;
    case PostResult::Closed:
        break;
    }
    return DeliverResult::Dropped;
}

void WindowSystem::ResetForTesting()
{
    postOffice_.Shutdown();
    std::vector<std::shared_ptr<Window>> dropped;
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    std::unique_ptr<RuntimeSlot> slot;
    {
        std::lock_guard lock(mutex_);
        for (auto& [index, w] : windows_) {
            w->cls->windows.fetch_sub(1);
            Hooks().forgetWindowLocked(*w);
            dropped.push_back(w);
        }
        windows_.clear();
        for (auto& [id, weak] : queues_)
            if (auto q = weak.lock()) queues.push_back(q);
        // Moved into a local, so the slot is let go only when the function returns, after the
        // windows below.
        slot = std::move(slot_);
        slotNumber_ = 0;
        desktop_ = Desktop{};
        defaultPlaces_.Close();
        defaultPlacesOpened_ = false;
    }
    for (auto& q : queues)
        q->Clear();
    dropped.clear(); // removes the table entries while the slot is still held
    classes_.Clear();
}

} // namespace win_detail
