// Bank snapshots through the main dialog: Save As, New Configuration and
// Open bring the configuration back; files handed to the program (its own
// command line, a second start) are loaded once the dialog runs; a file
// dropped on the dialog's body is loaded as a snapshot, a SoundFont bank
// there is said to belong on a slot's list, anything else is reported as no
// snapshot (naming the file); neither changes anything.

#include "banks/bankdesk/app/tests/bankdesk_dlg_fixture.h"

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "banks/banktext/banktext_ids.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"

#include <filesystem>
#include <fstream>

namespace bankdesk_dialog_tests {
namespace {

// A place of the dialog's body with no control over it (the skin's title),
// and one on the variation banks' panel beside their list and buttons.
constexpr POINT kBody{300, 20};
constexpr POINT kVariationPanel{bank_layout::kVariationSoundSetPlate.left + 10,
                                bank_layout::kVariationSoundSetPlate.bottom - 10};

// The box of a file that is no snapshot names the file.
std::string NoSnapshot(const std::string& file)
{
    return file + "\n\nInvalid Snapshot file format.";
}
// A SoundFont bank dropped beside the slots' lists: it belongs on a list.
std::string SoundFontOffTheLists(const std::string& file)
{
    return file + "\n\nThis is a SoundFont bank, not a bank snapshot. To load it, drop it on the list of the "
                  "variation banks (it goes into the selected bank) or on the list of the user instruments.";
}

struct Configuration {
    int channel = 0, preset = 0, octave = 0;
    std::size_t banks = 0;
    bool sustain = false;
    bool operator==(const Configuration&) const = default;
};

Configuration Read(CBankdeskDlg& d)
{
    return {d.GetMidiChannel(), d.GetControllerPreset(), d.Octave().GetRange(),
            d.VariationSlot().GetRecords().size(), d.Sustain().IsOn()};
}

std::vector<std::string> BoxTexts()
{
    std::vector<std::string> texts;
    for (const auto& box : win_script::MessageBoxesAsked())
        texts.push_back(box.text);
    return texts;
}

TEST_F(BankdeskDialogTest, SaveAsNewConfigurationAndOpenBringTheConfigurationBack)
{
    const std::string bank = WriteTestBank("Strings.sf2", {{"Strings", 1, 48}});
    const std::string file = HomePath("Studio.sbs");
    Configuration saved, fresh, opened;
    bool modifiedAfterSave = true;
    Run({[&](HWND) {
             Dialog().VariationSlot().DropFile(bank);
             Dialog().Octave().SetRange(3);
             Click(IDC_DRUM_CHANNEL);
         },
         [&](HWND) { Click(IDC_USER_CONTROLLERS); }, [&](HWND) { Click(IDC_SUSTAIN); },
         [&](HWND) {
             saved = Read(Dialog());
             win_script::AnswerFileDialog({file});
             PressCtrl('A');
         },
         [&](HWND) {
             modifiedAfterSave = Dialog().IsModified() != FALSE;
             PressCtrl('N');
         },
         [&](HWND) {
             fresh = Read(Dialog());
             win_script::AnswerFileDialog({file});
             PressCtrl('O');
         },
         [&](HWND) { opened = Read(Dialog()); }});
    EXPECT_EQ(saved, (Configuration{10, 2, 3, 1, true}));
    EXPECT_FALSE(modifiedAfterSave);
    EXPECT_EQ(IsBankSnapshotFile(file), 1);
    EXPECT_EQ(fresh, (Configuration{16, 0, 1, 0, false}));
    EXPECT_EQ(opened, saved);
    EXPECT_TRUE(BoxTexts().empty());
}

// The command line's file is loaded once the dialog runs; a second start's
// file when its message comes; a file that is no snapshot is reported.
TEST_F(BankdeskDialogTest, FilesHandedToTheProgramAreLoadedAsSnapshots)
{
    const std::string first = HomePath("First.sbs");
    const std::string second = HomePath("Second.sbs");
    const std::string bank = WriteTestBank("Organ.sf2", {{"Organ", 0, 16}});
    std::string atStart, afterHandOver, afterBank;
    int channelAtStart = 0, channelAfter = 0;
    Run({[&](HWND) {
             // Two snapshots to hand over: channel 10 and channel 16.
             Click(IDC_DRUM_CHANNEL);
         },
         [&](HWND) {
             win_script::AnswerFileDialog({first});
             PressCtrl('A');
         },
         [&](HWND) { Click(IDC_DRUM_CHANNEL); },
         [&](HWND) {
             win_script::AnswerFileDialog({second});
             PressCtrl('A');
         }});
    win_script::Reset();
    Run({[&](HWND) {
             atStart = Dialog().Snapshots().GetFileName();
             channelAtStart = Dialog().GetMidiChannel();
             Dialog().QueueShellFile(second);
             Dialog().PostMessage(WM_BANKDESK_OPEN_SHELL_FILE);
         },
         [&](HWND) {
             afterHandOver = Dialog().Snapshots().GetFileName();
             channelAfter = Dialog().GetMidiChannel();
             Dialog().QueueShellFile(bank);
             Dialog().PostMessage(WM_BANKDESK_OPEN_SHELL_FILE);
             // A message with nothing queued loads nothing.
             Dialog().PostMessage(WM_BANKDESK_OPEN_SHELL_FILE);
         },
         [&](HWND) { afterBank = Dialog().Snapshots().GetFileName(); }},
        [&](TestBankdeskDlg& d) { d.QueueShellFile(first); });
    EXPECT_EQ(atStart, first);
    EXPECT_EQ(channelAtStart, 10);
    EXPECT_EQ(afterHandOver, second);
    EXPECT_EQ(channelAfter, 16);
    // The bank is no snapshot: reported, and the current file stays the last snapshot's.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{NoSnapshot(bank)});
    EXPECT_EQ(afterBank, second);
}

// A file dropped on the dialog's body is opened as a snapshot; a bank there,
// or on the variation banks' panel beside their list, is said to belong on
// a slot's list and changes nothing; any other file is no snapshot
// (reported); a drag of two files is refused.
TEST_F(BankdeskDialogTest, AFileDroppedOnTheDialogIsOpenedAsASnapshot)
{
    const std::string snapshot = HomePath("Dropped.sbs");
    const std::string bank = WriteTestBank("Piano.sf2", {{"Piano", 0, 0}});
    const std::string text = HomePath("Notes.sbs");
    {
        std::ofstream(text) << "not a snapshot";
    }
    std::string afterSnapshot, afterBank, afterTwo;
    int channel = 0;
    std::size_t banksAfterDrops = 1;
    std::vector<std::string> boxesAfterBank, boxesAfterTwo;
    Run({[&](HWND) { Click(IDC_DRUM_CHANNEL); },
         [&](HWND) {
             win_script::AnswerFileDialog({snapshot});
             PressCtrl('A');
         },
         [&](HWND) { Click(IDC_DRUM_CHANNEL); },
         [&](HWND) {
             EXPECT_TRUE(DropAt(kBody, {snapshot}));
             afterSnapshot = Dialog().Snapshots().GetFileName();
             channel = Dialog().GetMidiChannel();
         },
         [&](HWND) {
             DropAt(kBody, {bank});
             DropAt(kVariationPanel, {bank});
             DropAt(kBody, {text});
             afterBank = Dialog().Snapshots().GetFileName();
             banksAfterDrops = Dialog().VariationSlot().GetRecords().size();
             boxesAfterBank = BoxTexts();
         },
         [&](HWND) {
             DropAt(kBody, {snapshot, bank});
             afterTwo = Dialog().Snapshots().GetFileName();
             boxesAfterTwo = BoxTexts();
         }});
    EXPECT_EQ(afterSnapshot, snapshot);
    EXPECT_EQ(channel, 10);
    EXPECT_EQ(boxesAfterBank, (std::vector<std::string>{SoundFontOffTheLists(bank),
                                                        SoundFontOffTheLists(bank), NoSnapshot(text)}));
    EXPECT_EQ(afterBank, snapshot);
    EXPECT_EQ(banksAfterDrops, 0u);
    EXPECT_EQ(boxesAfterTwo, boxesAfterBank);
    EXPECT_EQ(afterTwo, snapshot);
}

// A bank dropped on the variation banks and a sample on the user
// instruments go in with the MIDI output held off while the engine loads
// them, and on again after.
TEST_F(BankdeskDialogTest, FilesDroppedOnTheSlotsGoInWithMidiOutputHeldOff)
{
    const std::string bank = WriteTestBank("Brass.sf2", {{"Brass", 1, 61}});
    const std::string wave = WriteTestWave("Clap.wav");
    std::size_t banks = 0, presets = 0;
    std::vector<BOOL> changes;
    bool outputOn = false;
    auto middle = [&](UINT id) {
        const RECT r = ClientPlace(id);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    Run({[&](HWND) {
        EXPECT_TRUE(DropAt(middle(IDC_VARIATION_BANKS), {bank}));
        EXPECT_TRUE(DropAt(middle(IDC_USER_PRESETS), {wave}));
        banks = Dialog().VariationSlot().GetRecords().size();
        presets = Dialog().UserPresetSlot().GetRecords().size();
        changes = Dialog().midiOutputChanges;
        outputOn = Dialog().IsMidiOutputOn() != FALSE;
    }});
    EXPECT_EQ(banks, 1u);
    EXPECT_EQ(presets, 1u);
    EXPECT_EQ(changes, (std::vector<BOOL>{FALSE, TRUE, FALSE, TRUE}));
    EXPECT_TRUE(outputOn);
    EXPECT_TRUE(BoxTexts().empty());
}

} // namespace
} // namespace bankdesk_dialog_tests
