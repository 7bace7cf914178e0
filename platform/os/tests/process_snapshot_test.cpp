/*
 * Tests the process snapshot: a snapshot taken with the process flag lists running programs by
 * full path, with their parent and thread count. It keeps the list it had when taken across
 * repeated walks, and it refuses unsupported flags, wrong record sizes and handles that are not a
 * snapshot. Each test walks with Process32First and then Process32Next, which ends with
 * ERROR_NO_MORE_FILES, and closes the handle with CloseHandle. A child is held on a named event
 * until the test has looked, so it is still alive when the snapshot is taken.
 */
#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/os/process_snapshot.h"
#include "platform/os/sync.h"
#include "platform/os/tests/os_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <strings.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace os_test;

namespace {

// Copies every record in walk order. If Process32First fails, the loop never runs and the result
// is empty.
std::vector<PROCESSENTRY32> WalkSnapshot(HANDLE snapshot)
{
    std::vector<PROCESSENTRY32> entries;
    PROCESSENTRY32 entry {};
    entry.dwSize = 296; // as the programs set it
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        entries.push_back(entry);
    return entries;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TEST(ProcessSnapshot, FindsARunningProgramByItsPathIgnoringCase)
{
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, "snapshot go");
    ASSERT_NE(go, nullptr);
    ProcessResult child = StartProcess({kChild, "waitevent", "snapshot go"});
    ASSERT_TRUE(child.started) << child.error;

    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    // Entries name a program by its canonical path. Upper-casing this path and comparing with
    // strcasecmp means a difference in letter case alone cannot hide the child.
    const std::string wanted = Upper((fs::canonical(places::InstallDir()) / "ostestchild").string());
    // Other tests may run the same program at the same time: the search by
    // path finds ours among them.
    std::vector<DWORD> found;
    for (const PROCESSENTRY32& e : WalkSnapshot(snapshot))
        if (strcasecmp(e.szExeFile, wanted.c_str()) == 0) {
            found.push_back(e.th32ProcessID);
            // Every match is collected, but only our own child is checked for its parent and
            // thread count; the other matches belong to other tests.
            if (e.th32ProcessID != static_cast<DWORD>(child.pid)) continue;
            EXPECT_EQ(e.th32ParentProcessID, static_cast<DWORD>(::getpid()));
            EXPECT_GE(e.cntThreads, 1u);
        }
    EXPECT_NE(std::find(found.begin(), found.end(), static_cast<DWORD>(child.pid)), found.end());
    EXPECT_TRUE(CloseHandle(snapshot));

    // The child has now been seen, so releasing the event lets it exit with 0 so that WaitProcess
    // can reap it.
    SetEvent(go);
    int code = -1;
    EXPECT_TRUE(WaitProcess(child.pid, kPatienceMs, &code));
    EXPECT_EQ(code, 0);
    CloseHandle(go);
}

TEST(ProcessSnapshot, ListsThisProcessAndHoldsTheMomentItWasTaken)
{
    // TH32CS_INHERIT is accepted alongside the process flag and changes nothing the walk sees.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_INHERIT, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    const auto first = WalkSnapshot(snapshot);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    bool listed = false;
    for (const auto& e : first)
        listed |= e.th32ProcessID == static_cast<DWORD>(::getpid()) && self == e.szExeFile;
    EXPECT_TRUE(listed);

    // A program started after the snapshot is not in it; a second walk gives the same.
    EXPECT_EQ(RunChild({"exit", "0"}), 0);
    // A second walk of the same handle starts again from the first record and yields the same ids
    // in the same order. So the child that started and exited after the snapshot is absent.
    const auto again = WalkSnapshot(snapshot);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(again[i].th32ProcessID, first[i].th32ProcessID);

    PROCESSENTRY32 entry {};
    entry.dwSize = sizeof entry;
    ASSERT_TRUE(Process32First(snapshot, &entry));
    // Walks to the end so that the last failed Process32Next leaves ERROR_NO_MORE_FILES as the
    // last error.
    while (Process32Next(snapshot, &entry)) {
    }
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(CloseHandle(snapshot));
}

TEST(ProcessSnapshot, RefusesWhatItCannotDo)
{
    SetLastError(0);
    // Only the process flag is supported: modules give ERROR_NOT_SUPPORTED, and no flags at all
    // also fail.
    EXPECT_EQ(CreateToolhelp32Snapshot(0x8 /* modules */, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(CreateToolhelp32Snapshot(0, 0), INVALID_HANDLE_VALUE);

    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 entry {};
    entry.dwSize = 304; // the size of a differently laid out record
    EXPECT_FALSE(Process32First(snapshot, &entry));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_LENGTH));
    // A null record fails even on a valid snapshot.
    EXPECT_FALSE(Process32First(snapshot, nullptr));
    CloseHandle(snapshot);

    entry.dwSize = sizeof entry;
    // The snapshot was closed just above, so it fails the same way as null and
    // INVALID_HANDLE_VALUE.
    for (HANDLE bad : {HANDLE(nullptr), INVALID_HANDLE_VALUE, snapshot}) {
        SetLastError(0);
        EXPECT_FALSE(Process32Next(bad, &entry));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    }
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr); // a handle, but no snapshot
    EXPECT_FALSE(Process32First(event, &entry));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    CloseHandle(event);
}
