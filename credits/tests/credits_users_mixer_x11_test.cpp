// The user's mixer whatever ends the credits while the credits mixer plays:
// the engine server runs by hand on a real X display (a private Xvfb), the
// bank manager shows its About box there, and the credits mixer has taken
// the place of the user's; meanwhile the backup holds the user's mixer,
// however often it is written. Then the box's Close, SIGTERM or kill -9 of
// the bank manager (the user's mixer is back in the engine as soon as the
// loan is given back, or the engine server has closed the bank manager's
// connections), the engine server's own end or its kill -9, or the X
// server's end as at a logout (the engine server ending first, the bank
// manager held until then): at the engine's next start the Wave strip has
// the level the user gave it, and no file of the user's mixer is left in
// the temporary folder.

#include "banks/bankdesk/app/tests/bank_manager_window.h"
#include "banks/banktext/banktext_ids.h"
#include "credits/credits_shared.h"
#include "engine/lifecycle/lifecycle.h"
#include "server/mixcore/server_window.h"
#include "server/mixcore/tests/server_process_support.h"
#include "credits/tests/credits_mixer_playing.h"
#include "server/mixcore/tests/varimix_client.h"
#include "varimix/izarnvarimix.h"
#include "varimix/varimix_ids.h"

#include "platform/com/com.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/os/places.h"
#include "platform/os/tool_convention.h"
#include "platform/testing/file_text.h"
#include "platform/testing/patience.h"
#include "platform/testing/program_run.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialogs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using credits_tests::CreditsMixerPlays;
using mixcore_tests::VarimixClient;

constexpr WORD kUsersLevel = 23333;

// The files of the temporary folder, by name.
std::vector<std::string> TemporaryFiles()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(places::TempDir(), error))
        names.push_back(entry.path().filename().string());
    return names;
}

// The backup snapshot of the engine's mixer.
std::filesystem::path BackupPath()
{
    return places::SystemDir() / kBackupFileName;
}

// The backup's file as it stands (each write puts a new file in its place);
// 0 when there is none.
ino_t BackupFile()
{
    struct stat st {};
    return ::stat(BackupPath().c_str(), &st) == 0 ? st.st_ino : 0;
}

// The sockets a process holds open (its connections among them), by inode.
std::set<std::string> SocketsOf(int pid)
{
    std::set<std::string> sockets;
    std::error_code error;
    for (const auto& fd :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (target.starts_with("socket:")) sockets.insert(target);
    }
    return sockets;
}

// Whether the process holds none of `sockets` open any more.
bool ClosedAll(int pid, const std::set<std::string>& sockets)
{
    for (const std::string& socket : SocketsOf(pid))
        if (sockets.count(socket)) return false;
    return true;
}

enum class Ending { Close, ProgramTerminated, ProgramKilled, EngineServerEnds, EngineServerKilled, Logout };

struct EndingCase {
    const char* name;
    Ending ending;
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

const EndingCase kEndings[] = {
    {"TheBoxsClose", Ending::Close},
    {"SigtermOfTheBankManager", Ending::ProgramTerminated},
    {"KillOfTheBankManager", Ending::ProgramKilled},
    {"TheEngineServersEnd", Ending::EngineServerEnds},
    {"KillOfTheEngineServer", Ending::EngineServerKilled},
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
    // The user's mixer as the backup holds it.
    ASSERT_EQ(engine->ZarnSaveMixerSnapShotSystemBackup(), S_OK);
    const std::string usersBackup = testing_support::ReadFileText(BackupPath());
    ASSERT_FALSE(usersBackup.empty()) << "no backup at " << BackupPath();
    const std::set<std::string> serversOwn = SocketsOf(engineServer.pid());

    const auto bankManager = display.StartAnother("bankdesk", {});
    ASSERT_TRUE(bankManager);
    HWND window = nullptr;
    ASSERT_TRUE(display.WaitFor([&] { return (window = FindBankManagerWindow()) != nullptr; }))
        << "the bank manager's window did not show";
    PostMessage(window, WM_COMMAND, ID_HELP_ABOUT, 0);
    ASSERT_TRUE(display.WaitFor([&] { return CreditsMixerPlays(engine); }))
        << "the credits mixer never played";
    // The engine server's ends of the bank manager's connections.
    std::set<std::string> bankManagersConnections;
    for (const std::string& socket : SocketsOf(engineServer.pid()))
        if (!serversOwn.count(socket)) bankManagersConnections.insert(socket);
    ASSERT_FALSE(bankManagersConnections.empty())
        << "the bank manager has no connection to the engine server";

    // While the credits play, the backup holds the user's mixer: as the
    // credits' load wrote it, and as a write asked for now writes it.
    EXPECT_TRUE(testing_support::ReadFileText(BackupPath()) == usersBackup)
        << "the backup written with the credits' load holds another mixer than the user's";
    ASSERT_EQ(engine->ZarnSaveMixerSnapShotSystemBackup(), S_OK);
    EXPECT_TRUE(testing_support::ReadFileText(BackupPath()) == usersBackup)
        << "the backup written during the loan holds another mixer than the user's";
    const ino_t writtenDuringLoan = BackupFile();

    // The user's mixer is the engine's again once the loan has been given
    // back (its unregistration writes the backup) or the engine server has
    // closed the bank manager's connections (which unregisters what they held).
    const auto usersMixerIsBack = [&](const char* after) {
        WORD level = 0;
        EXPECT_FALSE(CreditsMixerPlays(engine)) << "the credits mixer still plays after " << after;
        EXPECT_EQ(engine->ZarnGetStripLevel(StripWave, 0, &level), S_OK);
        EXPECT_EQ(level, kUsersLevel) << "the user's level is not back after " << after;
    };
    const auto connectionsClosed = [&] {
        EXPECT_TRUE(testing_support::Eventually([&] {
            return ClosedAll(engineServer.pid(), bankManagersConnections);
        })) << "the engine server did not close the connections of the ended bank manager";
    };

    switch (GetParam().ending) {
    case Ending::Close: {
        HWND credits = nullptr, owner = nullptr;
        ASSERT_TRUE(CreditsShared::FindOpenDialog(&credits, &owner));
        PostMessage(credits, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(testing_support::Eventually([&] { return BackupFile() != writtenDuringLoan; }))
            << "the box's close did not give the mixer back";
        usersMixerIsBack("the box's close");
        engineServer.Signal(SIGTERM);
        EXPECT_EQ(engineServer.Wait(), 0);
        bankManager->Signal(SIGTERM);
        EXPECT_EQ(bankManager->Wait(), 0);
        break;
    }
    case Ending::ProgramTerminated:
        bankManager->Signal(SIGTERM);
        EXPECT_EQ(bankManager->Wait(), 0);
        connectionsClosed();
        usersMixerIsBack("the bank manager's SIGTERM");
        engineServer.Signal(SIGTERM);
        EXPECT_EQ(engineServer.Wait(), 0);
        break;
    case Ending::ProgramKilled:
        bankManager->Signal(SIGKILL);
        EXPECT_EQ(bankManager->Wait(), 128 + SIGKILL);
        connectionsClosed();
        usersMixerIsBack("the bank manager's kill");
        engineServer.Signal(SIGTERM);
        EXPECT_EQ(engineServer.Wait(), 0);
        break;
    case Ending::EngineServerEnds:
        engineServer.Signal(SIGTERM);
        EXPECT_EQ(engineServer.Wait(), 0);
        bankManager->Signal(SIGTERM);
        EXPECT_EQ(bankManager->Wait(), 0);
        break;
    case Ending::EngineServerKilled:
        // Nothing is written at its end: the backup already holds the user's mixer.
        engineServer.Signal(SIGKILL);
        EXPECT_EQ(engineServer.Wait(), 128 + SIGKILL);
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
