// The program itself, started from the install folder as a person starts it.
#include "wavrate/app/wavrate_app.h"
#include "wavrate/app/wavrate_ids.h"
#include "wavrate/job/tests/job_test_files.h"

#include "platform/os/process.h"
#include "platform/os/thread.h"
#include "platform/registry/registry.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/testing/peer_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Software\\Kestrane\\Wavrate\\Parameters";

// Waits up to a minute for `done`: the program starts, paints and converts
// on the way.
template <typename Done> bool Within(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(10);
    }
    return true;
}

// The program started with `args` in `folder` (its current folder at start).
class ProgramIn {
  public:
    ProgramIn(const fs::path& folder, const std::vector<std::string>& args)
    {
        const fs::path before = fs::current_path();
        fs::current_path(folder);
        program_ = std::make_unique<win_testing::PeerProcess>("wavrate", args);
        fs::current_path(before);
    }
    win_testing::PeerProcess& operator*() { return *program_; }
    win_testing::PeerProcess* operator->() { return program_.get(); }

  private:
    std::unique_ptr<win_testing::PeerProcess> program_;
};

HWND MainWindow()
{
    return FindWindow(nullptr, kWavrateCaption);
}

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
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, kKey, "Mode"), std::optional<DWORD>(1));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, kKey, "New File Pattern"), std::optional<std::string>("_48"));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, kKey, "Current Folder"), std::optional<std::string>(fs::current_path()));
}

// A name on the command line is the file of the folder the program was
// started in, although the program changes to its remembered folder, which
// holds a file of the same name: Start converts the one named.
TEST(WavrateProgram, ConvertsTheFileItsCommandLineNamesRelativeToWhereItStarted)
{
    const fs::path here = job_test::CasePath("here/x").parent_path();
    const fs::path remembered = job_test::CasePath("remembered/x").parent_path();
    for (const fs::path& folder : {here, remembered})
        ASSERT_TRUE(job_test::WriteTone(folder / "song.wav", job_test::Tone{}));
    ASSERT_EQ(RegSetString(HKEY_CURRENT_USER, kKey, "Current Folder", remembered.string()), ERROR_SUCCESS);

    ProgramIn program(here, {"song.wav"});
    ASSERT_TRUE(program->started());
    ASSERT_TRUE(Within([] { return MainWindow() != nullptr; }));
    // Start, in the default mode: a new file "<name>_48.wav" beside the input.
    ASSERT_TRUE(PostMessage(MainWindow(), WM_COMMAND, ID_CONVERT_START, 0));
    const fs::path wanted = here / "song_48.wav", wrong = remembered / "song_48.wav";
    ASSERT_TRUE(Within([&] { return fs::exists(wanted) || fs::exists(wrong); }));
    EXPECT_TRUE(fs::exists(wanted));
    EXPECT_FALSE(fs::exists(wrong));

    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0);
}

// A name on the command line that is a link is read as the file it leads
// to, as editors read it: the converted file comes beside the link, under the
// link's name, and the link and the recording it leads to stay as they were.
TEST(WavrateProgram, ConvertsTheFileALinkOnItsCommandLineLeadsTo)
{
    const fs::path here = job_test::CasePath("linked/x").parent_path();
    const fs::path recordings = job_test::CasePath("recordings/x").parent_path();
    ASSERT_TRUE(job_test::WriteTone(recordings / "take.wav", job_test::Tone{}));
    const std::string recorded = job_test::Bytes(recordings / "take.wav");
    fs::create_symlink(recordings / "take.wav", here / "song.wav");

    ProgramIn program(here, {"song.wav"});
    ASSERT_TRUE(program->started());
    ASSERT_TRUE(Within([] { return MainWindow() != nullptr; }));
    ASSERT_TRUE(PostMessage(MainWindow(), WM_COMMAND, ID_CONVERT_START, 0));
    const fs::path wanted = here / "song_48.wav";
    EXPECT_TRUE(Within([&] { return fs::exists(wanted); }));
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(wanted)));
    EXPECT_TRUE(fs::is_symlink(here / "song.wav"));
    EXPECT_EQ(job_test::Bytes(recordings / "take.wav"), recorded);
}

// A FIFO named as a file is refused at once (it is no WAV file), and the
// program goes on: it shows its window and ends when it is told to.
TEST(WavrateProgram, RefusesAFifoAndStaysResponsive)
{
    const fs::path here = job_test::CasePath("fifo/x").parent_path();
    ASSERT_EQ(::mkfifo((here / "pipe.wav").c_str(), 0600), 0);

    ProgramIn program(here, {"pipe.wav"});
    ASSERT_TRUE(program->started());
    EXPECT_TRUE(Within([] { return MainWindow() != nullptr; }));
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0);
}

} // namespace
