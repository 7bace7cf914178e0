// Mutexes: recursive, owned by a thread. All handles of one process to one
// name share a MutexCore, so ownership and recursion work across handles. A
// named mutex's ownership between processes is an exclusive flock on
// "mutex-<name>.owner", which the kernel drops when the owner process dies.

#include "platform/os/files.h"
#include "platform/os/kernel_object.h"
#include "platform/os/lock_holders.h"
#include "platform/os/named_object.h"
#include "platform/os/places.h"
#include "platform/os/safe_open.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace os_detail {
namespace {

class MutexCore {
public:
    MutexCore() = default;
    MutexCore(int existFd, int ownerFd) : existFd_(existFd), ownerFd_(ownerFd) {}
    ~MutexCore()
    {
        if (ownerFd_ >= 0) ::close(ownerFd_);
        if (existFd_ >= 0) ::close(existFd_);
    }
    MutexCore(const MutexCore&) = delete;
    MutexCore& operator=(const MutexCore&) = delete;

    bool Named() const { return ownerFd_ >= 0; }

    bool Available()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return owner_ == 0 || owner_ == GetCurrentThreadId();
    }

    // Takes the mutex when it is free now. A named mutex whose owner process
    // is ending (killed, exiting) is free once the kernel has closed that
    // process's files: with a non-zero endingOwnerWait, that end is waited
    // for, at most so long and without the core's lock; without, the take
    // fails at once, and a wait on the mutex, which looks again now and then
    // (NeedsPolling), takes it once the owner is gone.
    bool TryTake(std::chrono::milliseconds endingOwnerWait = {})
    {
        DWORD me = GetCurrentThreadId();
        std::unique_lock<std::mutex> hold(lock_);
        if (owner_ == me) {
            ++depth_;
            return true;
        }
        if (owner_ != 0) return false;
        if (Named() && ::flock(ownerFd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || endingOwnerWait <= std::chrono::milliseconds::zero()) return false;
            hold.unlock();
            return AwaitEndingLockHolders(ownerFd_, endingOwnerWait) && TryTake();
        }
        owner_ = me;
        depth_ = 1;
        return true;
    }

    // false when the calling thread does not own the mutex. released tells
    // whether this gave the mutex up (so waiters must hear of it).
    bool Release(bool* released)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (owner_ != GetCurrentThreadId() || depth_ == 0) return false;
        *released = --depth_ == 0;
        if (*released) {
            owner_ = 0;
            if (Named()) ::flock(ownerFd_, LOCK_UN);
        }
        return true;
    }

    WakeWord& Word() { return word_; }

private:
    int existFd_ = -1;
    int ownerFd_ = -1;
    std::mutex lock_;
    DWORD owner_ = 0;
    unsigned depth_ = 0;
    WakeWord word_ {};
};

class Mutex : public Waitable {
public:
    explicit Mutex(std::shared_ptr<MutexCore> core) : Waitable(CurrentWakeDomain()), core_(std::move(core)) {}

    bool IsSignalled() override { return core_->Available(); }
    // A wait takes a named mutex without waiting for an owner that is
    // ending: it keeps to its own time, looking again as it polls.
    bool TryTake() override { return core_->TryTake(); }
    // The initial ownership CreateMutex asks for, which waits for an
    // ending owner (the lock wait limit at most) as the name's opening does.
    bool TakeInitially() { return core_->TryTake(LockWaitLimit()); }
    void GiveBack() override { Release(); }
    WakeWord& OwnWord() override { return core_->Word(); }
    bool NeedsPolling() const override { return core_->Named(); }

    bool Release()
    {
        bool released = false;
        if (!core_->Release(&released)) return false;
        if (released) AnnounceChange();
        return true;
    }

private:
    std::shared_ptr<MutexCore> core_;
};

// The cores of the named mutexes this process has open, by runtime folder and name.
struct NamedCores {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<MutexCore>> cores;
};

NamedCores& Cores()
{
    static NamedCores* cores = new NamedCores;  // outlives every static destructor
    return *cores;
}

std::string CoreKey(const std::filesystem::path& runtime, std::string_view fileName)
{
    struct stat st {};
    ::lstat(runtime.c_str(), &st);
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + std::string(fileName);
}

// The shared core of a named mutex, made when this process has none yet.
std::shared_ptr<MutexCore> NamedCore(const char* name, NamedOpen how, bool* existed, DWORD* error)
{
    auto runtime = places::Runtime();
    if (!runtime) {
        *error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    std::string fileName = NamedObjectFileName("mutex", name);
    std::string key = CoreKey(*runtime, fileName);

    auto& reg = Cores();
    // Held across the lookup and the opening, so two threads of this process
    // never make two cores for one name.
    std::lock_guard<std::mutex> hold(reg.lock);
    std::erase_if(reg.cores, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = reg.cores.find(key); it != reg.cores.end()) {
        *existed = true;
        return it->second.lock();
    }
    auto file = OpenNamedFile("mutex", name, how, [](int) { return true; }, error);
    if (!file) return nullptr;
    std::string ownerPath = file->path.string() + ".owner";
    int ownerFd = OpenFile(ownerPath, O_RDWR | O_CREAT, 0600, nullptr).release();
    if (ownerFd < 0) {
        *error = Win32ErrorFromErrno(errno);
        ::close(file->fd);
        return nullptr;
    }
    auto core = std::make_shared<MutexCore>(file->fd, ownerFd);
    reg.cores[key] = core;
    *existed = file->existed;
    return core;
}

}  // namespace
}  // namespace os_detail

using namespace os_detail;

HANDLE CreateMutex(void*, BOOL initialOwner, const char* name)
{
    if (!name || !*name) {
        auto mutex = std::make_shared<Mutex>(std::make_shared<MutexCore>());
        if (initialOwner) mutex->TryTake();
        HANDLE h = AddHandle(mutex);
        SetLastError(ERROR_SUCCESS);
        return h;
    }
    bool existed = false;
    DWORD error = 0;
    auto core = NamedCore(name, NamedOpen::CreateOrOpen, &existed, &error);
    if (!core) return Fail(error, HANDLE(nullptr));
    auto mutex = std::make_shared<Mutex>(core);
    // Nobody else holds the name, so its owner lock is free; should a stray
    // holder have it all the same, the caller is told the mutex is not new.
    if (initialOwner && !existed && !mutex->TakeInitially()) existed = true;
    HANDLE h = AddHandle(mutex);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE OpenMutex(DWORD, BOOL, const char* name)
{
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
    bool existed = false;
    DWORD error = 0;
    auto core = NamedCore(name, NamedOpen::OpenExisting, &existed, &error);
    if (!core) return Fail(error, HANDLE(nullptr));
    return AddHandle(std::make_shared<Mutex>(core));
}

DWORD GetNamedMutexOwnerProcessId(const char* name)
{
    auto runtime = places::Runtime();
    if (!name || !*name || !runtime) return 0;
    // The owner holds the only (exclusive) flock on the name's owner file.
    struct stat owner {};
    const std::filesystem::path ownerPath = *runtime / (NamedObjectFileName("mutex", name) + ".owner");
    if (::stat(ownerPath.c_str(), &owner) != 0) return 0;
    const std::vector<DWORD> holders = FlockHolders(owner.st_dev, owner.st_ino);
    return holders.empty() ? 0 : holders.front();
}

BOOL ReleaseMutex(HANDLE mutex)
{
    auto m = FindHandleOf<Mutex>(mutex);
    if (!m) return Fail(ERROR_INVALID_HANDLE, FALSE);
    if (!m->Release()) return Fail(ERROR_NOT_OWNER, FALSE);
    return TRUE;
}
