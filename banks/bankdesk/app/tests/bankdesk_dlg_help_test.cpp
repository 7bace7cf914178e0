// The main dialog's tooltips and context help as tables: each control's
// tip text as the tooltip asks for it, and each control's help topic as F1
// reaches the help file through the framework (and Help Topics its finder);
// the Help buttons of its dialogs, without a help file to show.

#include "banks/bankdesk/app/tests/bankdesk_dlg_fixture.h"

#include "banks/banktext/banktext_ids.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"

#include <functional>
#include <iterator>

namespace bankdesk_dialog_tests {
namespace {

// The tooltip's question about a tool named by its window.
std::string AskTip(CWnd& dialog, HWND tool, UINT flags = TTF_IDISHWND)
{
    NMTTDISPINFO info;
    info.hdr.hwndFrom = dialog.GetToolTipWindow();
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(tool);
    info.hdr.code = TTN_NEEDTEXT;
    info.uFlags = flags;
    dialog.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.lpszText ? info.lpszText : "<none>";
}

TEST_F(BankdeskDialogTest, EachControlShowsItsTip)
{
    struct Row {
        UINT id;
        std::string tip;
    };
    const Row rows[] = {
        {IDC_VARIATION_BROWSE, "Select New User Bank"},
        {IDC_SYNTH_BROWSE, "Select New Synth Bank"},
        {IDC_USER_PRESET_BROWSE, "Select New Instrument"},
        {IDC_VARIATION_RESTORE, "Clear user settings/restore defaults"},
        {IDC_USER_PRESET_RESTORE, "Clear user settings/restore defaults"},
        {IDC_AUDITION_BANK, "Select Bank to Audition"},
        {IDC_AUDITION_PRESET, "Select Preset to Audition"},
        // Lists without a selection's description show their own text.
        {IDC_VARIATION_BANKS, "SoundFont Bank"},
        {IDC_USER_PRESETS, "Sound Font Presets"},
        // No MIDI input open: the button's own text.
        {IDC_MIDI_IN, "Open/Close External MIDI In Device"},
        {IDC_POWER, "Power"},
        {IDC_GM_CONTROLLERS,
         "Sets sliders to General MIDI mode.These are typical controllers used on MIDI presets."},
        {IDC_QOR_CONTROLLERS,
         "Sets sliders to Qor Enhancement mode. These provide extra enhancements on many presets."},
        {IDC_USER_CONTROLLERS, "Allows you to set your own slider configuration."},
        {IDC_MIDI_RESET, "Turns off all voices, sets state of MIDI controllers to default."},
        {IDC_LOCK, "Lock Sound Configuration"},
        {IDC_FACTORY_USER, "Toggle between Factory Synth Modes and User Synth Modes."},
        {IDC_SUSTAIN, "Sustain Off"},
        {IDC_OCTAVE_SLIDER, "Octave C2 to G5"},
        // A control without a text of its own has an empty tip.
        {IDC_DRUM_CHANNEL, ""},
    };
    std::vector<std::string> tips, sliderTips, choiceTips;
    std::string synthModes, memory, unnamed, byRectangle;
    Run({[&](HWND) {
        for (const Row& row : rows)
            tips.push_back(AskTip(Dialog(), Dialog().GetDlgItem(static_cast<int>(row.id))->GetSafeHwnd()));
        for (int i = 0; i < 4; ++i) {
            sliderTips.push_back(
                AskTip(Dialog(), Dialog().GetDlgItem(IDC_CONTROLLER_SLIDER_1 + i)->GetSafeHwnd()));
            choiceTips.push_back(
                AskTip(Dialog(), Dialog().GetDlgItem(IDC_CONTROLLER_CHOICE_1 + i)->GetSafeHwnd()));
        }
        synthModes = AskTip(Dialog(), Dialog().GetDlgItem(IDC_SYNTH_MODES)->GetSafeHwnd());
        memory = AskTip(Dialog(), Dialog().Memory().GetSafeHwnd());
        CWnd noId;
        noId.CreateEx(0, "STATIC", "", WS_CHILD, RECT{0, 0, 5, 5}, &Dialog(), 0);
        unnamed = AskTip(Dialog(), noId.GetSafeHwnd());
        noId.DestroyWindow();
        byRectangle = AskTip(Dialog(), Dialog().GetDlgItem(IDC_LOCK)->GetSafeHwnd(), 0);
    }});
    ASSERT_EQ(tips.size(), std::size(rows));
    for (std::size_t i = 0; i < tips.size(); ++i)
        EXPECT_EQ(tips[i], rows[i].tip) << rows[i].id;
    // The controller slots: the controller's name and its value, from the
    // slider and from its list alike.
    const char* names[] = {"Modulation Wheel", "Pitch Wheel", "Volume", "Pan"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sliderTips[i].rfind(names[i], 0), 0u) << sliderTips[i];
        EXPECT_EQ(choiceTips[i], sliderTips[i]);
    }
    // The synthesizer modes: the mode and its file.
    EXPECT_EQ(synthModes.rfind("2M Standard - ", 0), 0u) << synthModes;
    EXPECT_NE(synthModes.find("VIRUREV.SF2"), std::string::npos) << synthModes;
    EXPECT_EQ(memory, "Memory Indicator");
    EXPECT_EQ(unnamed, "<none>");
    EXPECT_EQ(byRectangle, "<none>");
}

// F1 on a control asks the help file for its topic; a control without one
// asks for -1.
TEST_F(BankdeskDialogTest, EachControlOpensItsHelpTopic)
{
    struct Row {
        UINT id;
        int context;
    };
    const Row rows[] = {
        {IDC_VARIATION_BROWSE, 178},
        {IDC_SYNTH_BROWSE, 178},
        {IDC_USER_PRESET_BROWSE, 178},
        {IDC_VARIATION_RESTORE, 179},
        {IDC_USER_PRESET_RESTORE, 179},
        {IDC_SYNTH_MODES, 181},
        {IDC_VARIATION_BANKS, 182},
        {IDC_USER_PRESETS, 183},
        {IDC_AUDITION_BANK, 184},
        {IDC_AUDITION_PRESET, 185},
        {IDC_MIDI_IN, 187},
        {IDC_OCTAVE_SLIDER, 188},
        {IDC_CONTROLLER_SLIDER_1, 189},
        {IDC_CONTROLLER_SLIDER_4, 189},
        {IDC_CONTROLLER_CHOICE_1, 190},
        {IDC_CONTROLLER_CHOICE_4, 190},
        {IDC_GM_CONTROLLERS, 192},
        {IDC_QOR_CONTROLLERS, 193},
        {IDC_USER_CONTROLLERS, 194},
        {IDC_MIDI_RESET, 195},
        {IDC_SUSTAIN, 202},
        {IDC_DRUM_CHANNEL, 229},
        {IDC_LOCK, 232},
        {IDC_FACTORY_USER, 233},
        {IDC_KEYBOARD_PLACE, -1},
    };
    std::vector<int> contexts;
    Run({[&](HWND) {
        for (const Row& row : rows) {
            // F1 in the control: WM_HELP with the control's id.
            HELPINFO info;
            info.iCtrlId = static_cast<int>(row.id);
            info.hItemHandle = Dialog().GetDlgItem(static_cast<int>(row.id))->GetSafeHwnd();
            const std::size_t before = win_shell::HelpRequests().size();
            Dialog().SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            const auto requests = win_shell::HelpRequests();
            if (requests.size() != before + 1 || requests.back().command != HELP_CONTEXT) {
                contexts.push_back(-2);
                continue;
            }
            contexts.push_back(static_cast<int>(static_cast<DWORD>(requests.back().data)));
            EXPECT_EQ(Dialog().GetHelpContext(), row.context);
        }
    }});
    ASSERT_EQ(contexts.size(), std::size(rows));
    for (std::size_t i = 0; i < contexts.size(); ++i)
        EXPECT_EQ(contexts[i], rows[i].context) << rows[i].id;
}

// The real key on a focused control, and Help > Help Topics.
TEST_F(BankdeskDialogTest, F1AndHelpTopicsReachTheHelpFile)
{
    Run({[&](HWND) {
             Dialog().GetDlgItem(IDC_MIDI_RESET)->SetFocus();
             win_input::PressAndReleaseKey(VK_F1);
         },
         [&](HWND) { Command(ID_HELP_TOPICS); }});
    const auto requests = win_shell::HelpRequests();
    std::vector<std::pair<UINT, ULONG_PTR>> asked;
    for (const auto& request : requests)
        if (request.command != HELP_QUIT) asked.emplace_back(request.command, request.data);
    EXPECT_EQ(asked, (std::vector<std::pair<UINT, ULONG_PTR>>{{HELP_CONTEXT, 195}, {HELP_FINDER, 0}}));
}

// The Help button of each of its dialogs: with no help file to show, a box
// over the dialog says so, and where to read instead.
TEST_F(BankdeskDialogTest, EachDialogsHelpButtonSaysInABoxOverItThatThereIsNoHelpFile)
{
    const struct {
        const char* what;
        std::function<void()> open;
        UINT help;
    } dialogs[] = {
        {"Global Preferences", [&] { Dialog().PostMessage(WM_COMMAND, ID_EDIT_PREFERENCES); },
         IDC_PREFERENCES_HELP},
        {"Select Synthesizer Mode", [&] { Click(IDC_FACTORY_USER); }, IDC_SYNTH_MODE_HELP},
        {"Select MIDI In Device", [&] { Click(IDC_MIDI_IN); }, IDC_MIDI_IN_HELP},
    };
    std::vector<HWND> opened(std::size(dialogs));
    std::vector<Step> steps;
    for (std::size_t i = 0; i < std::size(dialogs); ++i) {
        steps.push_back([&, i](HWND) { dialogs[i].open(); });
        steps.push_back([&, i](HWND dialog) {
            opened[i] = dialog;
            RECT button{};
            ::GetWindowRect(::GetDlgItem(dialog, static_cast<int>(dialogs[i].help)), &button);
            win_input::Click({(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        });
        steps.push_back([](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    }
    Run(steps);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), std::size(dialogs));
    for (std::size_t i = 0; i < std::size(dialogs); ++i) {
        SCOPED_TRACE(dialogs[i].what);
        EXPECT_NE(opened[i], Dialog().GetSafeHwnd());
        EXPECT_EQ(boxes[i].owner, opened[i]);
        EXPECT_EQ(boxes[i].caption, app.AppName());
        EXPECT_EQ(boxes[i].text, kNoHelpFileText);
    }
}

} // namespace
} // namespace bankdesk_dialog_tests
