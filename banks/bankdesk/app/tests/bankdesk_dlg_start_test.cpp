// The main dialog started on the card's synthesizer: its window, the places
// of its controls over the skin, its title, the panels bound and the
// controller defaults sent, how it closes (not by Enter or Escape, not while
// the controller worker is busy), and its look in factory and user modes.

#include "banks/bankdesk/app/tests/bankdesk_dlg_fixture.h"

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "banks/banktext/banktext_ids.h"
#include "platform/card/bankengine/testing/bank_engine_testing.h"
#include "platform/gdi/drawing_calls.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/paint.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/testing/text_clearance.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <string_view>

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

// Enter and Escape leave it open; File > Exit and the close box end it,
// unsaved changes or not, without a question.
TEST_F(BankdeskDialogTest, EnterAndEscapeLeaveItOpenAndExitOrTheCloseBoxEndIt)
{
    bool openAfterKeys = false, modified = false;
    const INT_PTR result =
        Run({[&](HWND) { Click(IDC_SUSTAIN); }, [&](HWND) { win_input::PressAndReleaseKey(VK_RETURN); },
             [&](HWND) { win_input::PressAndReleaseKey(VK_ESCAPE); },
             [&](HWND) {
                 openAfterKeys = Dialog().IsWindowVisible() != FALSE;
                 modified = Dialog().IsModified() != FALSE;
                 Command(ID_FILE_EXIT);
             }});
    EXPECT_TRUE(openAfterKeys);
    EXPECT_TRUE(modified);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
    EXPECT_TRUE(win_script::FileDialogsAsked().empty());
    // The close box.
    EXPECT_EQ(Run({[&](HWND) { Dialog().SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }}), IDCANCEL);
}

class BankdeskWithoutEngineTest : public BankdeskDialogTest {
  protected:
    BankdeskWithoutEngineTest() { withEngine = false; }
};

// A window of the program that turns its tooltips on (the credits' texts)
// takes the thread's message filter; once the dialog is active again its
// keys are its own again: Escape still does not close it, Ctrl+N still works.
TEST_F(BankdeskDialogTest, ItsKeysComeBackAfterAnotherWindowTookTheFilter)
{
    CWnd other;
    bool open = false;
    int channel = 0;
    Run({[&](HWND) {
             ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Other", WS_POPUP | WS_VISIBLE,
                                        RECT{0, 0, 80, 60}, nullptr, 0));
             other.EnableToolTips(TRUE);
             Click(IDC_DRUM_CHANNEL);
         },
         [&](HWND) { win_input::PressAndReleaseKey(VK_ESCAPE); },
         [&](HWND) {
             open = Dialog().IsWindowVisible() != FALSE;
             PressCtrl('N');
         },
         [&](HWND) {
             channel = Dialog().GetMidiChannel();
             other.DestroyWindow();
         }});
    EXPECT_TRUE(open);
    EXPECT_EQ(channel, 16);
}

// Without the bank engine the dialog ends at once, before any panel is
// bound; the engine binding has told the user.
TEST_F(BankdeskWithoutEngineTest, ItEndsAtOnce)
{
    ASSERT_TRUE(RegisterBankEngineDevice("Bankengine.DLL", "NoSuchEntry"));
    bool stepRan = false;
    const INT_PTR result = Run({[&](HWND) { stepRan = true; }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(stepRan);
    EXPECT_EQ(Dialog().Keyboard().GetSafeHwnd(), nullptr);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The Qor Zarn Drivers are not properly installed.");
}

// A click on the keyboard plays a note on the synthesizer, on channel 16.
TEST_F(BankdeskDialogTest, TheKeyboardPlaysTheSynthesizer)
{
    std::vector<DWORD> midi;
    Run({[&](HWND) {
             TakeMidi();
             const RECT keys = ScreenPlace(IDC_KEYBOARD_PLACE);
             win_input::Click({keys.left + 5, keys.bottom - 5});
         },
         [&](HWND) { midi = TakeMidi(); }});
    ASSERT_EQ(midi.size(), 2u);
    EXPECT_EQ(midi[0] & 0xFFFF, 0x9Fu | 36u << 8); // note on, C2, channel 16
    EXPECT_EQ(midi[1] & 0xFFFF, 0x8Fu | 36u << 8);
}

// The octave slider moved with a key held: the keyboard takes the new
// range at once, and once the thumb has rested for 100 ms (the dialog's
// timer 1) the range's name shows beside it until the key is let go.
TEST_F(BankdeskDialogTest, TheOctaveSliderMovesTheKeyboardAndNamesTheRangeWhileItRests)
{
    TestClock clock(0);
    int keyboardRange = -1;
    bool shownAtOnce = true, shownLater = false, shownAfterRelease = true;
    std::string hint;
    Run({[&](HWND) {
             Dialog().GetDlgItem(IDC_OCTAVE_SLIDER)->SetFocus();
             win_input::PressKey(VK_UP);
         },
         [&](HWND) {
             keyboardRange = Dialog().Keyboard().GetRange();
             shownAtOnce = Dialog().Octave().Hint().IsShown();
             clock.Advance(kOctaveHintDelay);
         },
         [&](HWND) {
             shownLater = Dialog().Octave().Hint().IsShown();
             hint = Dialog().Octave().Hint().GetText();
             win_input::ReleaseKey(VK_UP);
         },
         [&](HWND) { shownAfterRelease = Dialog().Octave().Hint().IsShown(); }});
    EXPECT_EQ(keyboardRange, 2);
    EXPECT_FALSE(shownAtOnce);
    EXPECT_TRUE(shownLater);
    EXPECT_EQ(hint, "Octave C5 to G8");
    EXPECT_FALSE(shownAfterRelease);
}

// A program change from MIDI input selects the audition preset and marks
// the configuration modified; the output port's opening retitles.
TEST_F(BankdeskDialogTest, PostedMessagesFromTheMidiThreadsReachTheirParts)
{
    int preset = -1;
    bool modified = false;
    std::string title;
    Run({[&](HWND) {
             Dialog().PostMessage(WM_BANKDESK_PROGRAM_CHANGE, 5, 0xFFFF);
             Dialog().SetWindowText("stale");
             Dialog().PostMessage(WM_BANKDESK_MIDI_OUT_OPENED);
         },
         [&](HWND) {
             preset = static_cast<int>(Dialog().GetDlgItem(IDC_AUDITION_PRESET)->SendMessage(CB_GETCURSEL));
             modified = Dialog().IsModified() != FALSE;
             title = Dialog().GetWindowText().c_str();
         }});
    EXPECT_EQ(preset, 5);
    EXPECT_TRUE(modified);
    EXPECT_EQ(title.rfind("Qor Zarn SoundFont Bank Manager : Using ", 0), 0u) << title;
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

// Each drop-down list of the dialog opens as tall as its resource makes it
// (several rows, not the one row of the field the skin places it over) and
// wide enough for its entries (a plain list draws a row's text 2 pixels in
// from either side; the owner-drawn ones narrow their font to fit).
TEST_F(BankdeskDialogTest, ItsDropDownListsOpenSeveralRowsHighAndShowTheirEntriesWhole)
{
    const struct {
        const char* what;
        UINT id;
    } lists[] = {
        {"synthesizer modes", IDC_SYNTH_MODES},   {"variation banks", IDC_VARIATION_BANKS},
        {"user presets", IDC_USER_PRESETS},       {"audition bank", IDC_AUDITION_BANK},
        {"audition preset", IDC_AUDITION_PRESET}, {"first controller", IDC_CONTROLLER_CHOICE_1},
    };
    struct Open {
        int rows = 0, items = 0;
        std::vector<std::string> cut; // entries wider than their rows
    };
    std::vector<Open> opened(std::size(lists));
    std::vector<Step> steps;
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        steps.push_back([&, i](HWND) { Click(lists[i].id); });
        steps.push_back([&, i](HWND) {
            HWND combo = Dialog().GetDlgItem(lists[i].id)->GetSafeHwnd();
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (!::SendMessage(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) ||
                !::IsWindowVisible(info.hwndList))
                return;
            RECT list{}, shown{};
            ::GetWindowRect(info.hwndList, &list);
            ::GetWindowRect(combo, &shown);
            UnionRect(&shown, &shown, &list);
            Look((std::string("bankdesk_drop_down_") + std::to_string(lists[i].id)).c_str(), &shown);
            const auto rowHeight = static_cast<int>(::SendMessage(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
            opened[i].rows = rowHeight > 0 ? (list.bottom - list.top) / rowHeight : 0;
            opened[i].items = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
            const bool plain =
                (::GetWindowLongPtr(combo, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0;
            RECT row{};
            ::SendMessage(info.hwndList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
            HDC dc = ::GetDC(info.hwndList);
            const HGDIOBJ old =
                ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(combo, WM_GETFONT, 0, 0)));
            for (int item = 0; plain && item < opened[i].items; ++item) {
                std::string text(static_cast<std::size_t>(::SendMessage(combo, CB_GETLBTEXTLEN, item, 0)),
                                 '\0');
                ::SendMessage(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
                SIZE size{};
                ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
                if (size.cx > row.right - row.left - 4) opened[i].cut.push_back(text);
            }
            ::SelectObject(dc, old);
            ::ReleaseDC(info.hwndList, dc);
            ::SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        });
    }
    Run(steps);
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        SCOPED_TRACE(lists[i].what);
        EXPECT_GE(opened[i].rows, std::min(opened[i].items, 4)) << "of " << opened[i].items << " items";
        EXPECT_THAT(opened[i].cut, ::testing::IsEmpty());
    }
}

// The texts drawn while it lives that are wider, in the font they are drawn
// in, than the box they are drawn in: cut, or ended in an ellipsis.
class CutTexts {
  public:
    CutTexts() { SetDrawingCallListener(&CutTexts::Listen, this); }
    ~CutTexts() { SetDrawingCallListener(nullptr, nullptr); }
    CutTexts(const CutTexts&) = delete;
    CutTexts& operator=(const CutTexts&) = delete;

    const std::vector<std::string>& Texts() const { return cut_; }

  private:
    static void Listen(const DrawingCall& call, void* self)
    {
        if (std::string_view(call.name) != "DrawText" || call.text.empty()) return;
        SIZE size{};
        ::GetTextExtentPoint32(call.dc, call.text.c_str(), static_cast<int>(call.text.size()), &size);
        if (size.cx > call.rect.right - call.rect.left)
            static_cast<CutTexts*>(self)->cut_.push_back(call.text);
    }

    std::vector<std::string> cut_;
};

// The closed field of each Preset list shows every factory preset's name
// whole, as its open list does.
TEST_F(BankdeskDialogTest, ItsPresetFieldsShowEveryFactoryPresetsNameWhole)
{
    const struct {
        const char* what;
        UINT id;
    } lists[] = {{"audition preset", IDC_AUDITION_PRESET}, {"user presets", IDC_USER_PRESETS}};
    std::vector<int> shown(std::size(lists));
    std::vector<std::vector<std::string>> cut(std::size(lists));
    Run({[&](HWND) {
        for (std::size_t i = 0; i < std::size(lists); ++i) {
            HWND combo = Dialog().GetDlgItem(lists[i].id)->GetSafeHwnd();
            CutTexts watch;
            const auto count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
            for (int item = 0; item < count; ++item) {
                ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
                ::RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                ++shown[i];
            }
            ::SendMessage(combo, CB_SETCURSEL, 0, 0);
            cut[i] = watch.Texts();
        }
        Look("bankdesk_preset_fields");
    }});
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        SCOPED_TRACE(lists[i].what);
        EXPECT_EQ(shown[i], 128);
        EXPECT_THAT(cut[i], ::testing::IsEmpty());
    }
}

// Every text of the dialog's controls whole inside its control (the skin's
// buttons and switches included), under no other, and no control covering
// another.
TEST_F(BankdeskDialogTest, ItsTextsAreWholeAndItsControlsApart)
{
    std::vector<std::string> faults;
    Run({[&](HWND dialog) { faults = win_testing::LayoutFaults(dialog); }});
    EXPECT_THAT(faults, ::testing::IsEmpty());
}

// Cancelling the mode choice changes nothing, not even the switch.
TEST_F(BankdeskDialogTest, CancellingTheModeChoiceChangesNothing)
{
    bool shown = true;
    int factory = -1, mode = -1;
    Run({[&](HWND) { Click(IDC_FACTORY_USER); },
         [](HWND chooser) { ::PostMessage(chooser, WM_COMMAND, IDCANCEL, 0); },
         [&](HWND) {
             shown = ShowsOn(IDC_FACTORY_USER);
             factory = Dialog().GetFactoryFlag();
             mode = Dialog().GetSelectedSynthMode();
         }});
    EXPECT_FALSE(shown);
    EXPECT_EQ(factory, 1);
    EXPECT_EQ(mode, 0);
}

} // namespace
} // namespace bankdesk_dialog_tests
