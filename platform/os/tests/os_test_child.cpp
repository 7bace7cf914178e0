// The helper program of the platform/os tests, built into the install folder
// as "ostestchild" and started by the tests as "OsTestChild.exe <command> ...".
// Exit code 0 means the command did what it was asked; other codes say where
// it failed.

#include "platform/os/module.h"
#include "platform/os/section.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "platform/testing/exit_hold.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <linux/futex.h>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr DWORD kPatienceMs = 60000;

bool WriteRecords(const char* path, const std::vector<std::string>& records)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    for (const auto& r : records)
        std::fwrite(r.c_str(), 1, r.size() + 1, f);
    return std::fclose(f) == 0;
}

std::string LinkOf(const char* path)
{
    char buffer[4096];
    ssize_t n = ::readlink(path, buffer, sizeof buffer - 1);
    return n < 0 ? std::string("?") : std::string(buffer, static_cast<size_t>(n));
}

std::vector<std::string> OpenDescriptorsAbove2()
{
    std::vector<std::string> fds;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return {"?"};
    while (dirent* e = ::readdir(dir)) {
        int fd = std::atoi(e->d_name);
        if (e->d_name[0] != '.' && fd > 2 && fd != ::dirfd(dir)) fds.push_back(e->d_name);
    }
    ::closedir(dir);
    return fds;
}

DWORD WaitForEver(void* event) { return WaitForSingleObject(static_cast<HANDLE>(event), INFINITE); }

// Waits for the named event "ping" among an unnamed event and a thread, then
// sets "pong".
int PingPong(const char* ping, const char* pong)
{
    HANDLE never = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, WaitForEver, never, 0, nullptr);
    HANDLE pingEvent = OpenEvent(SYNCHRONIZE, FALSE, ping);
    HANDLE pongEvent = OpenEvent(EVENT_MODIFY_STATE, FALSE, pong);
    if (!never || !thread || !pingEvent || !pongEvent) return 2;
    HANDLE handles[] = {never, thread, pingEvent};
    if (WaitForMultipleObjects(3, handles, FALSE, kPatienceMs) != WAIT_OBJECT_0 + 2) return 3;
    if (!SetEvent(pongEvent)) return 4;
    SetEvent(never);
    return WaitForSingleObject(thread, kPatienceMs) == WAIT_OBJECT_0 ? 0 : 5;
}

// Takes the named mutex, tells "ready", and ends on "release" without
// releasing the mutex: its death must free it.
int HoldMutex(const char* name, const char* ready, const char* release)
{
    HANDLE mutex = CreateMutex(nullptr, TRUE, name);
    if (!mutex) return 2;
    if (GetLastError() == ERROR_ALREADY_EXISTS) return 3;
    HANDLE readyEvent = OpenEvent(EVENT_MODIFY_STATE, FALSE, ready);
    HANDLE releaseEvent = OpenEvent(SYNCHRONIZE, FALSE, release);
    if (!readyEvent || !releaseEvent) return 4;
    SetEvent(readyEvent);
    return WaitForSingleObject(releaseEvent, kPatienceMs) == WAIT_OBJECT_0 ? 0 : 5;
}

// The main thread's id until it ends: the kernel then clears it (the
// thread's clear-child-tid address) and wakes the waiters on it.
int g_mainThread = 0;

// The last thread of a process that holds a mutex while it ends: waits for
// the main thread's end, then ends itself.
void* EndAfterTheMainThread(void* tidPipe)
{
    const pid_t me = ::gettid();
    if (::write(*static_cast<int*>(tidPipe), &me, sizeof me) != sizeof me) ::syscall(SYS_exit_group, 20);
    for (int seen; (seen = __atomic_load_n(&g_mainThread, __ATOMIC_ACQUIRE)) != 0;)
        ::syscall(SYS_futex, &g_mainThread, FUTEX_WAIT, seen, nullptr, nullptr, 0);
    ::syscall(SYS_exit, 0);
    return nullptr;
}

// In a process forked from the owner, holding its descriptors (and with
// them its locks): holds the owner's last thread once it has exited, so
// that the process is not gone when its every thread has ended. Tells
// "ready" when it has ended, and ends on "release", which lets the owner go.
int TraceTheLastThread(pid_t last, int go, int seized, HANDLE ready, HANDLE release)
{
    char c = 0;
    if (::read(go, &c, 1) != 1) return 2;
    testing_support::ExitHold hold(last, testing_support::ExitHold::Stage::Exited);
    const char traced = hold.Refusal() == 0 ? 1 : 0;
    if (::write(seized, &traced, 1) != 1 || !traced) return 3;
    if (!hold.AwaitStage()) return 4;
    SetEvent(ready);
    return WaitForSingleObject(release, kPatienceMs) == WAIT_OBJECT_0 ? 0 : 6;
}

// Takes the named mutex, tells "held", and on "end" ends without releasing
// it, but stays an ending process that holds it (every thread ended, the
// process not gone) until "release": a process forked from it keeps its
// locks and traces its last thread. "ready" tells that it is so. Exit code
// 7: this process may not be traced here.
int HoldMutexWhileEnding(const char* name, const char* held, const char* end, const char* ready,
                         const char* release)
{
    HANDLE mutex = CreateMutex(nullptr, TRUE, name);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 2;
    HANDLE heldEvent = OpenEvent(EVENT_MODIFY_STATE, FALSE, held);
    HANDLE endEvent = OpenEvent(SYNCHRONIZE, FALSE, end);
    HANDLE readyEvent = OpenEvent(EVENT_MODIFY_STATE, FALSE, ready);
    HANDLE releaseEvent = OpenEvent(SYNCHRONIZE, FALSE, release);
    if (!heldEvent || !endEvent || !readyEvent || !releaseEvent) return 3;
    SetEvent(heldEvent);
    if (WaitForSingleObject(endEvent, kPatienceMs) != WAIT_OBJECT_0) return 4;

    int tids[2], go[2], seized[2];
    if (::pipe(tids) != 0 || ::pipe(go) != 0 || ::pipe(seized) != 0) return 5;
    g_mainThread = ::gettid();
    pthread_t lastThread{};
    if (::pthread_create(&lastThread, nullptr, EndAfterTheMainThread, &tids[1]) != 0) return 5;
    pid_t last = 0;
    if (::read(tids[0], &last, sizeof last) != sizeof last) return 5;
    // Forked while the other thread waits on its own word, holding nothing.
    const pid_t tracer = ::fork();
    if (tracer == 0) ::_exit(TraceTheLastThread(last, go[0], seized[1], readyEvent, releaseEvent));
    if (tracer < 0) return 6;
    ::prctl(PR_SET_PTRACER, tracer, 0, 0, 0); // where the system asks for it
    char c = 1, traced = 0;
    if (::write(go[1], &c, 1) != 1 || ::read(seized[0], &traced, 1) != 1 || !traced)
        ::syscall(SYS_exit_group, 7);
    // The main thread ends first; the last thread follows once it has.
    ::syscall(SYS_set_tid_address, &g_mainThread);
    ::syscall(SYS_exit, 0);
    return 8;
}

int WriteSection(const char* name, const char* text)
{
    HANDLE section = OpenFileMapping(FILE_MAP_WRITE, FALSE, name);
    if (!section) return 2;
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0);
    if (!view || GetSectionSize(section) <= std::strlen(text)) return 3;
    std::strcpy(static_cast<char*>(view), text);
    return 0;
}

// Loads TestMod.DLL and makes this thread's block of its thread-local data
// where a block lands now and then under AddressSanitizer: 16 bytes past a
// page boundary, behind the allocator's own chunk header. The blocks of its
// size before it are lined up for that, then freed.
int UseThreadLocalsOfALoadedModule()
{
    HMODULE module = LoadLibrary("TestMod.DLL");
    auto countCall =
        module ? reinterpret_cast<int (*)()>(GetProcAddress(module, "TestModCountCall")) : nullptr;
    if (!countCall) return 2;
    constexpr std::uintptr_t kPage = 4096;
    std::vector<void*> before;
    before.reserve(kPage);
    std::uintptr_t last = 0;
    while (before.size() < kPage) {
        before.push_back(std::malloc(sizeof(int)));
        const auto at = reinterpret_cast<std::uintptr_t>(before.back());
        const std::uintptr_t step = at - last;
        last = at;
        if (step < kPage && (at + step) % kPage == 16) break; // the next block starts there
    }
    const int calls = countCall();
    for (void* block : before)
        std::free(block);
    return calls == 1 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 100;
    std::string command = argv[1];
    if (command == "argv" && argc >= 3) return WriteRecords(argv[2], std::vector<std::string>(argv, argv + argc)) ? 0 : 2;
    if (command == "exit" && argc == 3) return std::atoi(argv[2]);
    if (command == "stdio" && argc == 3)
        return WriteRecords(argv[2], {LinkOf("/proc/self/fd/0"), LinkOf("/proc/self/fd/1")}) ? 0 : 2;
    if (command == "place" && argc == 3) {
        char cwd[4096] = {};
        if (!::getcwd(cwd, sizeof cwd)) return 3;
        return WriteRecords(argv[2], {std::to_string(::getpid()), std::to_string(::getpgid(0)), cwd,
                                      std::to_string(::getsid(0))})
                   ? 0
                   : 2;
    }
    if (command == "fds" && argc == 3) return WriteRecords(argv[2], OpenDescriptorsAbove2()) ? 0 : 2;
    if (command == "waitevent" && argc == 3) {
        HANDLE event = OpenEvent(SYNCHRONIZE, FALSE, argv[2]);
        if (!event) return 2;
        return WaitForSingleObject(event, kPatienceMs) == WAIT_OBJECT_0 ? 0 : 3;
    }
    if (command == "pingpong" && argc == 4) return PingPong(argv[2], argv[3]);
    if (command == "holdmutex" && argc == 5) return HoldMutex(argv[2], argv[3], argv[4]);
    if (command == "holdmutexending" && argc == 7)
        return HoldMutexWhileEnding(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (command == "section" && argc == 4) return WriteSection(argv[2], argv[3]);
    if (command == "threadlocals" && argc == 2) return UseThreadLocalsOfALoadedModule();
    return 101;
}
