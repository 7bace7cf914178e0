#include "platform/testing/file_faults.h"

#include "platform/testing/call_paths.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

// One armed rule: Fail sets err with no action, Before sets an action with err 0, and FailEvery
// sets err with every true.
struct Rule {
    FileCall call;
    std::string prefix;
    int err = 0;                  // fail with this, or
    std::function<void()> action; // run this first
    bool every = false;           // stays armed after its first call
};

// Read without the lock on every call the program makes; only Arm, the destructor and a spent
// one-shot rule change it, each under g_lock.
std::atomic<bool> g_armed{false};
// Reset only by Arm. It stays true after a one-shot rule has been deleted, so Triggered still
// answers for it.
std::atomic<bool> g_triggered{false};
std::mutex g_lock;
// Owned here: deleted by the next Arm, by the destructor, or by Allow when a one-shot rule
// matches.
Rule* g_rule = nullptr;

// Whether the call goes on: false (errno set) when the armed rule fails it.
// The path is worked out only while a rule waits.
template <typename PathFn> bool Allow(FileCall call, PathFn path)
{
    // With no rule armed the call passes at once, and path(), which may have to look the file up,
    // is never run.
    if (!g_armed.load(std::memory_order_acquire)) return true;
    std::function<void()> action;
    int err = 0;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // Checked again under the lock, because the rule may have been spent or replaced between
        // the load above and here.
        if (!g_rule || g_rule->call != call) return true;
        const std::string p = path();
        // compare gives 0 only when p starts with the whole prefix. For example,
        // "/d/song.wav.tmp-" matches "/d/song.wav.tmp-3f" but not the shorter "/d/song.wav".
        if (p.compare(0, g_rule->prefix.size(), g_rule->prefix) != 0) return true;
        err = g_rule->err;
        g_triggered = true;
        // A one-shot rule is removed while the lock is still held, so a second thread whose call
        // also matches finds no rule and goes on.
        if (!g_rule->every) {
            action = std::move(g_rule->action);
            delete g_rule;
            g_rule = nullptr;
            g_armed = false;
        }
    }
    // The action runs after the lock is released, so it may make file calls of its own, or arm a
    // new rule, without blocking on g_lock.
    if (action) action();
    // A Before rule has err 0, so the call goes on once its action has run.
    if (err == 0) return true;
    errno = err;
    return false;
}

void Arm(Rule* rule)
{
    std::lock_guard<std::mutex> hold(g_lock);
    delete g_rule;
    g_rule = rule;
    g_triggered = false;
    g_armed = true;
}

// Only the folder is resolved, so "/a/./b/x-" becomes "/a/b/x-", and the last part stays text that
// may end partway through a name.
std::string Canonical(const fs::path& prefix)
{
    // A prefix that ends inside a name ("song.wav.tmp-") keeps its tail.
    return (fs::weakly_canonical(prefix.parent_path()) / prefix.filename()).string();
}

} // namespace

FileFaults::FileFaults() = default;

FileFaults::~FileFaults()
{
    // Disarms under the lock so that no call already inside Allow can read the rule after it is
    // deleted.
    std::lock_guard<std::mutex> hold(g_lock);
    g_armed = false;
    delete g_rule;
    g_rule = nullptr;
}

void FileFaults::Fail(FileCall call, const fs::path& prefix, int err)
{
    // Fields in declaration order: call, prefix, err, action, every.
    Arm(new Rule{call, Canonical(prefix), err, {}});
}

void FileFaults::FailEvery(FileCall call, const fs::path& prefix, int err)
{
    Arm(new Rule{call, Canonical(prefix), err, {}, true});
}

void FileFaults::Before(FileCall call, const fs::path& prefix, std::function<void()> action)
{
    Arm(new Rule{call, Canonical(prefix), 0, std::move(action)});
}

bool FileFaults::Triggered() const
{
    return g_triggered;
}

} // namespace testing_support

using testing_support::Allow;
using testing_support::CallPathOf;
using testing_support::FileCall;

extern "C" ssize_t write(int fd, const void* buffer, size_t n)
{
    // Looked up once, by the first call, through a thread-safe static initialisation.
    static const auto real = testing_support::RealCall<ssize_t (*)(int, const void*, size_t)>("write");
    if (!Allow(FileCall::Write, [&] { return CallPathOf(fd); })) return -1;
    return real(fd, buffer, n);
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t n, off_t at)
{
    static const auto real =
        testing_support::RealCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (!Allow(FileCall::Write, [&] { return CallPathOf(fd); })) return -1;
    return real(fd, buffer, n, at);
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t n, off_t at)
{
    static const auto real =
        testing_support::RealCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    if (!Allow(FileCall::Write, [&] { return CallPathOf(fd); })) return -1;
    return real(fd, buffer, n, at);
}

extern "C" ssize_t copy_file_range(int in, off_t* inAt, int out, off_t* outAt, size_t n, unsigned flags)
{
    static const auto real =
        testing_support::RealCall<ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned)>("copy_file_range");
    // Judged only by the output descriptor, since that is the file being written.
    if (!Allow(FileCall::Write, [&] { return CallPathOf(out); })) return -1;
    return real(in, inAt, out, outAt, n, flags);
}

extern "C" int fsync(int fd)
{
    static const auto real = testing_support::RealCall<int (*)(int)>("fsync");
    if (!Allow(FileCall::Sync, [&] { return CallPathOf(fd); })) return -1;
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = testing_support::RealCall<int (*)(int)>("fdatasync");
    if (!Allow(FileCall::Sync, [&] { return CallPathOf(fd); })) return -1;
    return real(fd);
}

extern "C" int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    static const auto real =
        testing_support::RealCall<int (*)(int, const char*, int, const char*)>("renameat");
    // Judged by the new name, which is taken before the real call runs.
    if (!Allow(FileCall::Rename, [&] { return CallPathOf(newFolder, newName); })) return -1;
    return real(oldFolder, oldName, newFolder, newName);
}

extern "C" int rename(const char* oldName, const char* newName)
{
    // Goes through the renameat above, so a rename passes the rule check exactly once.
    return renameat(AT_FDCWD, oldName, AT_FDCWD, newName);
}

namespace {

// Whether an open that makes a file (by its path, or one without a name in
// the folder at path) may go on.
bool AllowCreate(int folder, const char* path, int flags)
{
    // O_TMPFILE includes the O_DIRECTORY bit, so every one of its bits must be set; an open that
    // only has O_DIRECTORY does not count as a create.
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return Allow(FileCall::Create, [&] { return CallPathOf(folder, "."); });
    if ((flags & O_CREAT) == 0) return true;
    return Allow(FileCall::Create, [&] { return CallPathOf(folder, path); });
}

// The mode argument of an open that makes a file.
mode_t ModeOf(int flags, va_list* rest)
{
    // The mode is read only when the caller must have passed one; reading a variadic argument that
    // was never passed is undefined.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(*rest, mode_t) : 0;
}

} // namespace

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    static const auto real = testing_support::RealCall<int (*)(int, const char*, int, ...)>("openat");
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, &rest);
    va_end(rest);
    if (!AllowCreate(folder, path, flags)) return -1;
    // The mode is always forwarded, and it is 0 when the open makes no file.
    return real(folder, path, flags, mode);
}

extern "C" int open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, &rest);
    va_end(rest);
    // Goes through the openat above, so open is checked once, by the same rule.
    return openat(AT_FDCWD, path, flags, mode);
}
