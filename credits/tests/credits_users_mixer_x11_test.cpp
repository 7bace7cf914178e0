// The user's mixer whatever ends the credits while the credits mixer plays:
// the engine server runs by hand on a real X display (a private Xvfb), the
// bank manager shows its About box there, and the credits mixer has taken
// the place of the user's. Then the box's Close, SIGTERM or kill -9 of the
// bank manager, the engine server's own end, or the X server's end as at a
// logout (the engine server ending first, the bank manager held until
// then): at the engine's next start the Wave strip has the level the user
// gave it, and no file of the user's mixer is left in the temporary folder.

#include "banks/bankdesk/app/tests/bank_manager_window.h"
#include "banks/banktext/banktext_ids.h"
#include "credits/credits_shared.h"
#include "server/mixcore/server_window.h"
#include "server/mixcore/tests/server_process_support.h"
#include "server/mixcore/tests/varimix_client.h"
#include "varimix/izarnvarimix.h"
#include "varimix/varimix_ids.h"

#include "platform/com/com.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/os/places.h"
#include "platform/os/tool_convention.h"
#include "platform/testing/program_run.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialogs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using mixcore_tests::VarimixClient;

constexpr WORD kUsersLevel = 23333;

// Whether the credits mixer plays: its MIDI strip is tagged for the credits.
bool CreditsMixerPlays(IZarnVarimix* engine)
{
    char tag[20] = {};
    return engine->ZarnGetStripUserTag(StripMidi, 0, sizeof tag, tag) == S_OK &&
           std::strcmp(tag, "Credits") == 0;
}

// The files of the temporary folder, by name.
std::vector<std::string> TemporaryFiles()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(places::TempDir(), error))
        names.push_back(entry.path().filename().string());
    return names;
}

enum class Ending { Close, ProgramTerminated, ProgramKilled, EngineServerEnds, Logout };

struct EndingCase {
    const char* name;
    Ending ending;
};

const EndingCase kEndings[] = {
    {"TheBoxsClose", Ending::Close},
    {"SigtermOfTheBankManager", Ending::ProgramTerminated},
    {"KillOfTheBankManager", Ending::ProgramKilled},
    {"TheEngineServersEnd", Ending::EngineServerEnds},
    {"TheXServersEndAtALogout", Ending::Logout},
};

class TheUsersMixerAfterTheCredits : public ::testing::TestWithParam<EndingCase> {};

TEST_P(TheUsersMixerAfterTheCredits, IsTheEnginesAtItsNextStartAndNoFileOfItIsLeft)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    ASSERT_TRUE(server.TurnSplashOff());
    // The synthesizer's factory banks in the system folder, for the bank manager.
    ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-card", {"plug"}).exitCode, 0);
    display_tests::ProgramOnX display;
    const auto tray = display_tests::StartAndWaitForWindow(display, "mixcore", {},
                                                           display_tests::TitleIs(mixcore::kTrayTip));
    if (IsSkipped()) return;
    ASSERT_TRUE(tray) << "the engine server's tray icon did not show";
    win_testing::PeerProcess& engineServer = display.Program();

    VarimixClient client;
    IZarnVarimix* engine = client.Get();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->ZarnSetStripLevel(StripWave, 0, kUsersLevel), S_OK);

    const auto bankManager = display.StartAnother("bankdesk", {});
    ASSERT_TRUE(bankManager);
    HWND window = nullptr;
    ASSERT_TRUE(display.WaitFor([&] { return (window = FindBankManagerWindow()) != nullptr; }))
        << "the bank manager's window did not show";
    PostMessage(window, WM_COMMAND, ID_HELP_ABOUT, 0);
    ASSERT_TRUE(display.WaitFor([&] { return CreditsMixerPlays(engine); }))
        << "the credits mixer never played";

    switch (GetParam().ending) {
    case Ending::Close: {
        HWND credits = nullptr, owner = nullptr;
        ASSERT_TRUE(CreditsShared::FindOpenDialog(&credits, &owner));
        PostMessage(credits, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(display.WaitFor([&] { return !CreditsMixerPlays(engine); }));
        engineServer.Signal(SIGTERM);
        EXPECT_EQ(engineServer.Wait(), 0);
        bankManager->Signal(SIGTERM);
        EXPECT_EQ(bankManager->Wait(), 0);
        break;
    }
    case Ending::ProgramTerminated:
        bankManager->Signal(SIGTERM);
        EXPECT_EQ(bankManager->Wait(), 0);
        engineServer.Signal(SIGTERM);
        EXPECT_EQ(engineServer.Wait(), 0);
        break;
    case Ending::ProgramKilled:
        bankManager->Signal(SIGKILL);
        EXPECT_EQ(bankManager->Wait(), 128 + SIGKILL);
        engineServer.Signal(SIGTERM);
        EXPECT_EQ(engineServer.Wait(), 0);
        break;
    case Ending::EngineServerEnds:
        engineServer.Signal(SIGTERM);
        EXPECT_EQ(engineServer.Wait(), 0);
        bankManager->Signal(SIGTERM);
        EXPECT_EQ(bankManager->Wait(), 0);
        break;
    case Ending::Logout:
        // The engine server goes first: the bank manager, held, cannot put
        // anything back before.
        ASSERT_TRUE(bankManager->Stop());
        display.EndXServer();
        EXPECT_EQ(engineServer.Wait(), kToolDisplayLost);
        bankManager->Signal(SIGCONT);
        EXPECT_EQ(bankManager->Wait(), kToolDisplayLost);
        break;
    }

    VarimixClient next; // the engine server started again, headless
    ASSERT_NE(next.Get(), nullptr);
    WORD level = 0;
    EXPECT_EQ(next.Get()->ZarnGetStripLevel(StripWave, 0, &level), S_OK);
    EXPECT_EQ(level, kUsersLevel) << "the user's level was lost";
    EXPECT_FALSE(CreditsMixerPlays(next.Get()));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ending, TheUsersMixerAfterTheCredits, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
