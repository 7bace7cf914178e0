// Several processes on one registry: what one writes the next reads,
// concurrent writers lose nothing, and a writer killed mid-stream leaves a
// readable hive.

#include "platform/registry/ini.h"
#include "platform/registry/registry.h"

#include "platform/os/places.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Passed to posix_spawn so the helper inherits ZARN_HOME as SetUp sets it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// pid stays -1 when the spawn failed; out is the read end of a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1; // the child's standard output
};

Child Spawn(const std::vector<std::string>& args)
{
    const std::string program = (places::InstallDir() / "registry_test_helper").string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int fds[2];
    // Both pipe ends close on exec, so the helper keeps only the dup2 copy on its stdout. On pipe
    // failure a Child with pid -1 is returned.
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    Child child;
    if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.out = fds[0];
    return child;
}

std::string ReadAll(int fd)
{
    std::string text;
    char buf[256];
    ssize_t n;
    // Reads until end of file or an error.
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    return text;
}

std::string ReadLine(int fd)
{
    std::string line;
    char c;
    // Reads one byte at a time so nothing past the newline is consumed. Stops at end of file too,
    // and the newline itself is dropped.
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

// The child's exit code, or -1 when it did not exit normally.
int Wait(Child& child)
{
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    if (child.out >= 0) ::close(child.out);
    child.out = -1;
    // A helper killed by a signal gives -1, which the kill tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct RunResult {
    int exitCode;
    std::string out;
};

RunResult RunHelper(const std::vector<std::string>& args)
{
    Child child = Spawn(args);
    EXPECT_GT(child.pid, 0);
    // All output is read before waiting, so a helper that fills the pipe cannot block the wait.
    std::string out = ReadAll(child.out);
    return {Wait(child), out};
}

// These tests are about locking and reloading, not about the disk: every
// change is fsynced, and on a busy disk a thousand fsyncs take many seconds.
// So the registry lives in memory (/dev/shm) for them when that is there;
// rename and flock behave the same. The benchmark measures the real disk.
class RegistryProcesses : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::error_code ec;
        // If /dev/shm is missing or mkdtemp fails, ZARN_HOME is left alone and home_ stays empty,
        // so TearDown removes nothing.
        if (!fs::is_directory("/dev/shm", ec)) return;
        std::string tmpl = "/dev/shm/zarn-registry-test-XXXXXX";
        if (!::mkdtemp(tmpl.data())) return;
        home_ = tmpl;
        ::setenv("ZARN_HOME", home_.c_str(), 1); // the test main restores it after the test
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!home_.empty()) fs::remove_all(home_, ec);
    }

  private:
    fs::path home_;
};

using RegistryThreads = RegistryProcesses;

// Repeats "payload-<i>;" 4 + i % 8 times, e.g. i = 10 gives 6 copies. Values read back are
// compared against it, so lengths vary from 4 to 11 copies.
std::string Payload(long i)
{
    std::string p;
    for (long k = 0; k < 4 + i % 8; ++k)
        p += "payload-" + std::to_string(i) + ";";
    return p;
}

TEST_F(RegistryProcesses, ValuesSurviveARestart)
{
    const char* key = "Software\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn Mixer";
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, key, "Zarn Mixer Path", "/opt/zarn/bin/mixdesk"),
              ERROR_SUCCESS);
    // The child reads in another process and names the value in different case.
    RunResult read = RunHelper({"get", key, "zarn mixer path"});
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.out, "/opt/zarn/bin/mixdesk");

    // And back: this process has the hive cached and must see the child's write.
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, key, "Handover"), std::nullopt);
    ASSERT_EQ(RunHelper({"set", key, "Handover", "C:\\snap.mxs"}).exitCode, 0);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, key, "Handover"), "C:\\snap.mxs");
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, key, "Zarn Mixer Path"), "/opt/zarn/bin/mixdesk");
}

TEST_F(RegistryProcesses, ConcurrentWritersLoseNothing)
{
    const char* key = "Software\\Concurrent";
    constexpr int kCount = 500;
    Child a = Spawn({"write-many", key, "a", std::to_string(kCount)});
    Child b = Spawn({"write-many", key, "b", std::to_string(kCount)});
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);

    DWORD values = 0;
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryInfoKey(k, nullptr, nullptr, &values, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(k);
    // Both writers together must leave all 2 × 500 = 1000 values.
    EXPECT_EQ(values, 2u * kCount);
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < kCount; ++i) {
            const std::string name = prefix + std::to_string(i);
            ASSERT_EQ(RegGetString(HKEY_LOCAL_MACHINE, key, name.c_str()), "value-" + name);
        }
}

TEST_F(RegistryProcesses, AWriterKilledMidStreamLeavesAConsistentHive)
{
    const char* key = "Software\\Killed";
    // Kill at different points of the stream; each time the survivor must read
    // a whole hive in which every write either happened completely or not at all.
    for (int signalAfter : {3, 17, 40}) {
        SCOPED_TRACE(signalAfter);
        Child writer = Spawn({"write-forever", key, std::to_string(signalAfter)});
        ASSERT_GT(writer.pid, 0);
        // Waiting for "ready" before the kill makes the check at 562 hold: v0 through
        // v(signalAfter-1) must already be stored.
        ASSERT_EQ(ReadLine(writer.out), "ready");
        ::kill(writer.pid, SIGKILL);
        EXPECT_EQ(Wait(writer), -1);

        std::optional<DWORD> last = RegGetDword(HKEY_LOCAL_MACHINE, key, "last");
        ASSERT_TRUE(last.has_value()) << RegLastErrorText();
        long highest = -1;
        // Scans v0, v1, ... up to the first missing name; each value found must be its whole
        // payload.
        for (long i = 0;; ++i) {
            auto value = RegGetString(HKEY_LOCAL_MACHINE, key, ("v" + std::to_string(i)).c_str());
            if (!value) break;
            ASSERT_EQ(*value, Payload(i));
            highest = i;
        }
        EXPECT_GE(highest, signalAfter - 1);
        // "last" follows each v<i>: it names the newest value or the one before.
        EXPECT_TRUE(static_cast<long>(*last) == highest || static_cast<long>(*last) == highest - 1)
            << "last " << *last << " highest " << highest;
        // This also empties the key for the next round.
        ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, key), ERROR_SUCCESS); // the survivor can write
    }
}

TEST_F(RegistryProcesses, ABatchWriterKilledAnywhereLeavesWholeBatchesOnly)
{
    const char* key = "Software\\Batches";
    for (int signalAfter : {1, 6, 25}) {
        SCOPED_TRACE(signalAfter);
        Child writer = Spawn({"batch-forever", key, std::to_string(signalAfter)});
        ASSERT_GT(writer.pid, 0);
        ASSERT_EQ(ReadLine(writer.out), "ready");
        ::kill(writer.pid, SIGKILL);
        EXPECT_EQ(Wait(writer), -1);

        std::optional<DWORD> round = RegGetDword(HKEY_LOCAL_MACHINE, key, "round");
        ASSERT_TRUE(round.has_value()) << RegLastErrorText();
        EXPECT_GE(static_cast<int>(*round), signalAfter - 1);
        HKEY k = nullptr;
        DWORD values = 0;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k), ERROR_SUCCESS);
        ASSERT_EQ(RegQueryInfoKey(k, nullptr, nullptr, &values, nullptr, nullptr), ERROR_SUCCESS);
        RegCloseKey(k);
        // Each committed round holds 20 values plus "round" itself, e.g. round 2 means 3 × 20 + 1
        // = 61.
        EXPECT_EQ(values, (*round + 1) * 20 + 1); // every committed round whole, nothing of the next
        for (DWORD r = 0; r <= *round; ++r)
            for (long j = 0; j < 20; ++j) {
                const std::string name = "b" + std::to_string(r) + "-" + std::to_string(j);
                ASSERT_EQ(RegGetString(HKEY_LOCAL_MACHINE, key, name.c_str()), Payload(j)) << name;
            }
        ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, key), ERROR_SUCCESS);
    }
}

TEST_F(RegistryProcesses, AnOpenBatchIsInvisibleToOthersUntilCommitted)
{
    const char* key = "Software\\Pending";
    // The batch is opened before the write, so the change stays inside this process until Commit.
    // Meanwhile the child prints nothing.
    RegBatch batch;
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, key, "v", "pending"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, key, "v"), "pending"); // this process sees its own change
    EXPECT_EQ(RunHelper({"get", key, "v"}).out, "");
    ASSERT_EQ(batch.Commit(), ERROR_SUCCESS);
    EXPECT_EQ(RunHelper({"get", key, "v"}).out, "pending");
}

TEST_F(RegistryProcesses, ConcurrentIniWritersLoseNothing)
{
    constexpr int kCount = 100;
    Child a = Spawn({"ini-many", "Shared.ini", "a", std::to_string(kCount)});
    Child b = Spawn({"ini-many", "Shared.ini", "b", std::to_string(kCount)});
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < kCount; ++i) {
            const std::string key = prefix + std::to_string(i);
            // The file is named "shared.ini" here and "Shared.ini" in the writers; the lookup must
            // still find it. A value of -1 would mean the key is missing.
            ASSERT_EQ(GetPrivateProfileInt("Keys", key.c_str(), -1, "shared.ini"), static_cast<UINT>(i))
                << key;
        }
}

TEST_F(RegistryThreads, ThreadsOfOneProcessShareItSafely)
{
    const char* key = "Software\\Threads";
    constexpr int kThreads = 4, kCount = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, key] {
            for (int i = 0; i < kCount; ++i) {
                const std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
                EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, key, name.c_str(), static_cast<DWORD>(i)),
                          ERROR_SUCCESS);
                EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, key, name.c_str()), static_cast<DWORD>(i));
                HKEY k = nullptr;
                // Every thread also opens and counts values while others write. Only the final
                // count is checked exactly: 4 × 40 = 160.
                if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k) == ERROR_SUCCESS) {
                    DWORD values = 0;
                    EXPECT_EQ(RegQueryInfoKey(k, nullptr, nullptr, &values, nullptr, nullptr), ERROR_SUCCESS);
                    RegCloseKey(k);
                }
            }
        });
    for (auto& t : threads)
        t.join();
    HKEY k = nullptr;
    DWORD values = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryInfoKey(k, nullptr, nullptr, &values, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(values, static_cast<DWORD>(kThreads * kCount));
}

} // namespace
