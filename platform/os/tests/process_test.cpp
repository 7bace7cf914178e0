/*
 * Tests command-line splitting and program start-up. SplitCommandLine parses a line by the
 * runtime's quoting and backslash rules. StartProcess runs a program from the install folder with
 * its arguments unchanged, reporting a pid, an exit code and error text alongside a last-error
 * code. Waiting is either requested with the wait option or done later through WaitProcess, which
 * reaps the child, so a second wait fails. Other options hide standard streams, start a new
 * session or allow programs outside the install folder, and the ostestchild helper records what it
 * sees to a file read back with ReadRecords.
 */
#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/os/tests/os_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace os_test;

TEST(SplitCommandLine, FollowsTheWindowsRuntimeRules)
{
    // Each line is paired with the arguments it must split into. The first word follows the
    // program-name rule: backslashes stay literal and a quote only toggles quoting. For example,
    // "pro\"g" x opens a quote, keeps pro\, closes at the next quote, adds g, and reopens, which
    // gives one argument: pro\g x.
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"  prog  a\tb  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\Zarn\\Mixdesk.exe\" /x", {"C:\\Program Files\\Zarn\\Mixdesk.exe", "/x"}},
        {"C:\\Zarn\\Bankdesk.exe", {"C:\\Zarn\\Bankdesk.exe"}},
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p \"\" x", {"p", "", "x"}},
        {"p \\\"a", {"p", "\"a"}},                 // 1 backslash + quote: literal quote
        {"p \\\\\"a b\"", {"p", "\\a b"}},         // 2 backslashes + quote: one backslash, quote opens
        {"p \\\\\\\"a", {"p", "\\\"a"}},           // 3 backslashes + quote: backslash and literal quote
        {"p a\\\\b c\\d", {"p", "a\\\\b", "c\\d"}},  // backslashes not before a quote stay
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},
        {"p \"a\"\"b\"", {"p", "a\"b"}},           // doubled quote inside quotes
        {"p \"unterminated arg", {"p", "unterminated arg"}},
        {"\"pro\\\"g\" x", {"pro\\g x"}},          // program name: backslashes literal, quote toggles
        {"pro\"g a\" b", {"prog a", "b"}},
        {"Mplayer.exe /play /close C:\\song.mid", {"Mplayer.exe", "/play", "/close", "C:\\song.mid"}},
    };
    // Streaming the line into the failure message names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(StartProcess, HandsArgumentsOverUnchanged)
{
    std::string out = TempFile("argv.out");
    // These arguments are chosen to break naive quoting: embedded quotes, trailing and lone
    // backslashes, empty and blank arguments, control characters, UTF-8 bytes and a leading dash.
    std::vector<std::string> args = {"argv", out, "two words", "quote\"inside", "back\\slash\\", "", "\\\\", "\"",
                                     "tab\there", "new\nline", "\xc3\xbcnicode", "-Embedding", "  "};
    ASSERT_EQ(RunChild(args), 0);
    auto got = ReadRecords(out);
    // The child records its own executable path first and then each argument, hence one more
    // record than arguments.
    ASSERT_EQ(got.size(), args.size() + 1);
    EXPECT_EQ(fs::path(got[0]), fs::canonical(places::InstallDir()) / "ostestchild");
    EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end()), args);
}

TEST(StartProcess, ReportsTheExitCodeAndWaits)
{
    EXPECT_EQ(RunChild({"exit", "7"}), 7);
    EXPECT_EQ(RunChild({"exit", "0"}), 0);

    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, "os test go");
    ASSERT_NE(go, nullptr);
    // Started without wait, so exitCode stays -1 until WaitProcess reports it.
    ProcessResult r = StartProcess({"ostestchild", "waitevent", "os test go"});
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, -1);
    int code = -1;
    SetLastError(0);
    // A zero timeout polls once; the child is blocked on the event, so the wait fails with
    // ERROR_TIMEOUT.
    EXPECT_FALSE(WaitProcess(r.pid, 0, &code));  // the child waits for us
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TIMEOUT));
    SetEvent(go);
    ASSERT_TRUE(WaitProcess(r.pid, kPatienceMs, &code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(WaitProcess(r.pid, 0, &code));  // reaped already
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    CloseHandle(go);
}

TEST(StartProcess, HiddenProgramsReadAndWriteNothing)
{
    std::string out = TempFile("stdio.out");
    // With hidden set, the child records where each of two standard streams points, and both must
    // be /dev/null.
    ASSERT_EQ(RunChild({"stdio", out}, ProcessOptions {.hidden = true}), 0);
    EXPECT_EQ(ReadRecords(out), (std::vector<std::string> {"/dev/null", "/dev/null"}));
}

TEST(StartProcess, InheritsNoDescriptorBeyondTheStandardThree)
{
    std::string leak = TempFile("leak");
    int fd = ::open(leak.c_str(), O_RDWR | O_CREAT, 0600);  // deliberately without O_CLOEXEC
    ASSERT_GE(fd, 0);
    std::string out = TempFile("fds.out");
    // The child records every open descriptor above the standard three. The descriptor opened
    // without O_CLOEXEC must not reach it, so the record list is empty.
    int code = RunChild({"fds", out});
    ::close(fd);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(ReadRecords(out), std::vector<std::string> {});
}

// Started in a session of its own, a program leads that session and a
// process group of its own, apart from this process's terminal; otherwise
// it stays in this process's session.
TEST(StartProcess, ANewSessionIsTheProgramsOwn)
{
    const std::string out = TempFile("place.out");
    for (const bool newSession : {true, false}) {
        SCOPED_TRACE(newSession ? "a new session" : "this one's session");
        ProcessOptions options;
        options.wait = true;
        options.newSession = newSession;
        ASSERT_EQ(StartProcess({kChild, "place", out}, options).exitCode, 0);
        const std::vector<std::string> place = ReadRecords(out); // pid, group, folder, session
        ASSERT_EQ(place.size(), 4u);
        if (newSession) {
            // In a new session the child leads both its session and its process group, so both ids
            // equal its pid.
            EXPECT_EQ(place[3], place[0]);
            EXPECT_EQ(place[1], place[0]);
        } else {
            // Without a new session the child shares this process's session id.
            EXPECT_EQ(place[3], std::to_string(::getsid(0)));
        }
    }
}

TEST(StartProcess, StartsOnlyProgramsOfTheInstallFolder)
{
    // Absolute paths outside the install folder, paths climbing out with .., and paths into a
    // subfolder are denied. Names not found there, a library included, are not found. No
    // arguments, or an empty program name, is an invalid parameter.
    struct Case {
        std::vector<std::string> argv;
        DWORD error;
    } cases[] = {
        {{"/bin/true"}, ERROR_ACCESS_DENIED},
        {{"../bin/ostestchild", "exit", "0"}, ERROR_ACCESS_DENIED},
        {{"sub\\OsTestChild.exe"}, ERROR_ACCESS_DENIED},
        {{"NoSuchProgram.exe"}, ERROR_FILE_NOT_FOUND},
        {{"TestMod.dll"}, ERROR_FILE_NOT_FOUND},  // a library is no program
        {{}, ERROR_INVALID_PARAMETER},
        {{""}, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        ProcessResult r = StartProcess(c.argv, {.wait = true});
        EXPECT_FALSE(r.started) << (c.argv.empty() ? "(empty)" : c.argv[0]);
        // Every refusal also fills the error text, not just the last-error code.
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(GetLastError(), c.error) << (c.argv.empty() ? "(empty)" : c.argv[0]);
    }
}

TEST(StartProcess, OutsideProgramsNeedTheOptIn)
{
    // With allowOutsideInstallDir, an absolute path outside the folder runs; exit code 3 shows the
    // shell really ran.
    ProcessResult r = StartProcess({"/bin/sh", "-c", "exit 3"}, {.hidden = true, .wait = true, .allowOutsideInstallDir = true});
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 3);
    // Still no search through PATH.
    EXPECT_FALSE(StartProcess({"sh"}, {.allowOutsideInstallDir = true}).started);
}

TEST(StartProcess, WindowsPathsAndAbsolutePathsInsideWork)
{
    EXPECT_EQ(RunChild({"exit", "5"}), 5);
    auto inside = (fs::canonical(places::InstallDir()) / "ostestchild").string();
    EXPECT_EQ(StartProcess({inside, "exit", "4"}, {.wait = true}).exitCode, 4);
    // A Windows-style absolute path naming the program in upper case with .exe still starts
    // ostestchild from the install folder.
    EXPECT_EQ(StartProcess({"C:\\Program Files\\Zarn\\OSTESTCHILD.EXE", "exit", "6"}, {.wait = true}).exitCode, 6);
}
