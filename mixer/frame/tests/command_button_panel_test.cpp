// The command button panel on the started mixer: its nine buttons from the
// table, clicks (injected) reaching the view, the application and the
// engine, the view's calls pressing and disabling buttons, the stereo mix's
// link restored, tool tips, help contexts and the view options menu.

#include "mixer/frame/tests/frame_fixture.h"

#include "mixer/frame/command_buttons.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/app/mixdesk_messages.h"

#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "platform/resources/resource_chain.h"
#include "platform/testing/temp_places.h"
#include "platform/gdi/gdi.h"
#include "platform/win/painting/resource_bitmaps.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace frame_tests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps, in order, only the recorded calls whose text begins with the name followed by "(", so one
// name does not also catch a longer name that shares its start. The list is taken by value and
// filtered in place.
std::vector<std::string> CallsOf(std::vector<std::string> calls, const std::string& name)
{
    std::erase_if(calls, [&](const std::string& call) { return call.rfind(name + "(", 0) != 0; });
    return calls;
}

class CommandButtonPanelTest : public FrameTest {
  protected:
    void StartPanel()
    {
        ASSERT_NE(StartMixer(), nullptr);
        ASSERT_NE(Panel(), nullptr);
        // Drops the calls recorded while starting, so each test sees only the calls its own
        // actions caused.
        fake->TakeCalls();
    }
    COwnerDrawButton* Button(UINT id) { return Panel()->GetButton(id); }
    // The panel's answer to a tool tip's request for a button's text.
    std::string AskTip(UINT id)
    {
        NMTTDISPINFO info;
        // Builds the request a tool tip sends for a tool registered by window handle: idFrom
        // carries the button's HWND and TTF_IDISHWND marks it as such. The panel writes its answer
        // into lpszText, and a null pointer there is read as an empty string.
        info.hdr.hwndFrom = Panel()->GetToolTipWindow();
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(PanelButton(id));
        info.hdr.code = TTN_NEEDTEXT;
        info.uFlags = TTF_IDISHWND;
        Panel()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return info.lpszText ? info.lpszText : "";
    }
};

TEST_F(CommandButtonPanelTest, TheNineButtonsStandWhereTheTableSaysWithTheirPictures)
{
    StartPanel();
    RECT panel{};
    GetWindowRect(Panel()->GetSafeHwnd(), &panel);
    // The panel's window must measure exactly the panel size constants.
    EXPECT_EQ(panel.right - panel.left, command_buttons::kPanelWidth);
    EXPECT_EQ(panel.bottom - panel.top, command_buttons::kPanelHeight);
    // Each table row is checked against its live button: its offset from the panel's top-left
    // corner, a size equal to its normal bitmap's, its toggle mode and its visibility.
    for (const command_buttons::Button& row : command_buttons::Table()) {
        HWND button = PanelButton(row.id);
        ASSERT_NE(button, nullptr) << row.id;
        RECT rect{};
        GetWindowRect(button, &rect);
        EXPECT_EQ(rect.left - panel.left, row.x) << row.id;
        EXPECT_EQ(rect.top - panel.top, row.y) << row.id;
        BITMAP picture{};
        // The normal bitmap is loaded only to read its width and height, and it is deleted
        // straight after.
        HBITMAP normal = LoadBitmap(AfxGetResourceHandle(), static_cast<UINT>(row.normal));
        ASSERT_NE(normal, nullptr) << row.id;
        GetObjectW(normal, sizeof picture, &picture);
        DeleteObject(normal);
        EXPECT_EQ(rect.right - rect.left, picture.bmWidth) << row.id;
        EXPECT_EQ(rect.bottom - rect.top, picture.bmHeight) << row.id;
        // IsToggleMode gives a BOOL, so it is turned into a bool with != FALSE before it is
        // compared with the table.
        EXPECT_EQ(Button(row.id)->IsToggleMode() != FALSE, row.toggle) << row.id;
        EXPECT_TRUE(IsWindowVisible(button)) << row.id;
    }
    const BitmapPixels picture = Picture("main_frame_with_panel");
    // Only checks that a picture could be taken; no pixels are compared.
    ASSERT_FALSE(picture.pixels.empty());
}

TEST_F(CommandButtonPanelTest, ClicksShowTheWindowsAndAddStripsThroughTheView)
{
    StartPanel();
    // The tip follows the state: it offers to show the list before the first click and to hide it
    // after; the second click hides the list again.
    EXPECT_EQ(AskTip(31), LoadResString(IDS_TIP_SHOW_EFFECTS_LIST));
    Click(PanelButton(31));
    EXPECT_TRUE(View()->IsEffectsListShown());
    EXPECT_EQ(AskTip(31), LoadResString(IDS_TIP_HIDE_EFFECTS_LIST));
    Click(PanelButton(31));
    EXPECT_FALSE(View()->IsEffectsListShown());

    Click(PanelButton(33));
    EXPECT_TRUE(View()->IsInternalSourcesShown());
    EXPECT_EQ(AskTip(33), LoadResString(IDS_TIP_HIDE_INTERNAL_SOURCES));

    Click(PanelButton(36));
    // Adding a strip reaches the engine: exactly one create call is recorded for one click.
    EXPECT_THAT(CallsOf(fake->TakeCalls(), "ZarnCreateUserInputStrip"), ElementsAre("ZarnCreateUserInputStrip(&)"));
}

TEST_F(CommandButtonPanelTest, AFullSectionDisablesItsAddButtonUntilAStripGoes)
{
    StartPanel();
    Panel()->SetAddUserDisabled(TRUE);
    // Each state change is pumped before the click. A click on the disabled button records no
    // call, and re-enabling it brings the call back.
    Pump();
    Click(PanelButton(36));
    EXPECT_THAT(CallsOf(fake->TakeCalls(), "ZarnCreateUserInputStrip"), IsEmpty());
    Panel()->SetAddUserDisabled(FALSE);
    Pump();
    Click(PanelButton(36));
    EXPECT_THAT(CallsOf(fake->TakeCalls(), "ZarnCreateUserInputStrip"), ElementsAre("ZarnCreateUserInputStrip(&)"));
}

TEST_F(CommandButtonPanelTest, TheMuteButtonMutesTheStereoMixAndFollowsOtherPrograms)
{
    StartPanel();
    // Button 37 toggles: each click flips its pressed state and sends the new mute state, 1 and
    // then 0, while the tip offers the opposite action.
    ASSERT_FALSE(Button(37)->IsPressed());
    Click(PanelButton(37));
    EXPECT_TRUE(Button(37)->IsPressed());
    EXPECT_THAT(CallsOf(fake->TakeCalls(), "ZarnSetStereoMixMute"), ElementsAre("ZarnSetStereoMixMute(1)"));
    EXPECT_EQ(AskTip(37), LoadResString(IDS_TIP_STEREO_MIX_UNMUTE));
    Click(PanelButton(37));
    EXPECT_FALSE(Button(37)->IsPressed());
    EXPECT_THAT(CallsOf(fake->TakeCalls(), "ZarnSetStereoMixMute"), ElementsAre("ZarnSetStereoMixMute(0)"));

    // Another program muted it: the button follows, nothing is written back.
    Panel()->SendMessage(WM_MIXDESK_SET_MUTE, 1, 0);
    EXPECT_TRUE(Button(37)->IsPressed());
    EXPECT_THAT(CallsOf(fake->TakeCalls(), "ZarnSetStereoMixMute"), IsEmpty());
    // The next click unmutes.
    Click(PanelButton(37));
    EXPECT_THAT(CallsOf(fake->TakeCalls(), "ZarnSetStereoMixMute"), ElementsAre("ZarnSetStereoMixMute(0)"));
}

TEST_F(CommandButtonPanelTest, TheStereoMixStartsLinkedUnlessStoredOtherwise)
{
    StartPanel();
    EXPECT_TRUE(Button(38)->IsPressed()); // nothing stored: linked
    EXPECT_EQ(AskTip(38), LoadResString(IDS_TIP_STEREO_MIX_UNLINK));
    // Mixtext's texts, read while the mixer holds the library.
    const std::string value = LoadResString(IDS_STEREO_MIX_VALUE_PREFIX) + LoadResString(IDS_LINK_VALUE_SUFFIX);
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    // End closes the mixer, so each following start reads the value written just before it.
    End();

    // Any stored value other than 1 starts unlinked, shown here with 0 and 2; a stored 1 starts
    // linked, and a click then unlinks.
    for (DWORD stored : {0u, 2u}) {
        CRegistrySettings().SetDword(section.c_str(), value.c_str(), stored);
        StartPanel();
        EXPECT_FALSE(Button(38)->IsPressed()) << stored;
        End();
    }
    CRegistrySettings().SetDword(section.c_str(), value.c_str(), 1);
    StartPanel();
    EXPECT_TRUE(Button(38)->IsPressed());
    Click(PanelButton(38));
    EXPECT_FALSE(Button(38)->IsPressed());
}

TEST_F(CommandButtonPanelTest, EveryButtonHasItsTipAndOthersNone)
{
    StartPanel();
    for (const command_buttons::Button& row : command_buttons::Table())
        if (row.id != 37 && row.id != 38) {
            EXPECT_EQ(AskTip(row.id), LoadResString(row.tipOff)) << row.id;
        }
    // Ids with no button, here 30 and 40, get an empty text.
    EXPECT_EQ(Panel()->TipText(30), "");
    EXPECT_EQ(Panel()->TipText(40), "");
    // A tool named by an id, not a window, is not the panel's to answer.
    NMTTDISPINFO info;
    // Without TTF_IDISHWND, idFrom is read as a plain tool id: the panel answers 0 and writes no
    // text.
    info.hdr.idFrom = 31;
    info.hdr.code = TTN_NEEDTEXT;
    LRESULT answered = Panel()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(info.szText[0], '\0');
}

TEST(CommandButtonTips, AreCutToSeventyNineBytesOnACharacterBoundary)
{
    EXPECT_EQ(command_buttons::CutToTipText("Mute"), "Mute");
    EXPECT_EQ(command_buttons::CutToTipText(std::string(79, 'a')), std::string(79, 'a'));
    // The room is 79 bytes: shorter text passes whole, and a 200-byte text is cut to its first 79.
    EXPECT_EQ(command_buttons::CutToTipText(std::string(200, 'a')), std::string(79, 'a'));
    // "é" is two bytes: one starting at byte 78 would end past the room.
    const std::string accented = std::string(78, 'a') + "\xC3\xA9" + "b";
    // The two-byte character would take bytes 78 and 79, ending past the room, so it is dropped
    // whole and the text ends after 78 bytes rather than inside the character.
    EXPECT_EQ(command_buttons::CutToTipText(accented), std::string(78, 'a'));
}

TEST_F(CommandButtonPanelTest, HelpAsksForTheButtonsContext)
{
    StartPanel();
    for (const command_buttons::Button& row : command_buttons::Table()) {
        HELPINFO info;
        info.iCtrlId = static_cast<int>(row.id);
        info.hItemHandle = PanelButton(row.id);
        // For each button, WM_HELP both stores the row's context in the panel and writes it back
        // into the HELPINFO.
        Panel()->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(Panel()->HelpContext(), static_cast<int>(row.helpContext)) << row.id;
        EXPECT_EQ(info.dwContextId, row.helpContext) << row.id;
    }
    HELPINFO other;
    other.iCtrlId = 5;
    // An id with no button resets the stored context to -1.
    Panel()->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(Panel()->HelpContext(), -1);

    HELPINFO link;
    link.iCtrlId = 38;
    // The context stored for 38 is what the following WM_COMMANDHELP hands to the help system as
    // one HELP_CONTEXT request; the count is taken before the message so that earlier requests do
    // not matter.
    Panel()->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&link));
    const std::size_t before = win_shell::HelpRequests().size();
    EXPECT_EQ(Panel()->SendMessage(WM_COMMANDHELP, 0, 0), TRUE);
    const auto requests = win_shell::HelpRequests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(requests.back().data, 209u);
    EXPECT_EQ(Panel()->SendMessage(WM_HELPHITTEST, 0, 0), 1);
}

TEST_F(CommandButtonPanelTest, TheViewOptionsOpenBelowTheirButtonForTheView)
{
    StartPanel();
    win_script::DismissMenu();
    Click(PanelButton(39));
    const auto menus = win_script::TrackedMenus();
    ASSERT_FALSE(menus.empty());
    const win_script::TrackedMenu menu = menus.back();
    // The menu is owned by the view, so its commands go to the view. It opens at the button's
    // bottom-left corner in screen coordinates.
    EXPECT_EQ(menu.owner, View()->GetSafeHwnd());
    RECT button{};
    GetWindowRect(PanelButton(39), &button);
    EXPECT_EQ(menu.at.x, button.left);
    EXPECT_EQ(menu.at.y, button.bottom);
    EXPECT_EQ(menu.flags & TPM_RIGHTBUTTON, 0u); // tracked with the left button
    // An ID_OPTION_WAVE item among the tracked items marks this menu as the view options menu.
    EXPECT_THAT(menu.items, Contains(::testing::Field(&win_script::MenuItemSeen::id, ID_OPTION_WAVE)));
}

TEST_F(CommandButtonPanelTest, TheBankManagerButtonStartsTheStoredProgram)
{
    StartPanel();
    // An owner-executable shell script serves as the bank manager. Its path is stored under the
    // setting name used here, and after the click the host must have recorded one start whose only
    // element is that path.
    const std::filesystem::path program = testing_support::CurrentPlaces().root() / "bankdesk";
    std::ofstream(program) << "#!/bin/sh\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    app->Settings().SetString("", "Zarn SF Manager Path", program.c_str());
    Click(PanelButton(32));
    EXPECT_THAT(host->started, ElementsAre(std::vector<std::string>{program.string()}));
}

} // namespace
} // namespace frame_tests
