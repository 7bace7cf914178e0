// The mixdesk program itself, started as the user starts it, against the
// real engine server on the simulated card: a second instance hands its
// snapshot (named relative to its own folder) to the first, which loads it;
// and a program whose engine server cannot start ends with its message.

#include "server/mixcore/tests/server_process_support.h"

#include "mixer/app/shell_file_handover.h"
#include "server/interface/izarnvarimix.h"

#include "controls/registry_settings.h"
#include "platform/com/com.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/testing/peer_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using mixcore_tests::Eventually;
using mixcore_tests::ServerPids;
using mixcore_tests::SetCard;

constexpr const char* kFrameClass = "ZarnMixerMainFrame";

// Waits up to a minute for `done`: two programs and the engine server start
// on the way, slowly under the sanitizers.
template <typename Done> bool Within(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class MixdeskProgram : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ProcessOptions options;
        options.wait = true;
        const ProcessResult registration = StartProcess({"mixcore", "-RegServer"}, options);
        ASSERT_TRUE(registration.started && registration.exitCode == 0) << registration.error;
        CoInitialize(nullptr);
        run.env["DISPLAY"] = std::nullopt;
    }
    void TearDown() override
    {
        engine = nullptr;
        SetCard(true, false); // the server ends with the card
        Eventually([] { return ServerPids().empty(); });
        for (int pid : ServerPids()) // a failed test leaves no server behind
            ::kill(pid, SIGKILL);
        CoUninitialize();
    }
    fs::path Program() const { return places::InstallDir() / "mixdesk"; }

    testing_support::ProgramOptions run;
    ComPtr<IZarnVarimix> engine;
};

TEST_F(MixdeskProgram, ASecondInstanceHandsItsRelativeSnapshotToTheFirst)
{
    SetCard(true, true);
    win_testing::PeerProcess first("mixdesk", {});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(Within([] { return FindWindow(kFrameClass, "Zarn Mixer") != nullptr; }));
    const HWND window = FindWindow(kFrameClass, nullptr);

    // A snapshot of the engine's mixer, written by the engine itself.
    const fs::path folder = testing_support::CurrentPlaces().root() / "my sets";
    fs::create_directories(folder);
    ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                               engine.ReceiveVoid()),
              S_OK);
    ASSERT_EQ(engine->ZarnSaveMixerSnapShot((folder / "evening.mxs").string().c_str()), S_OK);

    run.workingDir = folder;
    const testing_support::ProgramRun second = testing_support::RunProgram(Program(), {"evening.mxs"}, run);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(Within([] { return FindWindow(kFrameClass, "Zarn Mixer - evening.mxs") != nullptr; }));
    // Taken once by the first instance.
    const CRegistrySettings mixerKey;
    char left[CRegistrySettings::kStringCapacity] = {};
    mixerKey.GetString(kShellFileKey, kShellFileValue, left);
    EXPECT_STREQ(left, "");

    ASSERT_TRUE(PostMessage(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(first.Wait(), 0);
}

TEST_F(MixdeskProgram, EndsWithItsMessageWhenTheEngineServerCannotStart)
{
    SetCard(false, false); // the server ends at once without a card
    const testing_support::ProgramRun run1 = testing_support::RunProgram(Program(), {}, run);
    EXPECT_EQ(run1.exitCode, 1) << run1.err;
    EXPECT_EQ(FindWindow(kFrameClass, nullptr), nullptr);
}

} // namespace
