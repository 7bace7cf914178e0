/*
 * Tests CreateProcess and WinExec by starting the OsTestChild helper with a command word such as
 * argv, waitevent, exit, place or stdio. The child either exits with a given code or writes
 * records to a file the test reads back. The cases cover command-line splitting, exit codes,
 * waiting on the process handle, how the program is named, the start folder and process group,
 * refusals with their last errors, and WinExec's answers.
 */
#include "platform/os/create_process.h"
#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "platform/os/tests/os_test_support.h"
#include "platform/win/core/window_types.h" // the SW_ commands, constants only

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace os_test;

namespace {

// Starts a command line and waits for the program's end; its exit code, or
// -1000 when CreateProcess failed.
int RunCommandLine(const std::string& commandLine, DWORD flags = 0, const char* folder = nullptr)
{
    PROCESS_INFORMATION info;
    if (!CreateProcess(nullptr, commandLine.c_str(), nullptr, nullptr, FALSE, flags, nullptr, folder, nullptr,
                       &info))
        return -1000;
    // No thread handle is expected back, only the process handle. -1000 keeps a failed start apart
    // from the child's own exit codes.
    EXPECT_EQ(info.hThread, nullptr);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, kPatienceMs), WAIT_OBJECT_0);
    // STILL_ACTIVE stays if GetExitCodeProcess fails, so a failure cannot pass for exit 0.
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    return static_cast<int>(code);
}

std::string InstallPath(const char* name)
{
    return (fs::canonical(places::InstallDir()) / name).string();
}

} // namespace

TEST(CreateProcess, SplitsTheCommandLineByTheRuntimeRules)
{
    const std::string out = TempFile("argv.out");
    // a\\\"b on the command line, three backslashes before a quote, splits to a\"b. The trailing
    // "" gives an empty argument. argv[0] is expected as the installed path in lower case.
    ASSERT_EQ(RunCommandLine("OsTestChild.exe argv \"" + out + "\" \"two words\" a\\\\\\\"b \"\""), 0);
    EXPECT_EQ(ReadRecords(out),
              (std::vector<std::string> {InstallPath("ostestchild"), "argv", out, "two words", "a\\\"b", ""}));
}

TEST(CreateProcess, GivesAWaitableProcessWithItsExitCode)
{
    // The child waits on this manual-reset named event, so it is still running while STILL_ACTIVE
    // and the 0 ms wait are checked.
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, "create go");
    PROCESS_INFORMATION info;
    ASSERT_TRUE(CreateProcess(nullptr, "OsTestChild.exe waitevent \"create go\"", nullptr, nullptr, FALSE,
                              NORMAL_PRIORITY_CLASS, nullptr, nullptr, nullptr, &info));
    EXPECT_NE(info.dwProcessId, 0u);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, kPatienceMs), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(info.hProcess);
    CloseHandle(go);

    EXPECT_EQ(RunCommandLine("OsTestChild.exe exit 7"), 7);
    SetLastError(0);
    // go was closed above, so the call must fail with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(GetExitCodeProcess(go, &code)); // closed
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(CreateProcess, NamesTheProgramByPathOrByModuleName)
{
    const std::string folder = fs::canonical(places::InstallDir()).string();
    EXPECT_EQ(RunCommandLine("\"" + InstallPath("ostestchild") + "\" exit 4"), 4);
    EXPECT_EQ(RunCommandLine(folder + "\\ostestchild exit 5"), 5); // a folder joined with a backslash
    // A Windows-style path in another folder and in upper case is expected to start the installed
    // child. Only the file name decides.
    EXPECT_EQ(RunCommandLine("\"C:\\Program Files\\Zarn\\OSTESTCHILD.EXE\" exit 6"), 6);
    PROCESS_INFORMATION info;
    // With an application name given, the first word of the command line is not used to find the
    // program. "exit 3" still reaches the child.
    ASSERT_TRUE(CreateProcess(InstallPath("ostestchild").c_str(), "ignored exit 3", nullptr, nullptr, FALSE, 0,
                              nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, kPatienceMs), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 3u);
    CloseHandle(info.hProcess);
}

TEST(CreateProcess, StartsInTheFolderAndGroupAsked)
{
    const std::string out = TempFile("place.out");
    const std::string folder = testing_support::CurrentPlaces().root().string();
    ASSERT_EQ(RunCommandLine("OsTestChild.exe place \"" + out + "\"", CREATE_NEW_PROCESS_GROUP, folder.c_str()), 0);
    auto place = ReadRecords(out);
    ASSERT_EQ(place.size(), 4u);
    EXPECT_EQ(place[0], place[1]); // leads a group of its own
    // The third record is the child's working folder. Both sides are made canonical so link
    // spellings do not differ.
    EXPECT_EQ(fs::canonical(place[2]), fs::canonical(folder));

    ASSERT_EQ(RunCommandLine("OsTestChild.exe place \"" + out + "\""), 0);
    place = ReadRecords(out);
    ASSERT_EQ(place.size(), 4u);
    // Without CREATE_NEW_PROCESS_GROUP, the child's second record must be this test's process
    // group.
    EXPECT_EQ(place[1], std::to_string(::getpgid(0))); // stays in ours
}

TEST(CreateProcess, RefusesWhatItCannotStart)
{
    struct Case {
        const char* commandLine;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {"NoSuchProgram.exe", 0, ERROR_FILE_NOT_FOUND},
        {"sub/ostestchild exit 0", 0, ERROR_ACCESS_DENIED},
        {"..\\bin\\ostestchild exit 0", 0, ERROR_ACCESS_DENIED},
        {"", 0, ERROR_INVALID_PARAMETER},
        {"   ", 0, ERROR_INVALID_PARAMETER},
        {"OsTestChild.exe exit 0", 0x00000004 /* CREATE_SUSPENDED */, ERROR_INVALID_PARAMETER},
    };
    // A path with '/' or a parent step is refused as access denied. A blank command line and
    // CREATE_SUSPENDED are refused as invalid parameters.
    for (const auto& c : cases) {
        SetLastError(0);
        PROCESS_INFORMATION info;
        EXPECT_FALSE(CreateProcess(nullptr, c.commandLine, nullptr, nullptr, FALSE, c.flags, nullptr, nullptr,
                                   nullptr, &info))
            << c.commandLine;
        EXPECT_EQ(GetLastError(), c.error) << c.commandLine;
    }
    // The literal plus its implicit terminator forms a double-NUL block. Any environment block is
    // expected to be refused.
    char environment[] = "A=1\0";
    EXPECT_FALSE(CreateProcess(nullptr, "OsTestChild.exe exit 0", nullptr, nullptr, FALSE, 0, environment, nullptr,
                               nullptr, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(WinExec, StartsHiddenOrShownAndAnswersAsOnWindows)
{
    const std::string out = TempFile("stdio.out");
    // As on Windows, an answer above 31 means started; smaller answers are error codes.
    EXPECT_GT(WinExec(("OsTestChild.exe stdio \"" + out + "\"").c_str(), SW_HIDE), 31u);
    // WinExec does not wait: the records appear once the program has run.
    testing_support::Eventually([&] { return ReadRecords(out).size() >= 2; });
    // With SW_HIDE, both standard streams the child records are expected to be /dev/null.
    EXPECT_EQ(ReadRecords(out), (std::vector<std::string> {"/dev/null", "/dev/null"}));

    // A failed start answers the error code itself, and an empty command answers 0.
    EXPECT_EQ(WinExec("NoSuchProgram.exe -RegServer", SW_HIDE), UINT(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WinExec("sub/x.exe", SW_SHOWNORMAL), UINT(ERROR_ACCESS_DENIED));
    EXPECT_EQ(WinExec("", SW_SHOWNORMAL), 0u);
}
