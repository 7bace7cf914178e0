// The main dialog's commands and switches driven by injected clicks and
// keys, each with its effect read back: lock, drum channel, the controller
// presets, sustain, MIDI Reset, the controller sliders (only the four that
// exist), New Configuration (which forgets the snapshot's file), the MIDI
// input dialog, the preferences, MIDI device errors, and the MIDI devices let
// go while another program is active.

#include "banks/bankdesk/app/tests/bankdesk_dlg_fixture.h"

#include "banks/bankdesk/midi/controller_table.h"
#include "banks/banktext/banktext_ids.h"
#include "platform/card/bankengine/synth_store.h"
#include "platform/testing/file_text.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"

#include <algorithm>
#include <fstream>

namespace bankdesk_dialog_tests {
namespace {

// Packs a MIDI control change into the short-message layout compared against the captured MIDI.
// The status byte is 0xB0 with the zero-based channel in its low nibble, the controller number
// goes in the second byte and the value in the third. For example, channel 16, controller 7, value
// 90 gives 0xBF | 0x0700 | 0x5A0000, which is 0x005A07BF.
constexpr DWORD ControlChange(int channel, int controller, int value)
{
    return static_cast<DWORD>(0xB0 | (channel - 1)) | static_cast<DWORD>(controller) << 8 |
           static_cast<DWORD>(value) << 16;
}

// True when the message appears anywhere in the capture, so other messages before or after it and
// repeats of it do not fail a check.
bool Sent(const std::vector<DWORD>& midi, DWORD message)
{
    return std::find(midi.begin(), midi.end(), message) != midi.end();
}

// A synthesizer state that cannot be read counts as unlocked, so the check needs both a state and
// a nonzero lockedBy.
bool SynthLocked()
{
    const auto state = SynthReadState(nullptr);
    return state && state->lockedBy != 0;
}

// Reads slots 0 to 3 in order, so the result compares directly with a four-entry list of
// controller ids.
std::vector<int> Selections(CBankdeskDlg& d)
{
    std::vector<int> s;
    for (int i = 0; i < 4; ++i)
        s.push_back(d.ControllerSlot(i).Selection());
    return s;
}

std::vector<bool> ChoicesEnabled(CBankdeskDlg& d)
{
    std::vector<bool> e;
    // Relies on the four choice ids being consecutive, from IDC_CONTROLLER_CHOICE_1 through
    // IDC_CONTROLLER_CHOICE_4 inclusive.
    for (UINT id = IDC_CONTROLLER_CHOICE_1; id <= IDC_CONTROLLER_CHOICE_4; ++id)
        e.push_back(d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE);
    return e;
}

TEST_F(BankdeskDialogTest, LockTogglesTheSynthesizersLockAndThePreference)
{
    std::vector<int> states, preference;
    std::vector<bool> locked, shown;
    // Records four views of one lock at the same moment: the dialog's state, the stored
    // preference, the synthesizer's own lock and the switch's drawn picture. Any disagreement
    // among them shows up in the expected vectors.
    auto look = [&] {
        states.push_back(Dialog().GetLockState());
        preference.push_back(Dialog().Preferences().lockSynthMode);
        locked.push_back(SynthLocked());
        shown.push_back(ShowsOn(IDC_LOCK));
    };
    bool modified = true;
    // Each step begins with a look, so the look in one step sees the click made in the step before
    // it. Three looks give the states before any click, after one click and after two clicks.
    Run({[&](HWND) {
             look();
             Click(IDC_LOCK);
         },
         [&](HWND) {
             look();
             Click(IDC_LOCK);
         },
         [&](HWND) {
             look();
             // Read after the lock has been switched on and off again; toggling the lock alone
             // must not mark the configuration modified.
             modified = Dialog().IsModified() != FALSE;
         }});
    EXPECT_EQ(states, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(preference, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(locked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(modified);
}

// Channel 16 becomes 10 and 10 becomes 16; any other channel becomes 10.
TEST_F(BankdeskDialogTest, TheDrumSwitchMovesTheChannelBetween16And10)
{
    std::vector<int> channels, managerChannels;
    std::vector<bool> shown;
    auto look = [&] {
        channels.push_back(Dialog().GetMidiChannel());
        managerChannels.push_back(Dialog().MidiInputs().GetChannel());
        shown.push_back(ShowsOn(IDC_DRUM_CHANNEL));
    };
    // Traced: channel 16 goes to 10 and back to 16. The MIDI In dialog then sets 12, and the next
    // click turns that 12 into 10. The switch shows on only while the channel is 10.
    std::vector<Step> steps = {[&](HWND) {
                                   look();
                                   Click(IDC_DRUM_CHANNEL);
                               },
                               [&](HWND) {
                                   look();
                                   Click(IDC_DRUM_CHANNEL);
                               },
                               [&](HWND) {
                                   look();
                                   // This command opens the Select MIDI In Device dialog, and the
                                   // next step's handle is that dialog rather than the main one.
                                   Command(ID_VIEW_MIDI_IN_DEVICES);
                               },
                               // In Select MIDI In Device: channel 12, Apply.
                               [&](HWND midiIn) {
                                   ::SetDlgItemText(midiIn, IDC_MIDI_CHANNEL, "12");
                                   ::PostMessage(midiIn, WM_COMMAND, IDC_MIDI_IN_APPLY, 0);
                               },
                               [&](HWND) {
                                   look();
                                   Click(IDC_DRUM_CHANNEL);
                               },
                               [&](HWND) { look(); }};
    Run(steps);
    EXPECT_EQ(channels, (std::vector<int>{16, 10, 16, 12, 10}));
    EXPECT_EQ(managerChannels, (std::vector<int>{16, 10, 16, 12, 10}));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, false, true}));
}

TEST_F(BankdeskDialogTest, ThePresetSwitchesPutTheirControllersOnTheSliders)
{
    std::vector<std::vector<int>> selections;
    std::vector<std::vector<bool>> enabled;
    std::vector<int> presets;
    std::vector<std::vector<bool>> shown;
    // Records the four slot selections, whether each choice list is enabled, the preset number and
    // the drawn state of all three preset switches.
    auto look = [&] {
        selections.push_back(Selections(Dialog()));
        enabled.push_back(ChoicesEnabled(Dialog()));
        presets.push_back(Dialog().GetControllerPreset());
        shown.push_back(
            {ShowsOn(IDC_GM_CONTROLLERS), ShowsOn(IDC_QOR_CONTROLLERS), ShowsOn(IDC_USER_CONTROLLERS)});
    };
    Run({[&](HWND) {
             look();
             Click(IDC_QOR_CONTROLLERS);
         },
         [&](HWND) {
             look();
             Click(IDC_USER_CONTROLLERS);
         },
         [&](HWND) {
             look();
             Click(IDC_GM_CONTROLLERS);
         },
         [&](HWND) { look(); }});
    // The GM preset puts these four controllers on sliders 1 to 4 in this order; the Qor preset
    // puts Enhance1 to Enhance4 there.
    const std::vector<int> gm = {ModulationWheel, PitchWheel, Volume, Pan};
    const std::vector<int> qor = {Enhance1, Enhance2, Enhance3, Enhance4};
    // Switching to the user preset keeps the selections the Qor preset left, which is why the
    // third entry is qor rather than gm.
    EXPECT_EQ(selections, (std::vector<std::vector<int>>{gm, qor, qor, gm}));
    const std::vector<bool> off(4, false), on(4, true);
    // The choice lists are enabled only under the user preset, which is preset 2.
    EXPECT_EQ(enabled, (std::vector<std::vector<bool>>{off, off, on, off}));
    EXPECT_EQ(presets, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(shown,
              (std::vector<std::vector<bool>>{
                  {true, false, false}, {false, true, false}, {false, false, true}, {true, false, false}}));
}

TEST_F(BankdeskDialogTest, SustainAndMidiResetSendToTheSynthesizer)
{
    std::vector<DWORD> afterSustain, afterReset;
    bool sustainOn = false, sustainShown = false, modified = false, offAfterReset = true;
    Run({[&](HWND) {
             // Discards whatever MIDI was sent while the dialog started, so afterSustain holds
             // only what the sustain click sent.
             TakeMidi();
             Click(IDC_SUSTAIN);
         },
         [&](HWND) {
             afterSustain = TakeMidi();
             sustainOn = Dialog().Sustain().IsOn();
             sustainShown = ShowsOn(IDC_SUSTAIN);
             modified = Dialog().IsModified() != FALSE;
             Click(IDC_MIDI_RESET);
         },
         [&](HWND) {
             // The reset's messages are read only after the controllers' worker has been drained,
             // so all of them are in the capture.
             Dialog().Controllers().DrainWorker();
             afterReset = TakeMidi();
             offAfterReset = !Dialog().Sustain().IsOn();
         }});
    // Controller 64 at 127 on channel 16 means sustain pressed.
    EXPECT_TRUE(Sent(afterSustain, ControlChange(16, 64, 127)));
    EXPECT_TRUE(sustainOn);
    EXPECT_TRUE(sustainShown);
    EXPECT_TRUE(modified);
    EXPECT_TRUE(Sent(afterReset, ControlChange(16, 120, 0))); // all sound off
    // Controller 64 at 0 releases sustain, and the dialog's sustain switch must follow it to off.
    EXPECT_TRUE(Sent(afterReset, ControlChange(16, 64, 0)));
    EXPECT_TRUE(offAfterReset);
}

// A controller slider's scroll sends its controller; a scroll from any other
// window, even with a slider's id or one past them, reaches no slot.
TEST_F(BankdeskDialogTest, HorizontalScrollsReachOnlyTheFourControllerSliders)
{
    std::vector<DWORD> fromSlider, fromOthers;
    Run({[&](HWND) {
        // With the default GM preset, slider 3 carries Volume (controller 7) on channel 16.
        // Position 90 with SB_ENDSCROLL must send exactly ControlChange(16, 7, 90).
        CWnd* volume = Dialog().GetDlgItem(IDC_CONTROLLER_SLIDER_3);
        static_cast<CCustomSlider*>(volume)->SetPos(90, TRUE);
        TakeMidi();
        Dialog().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                             reinterpret_cast<LPARAM>(volume->GetSafeHwnd()));
        fromSlider = TakeMidi();
        // The stranger shares slider 2's id but is a different window, so only a match on the
        // window handle, not on the id, may reach a slot.
        CWnd stranger, pastTheSliders;
        stranger.CreateEx(0, "STATIC", "", WS_CHILD, RECT{0, 0, 10, 10}, &Dialog(), IDC_CONTROLLER_SLIDER_2);
        pastTheSliders.CreateEx(0, "STATIC", "", WS_CHILD, RECT{0, 0, 10, 10}, &Dialog(), 2009);
        for (CWnd* bar : {&stranger, &pastTheSliders})
            Dialog().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                                 reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
        // A null lParam is the form WM_HSCROLL takes for a window's own standard scroll bar; it
        // too must send nothing.
        Dialog().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        fromOthers = TakeMidi();
        stranger.DestroyWindow();
        pastTheSliders.DestroyWindow();
    }});
    EXPECT_EQ(fromSlider, std::vector<DWORD>{ControlChange(16, 7, 90)});
    EXPECT_TRUE(fromOthers.empty());
    // None of these stray scrolls may raise a message box either.
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
}

// New Configuration puts everything back and forgets the snapshot's file: a
// later Save asks where to save instead of writing over that file.
TEST_F(BankdeskDialogTest, NewConfigurationStartsOverWithoutTheSnapshotsFile)
{
    const std::string opened = HomePath("Opened.sbs");
    // Known contents, so the end of the test can prove the file was never written over.
    std::ofstream(opened) << "the snapshot opened before";
    struct Seen {
        int channel, preset, octave, factory, mode;
        bool modified;
        std::string file;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        CBankdeskDlg& d = Dialog();
        seen.push_back({d.GetMidiChannel(), d.GetControllerPreset(), d.Octave().GetRange(),
                        d.GetFactoryFlag(), d.GetSelectedSynthMode(), d.IsModified() != FALSE,
                        d.Snapshots().GetFileName()});
    };
    // These steps give the configuration a file, octave range 3, channel 10, the user preset and
    // sustain on. Those are all the values seen[0] is checked against.
    Run({[&](HWND) {
             Dialog().Snapshots().SetFileName(opened);
             Dialog().Octave().SetRange(3);
             Click(IDC_DRUM_CHANNEL);
         },
         [&](HWND) { Click(IDC_USER_CONTROLLERS); }, [&](HWND) { Click(IDC_SUSTAIN); },
         [&](HWND) {
             look();
             PressCtrl('N');
         },
         [&](HWND) {
             look();
             // A change after New Configuration, so that the later Ctrl+S has something to save
             // and must ask where.
             Click(IDC_SUSTAIN);
         },
         [&](HWND) {
             // The cancel answer is set before Ctrl+S opens the save dialog.
             win_script::CancelFileDialog();
             PressCtrl('S');
         },
         [&](HWND) { look(); }});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].channel, 10);
    EXPECT_EQ(seen[0].preset, 2);
    EXPECT_EQ(seen[0].octave, 3);
    EXPECT_TRUE(seen[0].modified);
    EXPECT_EQ(seen[0].file, opened);
    // The values New Configuration restores: channel 16, preset 0, octave range 1, factory flag 1,
    // mode 0, unmodified and no file name.
    EXPECT_EQ(seen[1].channel, 16);
    EXPECT_EQ(seen[1].preset, 0);
    EXPECT_EQ(seen[1].octave, 1);
    EXPECT_EQ(seen[1].factory, 1);
    EXPECT_EQ(seen[1].mode, 0);
    EXPECT_FALSE(seen[1].modified);
    EXPECT_EQ(seen[1].file, "");
    // Save after a change: the save dialog, cancelled; the old file untouched.
    const auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, win_script::FileDialogKind::Save);
    EXPECT_EQ(seen[2].file, "");
    EXPECT_EQ(testing_support::ReadFileText(opened), "the snapshot opened before");
}

// Preferences: OK takes both values (the lock only when the synthesizer
// takes it), Cancel nothing; neither marks the configuration modified.
TEST_F(BankdeskDialogTest, ThePreferencesTakeTheReleaseAndTheLockOnOk)
{
    std::vector<int> release, lock, preference;
    std::vector<bool> modified;
    bool lockedAtEnd = false;
    auto look = [&] {
        release.push_back(Dialog().Preferences().releaseMidiDriver);
        lock.push_back(Dialog().GetLockState());
        preference.push_back(Dialog().Preferences().lockSynthMode);
        modified.push_back(Dialog().IsModified() != FALSE);
    };
    // Posts BN_CLICKED for both check boxes, with each control's handle as lParam, as a real click
    // would.
    auto toggleBoth = [](HWND preferences) {
        for (UINT id : {IDC_RELEASE_MIDI, IDC_LOCK_CONFIGURATION})
            ::PostMessage(preferences, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          reinterpret_cast<LPARAM>(::GetDlgItem(preferences, static_cast<int>(id))));
    };
    Run({[&](HWND) {
             look();
             // Ctrl+F opens the same preferences dialog as ID_EDIT_PREFERENCES does later.
             PressCtrl('F');
         },
         toggleBoth, [](HWND preferences) { ::PostMessage(preferences, WM_COMMAND, IDCANCEL, 0); },
         [&](HWND) {
             look();
             Command(ID_EDIT_PREFERENCES);
         },
         toggleBoth, [](HWND preferences) { ::PostMessage(preferences, WM_COMMAND, IDOK, 0); },
         [&](HWND) {
             look();
             lockedAtEnd = SynthLocked();
         }});
    // Traced: release starts at 1 and the lock at 0. Cancel leaves both, so the second look
    // repeats them. OK flips both to release 0 and lock 1, and the synthesizer is then locked too.
    EXPECT_EQ(release, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(lock, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(preference, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(modified, (std::vector<bool>(3, false)));
    EXPECT_TRUE(lockedAtEnd);
}

TEST_F(BankdeskDialogTest, AMidiDeviceErrorIsToldOnceARun)
{
    Run({[&](HWND) {
             // Two errors posted back to back must still give at most one box.
             Dialog().PostMessage(WM_BANKDESK_MIDI_ERROR);
             Dialog().PostMessage(WM_BANKDESK_MIDI_ERROR);
         },
         [&](HWND) {}});
    const auto boxes = win_script::MessageBoxesAsked();
    // Once in the program's run: this test's process may have told it already.
    ASSERT_LE(boxes.size(), 1u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text,
                  "The Qor Zarn MIDI Device is not available or acquired by some other device. Please free "
                  "the device and try again.");
        EXPECT_EQ(box.caption, "Qor Zarn SoundFont Bank Manager");
    }
}

// With ReleaseMIDIDriver on, the synthesizer's port is closed while another
// program is active (the title loses " : Using ...") and opened again when
// the program comes back; with it off the port stays open. About lets the
// devices go as a deactivation does.
TEST_F(BankdeskDialogTest, TheMidiDevicesAreLetGoWhileAnotherProgramIsActive)
{
    const std::string bare = "Qor Zarn SoundFont Bank Manager";
    std::vector<std::string> titles;
    // Stores a copy of the title text, since the CString returned by GetWindowText is temporary.
    auto title = [&] { titles.push_back(Dialog().GetWindowText().c_str()); };
    Run({[&](HWND) {
             title();
             win_input::LoseForeground();
         },
         [&](HWND) {
             title();
             win_input::GainForeground(Dialog().GetSafeHwnd());
         },
         [&](HWND) {
             title();
             Command(ID_HELP_ABOUT);
             // Taken right after About, in the same step, and expected bare: About lets the
             // devices go just as a deactivation does.
             title();
             win_input::LoseForeground();
         },
         [&](HWND) { win_input::GainForeground(Dialog().GetSafeHwnd()); },
         [&](HWND) {
             // With the preference off, the last deactivation must leave the port open, so the
             // last title matches the first.
             Dialog().Preferences().releaseMidiDriver = 0;
             win_input::LoseForeground();
         },
         [&](HWND) { title(); }});
    ASSERT_EQ(titles.size(), 5u);
    // rfind at position 0 returns 0 only when the title starts with the bare name followed by " :
    // Using ".
    EXPECT_EQ(titles[0].rfind(bare + " : Using ", 0), 0u) << titles[0];
    EXPECT_EQ(titles[1], bare);
    EXPECT_EQ(titles[2], titles[0]);
    EXPECT_EQ(titles[3], bare);
    EXPECT_EQ(titles[4], titles[0]);
}

} // namespace
} // namespace bankdesk_dialog_tests

namespace bankdesk_dialog_tests {
namespace {

// A mode chosen in the synthesizer modes' list: the variation banks'
// Browse is off in the modes without variation banks (1 and 2).
TEST_F(BankdeskDialogTest, ChoosingASynthesizerModeEnablesTheVariationBrowseByTheMode)
{
    std::vector<bool> browse;
    std::vector<int> modes;
    auto choose = [&](int mode) {
        CWnd* list = Dialog().GetDlgItem(IDC_SYNTH_MODES);
        // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELENDOK a
        // user's choice would send is sent by hand.
        list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(mode));
        Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SYNTH_MODES, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
        browse.push_back(Dialog().GetDlgItem(IDC_VARIATION_BROWSE)->IsWindowEnabled() != FALSE);
        modes.push_back(Dialog().GetSelectedSynthMode());
    };
    bool modified = false;
    Run({[&](HWND) {
        // Modes 1 and 2 come first so Browse is seen turned off twice and then turned back on by
        // mode 0.
        for (int mode : {1, 2, 0})
            choose(mode);
        modified = Dialog().IsModified() != FALSE;
    }});
    EXPECT_EQ(browse, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(modified);
}

} // namespace
} // namespace bankdesk_dialog_tests
