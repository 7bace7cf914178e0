// The main dialog on the recording fake and virtual MIDI devices: the
// controller map driven row by row through the keyboard, the dispatcher's
// rules, the device lists and out channel, the keys, activation, and the
// start without an engine.
#include "midiremote/controller_map.h"
#include "midiremote/midiremote_ids.h"
#include "midiremote/remote_settings.h"
#include "midiremote/tests/remote_test_support.h"

#include "platform/media/midi.h"
#include "platform/os/places.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

namespace midiremote_tests {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The engine call of each row of the controller map, up to its value.
const char* const kRowCalls[kControllerRowCount] = {
    "ZarnSetAuxBusReturnLevel(0, ",
    "ZarnSetAuxBusReturnLevel(1, ",
    "ZarnSetAuxBusReturnLevel(2, ",
    "ZarnSetAuxBusReturnLevel(3, ",
    "ZarnSetStereoMixLevel(0, ",
    "ZarnSetStereoMixLevel(1, ",
    "ZarnSetRecordLevel(",
    "ZarnSetAnalogInputGain(0, ",
    "ZarnSetAnalogInputGain(1, ",
    "ZarnSetStripAuxSendAmount(0, 0, 0, ",
    "ZarnSetStripAuxSendAmount(0, 0, 1, ",
    "ZarnSetStripLevel(0, 0, ",
    "ZarnSetStripPan(0, 0, ",
    "ZarnSetStripAuxSendAmount(0, 1, 0, ",
    "ZarnSetStripAuxSendAmount(0, 1, 1, ",
    "ZarnSetStripLevel(0, 1, ",
    "ZarnSetStripPan(0, 1, ",
    "ZarnSetStripAuxSendAmount(0, 2, 0, ",
    "ZarnSetStripAuxSendAmount(0, 2, 1, ",
    "ZarnSetStripLevel(0, 2, ",
    "ZarnSetStripPan(0, 2, ",
    "ZarnSetStripAuxSendAmount(0, 3, 0, ",
    "ZarnSetStripAuxSendAmount(0, 3, 1, ",
    "ZarnSetStripLevel(0, 3, ",
    "ZarnSetStripPan(0, 3, ",
    "ZarnSetStripAuxSendAmount(1, 0, 0, ",
    "ZarnSetStripAuxSendAmount(1, 0, 1, ",
    "ZarnSetStripLevel(1, 0, ",
    "ZarnSetStripPan(1, 0, ",
    "ZarnSetStripAuxSendAmount(1, 1, 0, ",
    "ZarnSetStripAuxSendAmount(1, 1, 1, ",
    "ZarnSetStripLevel(1, 1, ",
    "ZarnSetStripPan(1, 1, ",
    "ZarnSetStripAuxSendAmount(2, 0, 0, ",
    "ZarnSetStripAuxSendAmount(2, 0, 1, ",
    "ZarnSetStripLevel(2, 0, ",
    "ZarnSetStripPan(2, 0, ",
    "ZarnSetStripAuxSendAmount(3, 0, 0, ",
    "ZarnSetStripAuxSendAmount(3, 0, 1, ",
    "ZarnSetStripLevel(3, 0, ",
    "ZarnSetStripPan(3, 0, ",
    nullptr,
    nullptr
};

bool IsLevelRow(int row)
{
    return row == 4 || row == 5 || (row >= 9 && row < 41 && (row - 9) % 4 == 2);
}

// The page column that shows a row.
size_t ColumnOf(const CSliderPage& page, int row)
{
    for (size_t i = 0; i < page.Columns().size(); ++i)
        if (page.Columns()[i].row == row) return i;
    ADD_FAILURE() << "no column for row " << row;
    return 0;
}

// Every control learns the number of its row (0..42); the keyboard and the
// synth are the chosen devices.
void LearnEveryRow()
{
    std::map<std::string, int> numbers;
    for (int row = 0; row < kControllerRowCount; ++row)
        numbers[ControllerMap()[row].key] = row;
    WriteSettings(kCcMappingSection, numbers);
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiIn", 0}, {"DefaultMidiOut", 0}});
}

class RemoteDialog : public RemoteDialogTest {};

TEST_F(RemoteDialog, EveryRowOfTheControllerMapMovesItsEngineValueAndItsSliderEchoes)
{
    LearnEveryRow();
    Start();
    for (int row = 0; row < kControllerRowCount; ++row) {
        const ControllerRow& entry = ControllerMap()[row];
        SCOPED_TRACE("row " + std::to_string(row + 1) + " " + entry.key);
        ChoosePage(entry.page);
        ASSERT_EQ(dialog->State().activePage, entry.page);
        const size_t column = ColumnOf(Page(entry.page), row);
        fake->TakeCalls();
        const size_t sent = synth->Received().size();

        // A control change from the keyboard: the engine call, then the
        // page on screen shows the value; only the thru goes out, no echo.
        const BYTE number = static_cast<BYTE>(row);
        Play(Pack(0xB5, number, 100));
        std::vector<DWORD> out = Messages(*synth);
        out.erase(out.begin(), out.begin() + static_cast<long>(sent));
        if (kRowCalls[row]) {
            const int value = IsLevelRow(row) ? 6201 : 100 * 512;
            EXPECT_THAT(fake->TakeCalls(), ElementsAre(kRowCalls[row] + std::to_string(value) + ")"));
            EXPECT_THAT(out, ElementsAre(Pack(0xB5, number, 100)));
        } else {
            EXPECT_THAT(fake->TakeCalls(), IsEmpty());
            const bool cutoff = row == 41; // d = 6192 or 8992
            EXPECT_THAT(out, ElementsAre(Pack(0xB5, number, 100), Pack(0xB0, 99, 120), Pack(0xB0, 98, cutoff ? 8 : 9),
                                         Pack(0xB0, 38, cutoff ? 48 : 32), Pack(0xB0, 6, cutoff ? 48 : 70)));
        }
        EXPECT_EQ(LabelShown(entry.page, column), "100");
        EXPECT_EQ(SliderValueShown(entry.page, column), 100);

        // The slider moved on screen: the slider's conversion, and the echo
        // with the learned number (the NRPN sliders send their sequence).
        const size_t before = synth->Received().size();
        MoveSlider(entry.page, column, 50);
        out = Messages(*synth);
        out.erase(out.begin(), out.begin() + static_cast<long>(before));
        if (kRowCalls[row]) {
            const int value = IsLevelRow(row) ? 78 : 50 * 516;
            EXPECT_THAT(fake->TakeCalls(), ElementsAre(kRowCalls[row] + std::to_string(value) + ")"));
            EXPECT_THAT(out, ElementsAre(Pack(0xB0, number, 50)));
        } else {
            const bool cutoff = row == 41; // d = 7192 or 8592
            EXPECT_THAT(out, ElementsAre(Pack(0xB0, 99, 120), Pack(0xB0, 98, cutoff ? 8 : 9),
                                         Pack(0xB0, 38, cutoff ? 24 : 16), Pack(0xB0, 6, cutoff ? 56 : 67)));
        }
        EXPECT_EQ(LabelShown(entry.page, column), "50");
    }
}

TEST_F(RemoteDialog, OneControllerMovesEveryControlThatLearnedIt)
{
    WriteSettings(kCcMappingSection, {{"VolLCC", 7}, {"VolRCC", 7}, {"D1VolCC", 9}});
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiIn", 0}});
    WriteSettings(kProgramOptionsSection, {{"ActivePage", 4}});
    Start();
    fake->TakeCalls();
    Play(Pack(0xB0, 7, 127));
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSetStereoMixLevel(0, 65535)", "ZarnSetStereoMixLevel(1, 65535)"));
    // Page 1 is not on screen: only the engine moved.
    EXPECT_EQ(LabelShown(1, 0), "Vol L");

    // D1 Vol on page 4, which is shown; then with page 2 shown, page 4 keeps
    // what it showed.
    Play(Pack(0xB0, 9, 64));
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSetStripLevel(1, 0, 267)"));
    EXPECT_EQ(LabelShown(4, 0), "64");
    EXPECT_EQ(SliderValueShown(4, 0), 64);
    ChoosePage(2);
    fake->TakeCalls();
    Play(Pack(0xB0, 9, 1));
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSetStripLevel(1, 0, 1)"));
    EXPECT_EQ(LabelShown(4, 0), "64");
    EXPECT_EQ(LabelShown(2, 0), "0");
    // A controller nobody learned only goes through.
    const size_t sent = synth->Received().size();
    Play(Pack(0xB0, 3, 3));
    EXPECT_THAT(fake->TakeCalls(), IsEmpty());
    EXPECT_EQ(synth->Received().size(), sent);
}

TEST_F(RemoteDialog, AControlChangeShowsItsValueAndLeavesANumberBeingTypedAlone)
{
    WriteSettings(kCcMappingSection, {{"D1VolCC", 9}});
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiIn", 0}});
    WriteSettings(kProgramOptionsSection, {{"ActivePage", 4}});
    Start();
    // Another column's controller number, typed but not yet taken.
    const int edit = Page(4).Columns()[1].editId;
    SetWindowText(PageItem(4, edit), "12");
    Play(Pack(0xB0, 9, 64));
    EXPECT_EQ(LabelShown(4, 0), "64");
    EXPECT_EQ(SliderValueShown(4, 0), 64);
    EXPECT_EQ(ItemText(4, edit), "12");
}

TEST_F(RemoteDialog, DataBytesAreClampedAndNumbersOutOfRangeNeverMatchNorEcho)
{
    WriteSettings(kCcMappingSection, {{"Aux1CC", 500}, {"Aux2CC", 5}, {"VolLCC", 6}, {"RecGainCC", -7}});
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiOut", 0}});
    Start();
    fake->TakeCalls();
    // Values above 127 (only a bad sender posts them) count as 127.
    dialog->PostMessage(WM_MIDI_CC, 5, 300);
    dialog->PostMessage(WM_MIDI_CC, 6, 255);
    Settle();
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSetAuxBusReturnLevel(1, 65024)", "ZarnSetStereoMixLevel(0, 65535)"));
    EXPECT_EQ(LabelShown(1, 3), "127");
    // The stored 500 neither matches (500 or its low byte) nor echoes.
    dialog->PostMessage(WM_MIDI_CC, 500, 10);
    dialog->PostMessage(WM_MIDI_CC, 500 & 0xFF, 10);
    Settle();
    EXPECT_THAT(fake->TakeCalls(), IsEmpty());
    MoveSlider(1, 2, 127); // Aux 1
    MoveSlider(1, 6, 127); // Rec, learned -7
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSetAuxBusReturnLevel(0, 65532)", "ZarnSetRecordLevel(65532)"));
    EXPECT_THAT(Messages(*synth), IsEmpty());
}

TEST_F(RemoteDialog, AFirstStartShowsPageOneNoDevicesAndChannelOne)
{
    Start();
    EXPECT_EQ(dialog->State().activePage, 1);
    EXPECT_TRUE(Page(1).IsWindowVisible());
    for (int page = 2; page <= 6; ++page)
        EXPECT_FALSE(Page(page).IsWindowVisible()) << page;
    EXPECT_EQ(SendDlgItemMessage(Dialog(), IDC_PAGE_LIST, CB_GETCURSEL, 0, 0), 0);
    for (int list : {IDC_MIDI_IN_LIST, IDC_MIDI_OUT_LIST}) {
        EXPECT_EQ(SendDlgItemMessage(Dialog(), list, CB_GETCOUNT, 0, 0), 2) << list;
        EXPECT_EQ(SendDlgItemMessage(Dialog(), list, CB_GETCURSEL, 0, 0), 0) << list;
    }
    char text[32] = {};
    GetDlgItemText(Dialog(), IDC_OUT_CHANNEL, text, sizeof text);
    EXPECT_STREQ(text, "1");
    EXPECT_EQ(dialog->State().outChannel, 0);
    for (int page = 1; page <= 6; ++page)
        for (size_t c = 0; c < Page(page).Columns().size(); ++c)
            EXPECT_EQ(Page(page).ControllerNumber(c), -1) << page << "/" << c;
    // The engine was asked for page 1 only (when it was shown and when the
    // program became active).
    EXPECT_GE(fake->CountCalls("ZarnGetAuxBusReturnLevel"), 4);
    EXPECT_EQ(fake->CountCalls("ZarnGetStripLevel"), 0);
    HMENU system = GetSystemMenu(Dialog(), FALSE);
    char about[64] = {};
    GetMenuString(system, IDM_ABOUTBOX, about, sizeof about, MF_BYCOMMAND);
    EXPECT_STREQ(about, "&About Midiremote...");
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
}

TEST_F(RemoteDialog, TheDeviceListsNameEveryDeviceAndAChoiceOpensIt)
{
    VirtualMidiInput pads("Pads");
    VirtualMidiOutput expander("Expander");
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiIn", 1}, {"DefaultMidiOut", 0}});
    Start();
    HWND in = GetDlgItem(Dialog(), IDC_MIDI_IN_LIST);
    ASSERT_EQ(SendMessage(in, CB_GETCOUNT, 0, 0), 3);
    char name[64] = {};
    const char* expected[] = {"None", "Remote keyboard", "Pads"};
    for (int i = 0; i < 3; ++i) {
        SendMessage(in, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
        EXPECT_STREQ(name, expected[i]);
    }
    EXPECT_EQ(SendMessage(in, CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(dialog->State().midiIn.IsStarted());

    // The entry already chosen: nothing is reopened.
    ChooseInList(Dialog(), IDC_MIDI_IN_LIST, 2);
    EXPECT_TRUE(pads.Feed(Pack(0x90, 1, 1)));
    // The keyboard, then None.
    ChooseInList(Dialog(), IDC_MIDI_IN_LIST, 1);
    EXPECT_EQ(dialog->State().midiInDevice, 0);
    EXPECT_FALSE(pads.Feed(Pack(0x90, 1, 1)));
    Play(Pack(0x90, 2, 2));
    ChooseInList(Dialog(), IDC_MIDI_OUT_LIST, 2);
    EXPECT_EQ(dialog->State().midiOutDevice, 1);
    Play(Pack(0x90, 3, 3));
    EXPECT_THAT(Messages(*synth), ElementsAre(Pack(0x90, 1, 1), Pack(0x90, 2, 2)));
    EXPECT_THAT(Messages(expander), ElementsAre(Pack(0x90, 3, 3)));
    ChooseInList(Dialog(), IDC_MIDI_IN_LIST, 0);
    EXPECT_FALSE(dialog->State().midiIn.IsOpen());
    EXPECT_EQ(dialog->State().midiInDevice, -1);
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
}

TEST_F(RemoteDialog, AnInputThatCannotOpenIsToldAndStillSaved)
{
    HMIDIIN elsewhere = nullptr; // another program holds the keyboard
    ASSERT_EQ(midiInOpen(&elsewhere, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    Start();
    ChooseInList(Dialog(), IDC_MIDI_IN_LIST, 1);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open Midi input!");
    EXPECT_EQ(boxes[0].caption, "Error!");
    EXPECT_EQ(boxes[0].owner, nullptr);
    Close();
    EXPECT_EQ(ReadSetting(kMidiOptionsSection, "DefaultMidiIn"), "0");
    midiInClose(elsewhere);

    // At the next start the saved indices fail to open again, and say so.
    win_script::Reset();
    ASSERT_EQ(midiInOpen(&elsewhere, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiOut", 0}});
    synth->FailOpens(MMSYSERR_ALLOCATED);
    Start();
    const auto again = win_script::MessageBoxesAsked();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].text, "Cannot open Midi output!");
    EXPECT_EQ(again[1].text, "Cannot open Midi input!");
    midiInClose(elsewhere);
}

// A saved index that names no device now (beyond the devices there are)
// is no device, as every other value out of its range is its default: none
// is opened or told about, and none is saved back.
TEST_F(RemoteDialog, ADeviceIndexThatNamesNoDeviceIsNone)
{
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiIn", 999}, {"DefaultMidiOut", 1}});
    Start();
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
    EXPECT_EQ(dialog->State().midiInDevice, -1);
    EXPECT_EQ(dialog->State().midiOutDevice, -1);
    for (int list : {IDC_MIDI_IN_LIST, IDC_MIDI_OUT_LIST})
        EXPECT_EQ(SendDlgItemMessage(Dialog(), list, CB_GETCURSEL, 0, 0), 0) << list;
    Close();
    EXPECT_EQ(ReadSetting(kMidiOptionsSection, "DefaultMidiIn"), "-1");
    EXPECT_EQ(ReadSetting(kMidiOptionsSection, "DefaultMidiOut"), "-1");
}

TEST_F(RemoteDialog, TheOutChannelSpinSetsTheChannelOfEverythingSent)
{
    WriteSettings(kCcMappingSection, {{"Aux1CC", 20}});
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiOut", 0}, {"DefaultMidiOutChannel", 15}});
    Start();
    EXPECT_EQ(dialog->State().outChannel, 14);
    ClickSpin(Dialog(), IDC_OUT_CHANNEL_SPIN, true);
    EXPECT_EQ(dialog->OutChannelNumber(), 16);
    EXPECT_EQ(dialog->State().outChannel, 15);
    ClickSpin(Dialog(), IDC_OUT_CHANNEL_SPIN, true); // the top stays the top
    EXPECT_EQ(dialog->OutChannelNumber(), 16);
    MoveSlider(1, 2, 64);
    ChoosePage(6);
    MoveSlider(6, 4, 127);
    EXPECT_THAT(Messages(*synth), ElementsAre(Pack(0xBF, 20, 64), Pack(0xBF, 0x63, 0x78), Pack(0xBF, 0x62, 0x08),
                                              Pack(0xBF, 0x26, 0x14), Pack(0xBF, 0x06, 0x2C)));
    Close();
    EXPECT_EQ(ReadSetting(kMidiOptionsSection, "DefaultMidiOutChannel"), "16");
}

TEST_F(RemoteDialog, ActivationShowsWhatChangedElsewhere)
{
    WriteSettings(kProgramOptionsSection, {{"ActivePage", 5}});
    Start();
    EXPECT_EQ(LabelShown(5, 0), "0");
    // Another program sets the Wave strip's level while this one is in the background.
    fake->SetValue("ZarnGetStripLevel", {"2", "0"}, 1081);
    SendMessage(Dialog(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(LabelShown(5, 0), "0");
    SendMessage(Dialog(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(LabelShown(5, 0), "80");
    EXPECT_EQ(SliderValueShown(5, 0), 80);
}

TEST_F(RemoteDialog, EnterAndEscapeLeaveTheDialogOpen)
{
    Start();
    SetFocus(GetDlgItem(Dialog(), IDC_PAGE_LIST));
    win_input::PressAndReleaseKey(VK_ESCAPE);
    Settle();
    win_input::PressAndReleaseKey(VK_RETURN);
    Settle();
    EXPECT_TRUE(IsWindowVisible(Dialog()));
    // The page's own Enter takes its numbers; its Escape does nothing either.
    SendMessage(Page(1).GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    SendMessage(Page(1).GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    Settle();
    EXPECT_TRUE(Page(1).IsWindowVisible());
    EXPECT_TRUE(IsWindowVisible(Dialog()));
}

TEST_F(RemoteDialog, WithoutAnEngineItSaysSoOnceAndTheMidiSetUpStillWorks)
{
    engineReachable = false;
    WriteSettings(kCcMappingSection, {{"VolLCC", 7}});
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiIn", 0}, {"DefaultMidiOut", 0}});
    Start();
    auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoEngineText);
    EXPECT_EQ(boxes[0].caption, "Error!");
    EXPECT_EQ(boxes[0].owner, Dialog());
    EXPECT_EQ(LabelShown(1, 2), "0");
    EXPECT_EQ(ItemText(1, IDC_MASTER_ROUTING_FIRST), "-");
    Play(Pack(0xB0, 7, 100));
    EXPECT_EQ(LabelShown(1, 0), "100");
    MoveSlider(1, 0, 20);
    ChoosePage(6);
    MoveSlider(6, 0, 20);
    ChooseInList(Page(6).GetSafeHwnd(), IDC_AUX1_EFFECT, 3);
    SendMessage(Dialog(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_THAT(Messages(*synth), ElementsAre(Pack(0xB0, 7, 100), Pack(0xB0, 7, 20)));
    EXPECT_THAT(fake->Calls(), IsEmpty());
    EXPECT_EQ(win_script::MessageBoxesAsked().size(), 1u);
}

// Under a Windows folder open to other users (refused, which the process
// says once) the settings cannot be saved: that is said once, with why, for
// every write of a run, page changes and its end alike.
TEST_F(RemoteDialog, SettingsThatCannotBeSavedAreToldOnceWithWhy)
{
    const fs::path windows = places::Home() / "windows";
    fs::create_directory(windows);
    fs::permissions(windows, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    ::testing::internal::CaptureStderr();
    Start();
    ChoosePage(2);
    Close();
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> said;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("midiremote:", 0) == 0) said.push_back(line);
    EXPECT_THAT(said, ElementsAre("midiremote: the settings were not saved to Midiremote.INI: folder " +
                                  windows.string() + " is open to other users; chmod 700 " +
                                  windows.string() + " closes it"))
        << err;
}

TEST_F(RemoteDialog, AnEngineThatGoesAwayIsToldOnce)
{
    Start();
    fake->FailAll(RPC_E_DISCONNECTED);
    MoveSlider(1, 0, 20);
    Settle();
    MoveSlider(1, 1, 20);
    ChoosePage(2);
    EXPECT_FALSE(dialog->State().engine.IsConnected());
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoEngineText);
    EXPECT_EQ(boxes[0].owner, Dialog()) << "the box is not modal to the main dialog";
    EXPECT_EQ(fake->CountCalls("ZarnSetStereoMixLevel"), 1);
}

} // namespace
} // namespace midiremote_tests
