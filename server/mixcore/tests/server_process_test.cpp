// The engine server as a process: its switches, one instance per user, the
// start
// with the card absent.

#include "server/mixcore/server_program.h"

#include "server/interface/izarnvarimix.h"

#include "platform/card/card_store.h"
#include "platform/os/places.h"
#include "platform/os/errors.h"
#include "platform/os/module.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>


namespace {

using mixcore::FindSwitch;
using mixcore::Switch;

const std::string kClassServerKey = "CLSID\\" + GuidToString(CLSID_ZarnVarimix) + "\\LocalServer32";

int RunMixcore(std::vector<std::string> args)
{
    args.insert(args.begin(), "mixcore");
    ProcessOptions options;
    options.wait = true;
    ProcessResult result = StartProcess(args, options);
    EXPECT_TRUE(result.started) << result.error;
    return result.exitCode;
}

void SetCard(bool present, bool enabled)
{
    std::string error;
    ASSERT_EQ(CardUpdateState(
                  [&](CardState& s) {
                      s.present = present;
                      s.enabled = enabled;
                      return CARD_OK;
                  },
                  &error),
              CARD_OK)
        << error;
}

bool ClassRegistered() { return RegGetString(HKEY_CLASSES_ROOT, kClassServerKey.c_str(), nullptr).has_value(); }

bool ServerRuns()
{
    HANDLE mutex = OpenMutex(SYNCHRONIZE, FALSE, "Qor Zarn Varimix");
    if (!mutex) return false;
    CloseHandle(mutex);
    return true;
}

TEST(MixcoreSwitches, FoundAfterDashOrSlashInAnyCaseWhenTheyEndTheLine)
{
    struct Case {
        const char* line;
        Switch expected;
    } cases[] = {
        {"-RegServer", Switch::RegServer},       {"/regserver", Switch::RegServer},
        {"-UNREGSERVER", Switch::UnregServer},   {"x -y /RegServer", Switch::RegServer},
        {"-RegServer now", Switch::None},        {"-Embedding", Switch::None},
        {"", Switch::None},                      {"RegServer", Switch::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSwitch(c.line), c.expected) << c.line;
}

TEST(MixcoreProcess, RegistrationSwitchesWorkWhileAServerRunsAndASecondInstanceEndsAtOnce)
{
    // Another instance holds the mutex.
    HANDLE other = CreateMutex(nullptr, TRUE, "Qor Zarn Varimix");
    ASSERT_NE(other, nullptr);
    SetCard(true, true);
    EXPECT_EQ(RunMixcore({}), 0);
    EXPECT_FALSE(ClassRegistered()) << "a second instance touches nothing";
    EXPECT_EQ(RunMixcore({"/regserver"}), 0);
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, kClassServerKey.c_str(), nullptr),
              std::optional<std::string>((places::InstallDir() / "mixcore").string()));
    EXPECT_EQ(RunMixcore({"-UnregServer"}), 0);
    EXPECT_FALSE(ClassRegistered());
    ReleaseMutex(other);
    CloseHandle(other);
}

TEST(MixcoreProcess, WithoutACardTheServerEndsWithAnError)
{
    SetCard(false, true);
    EXPECT_EQ(RunMixcore({}), 255);
    EXPECT_FALSE(ServerRuns());
}

} // namespace
