// The timer thread: one ordered list of due times, one thread that runs what
// falls due, and a hook into the test clock so that Advance waits for it.

#include "platform/media/timer_service.h"

#include "platform/win/core/clock.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace media_detail {

struct TimerService::State {
    struct Entry {
        std::uint64_t due;
        std::uint64_t order;
        Task task;
    };

    std::mutex mutex;
    std::condition_variable wake;     // the timer thread waits here
    std::condition_variable finished; // Cancel and the clock hook wait here
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint32_t> queue; // (due, order) -> id
    std::unordered_map<std::uint32_t, Entry> entries;
    std::uint32_t nextId = 1;
    std::uint64_t nextOrder = 0;
    std::uint32_t running = 0;
    // Clock advances asked for, and the last of them the thread has caught up with.
    std::uint64_t advancesAsked = 0;
    std::uint64_t advancesDone = 0;
    std::thread thread;

    void Insert(std::uint32_t id, std::uint64_t due)
    {
        Entry& e = entries.at(id);
        e.due = due;
        e.order = nextOrder++;
        queue.emplace(std::make_pair(due, e.order), id);
    }

    void Run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            std::uint64_t now = win_detail::ClockNowMs();
            if (!queue.empty() && queue.begin()->first.first <= now) {
                RunFirst(lock);
                continue;
            }
            advancesDone = advancesAsked;
            finished.notify_all();
            // The wait is bounded so that a switch between the test clock and
            // the monotonic clock is noticed.
            auto limit = std::chrono::milliseconds(50);
            if (!queue.empty() && !win_detail::ClockIsManual())
                limit = std::min(limit, std::chrono::milliseconds(queue.begin()->first.first - now));
            if (queue.empty())
                wake.wait(lock);
            else
                wake.wait_for(lock, limit);
        }
    }

    void RunFirst(std::unique_lock<std::mutex>& lock)
    {
        auto first = queue.begin();
        std::uint32_t id = first->second;
        std::uint64_t due = first->first.first;
        queue.erase(first);
        Task task = entries.at(id).task;
        running = id;
        lock.unlock();
        std::uint64_t next = task(id, due);
        lock.lock();
        running = 0;
        if (entries.count(id)) { // not cancelled meanwhile
            if (next)
                Insert(id, next);
            else
                entries.erase(id);
        }
        finished.notify_all();
    }
};

TimerService& TimerService::Get()
{
    // Kept for the life of the process, like its thread: timers and playback
    // may still be running while other static objects are destroyed at exit.
    static TimerService* service = new TimerService;
    return *service;
}

TimerService::TimerService() : state_(new State)
{
    state_->thread = std::thread([s = state_] { s->Run(); });
    win_detail::SetClockAdvanceHook(&TimerService::CatchUp);
}

void TimerService::CatchUp(std::uint64_t /*nowMs*/)
{
    TimerService::State* s = TimerService::Get().state_;
    if (std::this_thread::get_id() == s->thread.get_id()) return; // a task moved the clock
    std::unique_lock lock(s->mutex);
    std::uint64_t mine = ++s->advancesAsked;
    s->wake.notify_all();
    s->finished.wait(lock, [&] { return s->advancesDone >= mine; });
}

std::uint32_t TimerService::Schedule(std::uint64_t dueMs, Task task)
{
    std::uint32_t id;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        if (state_->nextId == 0) state_->nextId = 1;
        state_->entries.emplace(id, State::Entry{0, 0, std::move(task)});
        state_->Insert(id, dueMs);
        state_->wake.notify_all();
    }
    if (win_detail::ClockIsManual() && dueMs <= win_detail::ClockNowMs()) CatchUp(dueMs);
    return id;
}

bool TimerService::Cancel(std::uint32_t id)
{
    std::unique_lock lock(state_->mutex);
    auto it = state_->entries.find(id);
    if (it == state_->entries.end()) return false;
    state_->queue.erase(std::make_pair(it->second.due, it->second.order));
    Task keep = std::move(it->second.task); // dropped after the lock is released
    state_->entries.erase(it);
    if (std::this_thread::get_id() != state_->thread.get_id())
        state_->finished.wait(lock, [&] { return state_->running != id; });
    lock.unlock();
    return true;
}

std::uint64_t TimerService::NowMs() const
{
    return win_detail::ClockNowMs();
}

} // namespace media_detail
