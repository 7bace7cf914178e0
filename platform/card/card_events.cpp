#include "platform/card/card_events.h"

#include "platform/card/card_report.h"
#include "platform/card/card_state_cache.h"
#include "platform/card/card_store.h"
#include "platform/os/sync.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The status word lives outside the hub object so that it stays readable up
// to the very end of the process, after static destructors ran.
alignas(4) DWORD g_statusWord = 0;

// Follows the card folder on its own thread until told to stop.
class StateWatcher {
  public:
    using Callback = void (*)(const fs::path& dir);

    static std::unique_ptr<StateWatcher> Start(const fs::path& dir, Callback onChange, std::string* error)
    {
        int inotifyFd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (inotifyFd < 0 || wakeFd < 0 ||
            ::inotify_add_watch(inotifyFd, dir.c_str(), IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF) < 0) {
            *error = "cannot watch the card folder " + dir.string() + ": " + std::strerror(errno);
            if (inotifyFd >= 0) ::close(inotifyFd);
            if (wakeFd >= 0) ::close(wakeFd);
            return nullptr;
        }
        return std::make_unique<StateWatcher>(dir, onChange, inotifyFd, wakeFd);
    }

    // Takes over both descriptors and starts the thread; use Start.
    StateWatcher(fs::path dir, Callback onChange, int inotifyFd, int wakeFd)
        : dir_(std::move(dir)), onChange_(onChange), inotifyFd_(inotifyFd), wakeFd_(wakeFd),
          thread_([this] { Run(); })
    {
    }

    ~StateWatcher()
    {
        std::uint64_t one = 1;
        while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        thread_.join();
        ::close(inotifyFd_);
        ::close(wakeFd_);
    }

    const fs::path& Dir() const { return dir_; }

  private:
    void Run()
    {
        bool watching = true;
        for (;;) {
            pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {inotifyFd_, POLLIN, 0}};
            int n = ::poll(fds, watching ? 2 : 1, -1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || (fds[0].revents & POLLIN)) return;
            if (fds[1].revents & POLLIN) {
                bool changed = false;
                if (!Drain(&changed)) watching = false; // the folder is gone: wait only for stop
                if (changed) onChange_(dir_);
            }
        }
    }

    // Reads the pending notifications; *changed when one concerns the state
    // file. False once the folder itself went away.
    bool Drain(bool* changed)
    {
        alignas(inotify_event) char buffer[4096];
        bool alive = true;
        for (;;) {
            ssize_t n = ::read(inotifyFd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return alive;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & (IN_DELETE_SELF | IN_IGNORED)) alive = false;
                if (event->len > 0 && std::strcmp(event->name, "state") == 0) *changed = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    fs::path dir_;
    Callback onChange_;
    int inotifyFd_;
    int wakeFd_;
    std::thread thread_;
};

class EventHub {
  public:
    static EventHub& Instance()
    {
        static EventHub hub;
        return hub;
    }

    DWORD* Register(HANDLE event, bool needCard, DWORD* code)
    {
        if (!event) return Fail(code, CARD_ERR_BAD_ARGUMENT);
        std::string error;
        auto dir = CardStateDir(&error);
        // Holding the shared card lock while the watcher starts: no change can
        // slip in between the state read here and the watch taking effect.
        std::optional<CardStateLock> cardLock;
        if (dir) cardLock = CardStateLock::TakeIn(*dir, CardStateLock::Mode::Shared, &error);
        std::optional<CardState> state;
        if (cardLock) state = CardReadStateLocked(*cardLock, &error);
        if (!state) {
            CardReportError(error);
            return Fail(code, CARD_ERR_STATE);
        }
        if (needCard && !state->present) return Fail(code, CARD_ERR_NO_CARD);

        std::lock_guard hold(mutex_);
        if (!watcher_) {
            watcher_ = StateWatcher::Start(*dir, &EventHub::OnFolderChanged, &error);
            if (!watcher_) {
                CardReportError(error);
                return Fail(code, CARD_ERR_STATE);
            }
            Publish(*state, false);
        } else if (watcher_->Dir() != *dir) {
            CardReportError("events are already registered for the card of another runtime folder");
            return Fail(code, CARD_ERR_STATE);
        }
        if (std::find(events_.begin(), events_.end(), event) == events_.end()) events_.push_back(event);
        *code = CARD_OK;
        return &g_statusWord;
    }

    DWORD Unregister(HANDLE event)
    {
        std::unique_ptr<StateWatcher> stopping;
        {
            std::lock_guard hold(mutex_);
            auto it = std::find(events_.begin(), events_.end(), event);
            if (it == events_.end()) return CARD_ERR_NOT_REGISTERED;
            events_.erase(it);
            if (events_.empty()) stopping = std::move(watcher_);
        }
        // Joined outside the hub's lock: the watcher may be waiting for it.
        stopping.reset();
        return CARD_OK;
    }

    // The caller holds a card lock, so states arrive in the order written.
    void Apply(const CardState& state)
    {
        std::lock_guard hold(mutex_);
        if (!events_.empty()) Publish(state, true);
    }

  private:
    EventHub() = default;

    // At exit the handle table may already be gone: forget the events before
    // the watcher is stopped so that nothing sets them any more.
    ~EventHub()
    {
        std::unique_ptr<StateWatcher> stopping;
        {
            std::lock_guard hold(mutex_);
            events_.clear();
            stopping = std::move(watcher_);
        }
    }

    static DWORD* Fail(DWORD* code, DWORD reason)
    {
        *code = reason;
        return nullptr;
    }

    static void OnFolderChanged(const fs::path& dir)
    {
        // Taken before the copy is looked at: a writer publishes under its
        // card lock, so a state applied here under the lock is never older
        // than one a writer already signalled.
        std::string error;
        auto lock = CardStateLock::TakeIn(dir, CardStateLock::Mode::Shared, &error);
        if (!lock) {
            // A card folder removed (with its runtime folder, by a cleaner of
            // old folders) has no state left to follow, and whoever uses that
            // runtime folder tells its loss: nothing to say here.
            std::error_code gone;
            if (!fs::exists(dir, gone)) return;
            CardReportError(error); // the status word keeps its last value
            return;
        }
        // This process's own writes (and any while its copy is current) need
        // no read: the copy is the state, and its events were signalled when written.
        if (auto copy = card_detail::CachedCardState(dir)) {
            Instance().Apply(*copy);
            return;
        }
        if (auto state = CardReadStateLocked(*lock, &error))
            Instance().Apply(*state);
        else
            CardReportError(error);
    }

    // Called with mutex_ held.
    void Publish(const CardState& state, bool signal)
    {
        DWORD word = state.StatusWord();
        std::atomic_ref<DWORD> statusWord(g_statusWord);
        if (signal && state.statusChanges == lastChanges_ && word == statusWord.load()) return;
        lastChanges_ = state.statusChanges;
        statusWord.store(word);
        if (!signal) return;
        for (HANDLE event : events_)
            SetEvent(event);
    }

    std::mutex mutex_;
    std::vector<HANDLE> events_;
    DWORD lastChanges_ = 0;
    std::unique_ptr<StateWatcher> watcher_;
};

} // namespace

DWORD* CardEventsRegister(HANDLE event, DWORD* code)
{
    return EventHub::Instance().Register(event, true, code);
}

DWORD* CardEventsFollow(HANDLE event, DWORD* code)
{
    return EventHub::Instance().Register(event, false, code);
}

DWORD CardEventsUnregister(HANDLE event)
{
    return EventHub::Instance().Unregister(event);
}

void CardEventsStateWritten(const CardState& state)
{
    EventHub::Instance().Apply(state);
}
