// Events: a signalled flag and a wake word, in process memory for unnamed
// events and in a mapped file "event-<name>" of the runtime folder for named
// ones, so that every process of the user sees the same flag and sleeps on
// the same word.

#include "platform/os/kernel_object.h"
#include "platform/os/named_object.h"
#include "platform/os/sync.h"

#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os_detail {
namespace {

constexpr std::uint32_t kEventMagic = 0x5a455631;  // "ZEV1"
constexpr size_t kEventFileSize = 4096;

// The event as laid out in memory and in the event file.
struct EventState {
    std::uint32_t magic;
    std::uint32_t manualReset;
    std::uint32_t signalled;
    std::uint32_t reserved;
    WakeWord word;
};

class Event : public Waitable {
public:
    // An unnamed event.
    Event(bool manualReset, bool initialState) : Waitable(CurrentWakeDomain()), state_(&local_)
    {
        local_ = {kEventMagic, manualReset ? 1u : 0u, initialState ? 1u : 0u, 0, {0, 0}};
    }
    // A named event over its mapped file; the object keeps fd (and its flock).
    Event(EventState* mapped, int fd) : Waitable(CurrentWakeDomain()), state_(mapped), fd_(fd) {}
    ~Event() override
    {
        if (fd_ >= 0) {
            ::munmap(state_, kEventFileSize);
            ::close(fd_);
        }
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set()
    {
        Atomic(state_->signalled).store(1);
        AnnounceChange();
    }
    void Reset() { Atomic(state_->signalled).store(0); }

    bool IsSignalled() override { return Atomic(state_->signalled).load() != 0; }
    bool TryTake() override
    {
        if (state_->manualReset) return IsSignalled();
        std::uint32_t expected = 1;
        return Atomic(state_->signalled).compare_exchange_strong(expected, 0);
    }
    void GiveBack() override
    {
        if (!state_->manualReset) Set();
    }
    WakeWord& OwnWord() override { return state_->word; }

private:
    EventState local_ {};
    EventState* state_;
    int fd_ = -1;
};

EventState* MapEventFile(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kEventFileSize)) return nullptr;
    void* map = ::mmap(nullptr, kEventFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) return nullptr;
    auto* state = static_cast<EventState*>(map);
    if (state->magic != kEventMagic || state->manualReset > 1) {
        ::munmap(map, kEventFileSize);
        return nullptr;
    }
    return state;
}

HANDLE OpenNamedEvent(const char* name, NamedOpen how, bool manualReset, bool initialState)
{
    // A fresh event's header is written before the guard is released, so no
    // other opener ever maps a half-made event.
    auto initFresh = [&](int fd) {
        EventState fresh {kEventMagic, manualReset ? 1u : 0u, initialState ? 1u : 0u, 0, {0, 0}};
        return ::ftruncate(fd, 0) == 0 && ::ftruncate(fd, kEventFileSize) == 0 &&
               ::pwrite(fd, &fresh, sizeof fresh, 0) == static_cast<ssize_t>(sizeof fresh);
    };
    DWORD error = 0;
    auto file = OpenNamedFile("event", name, how, initFresh, &error);
    if (!file) return Fail(error, HANDLE(nullptr));
    EventState* state = MapEventFile(file->fd);
    if (!state) {
        ::close(file->fd);
        return Fail(ERROR_INVALID_HANDLE, HANDLE(nullptr));
    }
    HANDLE h = AddHandle(std::make_shared<Event>(state, file->fd));
    SetLastError(file->existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

std::shared_ptr<Event> FindEvent(HANDLE h) { return FindHandleOf<Event>(h); }

}  // namespace
}  // namespace os_detail

using namespace os_detail;

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char* name)
{
    if (name && *name) return OpenNamedEvent(name, NamedOpen::CreateOrOpen, manualReset != FALSE, initialState != FALSE);
    HANDLE h = AddHandle(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
    SetLastError(ERROR_SUCCESS);
    return h;
}

HANDLE OpenEvent(DWORD, BOOL, const char* name)
{
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
    return OpenNamedEvent(name, NamedOpen::OpenExisting, false, false);
}

BOOL SetEvent(HANDLE event)
{
    auto e = FindEvent(event);
    if (!e) return Fail(ERROR_INVALID_HANDLE, FALSE);
    e->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto e = FindEvent(event);
    if (!e) return Fail(ERROR_INVALID_HANDLE, FALSE);
    e->Reset();
    return TRUE;
}
