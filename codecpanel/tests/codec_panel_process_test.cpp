// The program itself, started from the install folder: a second start while
// a panel runs, the settings across two runs, -m and -t, and the warning of
// a start without the card driver device shown on a real display.
#include "codecpanel/codec_access.h"
#include "codecpanel/tests/codec_panel_test_support.h"
#include "platform/card/card_store.h"
#include "platform/card/tests/card_test_tool.h"
#include "platform/display/testing/private_x_server.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/patience.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <optional>

namespace codecpanel_tests {
namespace {

std::string Program()
{
    return (places::InstallDir() / "codecpanel").string();
}

bool WaitFor(const std::function<bool()>& done)
{
    return testing_support::Eventually(done);
}

CardCodecRegisters Codec()
{
    std::string error;
    auto state = CardReadState(&error);
    EXPECT_TRUE(state) << error;
    return state ? state->codec : CardCodecRegisters{};
}

DWORD Stored(const char* name)
{
    std::map<std::string, DWORD> values = StoredValues();
    auto found = values.find(name);
    return found == values.end() ? 0xFFFFFFFF : found->second;
}

struct Started {
    int pid = 0;
    int Wait()
    {
        int code = -1;
        EXPECT_TRUE(WaitProcess(pid, static_cast<DWORD>(testing_support::kPatience.count()), &code));
        return code;
    }
};

Started Start(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), Program());
    ProcessResult result = StartProcess(arguments);
    EXPECT_TRUE(result.started) << result.error;
    return {result.pid};
}

TEST_F(CodecPanelTest, ASecondStartBringsTheFirstPanelBackAndLeavesEveryRegister)
{
    Started first = Start({"-m"});
    ASSERT_TRUE(WaitFor([] { return FindWindow(nullptr, "Orvane Mixer") != nullptr; }));
    HWND panel = FindWindow(nullptr, "Orvane Mixer");
    // The panel has written its settings once the Mic register, the last of them, holds its default.
    ASSERT_TRUE(WaitFor([] { return Codec()[AC97_MIC_VOLUME / 2] == 0x800F; }));
    // The user's levels, as the first panel wrote them.
    ASSERT_TRUE(SetStereoVolume(0, 3, 7, 0));
    ASSERT_TRUE(SetRecordSelect(1, 2));
    const CardCodecRegisters before = Codec();
    Started second = Start({});
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_EQ(Codec(), before);
    EXPECT_EQ(Stored("Level0"), 0xFFFFFFFFu); // nothing stored by either yet
    // The first panel ends as on Exit; its settings are stored then.
    PostMessage(panel, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(Stored("Level0"), 15u);
}

TEST_F(CodecPanelTest, TheAutoExitStoresTheSettingsWhichTheNextStartAppliesAfterItsReset)
{
    // A run of one second from the tray writes the defaults back.
    Started run = Start({"-m", "-t", "1"});
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(Stored("Mute0"), 1u);
    EXPECT_EQ(Stored("RecordSourceL"), 6u);
    // Changed settings are read at the next start and written to the codec.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kPanelSettingsKey, 0, nullptr, 0,
                             KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD zero = 0, ten = 10, four = 4;
    RegSetValueEx(key, "Mute0", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
    RegSetValueEx(key, "Level1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ten), sizeof ten);
    RegSetValueEx(key, "RecordSourceR", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&four), sizeof four);
    RegCloseKey(key);
    Started again = Start({"/m", "/t1"});
    EXPECT_EQ(again.Wait(), 0);
    CardCodecRegisters codec = Codec();
    EXPECT_EQ(codec[0x02 / 2], 0x0F0A);
    EXPECT_EQ(codec[0x1A / 2], 0x0500);
    EXPECT_EQ(Stored("Level1"), 10u);
    EXPECT_EQ(Stored("Mute0"), 0u);
}

TEST_F(CodecPanelTest, WithoutTheDeviceTheWarningIsShownOnTheDisplayBeforeThePanel)
{
    display_tests::PrivateXServer x;
    std::string why;
    if (!x.Start(&why)) GTEST_SKIP() << why;
    CardToolRun unplug = RunCardTool({"unplug"});
    ASSERT_EQ(unplug.exitCode, 0) << unplug.err;
    // The program shows its windows on the private display.
    const char* ownDisplay = std::getenv("DISPLAY");
    const std::optional<std::string> saved = ownDisplay ? std::optional<std::string>(ownDisplay) : std::nullopt;
    setenv("DISPLAY", x.Name().c_str(), 1);
    Started run = Start({});
    if (saved)
        setenv("DISPLAY", saved->c_str(), 1);
    else
        unsetenv("DISPLAY");
    ASSERT_TRUE(WaitFor([] { return FindWindow(nullptr, "AC97 VXD Handler") != nullptr; }));
    EXPECT_EQ(FindWindow(nullptr, "Orvane Mixer"), nullptr); // the panel waits for the answer
    PostMessage(FindWindow(nullptr, "AC97 VXD Handler"), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([] { return FindWindow(nullptr, "Orvane Mixer") != nullptr; }));
    // Ended as on Exit.
    PostMessage(FindWindow(nullptr, "Orvane Mixer"), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(Stored("Mute0"), 1u); // the panel ran as usual and stored its settings
}

} // namespace
} // namespace codecpanel_tests
