#pragma once
// The message queue of one thread: posted messages, messages sent from other
// threads, the quit flag, the thread's timers and the descriptors its loop
// serves. Any thread may post to it or hand it a sent message; only the owning
// thread retrieves. An eventfd wakes the owner whenever something arrives.

#include "platform/win/core/window_types.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace win_detail {

class ThreadQueue;

struct MessageFilter {
    HWND hwnd = nullptr; // nullptr: every message; (HWND)-1: thread messages only
    UINT minMsg = 0;
    UINT maxMsg = 0;
    bool Matches(HWND target, UINT message) const;
};

inline HWND const kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

// A SendMessage waiting for another thread. The sender keeps it alive and
// waits until `done`; result and delivered are written before done is set.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool delivered = false;
    std::atomic<bool> done{false};
    std::shared_ptr<ThreadQueue> sender;
};

enum class PostResult { Queued, Full, Closed };

class ThreadQueue {
  public:
    explicit ThreadQueue(DWORD threadId);
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    DWORD threadId() const { return threadId_; }

    // Any thread.
    PostResult Post(MSG msg);
    // A post from the inbox: when the queue is full, onRoom runs (on the thread
    // that makes room) once the queue has room again.
    PostResult PostFromInbox(MSG msg, std::function<void()> onRoom);
    // Queues a message to be retrieved before everything already posted (the
    // characters TranslateMessage makes of a key go right after it).
    PostResult PostNext(MSG msg);
    bool EnqueueSent(std::shared_ptr<SentMessage> sent);
    void RemoveMessagesFor(HWND hwnd);
    void Wake();
    // The owning thread ended: pending sends fail, everything is dropped and
    // later posts are refused.
    void Close();
    // Drops messages, sends, timers, watches and the quit flag (tests).
    void Clear();

    // The owning thread.
    void PostQuit(int exitCode);
    bool Retrieve(MSG* out, const MessageFilter& filter, bool remove, bool wait);
    void HandleSentMessages();
    // Waits for the eventfd only (a SendMessage waiting for its answer).
    void ClearWake();
    void WaitForWake();

    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimersOf(HWND hwnd);
    TIMERPROC TimerProcOf(HWND hwnd, UINT_PTR id) const;

    bool Watch(int fd, short events, std::function<void(int, short)> callback);
    bool Unwatch(int fd);

    // How many of this thread's windows wait to be painted; changed under
    // the window system's lock.
    void CountWindowsToPaint(int delta) { windowsToPaint_.fetch_add(delta); }
    bool HasWindowsToPaint() const { return windowsToPaint_.load() != 0; }
    // The owner found nothing and waits, or is about to: what comes now wakes it.
    bool OwnerWaits() const { return waiting_.load(); }

  private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT period;
        std::uint64_t due;
        TIMERPROC proc;
        std::uint64_t order; // ties between equal due times go to the older timer
    };
    struct DescriptorWatch {
        int fd;
        short events;
        std::function<void(int, short)> callback;
        bool busy = false;
    };

    // Takes the next matching message. When there is none and armWait is set,
    // marks the owner as about to wait, so that the next post wakes it.
    // paintTarget: a window of this thread that waits for WM_PAINT, if any.
    // postedOnly: only a posted message or the quit (no painting, no timer, no wait armed).
    bool TakeMessage(MSG* out, const MessageFilter& filter, bool remove, bool armWait, HWND paintTarget,
                     bool postedOnly);
    bool HasWatches() const;
    int NextTimeoutMs(const MessageFilter& filter) const;
    bool WaitAndServe(int timeoutMs);
    // The usual wait: epoll over the wake-up, the inbox and the watched
    // descriptors, registered once instead of on every wait as poll does.
    // nullopt when it cannot be used this time (the caller polls instead).
    std::optional<bool> WaitOnEpoll(int timeoutMs);
    // Brings the epoll set's watches in line with `wanted`; false when a
    // descriptor cannot be registered. Owner thread only.
    bool SyncEpollWatches(const std::map<int, std::shared_ptr<DescriptorWatch>>& wanted);
    // Runs a ready watch's callback unless it was unwatched, replaced or is
    // already running further up the stack; true when it ran.
    bool ServeWatch(const std::shared_ptr<DescriptorWatch>& w, short revents);
    std::function<void()> TakeRoomCallbackLocked();

    const DWORD threadId_;
    const int wakeFd_;
    // Holds wakeFd_ and, while registered, the inbox (epollInbox_ of the
    // post office's inbox generation epollGeneration_). Owner thread only.
    const int epollFd_;
    int epollInbox_ = -1;
    std::uint64_t epollGeneration_ = 0;
    // The watches registered in the epoll set, of version epollWatchesVersion_
    // of watches_ (usable: every one could be registered). Owner thread only.
    std::map<int, std::shared_ptr<DescriptorWatch>> epollWatches_;
    std::uint64_t epollWatchesVersion_ = 0;
    bool epollWatchesUsable_ = true;
    mutable std::mutex mutex_;
    std::deque<MSG> posted_;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    std::atomic<bool> hasSent_{false}; // sent_ may hold something; set under mutex_
    bool quit_ = false;
    int quitCode_ = 0;
    bool closed_ = false;
    // The owner found nothing and waits (or is about to): set under mutex_,
    // where posters read it; the owner clears it after its wait.
    std::atomic<bool> waiting_{false};
    std::function<void()> onRoom_;
    std::vector<Timer> timers_;
    std::atomic<std::size_t> timerCount_{0}; // timers_.size(), readable without the lock
    std::uint64_t timerOrder_ = 0;
    UINT_PTR nextThreadTimerId_ = 1;
    std::map<int, std::shared_ptr<DescriptorWatch>> watches_;
    std::atomic<std::uint64_t> watchesVersion_{0}; // changes (under mutex_) with watches_
    int busyWatches_ = 0; // callbacks running on the owner's stack; owner thread only
    std::atomic<int> windowsToPaint_{0};
};

} // namespace win_detail
