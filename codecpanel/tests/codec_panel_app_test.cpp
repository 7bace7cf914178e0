// The application in-process: the codec reset, the settings read into the
// dialog and written back however it ends, the command line handed on, and
// the single-instance check.
#include "codecpanel/codec_access.h"
#include "codecpanel/codec_panel_app.h"
#include "codecpanel/codecpanel_ids.h"
#include "codecpanel/tests/codec_panel_test_support.h"
#include "platform/card/card_device_testing.h"
#include "platform/os/handle.h"
#include "platform/os/sync.h"
#include "platform/registry/registry.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"

#include <map>

namespace codecpanel_tests {
namespace {

// Writes a raw REG_DWORD under the panel's key, outside the application, so tests can seed values
// no panel would write.
void Store(const std::string& name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kPanelSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// What the panel stores when nothing was stored before: the constructor's defaults, both record
// sources at 6.
std::map<std::string, DWORD> Defaults()
{
    std::map<std::string, DWORD> values;
    for (int i = 0; i < 15; ++i)
        values["Level" + std::to_string(i)] = 15;
    for (int i = 0; i < 8; ++i)
        values["Mute" + std::to_string(i)] = 1;
    for (int i = 0; i < 7; ++i)
        values["StereoLink" + std::to_string(i)] = 0;
    values["RecordSourceL"] = 6;
    values["RecordSourceR"] = 6;
    values["MicBoost"] = 0;
    return values;
}

class CodecPanelAppTest : public CodecPanelTest {
  protected:
    // Makes the application as the program does and runs its start-up with
    // these arguments; the steps act in the dialog.
    BOOL Start(std::vector<std::string> arguments, std::vector<std::function<void(HWND)>> steps)
    {
        // The steps are queued before InitInstance because InitInstance runs the modal dialog, and
        // they act inside it one after another; it returns FALSE once the dialog has ended.
        app = std::make_unique<CCodecPanelApp>();
        app->SetStartArguments(CStringArray(arguments.begin(), arguments.end()), SW_SHOWNORMAL);
        app->InitApplicationNames();
        for (auto& step : steps)
            win_script::ActInDialog(std::move(step));
        return app->InitInstance();
    }
    std::unique_ptr<CCodecPanelApp> app;
};

TEST_F(CodecPanelAppTest, WithNothingStoredTheDefaultsAreShownAndWrittenBack)
{
    // Master is changed first so that 0x8F0F afterwards shows the defaults were written over it;
    // clearing the requests leaves only the start's writes.
    ASSERT_TRUE(SetStereoVolume(0, 1, 1, 0));
    CardDeviceClearRequests();
    EXPECT_FALSE(Start({}, {[](HWND d) {
                                EXPECT_TRUE(Checked(d, IDC_MUTE_MASTER));
                                EXPECT_EQ(SliderPosition(d, 14), 15);
                                EXPECT_TRUE(Checked(d, IDC_REC_RIGHT_STEREO_MIX));
                                EXPECT_EQ(Panel(d).autoExitSeconds, 0);
                                EXPECT_EQ(Panel(d).trayStart, 0);
                                PostMessage(d, WM_CLOSE, 0, 0);
                            }}));
    EXPECT_EQ(StoredValues(), Defaults());
    EXPECT_EQ(app->GetMainWnd(), nullptr);
    EXPECT_EQ(app->ExitInstance(), 0);
    // The constructor reset the codec; the dialog then wrote the defaults.
    std::vector<CodecWrite> writes = CodecWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0], (CodecWrite{AC97_RESET, 0}));
    // Default Master: both sliders at 15 give 0x0F0F, and the default mute adds 0x8000, giving
    // 0x8F0F.
    EXPECT_EQ(CodecRegister(0x02), 0x8F0F);
}

TEST_F(CodecPanelAppTest, StoredSettingsAreShownAndTheUsersChangesStoredAtTheEnd)
{
    Store("Level0", 4);
    Store("Level13", 9);
    Store("Mute0", 0);
    Store("Mute7", 0);
    Store("StereoLink2", 1);
    Store("RecordSourceL", 4);
    Store("RecordSourceR", 1);
    Store("MicBoost", 1);
    // The switches may come in any order: -t 10 gives ten seconds, and -m sends the dialog to the
    // tray before the first step runs.
    EXPECT_FALSE(Start({"-t", "10", "-m"}, {[](HWND d) {
                                                 EXPECT_FALSE(IsWindowVisible(d)); // gone to the tray
                                                 EXPECT_EQ(Panel(d).autoExitSeconds, 10);
                                                 EXPECT_EQ(SliderPosition(d, 0), 4);
                                                 EXPECT_EQ(SliderPosition(d, 13), 9);
                                                 EXPECT_FALSE(Checked(d, IDC_MUTE_MASTER));
                                                 EXPECT_TRUE(Checked(d, IDC_LINK_FIRST + 2));
                                                 EXPECT_TRUE(Checked(d, IDC_REC_LEFT_MIC));
                                                 EXPECT_TRUE(Checked(d, IDC_REC_RIGHT_CD));
                                                 EXPECT_TRUE(Checked(d, IDC_MIC_BOOST));
                                                 // Mute7 stored 0 leaves the mic unmuted; level 15
                                                 // plus the boost bit 0x40 gives 0x004F.
                                                 EXPECT_EQ(CodecRegister(0x0E), 0x004F);
                                                 // Left index 4 is code kRecordSourceCodes[4] = 0 in
                                                 // the high byte, right index 1 is code 1 in the low
                                                 // byte, so 0x0001.
                                                 EXPECT_EQ(CodecRegister(0x1A), 0x0001);
                                                 ShowWindow(d, SW_SHOW);
                                                 // StereoLink2 is set, so sliders 4 and 5 both move
                                                 // to 7, as Level4 and Level5 show below.
                                                 MoveSlider(d, 4, 7); // CD left, linked
                                             },
                                             [](HWND d) {
                                                 ClickItem(d, IDC_MUTE_MIC);
                                                 // The mic mute box flips Mute7 to 1, and the left
                                                 // Video button is index 3, stored as RecordSourceL.
                                                 ClickItem(d, IDC_REC_LEFT_VIDEO);
                                             },
                                             [](HWND d) { PostMessage(d, WM_COMMAND, IDCANCEL, 0); }}));
    std::map<std::string, DWORD> expected = Defaults();
    expected["Level0"] = 4;
    expected["Level13"] = 9;
    expected["Level4"] = expected["Level5"] = 7;
    expected["Mute0"] = 0;
    expected["Mute7"] = 1;
    expected["StereoLink2"] = 1;
    expected["RecordSourceL"] = 3;
    expected["RecordSourceR"] = 1;
    expected["MicBoost"] = 1;
    EXPECT_EQ(StoredValues(), expected);
    // CD: sliders 4 and 5 at 7 give 0x0707, and its default mute adds 0x8000, giving 0x8707.
    EXPECT_EQ(CodecRegister(0x12), 0x8707);
}

TEST_F(CodecPanelAppTest, ARunningPanelIsBroughtBackAndNothingIsResetLoadedOrStored)
{
    // A panel's window as another start left it: hidden in the tray.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "RunningPanel";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The title differs from the panel's only in case; the single-instance check ignores case,
    // finds this window and shows it.
    HWND running = CreateWindowEx(0, "RunningPanel", "Orvane mixer", WS_POPUP | WS_CAPTION, 10, 10, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(SetStereoVolume(0, 3, 7, 1));
    CardDeviceClearRequests();
    // The start ends with FALSE at once: no codec write (Master keeps 0x8307) and nothing stored.
    EXPECT_FALSE(Start({}, {}));
    EXPECT_TRUE(IsWindowVisible(running));
    EXPECT_TRUE(CodecWrites().empty());
    EXPECT_EQ(CodecRegister(0x02), 0x8307);
    EXPECT_TRUE(StoredValues().empty());
    DestroyWindow(running);
}

// A panel that has taken the single-instance lock but has no window yet (two
// starts at the same moment): this start finds it and ends, touching nothing.
TEST_F(CodecPanelAppTest, AStartWhileAnotherPanelHoldsTheInstanceLockEndsAtOnce)
{
    // Owning the named instance lock from the test makes this start find it held.
    HANDLE starting = CreateMutex(nullptr, TRUE, kPanelInstanceLock);
    ASSERT_NE(starting, nullptr);
    ASSERT_TRUE(SetStereoVolume(0, 3, 7, 1));
    CardDeviceClearRequests();
    EXPECT_FALSE(Start({}, {[](HWND d) { PostMessage(d, WM_CLOSE, 0, 0); }}));
    // The queued close step is left unused, so no dialog opened; Reset clears it for the tests
    // that follow.
    EXPECT_EQ(win_script::DialogStepsLeft(), 1u) << "a second panel ran";
    win_script::Reset();
    EXPECT_TRUE(CodecWrites().empty());
    EXPECT_TRUE(StoredValues().empty());
    CloseHandle(starting);
}

// Stored values no panel writes (a record source outside its row, a level
// beyond its slider's travel, a box neither ticked nor clear) are replaced by
// their defaults: shown, written to the codec and stored back as such.
TEST_F(CodecPanelAppTest, StoredValuesOutOfRangeAreReplacedByTheirDefaults)
{
    // Each value is out of range: 77 is past 6; -16 and -1 read as negative ints; 32 is past
    // Level0's 31; 16 is past gain slider 12's 15; and 2, 7 and 65 are neither 0 nor 1.
    const std::pair<const char*, DWORD> stored[] = {
        {"RecordSourceL", 77},
        {"RecordSourceR", static_cast<DWORD>(-16)},
        {"Level0", 32},
        {"Level12", 16},
        {"Level14", static_cast<DWORD>(-1)},
        {"Mute3", 2},
        {"StereoLink1", 7},
        {"MicBoost", 65},
    };
    for (const auto& [name, value] : stored)
        Store(name, value);
    EXPECT_FALSE(Start({}, {[](HWND d) {
                           EXPECT_TRUE(Checked(d, IDC_REC_LEFT_STEREO_MIX));
                           EXPECT_TRUE(Checked(d, IDC_REC_RIGHT_STEREO_MIX));
                           for (int slider : {0, 12, 14})
                               EXPECT_EQ(SliderPosition(d, slider), 15) << slider;
                           EXPECT_TRUE(Checked(d, IDC_MUTE_AUX));
                           EXPECT_FALSE(Checked(d, IDC_LINK_FIRST + 1));
                           EXPECT_FALSE(Checked(d, IDC_MIC_BOOST));
                           // Default index 6 is code 5 in both rows, giving 0x0505; gain sliders
                           // at 15 store 15 - 15 = 0 and are muted, giving 0x8000; mic level 15,
                           // muted, without boost gives 0x800F.
                           EXPECT_EQ(CodecRegister(AC97_MASTER_VOLUME), 0x8F0F);
                           EXPECT_EQ(CodecRegister(AC97_RECORD_SELECT), 0x0505);
                           EXPECT_EQ(CodecRegister(AC97_RECORD_GAIN), 0x8000);
                           EXPECT_EQ(CodecRegister(AC97_MIC_VOLUME), 0x800F);
                           PostMessage(d, WM_CLOSE, 0, 0);
                       }}));
    EXPECT_EQ(StoredValues(), Defaults());
}

} // namespace
} // namespace codecpanel_tests
