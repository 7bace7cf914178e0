// The internal-sources dialog on the main mixer view over the recording fake
// of the engine. The engine's routing is scripted into the fake; its
// notifications are handed to the document's views as the document does.
// People act through injected clicks and keys, in the assign dialog too.

#include "mixer/surface/internal_sources/internal_source_view.h"
#include "mixer/surface/internal_sources/internal_sources_dlg.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/tests/surface_fixture.h"

#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_ids.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/text_clearance.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <map>

namespace surface_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns the fake's argument list into decimal strings; for example, {0, 9} becomes "0" and "9".
std::vector<std::string> Keys(std::initializer_list<int> values)
{
    std::vector<std::string> keys;
    for (int value : values)
        keys.push_back(std::to_string(value));
    return keys;
}

// Screen coordinates, as the injected mouse clicks need.
POINT CentreOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void WritePicture(HWND window, const std::string& name)
{
    // A picture is written only when the screenshot folder variable is set, so normal runs write
    // no files.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(window, std::string(folder) + "/" + name + ".png"));
    }
}

class InternalSources : public SurfaceTest {
  protected:
    // (device, channel) -> user strip; every other channel plays into its submix.
    using Routing = std::map<std::pair<int, int>, int>;

    // Every test starts with three user strips and no channel routed to any strip.
    void SetUp() override
    {
        SurfaceTest::SetUp();
        StartSurface(TypicalMixer());
        SetUserStrips(3);
        ScriptRouting({});
    }

    // `count` user strips, strip i fed by the input pair i (names "User i+1").
    void SetUserStrips(int count)
    {
        fake->SetValue("ZarnGetStripCount", Keys({StripUser}), count);
        // Strip i is fed by input 2i, which UserStripName turns into "User i+1".
        for (int strip = 0; strip < count; ++strip)
            fake->SetValue("ZarnGetPhysicalInputToStrip", Keys({StripUser, strip, 0}), 2 * strip);
    }
    void ScriptRouting(const Routing& routing)
    {
        // Scripts all 16 channels of each of the three devices. A channel left out of the map
        // therefore reads as back in its submix rather than keeping an earlier script's strip.
        for (int device = 0; device < 3; ++device)
            for (int channel = 0; channel < 16; ++channel) {
                const auto route = routing.find({device, channel});
                const bool toStrip = route != routing.end();
                // A channel routed to a strip reads as out of its submix (0) and names its strip.
                // Every other channel reads as in its submix, with 0xFFFF as its strip, so the
                // dialog shows no row for it.
                fake->SetValue("ZarnIsMidiChannelRoutedToMidiSubmix", Keys({device, channel}),
                               toStrip ? 0 : 1);
                fake->SetValue("ZarnGetMidiChannelUserSource", Keys({device, channel}),
                               toStrip ? route->second : 0xFFFF);
            }
    }
    // The engine announces a channel that left or rejoined its submix (23)
    // or moved between user strips (24).
    void Announce(LPARAM hint, int device, int channel)
    {
        Hint(hint, VarimixParamWords(static_cast<WORD>(device), static_cast<WORD>(channel)));
    }

    void Open()
    {
        // The sources window is modeless and found through the surface after the command.
        // TakeCalls drops the engine calls made while opening, so later checks see only their own
        // calls.
        Command(ID_SHOW_INTERNAL_SOURCES);
        dialog_ = dynamic_cast<CInternalSourcesDlg*>(surface_->GetInternalSourcesWindow());
        ASSERT_NE(dialog_, nullptr);
        list_ = dialog_->GetListView();
        ASSERT_NE(list_, nullptr);
        TakeCalls();
    }

    // Dispatches the queue as the program's loop does (PreTranslateMessage first).
    void PumpTranslated()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PreTranslateMessage runs first so the dialogs handle Tab, Enter and Escape as they
            // do in the program.
            if (app->PreTranslateMessage(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void ClickButton(int id)
    {
        // A real mouse click through the system queue, then pumped, so a disabled button ignores
        // it as it would a person's click.
        win_input::Click(CentreOf(GetDlgItem(dialog_->GetSafeHwnd(), id)));
        PumpTranslated();
    }
    void ClickRow(int row)
    {
        RECT rect{};
        list_->GetListCtrl().GetItemRect(row, &rect, LVIR_LABEL);
        // 5 pixels into the row's label, in the first column, lands on the row's text.
        POINT point{rect.left + 5, (rect.top + rect.bottom) / 2};
        ClientToScreen(list_->GetSafeHwnd(), &point);
        win_input::Click(point);
        PumpTranslated();
    }
    void ClickBesideRows()
    {
        RECT client{};
        list_->GetClientRect(&client);
        // 4 pixels above the client bottom lies below the rows in the tests that use it, so the
        // click selects nothing.
        POINT point{client.right / 2, client.bottom - 4};
        ClientToScreen(list_->GetSafeHwnd(), &point);
        win_input::Click(point);
        PumpTranslated();
    }

    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        CListCtrl& list = list_->GetListCtrl();
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(std::string(list.GetItemText(row, 0).c_str()) + " | " +
                           list.GetItemText(row, 1).c_str());
        return rows;
    }
    BOOL Enabled(int id) const { return IsWindowEnabled(GetDlgItem(dialog_->GetSafeHwnd(), id)); }
    std::vector<std::string> EngineCallsOf(const std::string& prefix)
    {
        std::vector<std::string> picked;
        for (const std::string& call : TakeCalls())
            if (call.rfind(prefix, 0) == 0) picked.push_back(call);
        return picked;
    }

    CInternalSourcesDlg* dialog_ = nullptr;
    CInternalSourceView* list_ = nullptr;
};

// Steps for the assign dialog: a key to its focused control, a click on OK.
void PressIn(HWND, int key, int times = 1)
{
    for (int n = 0; n < times; ++n)
        win_input::PressAndReleaseKey(key);
}
void ClickIn(HWND dialog, int id)
{
    // Clicks through the same input path as a person, so a disabled OK ignores the click.
    win_input::Click(CentreOf(GetDlgItem(dialog, id)));
}

TEST_F(InternalSources, ShowsARowForEveryChannelKindInDeviceOrder)
{
    // Channel 3 of each device, channel 10 of the first; the second device's
    // channel 1 names a strip that is gone, so it shows no strip name.
    ScriptRouting({{{0, 9}, 1}, {{0, 3}, 0}, {{1, 3}, 2}, {{2, 3}, 2}, {{1, 0}, 7}});
    Open();
    // Rows come in device order, then channel order, whatever the script's order. Strip 7 is past
    // the three strips, so its name is empty, and wave channel 3 shows as pair 7/8.
    EXPECT_THAT(Rows(), ElementsAre("MIDI A Channel 4 | User 1", "MIDI A Channel 10 | User 2",
                                    "MIDI B Channel 1 | ", "MIDI B Channel 4 | User 3", "Wave 7/8 | User 3"));
    EXPECT_TRUE(Enabled(IDC_SOURCES_REMOVE_ALL));
    EXPECT_TRUE(Enabled(IDC_SOURCES_REMOVE));
    EXPECT_TRUE(Enabled(IDC_SOURCES_CHANGE));
    EXPECT_TRUE(dialog_->IsWindowVisible());
}

TEST_F(InternalSources, EmptyListDisablesTheRowButtonsAndRemoveAllCallsNothing)
{
    Open();
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_FALSE(Enabled(IDC_SOURCES_REMOVE_ALL));
    EXPECT_FALSE(Enabled(IDC_SOURCES_REMOVE));
    EXPECT_FALSE(Enabled(IDC_SOURCES_CHANGE));
    dialog_->SendMessage(WM_COMMAND, IDC_SOURCES_REMOVE_ALL);
    EXPECT_THAT(EngineCallsOf("ZarnRoute"), IsEmpty());
}

TEST_F(InternalSources, AddRoutesAChannelToANewUserStripAndTheRowComesWithTheHint)
{
    Open();
    // The fake reports index 3, a fourth strip, for the strip about to be created.
    fake->SetValue("ZarnCreateUserInputStrip", {}, 3);
    // Tab from the kind list to the channel list, down to channel 10. Keys
    // go to the window that has the focus when they are pressed, so each
    // step waits for the last one to be handled.
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_TAB); });
    // In the channel list, nine presses from the first entry reach channel 10, data 9, because no
    // MIDI A channel is routed.
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_DOWN, 9); });
    win_script::ActInDialog([this](HWND assign) {
        // The fake gets its fourth strip before OK, as the engine would have after creating it.
        SetUserStrips(4);
        ClickIn(assign, IDOK);
    });
    // The queued steps act in the assign dialog this click opens, each one after the previous step
    // has been handled.
    ClickButton(IDC_SOURCES_ADD);
    EXPECT_THAT(EngineCallsOf("Zarn"),
                ::testing::IsSupersetOf({std::string("ZarnCreateUserInputStrip(&)"),
                                         std::string("ZarnRouteMidiChannelToUserSource(0, 9, 3)")}));
    EXPECT_THAT(Rows(), IsEmpty()) << "no row before the engine tells";
    ScriptRouting({{{0, 9}, 3}});
    Announce(HintMidiSubmixRoutingChanged, 0, 9);
    EXPECT_THAT(Rows(), ElementsAre("MIDI A Channel 10 | User 4"));
    EXPECT_TRUE(Enabled(IDC_SOURCES_REMOVE));
}

TEST_F(InternalSources, AddToAnExistingStripRoutesWithoutCreatingOne)
{
    // Wave pair 1/2 is routed to strip 0, so the Wave channel list starts at pair 3/4.
    ScriptRouting({{{2, 0}, 0}});
    Open();
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_DOWN, 2); }); // the kind list: Wave
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_TAB); });
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_TAB); });     // past the channels
    // In add mode the destination list starts with the new-strip entry, so two presses reach strip
    // index 1, "User 2".
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_DOWN, 2); }); // "User 2"
    win_script::ActInDialog([](HWND assign) { ClickIn(assign, IDOK); });
    ClickButton(IDC_SOURCES_ADD);
    // Pair 1/2 is taken, so pair 3/4 (channel 1) is the first one offered.
    EXPECT_THAT(EngineCallsOf("Zarn"), ::testing::Contains("ZarnRouteMidiChannelToUserSource(2, 1, 1)"));
    EXPECT_EQ(fake->CountCalls("ZarnCreateUserInputStrip"), 0);
}

TEST_F(InternalSources, NoNewStripLeftIsToldAndRoutesNothing)
{
    // Every strip slot is taken, so adding to a new strip must stop with a message before any
    // engine call.
    SetUserStrips(kMaxUserStrips);
    Open();
    // The answer to the message box is queued before the box appears.
    win_script::AnswerMessageBox(IDOK);
    // OK with the defaults: the first free MIDI A channel and the new-strip entry.
    win_script::ActInDialog([](HWND assign) { ClickIn(assign, IDOK); });
    ClickButton(IDC_SOURCES_ADD);
    const auto asked = win_script::MessageBoxesAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, LoadResString(IDS_NO_USER_STRIP_LEFT));
    EXPECT_EQ(asked[0].caption, "Internal Sources");
    EXPECT_EQ(fake->CountCalls("ZarnCreateUserInputStrip"), 0);
    EXPECT_EQ(fake->CountCalls("ZarnRouteMidiChannelToUserSource"), 0);
}

TEST_F(InternalSources, AKindWithEveryChannelRoutedCannotBeConfirmed)
{
    // All six wave pairs are routed, leaving the Wave channel list empty.
    Routing all;
    for (int channel = 0; channel < 6; ++channel)
        all[{2, channel}] = 0;
    ScriptRouting(all);
    Open();
    bool okEnabled = true;
    LRESULT channelsOffered = -1;
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_DOWN, 2); }); // Wave
    win_script::ActInDialog([&](HWND assign) {
        okEnabled = IsWindowEnabled(GetDlgItem(assign, IDOK));
        channelsOffered = SendDlgItemMessage(assign, IDC_ASSIGN_CHANNEL, CB_GETCOUNT, 0, 0);
        ClickIn(assign, IDOK);      // refused while disabled
        PressIn(assign, VK_RETURN); // Enter ends nothing either
    });
    // Escape is the only way out of a choice that cannot be confirmed.
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_ESCAPE); });
    ClickButton(IDC_SOURCES_ADD);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(channelsOffered, 0);
    // No step is left over, so the dialog stayed open through both the OK click and Enter, and the
    // Escape step was reached.
    EXPECT_EQ(win_script::DialogStepsLeft(), 0u);
    EXPECT_EQ(fake->CountCalls("ZarnRouteMidiChannelToUserSource"), 0);
    EXPECT_EQ(fake->CountCalls("ZarnCreateUserInputStrip"), 0);
}

TEST_F(InternalSources, ChangeMovesTheSelectedChannelAndHint24RefreshesItsRow)
{
    ScriptRouting({{{0, 1}, 0}, {{1, 4}, 1}});
    Open();
    // Row 1 is MIDI B channel 5, routed to strip 1, "User 2"; in change mode that strip is
    // preselected.
    ClickRow(1);
    bool kindEnabled = true;
    win_script::ActInDialog([&](HWND assign) {
        kindEnabled = IsWindowEnabled(GetDlgItem(assign, IDC_ASSIGN_KIND));
        PressIn(assign, VK_DOWN); // from "User 2" to "User 3"
        ClickIn(assign, IDOK);
    });
    ClickButton(IDC_SOURCES_CHANGE);
    EXPECT_FALSE(kindEnabled);
    // Only the destination changes; the device and channel come from the selected row.
    EXPECT_THAT(EngineCallsOf("ZarnRoute"), ElementsAre("ZarnRouteMidiChannelToUserSource(1, 4, 2)"));
    ScriptRouting({{{0, 1}, 0}, {{1, 4}, 2}});
    // Another row is selected when the move is told: the moved row still follows.
    ClickRow(0);
    Announce(HintMidiUserSourceRoutingChanged, 1, 4);
    EXPECT_THAT(Rows(), ElementsAre("MIDI A Channel 2 | User 1", "MIDI B Channel 5 | User 3"));
}

TEST_F(InternalSources, ChangeWithoutAValidDestinationRoutesNothing)
{
    ScriptRouting({{{0, 1}, 0}});
    Open();
    ClickRow(0);
    // The strip the channel plays into went away meanwhile.
    fake->SetValue("ZarnGetMidiChannelUserSource", Keys({0, 1}), 9);
    bool okEnabled = true;
    win_script::ActInDialog([&](HWND assign) {
        okEnabled = IsWindowEnabled(GetDlgItem(assign, IDOK));
        PressIn(assign, VK_RETURN);
    });
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_ESCAPE); });
    ClickButton(IDC_SOURCES_CHANGE);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(fake->CountCalls("ZarnRouteMidiChannelToUserSource"), 0);
}

TEST_F(InternalSources, RemoveAndChangeWithoutASelectionAskForOne)
{
    ScriptRouting({{{0, 1}, 0}});
    Open();
    // A click below the only row clears the selection, which disables Remove and Change.
    ClickBesideRows();
    EXPECT_FALSE(Enabled(IDC_SOURCES_REMOVE));
    // A person may still press the disabled buttons' commands by keyboard.
    dialog_->SendMessage(WM_COMMAND, IDC_SOURCES_REMOVE);
    dialog_->SendMessage(WM_COMMAND, IDC_SOURCES_CHANGE);
    const auto asked = win_script::MessageBoxesAsked();
    // There is one message box per command; the first is checked for its text and for the sources
    // window as its owner.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, LoadResString(IDS_SELECT_A_ROW));
    EXPECT_EQ(asked[0].owner, dialog_->GetSafeHwnd());
    // The prefix covers both the submix and the user-strip routing calls.
    EXPECT_EQ(fake->CountCalls("ZarnRouteMidiChannel"), 0);
}

TEST_F(InternalSources, RemoveSendsTheChannelBackAndTheRowGoesWithTheHint)
{
    ScriptRouting({{{0, 1}, 0}, {{2, 2}, 1}});
    Open();
    ClickRow(1);
    EXPECT_TRUE(Enabled(IDC_SOURCES_REMOVE));
    ClickButton(IDC_SOURCES_REMOVE);
    // The routing call goes out, but the row stays until the engine's notification arrives.
    EXPECT_THAT(EngineCallsOf("ZarnRoute"), ElementsAre("ZarnRouteMidiChannelToMidiSubmix(2, 2)"));
    EXPECT_EQ(Rows().size(), 2u);
    ScriptRouting({{{0, 1}, 0}});
    Announce(HintMidiSubmixRoutingChanged, 2, 2);
    EXPECT_THAT(Rows(), ElementsAre("MIDI A Channel 2 | User 1"));
    EXPECT_FALSE(Enabled(IDC_SOURCES_REMOVE));
    EXPECT_FALSE(Enabled(IDC_SOURCES_CHANGE));
    EXPECT_TRUE(Enabled(IDC_SOURCES_REMOVE_ALL));
}

TEST_F(InternalSources, RemoveAllSendsEveryChannelBackAndEmptiesTheList)
{
    ScriptRouting({{{0, 1}, 0}, {{1, 15}, 1}, {{2, 5}, 2}});
    Open();
    ClickButton(IDC_SOURCES_REMOVE_ALL);
    // Remove All sends each row's channel back in row order and empties the list at once, without
    // waiting for notifications.
    EXPECT_THAT(EngineCallsOf("ZarnRoute"), ElementsAre("ZarnRouteMidiChannelToMidiSubmix(0, 1)",
                                                        "ZarnRouteMidiChannelToMidiSubmix(1, 15)",
                                                        "ZarnRouteMidiChannelToMidiSubmix(2, 5)"));
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_FALSE(Enabled(IDC_SOURCES_REMOVE_ALL));
    // The notifications that follow find no rows.
    ScriptRouting({});
    Announce(HintMidiSubmixRoutingChanged, 1, 15);
    EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(InternalSources, ReloadReadsEveryRowAgain)
{
    ScriptRouting({{{0, 1}, 0}});
    Open();
    ScriptRouting({{{1, 2}, 2}, {{2, 0}, 1}});
    // A reload rebuilds every row from the engine: the old MIDI A row goes and both new rows
    // appear.
    Hint(HintMixerReloaded, 0);
    EXPECT_THAT(Rows(), ElementsAre("MIDI B Channel 3 | User 3", "Wave 1/2 | User 2"));
}

TEST_F(InternalSources, AUserStripThatComesOrGoesRenewsTheNames)
{
    Open();
    EXPECT_EQ(list_->UserSourceNames().size(), 3u);
    // The fake loses a strip before the hint that announces the removal, as the engine would.
    SetUserStrips(2);
    Hint(HintStripRemoved, VarimixParamWords(StripUser, 2));
    EXPECT_EQ(list_->UserSourceNames().size(), 2u);
}

TEST_F(InternalSources, TabWalksTheRowsThenTheButtons)
{
    ScriptRouting({{{0, 1}, 0}, {{0, 2}, 0}, {{0, 3}, 0}});
    Open();
    ClickRow(0);
    const HWND add = GetDlgItem(dialog_->GetSafeHwnd(), IDC_SOURCES_ADD);
    const HWND help = GetDlgItem(dialog_->GetSafeHwnd(), IDC_SOURCES_HELP);
    // With the first of three rows focused, two presses stay inside the list, moving from row to
    // row.
    for (int press = 0; press < 2; ++press) {
        win_input::PressAndReleaseKey(VK_TAB);
        PumpTranslated();
        EXPECT_EQ(GetFocus(), list_->GetSafeHwnd());
    }
    win_input::PressAndReleaseKey(VK_TAB);
    PumpTranslated();
    // The third press leaves for Add, and the list's focus row is back on row 0.
    EXPECT_EQ(GetFocus(), add);
    EXPECT_EQ(list_->GetFocusIndex(), 0);

    list_->SetFocus();
    win_input::PressKey(VK_SHIFT);
    win_input::PressAndReleaseKey(VK_TAB);
    win_input::ReleaseKey(VK_SHIFT);
    PumpTranslated();
    // Shift+Tab from the list leaves backwards for Help, with the focus row on the last row, 2.
    EXPECT_EQ(GetFocus(), help);
    EXPECT_EQ(list_->GetFocusIndex(), 2);
}

TEST_F(InternalSources, TabInAnEmptyListLeavesForAdd)
{
    Open();
    list_->SetFocus();
    win_input::PressAndReleaseKey(VK_TAB);
    PumpTranslated();
    // With no rows to walk, Tab leaves the list at once.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog_->GetSafeHwnd(), IDC_SOURCES_ADD));
}

TEST_F(InternalSources, EscapeHidesTheDialogThroughTheView)
{
    Open();
    EXPECT_TRUE(surface_->IsInternalSourcesShown());
    // IDCANCEL, as Escape sends, hides the dialog rather than destroying it: the next command
    // shows the same object again.
    dialog_->SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
    EXPECT_FALSE(dialog_->IsWindowVisible());
    EXPECT_FALSE(surface_->IsInternalSourcesShown());
    Command(ID_SHOW_INTERNAL_SOURCES);
    EXPECT_TRUE(dialog_->IsWindowVisible());
    EXPECT_EQ(dynamic_cast<CInternalSourcesDlg*>(surface_->GetInternalSourcesWindow()), dialog_);
}

TEST_F(InternalSources, ItsPlaceIsKeptAndAnOffScreenPlaceIsNotUsed)
{
    const CRegistrySettings settings;
    // A stored left of 0xFFFFFFFF lies off screen, so the dialog opens at left 0 while the stored
    // top of 120 is kept.
    settings.SetDword("Settings", "Internal Sources Left", 0xFFFFFFFF);
    settings.SetDword("Settings", "Internal Sources Top", 120);
    Open();
    RECT rect{};
    dialog_->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 120);
    // The moved place, 40 and 60, must be written back when the surface closes.
    dialog_->MoveWindow(40, 60, rect.right - rect.left, rect.bottom - rect.top);
    CloseSurface();
    DWORD left = 0, top = 0;
    settings.GetDword("Settings", "Internal Sources Left", &left);
    settings.GetDword("Settings", "Internal Sources Top", &top);
    EXPECT_EQ(left, 40u);
    EXPECT_EQ(top, 60u);
}

// A stored place on the screen that would leave part of the dialog off the
// work area (dragged to the screen's corner, then closed) opens whole on it.
TEST_F(InternalSources, AStoredPlaceAtTheScreensBottomRightOpensWholeOnTheWorkArea)
{
    const CRegistrySettings settings;
    settings.SetDword("Settings", "Internal Sources Left", 1000);
    settings.SetDword("Settings", "Internal Sources Top", 730);
    Open();
    RECT rect{}, work{};
    dialog_->GetWindowRect(&rect);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The dialog is shifted up and left until its bottom-right corner meets the work area's.
    EXPECT_EQ(rect.right, work.right);
    EXPECT_EQ(rect.bottom, work.bottom);
}

TEST_F(InternalSources, ItStaysWithinTheWorkArea)
{
    Open();
    RECT work{0, 30, 1024, 700};
    // Sets the system work area so the limits below are known: top 30 and bottom 700.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0));
    RECT dragged{10, 0, 331, 195};
    // A drag whose top would rise above the work area's top is clamped to 30.
    dialog_->SendMessage(WM_MOVING, WMSZ_TOP, reinterpret_cast<LPARAM>(&dragged));
    EXPECT_EQ(dragged.top, 30);
    dialog_->MoveWindow(20, 600, 331, 195);
    work.bottom = 650;
    // Shrinking the work area to end at 650 while the dialog ends at 795 (600 + 195), with a
    // change notification, pulls the dialog up until it ends at 650.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, &work, SPIF_SENDCHANGE));
    Pump();
    RECT now{};
    dialog_->GetWindowRect(&now);
    EXPECT_EQ(now.bottom, 650);
}

TEST_F(InternalSources, Pictures)
{
    ScriptRouting({{{0, 9}, 1}, {{1, 0}, 0}, {{2, 3}, 2}});
    Open();
    ClickRow(1);
    Pump();
    WritePicture(dialog_->GetSafeHwnd(), "internal_sources");
    const BitmapPixels picture = WindowPicture(dialog_->GetSafeHwnd());
    // A lower bound only, since the sources window's exact size is not fixed here.
    EXPECT_GT(picture.width, 300u);
    // Texts whole in their controls, no control covering another.
    EXPECT_THAT(win_testing::LayoutFaults(dialog_->GetSafeHwnd()), ::testing::IsEmpty());
    BitmapPixels assignPicture;
    std::vector<std::string> assignFaults;
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_TAB); });
    // Four presses down in the channel list reach channel 5, so the picture shows a changed
    // selection.
    win_script::ActInDialog([](HWND assign) { PressIn(assign, VK_DOWN, 4); });
    win_script::ActInDialog([&](HWND assign) {
        UpdateWindow(assign);
        WritePicture(assign, "internal_sources_assign");
        assignPicture = WindowPicture(assign);
        assignFaults = win_testing::LayoutFaults(assign);
        // Escape ends the assign dialog after the picture is taken, so nothing is routed.
        PressIn(assign, VK_ESCAPE);
    });
    ClickButton(IDC_SOURCES_ADD);
    // The assign dialog must keep its fixed size of 173 by 210 pixels.
    EXPECT_EQ(assignPicture.width, 173u);
    EXPECT_EQ(assignPicture.height, 210u);
    EXPECT_THAT(assignFaults, ::testing::IsEmpty());
}

} // namespace
} // namespace surface_tests
