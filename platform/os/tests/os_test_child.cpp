// The helper program of the platform/os tests, built into the install folder
// as "ostestchild" and started by the tests as "OsTestChild.exe <command> ...".
// Exit code 0 means the command did what it was asked; other codes say where
// it failed.

#include "platform/os/section.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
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

int WriteSection(const char* name, const char* text)
{
    HANDLE section = OpenFileMapping(FILE_MAP_WRITE, FALSE, name);
    if (!section) return 2;
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0);
    if (!view || GetSectionSize(section) <= std::strlen(text)) return 3;
    std::strcpy(static_cast<char*>(view), text);
    return 0;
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
    if (command == "section" && argc == 4) return WriteSection(argv[2], argv[3]);
    return 101;
}
