// The program itself, started from the install folder as a person starts it.
#include "wavrate/job/tests/job_test_files.h"

#include "platform/os/process.h"
#include "platform/os/thread.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

TEST(WavrateProgram, ShowsItsWindowWithTheCommandLinesFilesAndKeepsItsSettingsWhenStopped)
{
    const fs::path shots = job_test::CasePath("shots/x").parent_path();
    const fs::path song = job_test::CasePath("song.wav");
    ASSERT_TRUE(job_test::WriteTone(song, job_test::Tone{}));
    ::setenv("ZARN_SCREENSHOTS", shots.c_str(), 1);
    ProcessOptions options;
    options.hidden = true;
    const ProcessResult started = StartProcess({"wavrate", song.string(), "|ignored"}, options);
    ::unsetenv("ZARN_SCREENSHOTS");
    ASSERT_TRUE(started.started) << started.error;

    // Its main window paints (and so is written) once it is up.
    const fs::path picture = shots / "Qor_Systems_Sample_Rate_Converter.png";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(picture) && std::chrono::steady_clock::now() < deadline)
        Sleep(20);
    EXPECT_TRUE(fs::exists(picture));

    // Stopped by the system, it closes as when its window is closed.
    ::kill(started.pid, SIGTERM);
    int exitCode = -1;
    ASSERT_TRUE(WaitProcess(started.pid, 60000, &exitCode));
    EXPECT_EQ(exitCode, 0);
    constexpr const char* kKey = "Software\\Kestrane\\Wavrate\\Parameters";
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, kKey, "Mode"), std::optional<DWORD>(1));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, kKey, "New File Pattern"), std::optional<std::string>("_48"));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, kKey, "Current Folder"), std::optional<std::string>(fs::current_path()));
}

} // namespace
