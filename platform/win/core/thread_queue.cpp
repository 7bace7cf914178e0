#include "platform/win/core/thread_queue.h"

#include "platform/win/core/clock.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window_layer_hooks.h"
#include "platform/win/core/window_system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace win_detail {
namespace {

int MakeEventFd()
{
    int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot create the eventfd of a message queue");
    return fd;
}

void Complete(SentMessage& sent, LRESULT result, bool delivered)
{
    sent.result = result;
    sent.delivered = delivered;
    auto sender = sent.sender;
    sent.done.store(true, std::memory_order_release);
    if (sender) sender->Wake();
}

} // namespace

bool MessageFilter::Matches(HWND target, UINT message) const
{
    if (hwnd == kThreadMessagesOnly) {
        if (target != nullptr) return false;
    } else if (hwnd != nullptr && target != hwnd) {
        return false;
    }
    if (minMsg == 0 && maxMsg == 0) return true;
    return message >= minMsg && message <= maxMsg;
}

ThreadQueue::ThreadQueue(DWORD threadId)
    : threadId_(threadId), wakeFd_(MakeEventFd()), epollFd_(::epoll_create1(EPOLL_CLOEXEC))
{
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = wakeFd_;
    // Without epoll every wait polls, as it does while descriptors are watched.
    if (epollFd_ >= 0) ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake);
}

ThreadQueue::~ThreadQueue()
{
    if (epollFd_ >= 0) ::close(epollFd_);
    ::close(wakeFd_);
}

void ThreadQueue::Wake()
{
    std::uint64_t one = 1;
    // A full counter means a wake-up is already pending, which is all we need.
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void ThreadQueue::ClearWake()
{
    std::uint64_t value;
    [[maybe_unused]] ssize_t n = ::read(wakeFd_, &value, sizeof value);
}

void ThreadQueue::WaitForWake()
{
    pollfd p{wakeFd_, POLLIN, 0};
    ::poll(&p, 1, -1);
}

PostResult ThreadQueue::Post(MSG msg)
{
    return PostFromInbox(msg, nullptr);
}

PostResult ThreadQueue::PostFromInbox(MSG msg, std::function<void()> onRoom)
{
    msg.time = static_cast<DWORD>(ClockNowMs());
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return PostResult::Closed;
        if (posted_.size() >= kMaxPostedMessages) {
            if (onRoom) onRoom_ = std::move(onRoom);
            return PostResult::Full;
        }
        posted_.push_back(msg);
        wake = waiting_;
    }
    // An owner that is not waiting looks at the queue before it waits again.
    if (wake) Wake();
    return PostResult::Queued;
}

PostResult ThreadQueue::PostNext(MSG msg)
{
    msg.time = static_cast<DWORD>(ClockNowMs());
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return PostResult::Closed;
        if (posted_.size() >= kMaxPostedMessages) return PostResult::Full;
        posted_.push_front(msg);
        wake = waiting_;
    }
    if (wake) Wake();
    return PostResult::Queued;
}

bool ThreadQueue::EnqueueSent(std::shared_ptr<SentMessage> sent)
{
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        sent_.push_back(std::move(sent));
        hasSent_.store(true, std::memory_order_release);
    }
    Wake();
    return true;
}

void ThreadQueue::RemoveMessagesFor(HWND hwnd)
{
    std::function<void()> onRoom;
    {
        std::lock_guard lock(mutex_);
        posted_.erase(
            std::remove_if(posted_.begin(), posted_.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
            posted_.end());
        onRoom = TakeRoomCallbackLocked();
    }
    if (onRoom) onRoom();
}

std::function<void()> ThreadQueue::TakeRoomCallbackLocked()
{
    if (!onRoom_ || posted_.size() >= kMaxPostedMessages) return nullptr;
    return std::exchange(onRoom_, nullptr);
}

void ThreadQueue::Close()
{
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::map<int, std::shared_ptr<DescriptorWatch>> watches;
    std::function<void()> onRoom;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        sent.swap(sent_);
        watches.swap(watches_);
        ++watchesVersion_;
        posted_.clear();
        timers_.clear();
        timerCount_ = 0;
        // Whoever waits for room (the post office, holding a datagram) must
        // look again, or it would wait for ever.
        onRoom = std::exchange(onRoom_, nullptr);
    }
    for (auto& s : sent)
        Complete(*s, 0, false);
    if (onRoom) onRoom();
}

void ThreadQueue::Clear()
{
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::map<int, std::shared_ptr<DescriptorWatch>> watches;
    std::function<void()> onRoom;
    {
        std::lock_guard lock(mutex_);
        sent.swap(sent_);
        watches.swap(watches_);
        ++watchesVersion_;
        posted_.clear();
        timers_.clear();
        timerCount_ = 0;
        quit_ = false;
        quitCode_ = 0;
        // Whoever waits for room (the post office, holding a datagram) must
        // look again, or it would wait for ever.
        onRoom = std::exchange(onRoom_, nullptr);
    }
    for (auto& s : sent)
        Complete(*s, 0, false);
    if (onRoom) onRoom();
}

void ThreadQueue::PostQuit(int exitCode)
{
    bool wake;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        quitCode_ = exitCode;
        wake = waiting_;
    }
    // Like a post: an owner that is not waiting sees the quit before it waits.
    if (wake) Wake();
}

void ThreadQueue::HandleSentMessages()
{
    // Read before every wait: most of the time nothing was sent, and that is
    // known without the lock. A send that comes after this look wakes us.
    while (hasSent_.load(std::memory_order_acquire)) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty()) {
                hasSent_.store(false, std::memory_order_relaxed);
                return;
            }
            sent = std::move(sent_.front());
            sent_.pop_front();
        }
        auto result =
            WindowSystem::Get().CallOwnWindow(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        Complete(*sent, result.value_or(0), result.has_value());
    }
}

bool ThreadQueue::Retrieve(MSG* out, const MessageFilter& filter, bool remove, bool wait)
{
    bool servedOnce = false;
    for (;;) {
        HandleSentMessages();
        // A posted message or the quit comes before any painting: taken
        // without looking through the windows for one to paint (with none
        // to paint, the one look below finds it).
        bool taken = HasWindowsToPaint() && TakeMessage(out, filter, remove, false, nullptr, true);
        if (!taken) {
            HWND paint = nullptr;
            if (filter.hwnd != kThreadMessagesOnly && filter.Matches(filter.hwnd, WM_PAINT))
                paint = Hooks().nextWindowToPaint(this, filter.hwnd);
            taken = TakeMessage(out, filter, remove, wait, paint, false);
        }
        if (taken) {
            if (remove) Hooks().noteRetrievedInput(*out);
            return true;
        }
        if (!wait) {
            // A look without waiting takes in, once, what other processes
            // posted so far, and serves descriptors that are ready.
            if (servedOnce) return false;
            servedOnce = true;
            WindowSystem::Get().postOffice().TakeInArrived();
            if (HasWatches()) WaitAndServe(0);
            continue;
        }
        WaitAndServe(NextTimeoutMs(filter));
    }
}

bool ThreadQueue::HasWatches() const
{
    std::lock_guard lock(mutex_);
    return !watches_.empty();
}

bool ThreadQueue::TakeMessage(MSG* out, const MessageFilter& filter, bool remove, bool armWait,
                              HWND paintTarget, bool postedOnly)
{
    std::function<void()> onRoom;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(posted_.begin(), posted_.end(),
                               [&](const MSG& m) { return filter.Matches(m.hwnd, m.message); });
        if (it != posted_.end()) {
            *out = *it;
            if (remove) {
                posted_.erase(it);
                onRoom = TakeRoomCallbackLocked();
            }
        } else if (quit_) {
            *out = MSG{};
            out->message = WM_QUIT;
            out->wParam = static_cast<WPARAM>(quitCode_);
            out->time = static_cast<DWORD>(ClockNowMs());
            if (remove) quit_ = false;
        } else if (postedOnly) {
            return false;
        } else if (paintTarget) {
            // Not taken off anything: the window keeps asking until it is painted.
            *out = MSG{};
            out->hwnd = paintTarget;
            out->message = WM_PAINT;
            out->time = static_cast<DWORD>(ClockNowMs());
        } else {
            // Without timers the clock is not read: this runs before every wait.
            const std::uint64_t now = timers_.empty() ? 0 : ClockNowMs();
            Timer* best = nullptr;
            for (auto& t : timers_) {
                if (t.due > now || !filter.Matches(t.hwnd, WM_TIMER)) continue;
                if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
            }
            if (!best) {
                // Decided under the lock that posters take: a post from now on wakes us.
                if (armWait) waiting_ = true;
                return false;
            }
            *out = MSG{};
            out->hwnd = best->hwnd;
            out->message = WM_TIMER;
            out->wParam = best->id;
            out->lParam = reinterpret_cast<LPARAM>(best->proc);
            out->time = static_cast<DWORD>(now);
            if (remove) best->due = now + best->period;
        }
    }
    if (onRoom) onRoom();
    return true;
}

int ThreadQueue::NextTimeoutMs(const MessageFilter& filter) const
{
    // On the manual clock only TestClock::Advance moves time, and it wakes us.
    // Timers are set by the owner only, so without one no lock is needed.
    if (ClockIsManual() || timerCount_.load(std::memory_order_relaxed) == 0) return -1;
    std::lock_guard lock(mutex_);
    std::uint64_t best = UINT64_MAX;
    for (const auto& t : timers_)
        if (filter.Matches(t.hwnd, WM_TIMER)) best = std::min(best, t.due);
    if (best == UINT64_MAX) return -1;
    const std::uint64_t now = ClockNowMs();
    if (best <= now) return 0;
    return static_cast<int>(std::min<std::uint64_t>(best - now, INT_MAX));
}

bool ThreadQueue::SyncEpollWatches(const std::map<int, std::shared_ptr<DescriptorWatch>>& wanted)
{
    // A descriptor that left, or whose watch was replaced (the number may now
    // name another file): out of the set. Closing a file took it out already,
    // so removing it again may fail harmlessly.
    for (auto it = epollWatches_.begin(); it != epollWatches_.end();) {
        auto want = wanted.find(it->first);
        if (want != wanted.end() && want->second == it->second) {
            ++it;
            continue;
        }
        // A number that names the inbox now lost its watch's registration
        // when that file closed; removing it would take the inbox out.
        if (it->first != epollInbox_) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, it->first, nullptr);
        it = epollWatches_.erase(it);
    }
    for (const auto& [fd, w] : wanted) {
        if (epollWatches_.count(fd)) continue;
        epoll_event in{};
        in.events =
            static_cast<std::uint32_t>(static_cast<unsigned short>(w->events)); // poll bits are epoll bits
        in.data.fd = fd;
        // EEXIST: a copy of the descriptor still holds the old registration.
        if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &in) != 0 &&
            (errno != EEXIST || ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, fd, &in) != 0))
            return false; // a file epoll cannot watch (a regular file): poll serves it
        epollWatches_.emplace(fd, w);
    }
    return true;
}

std::optional<bool> ThreadQueue::WaitOnEpoll(int timeoutMs)
{
    // A nested wait inside a watch's callback must leave that descriptor
    // out, which the registered set cannot: poll serves it.
    if (busyWatches_ > 0) return std::nullopt;
    std::optional<std::map<int, std::shared_ptr<DescriptorWatch>>> wanted;
    std::uint64_t version = watchesVersion_.load();
    if (version != epollWatchesVersion_) {
        std::lock_guard lock(mutex_);
        wanted = watches_;
        version = watchesVersion_.load();
    } else if (!epollWatchesUsable_) {
        return std::nullopt;
    }
    PostOffice& office = WindowSystem::Get().postOffice();
    std::uint64_t generation = 0;
    const int inbox = office.BeginLoopWait(&generation);
    if (inbox != epollInbox_ || generation != epollGeneration_) {
        // A closed inbox left the set by itself; removing it again fails
        // harmlessly, unless the number now names a watched descriptor.
        if (epollInbox_ >= 0 && !epollWatches_.count(epollInbox_))
            ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, epollInbox_, nullptr);
        epollInbox_ = -1;
        epoll_event in{};
        in.events = EPOLLIN;
        in.data.fd = inbox;
        if (inbox >= 0 && ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, inbox, &in) != 0) {
            office.EndLoopWait();
            return std::nullopt;
        }
        epollInbox_ = inbox;
        epollGeneration_ = generation;
    }
    // After the inbox, whose number a closed watch's may now be.
    if (wanted) {
        // A version that cannot be registered is served by poll until the
        // watches change again.
        epollWatchesUsable_ = SyncEpollWatches(*wanted);
        epollWatchesVersion_ = version;
        if (!epollWatchesUsable_) {
            if (inbox >= 0) office.EndLoopWait();
            return std::nullopt;
        }
    }
    constexpr int kMaxEvents = 16; // more ready descriptors are reported by the next wait
    epoll_event events[kMaxEvents];
    const int ready = ::epoll_wait(epollFd_, events, kMaxEvents, timeoutMs);
    if (inbox >= 0) office.EndLoopWait();
    waiting_.store(false, std::memory_order_relaxed); // a post seeing it late only wakes us once more
    bool served = false;
    for (int i = 0; i < ready; ++i) {
        const int fd = events[i].data.fd;
        if (fd == wakeFd_) {
            ClearWake();
        } else if (fd == inbox && inbox >= 0) {
            office.ReadInboxOnLoop();
            served = true;
        } else if (auto it = epollWatches_.find(fd); it != epollWatches_.end()) {
            // Copied: a callback may change the watches, and the next wait the set.
            const auto watch = it->second;
            served |= ServeWatch(watch, static_cast<short>(events[i].events));
        }
    }
    return served;
}

bool ThreadQueue::ServeWatch(const std::shared_ptr<DescriptorWatch>& w, short revents)
{
    {
        std::lock_guard lock(mutex_);
        auto it = watches_.find(w->fd);
        // Unwatched or replaced by an earlier callback of this round.
        if (it == watches_.end() || it->second != w || w->busy) return false;
        w->busy = true;
    }
    ++busyWatches_;
    w->callback(w->fd, revents);
    --busyWatches_;
    {
        std::lock_guard lock(mutex_);
        w->busy = false;
    }
    return true;
}

bool ThreadQueue::WaitAndServe(int timeoutMs)
{
    if (epollFd_ >= 0)
        if (std::optional<bool> served = WaitOnEpoll(timeoutMs)) return *served;
    // The inbox of posts from other processes is watched here too and read on
    // this thread, so that a post needs no other thread to reach its window.
    PostOffice& office = WindowSystem::Get().postOffice();
    const int inbox = office.BeginLoopWait();
    std::vector<std::shared_ptr<DescriptorWatch>> watched;
    {
        std::lock_guard lock(mutex_);
        for (auto& [fd, w] : watches_)
            if (!w->busy) watched.push_back(w); // a busy one's callback runs further up this thread's stack
    }
    constexpr std::size_t kFirstWatch = 2;
    std::vector<pollfd> fds(kFirstWatch + watched.size());
    fds[0] = {wakeFd_, POLLIN, 0};
    fds[1] = {inbox, POLLIN, 0}; // a negative descriptor is left out by poll
    for (std::size_t i = 0; i < watched.size(); ++i)
        fds[kFirstWatch + i] = {watched[i]->fd, watched[i]->events, 0};
    int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    if (inbox >= 0) office.EndLoopWait();
    waiting_.store(false, std::memory_order_relaxed);
    if (ready <= 0) return false;
    if (fds[0].revents) ClearWake();
    bool served = false;
    if (fds[1].revents) {
        office.ReadInboxOnLoop();
        served = true;
    }
    for (std::size_t i = kFirstWatch; i < fds.size(); ++i)
        if (fds[i].revents) served |= ServeWatch(watched[i - kFirstWatch], fds[i].revents);
    return served;
}

UINT_PTR ThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    UINT period = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    std::lock_guard lock(mutex_);
    auto existing = std::find_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (hwnd == nullptr && (id == 0 || existing == timers_.end())) {
        // A new thread timer gets an id of its own.
        do {
            id = nextThreadTimerId_++;
            if (nextThreadTimerId_ == 0) nextThreadTimerId_ = 1;
        } while (id == 0 || std::any_of(timers_.begin(), timers_.end(),
                                        [&](const Timer& t) { return t.hwnd == nullptr && t.id == id; }));
        existing = timers_.end();
    }
    Timer timer{hwnd, id, period, ClockNowMs() + period, proc, timerOrder_++};
    if (existing != timers_.end())
        *existing = timer;
    else
        timers_.push_back(timer);
    timerCount_ = timers_.size();
    return id;
}

bool ThreadQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    timerCount_ = timers_.size();
    return true;
}

void ThreadQueue::KillTimersOf(HWND hwnd)
{
    std::lock_guard lock(mutex_);
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
        timers_.end());
    timerCount_ = timers_.size();
}

TIMERPROC ThreadQueue::TimerProcOf(HWND hwnd, UINT_PTR id) const
{
    std::lock_guard lock(mutex_);
    for (const auto& t : timers_)
        if (t.hwnd == hwnd && t.id == id) return t.proc;
    return nullptr;
}

bool ThreadQueue::Watch(int fd, short events, std::function<void(int, short)> callback)
{
    auto w = std::make_shared<DescriptorWatch>();
    w->fd = fd;
    w->events = events;
    w->callback = std::move(callback);
    std::lock_guard lock(mutex_);
    watches_[fd] = std::move(w);
    ++watchesVersion_;
    return true;
}

bool ThreadQueue::Unwatch(int fd)
{
    std::lock_guard lock(mutex_);
    if (watches_.erase(fd) == 0) return false;
    ++watchesVersion_;
    return true;
}

} // namespace win_detail
