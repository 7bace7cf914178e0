// The main dialog started on the card's synthesizer: its window, the places
// of its controls over the skin, its title, the panels bound and the
// controller defaults sent, how it closes (not by Enter or Escape, not while
// the controller worker is busy), and its look in factory and user modes.

#include "banks/bankdesk/app/tests/bankdesk_dlg_fixture.h"

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "banks/banktext/banktext_ids.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell_testing.h"

namespace bankdesk_dialog_tests {
namespace {

std::vector<LONG> Sides(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}
std::vector<LONG> Sides(const SkinRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

TEST_F(BankdeskDialogTest, ItsWindowAndControlsSitWhereTheSkinHasThem)
{
    RECT window{}, client{};
    std::vector<std::pair<UINT, RECT>> places;
    bool powerVisible = true;
    const INT_PTR result = Run({[&](HWND) {
        CBankdeskDlg& d = Dialog();
        d.GetWindowRect(&window);
        d.GetClientRect(&client);
        powerVisible = d.GetDlgItem(IDC_POWER)->IsWindowVisible() != FALSE;
        for (UINT id : {IDC_MEMORY_PLACE, IDC_LOCK, IDC_SYNTH_MODES, IDC_AUDITION_BANK, IDC_KEYBOARD_PLACE,
                        IDC_OCTAVE_SLIDER, IDC_CONTROLLER_SLIDER_3, IDC_CONTROLLER_CHOICE_4, IDC_SUSTAIN,
                        IDC_QOR_CONTROLLERS, IDC_MIDI_IN, IDC_MIDI_RESET, IDC_VARIATION_RESTORE,
                        IDC_FACTORY_USER, IDC_DRUM_CHANNEL})
            places.emplace_back(id, ClientPlace(id));
    }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(window.right - window.left, bank_layout::kMainWindowWidth);
    EXPECT_EQ(window.bottom - window.top, bank_layout::kMainWindowHeight);
    EXPECT_FALSE(powerVisible);
    const std::vector<SkinRect> expected = {
        bank_layout::kMemoryPlace,          bank_layout::kLockSwitch,           bank_layout::kSynthModes,
        bank_layout::kAuditionBank,         bank_layout::kKeyboardPlace,        bank_layout::kOctaveSlider,
        bank_layout::kControllerSliders[2], bank_layout::kControllerChoices[3], bank_layout::kSustainSwitch,
        bank_layout::kPresetSwitches[1],    bank_layout::kMidiInButton,         bank_layout::kMidiResetButton,
        bank_layout::kVariationRestore,     bank_layout::kFactoryUserSwitch,    bank_layout::kDrumSwitch};
    ASSERT_EQ(places.size(), expected.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        // A combo's place is its closed field's; its height may follow its item height.
        const bool combo = places[i].first == IDC_SYNTH_MODES || places[i].first == IDC_AUDITION_BANK ||
                           places[i].first == IDC_CONTROLLER_CHOICE_4;
        auto got = Sides(places[i].second);
        auto want = Sides(expected[i]);
        if (combo) {
            got.pop_back();
            want.pop_back();
        }
        EXPECT_EQ(got, want) << places[i].first;
    }
}

TEST_F(BankdeskDialogTest, ItStartsWithThePanelsBoundAndTheControllerDefaultsSent)
{
    std::string title;
    int preset = -2, factory = -1, channel = 0;
    bool keyboard = false, memory = false;
    std::vector<DWORD> midi;
    Run({[&](HWND) {
        CBankdeskDlg& d = Dialog();
        title = d.GetWindowText().c_str();
        preset = d.GetControllerPreset();
        factory = d.GetFactoryFlag();
        channel = d.GetMidiChannel();
        keyboard = d.Keyboard().GetSafeHwnd() != nullptr && d.Keyboard().IsWindowVisible();
        memory = d.Memory().GetSafeHwnd() != nullptr;
        midi = TakeMidi();
    }});
    EXPECT_EQ(title.rfind("Qor Zarn SoundFont Bank Manager : Using ", 0), 0u) << title;
    EXPECT_EQ(preset, 0);
    EXPECT_EQ(factory, 1);
    EXPECT_EQ(channel, 16);
    EXPECT_TRUE(keyboard);
    EXPECT_TRUE(memory);
    // Every controller's start value went out on channel 16, volume 100 among them.
    EXPECT_NE(std::find(midi.begin(), midi.end(), 0xBFu | 7u << 8 | 100u << 16), midi.end());
}

TEST_F(BankdeskDialogTest, EnterAndEscapeLeaveItOpenAndTheCloseBoxEndsIt)
{
    bool openAfterKeys = false;
    const INT_PTR result = Run({[&](HWND) { win_input::PressAndReleaseKey(VK_RETURN); },
                                [&](HWND) { win_input::PressAndReleaseKey(VK_ESCAPE); },
                                [&](HWND) {
                                    CBankdeskDlg& d = Dialog();
                                    openAfterKeys = d.IsWindowVisible() != FALSE;
                                    Command(ID_FILE_EXIT);
                                }});
    EXPECT_TRUE(openAfterKeys);
    EXPECT_EQ(result, IDCANCEL);
}

// The factory modes as the program starts, then the user modes chosen
// with the factory/user switch (a bank browsed for the first user mode).
TEST_F(BankdeskDialogTest, ItLooksLikeTheSkinInFactoryAndUserModes)
{
    const std::string bank = WriteTestBank("Studio Grand.sf2", {{"Studio Grand", 0, 0}});
    bool factoryShown = false, userShown = true;
    std::vector<Step> steps = {[&](HWND) {
        factoryShown = !ShowsOn(IDC_FACTORY_USER);
        Look("bankdesk_main_dialog_factory");
        Click(IDC_FACTORY_USER);
    }};
    for (const Step& step : ChooseModeSteps(0, bank))
        steps.push_back(step);
    steps.push_back([&](HWND) {
        userShown = ShowsOn(IDC_FACTORY_USER);
        Look("bankdesk_main_dialog_user");
    });
    Run(steps);
    EXPECT_TRUE(factoryShown);
    EXPECT_TRUE(userShown);
    EXPECT_EQ(Dialog().GetFactoryFlag(), 0);
}

} // namespace
} // namespace bankdesk_dialog_tests
