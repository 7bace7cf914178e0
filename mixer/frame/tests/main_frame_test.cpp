// The main frame in the started application: its window (style, class,
// fixed height, limits, title), the owner-drawn menu bar and system menu on
// the skin, its place kept in the registry, the system commands, dropped
// files and the snapshot handed over by a second instance.

#include "mixer/frame/tests/frame_fixture.h"

#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/shell_file_handover.h"
#include "mixer/frame/main_frame_rules.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/testing/menu_owner_window.h"
#include "platform/testing/temp_places.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/testing/caption_parts.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace frame_tests {
namespace {

namespace fs = std::filesystem;

// The exact style the frame's window must carry once WS_VISIBLE and WS_CLIPSIBLINGS are masked
// off: a caption with the system menu and a minimise box, with no maximise box and no sizing
// border.
constexpr LONG kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Keeps only the calls whose text begins with "ZarnLoadMixerSnapShot". For example,
// {"ZarnGetStripCount()", "ZarnLoadMixerSnapShot(/t/a.mxs)"} becomes the second alone. The list is
// taken by value, so the caller's copy is left as it was.
std::vector<std::string> SnapshotLoads(std::vector<std::string> calls)
{
    // rfind starting at position 0 can only match there, so this is a starts-with test.
    std::erase_if(calls, [](const std::string& call) { return call.rfind("ZarnLoadMixerSnapShot", 0) != 0; });
    return calls;
}

// The window's rectangle in screen coordinates; it stays all zero if GetWindowRect fails.
RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Scans the menu by position. An item that opens a popup gives -1 as its id, so it matches none of
// the system command ids asked about here.
bool HasItem(HMENU menu, UINT id)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (GetMenuItemID(menu, i) == id) return true;
    return false;
}

// Whether a colour is found in the skin's patch of that size at `origin`.
bool InSkinPatch(const CDib& skin, POINT origin, LONG width, LONG height, COLORREF color)
{
    // Stops at the first matching pixel. Pixels for which PixelAt gives null are skipped. Every
    // other pixel is a palette index, which is turned into a colour through the skin's palette
    // before the compare.
    for (LONG y = origin.y; y < origin.y + height; ++y)
        for (LONG x = origin.x; x < origin.x + width; ++x)
            if (const BYTE* index = skin.PixelAt(x, y)) {
                const RGBQUAD c = skin.GetColor(*index);
                if (RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) == color) return true;
            }
    return false;
}

class MainFrameTest : public FrameTest {};

TEST_F(MainFrameTest, OpensAsTheSkinnedFixedHeightFrameUnderItsClassName)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->GetSafeHwnd();
    // The compare is exact, so any bit added beyond kFrameStyle fails. Only visibility and sibling
    // clipping, which showing the window and the system can add, are ignored.
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS), kFrameStyle);
    char className[64] = {};
    // A class name longer than the buffer is cut short, and the compare then fails.
    GetClassName(hwnd, className, sizeof className);
    EXPECT_EQ(className, LoadResString(IDS_MAIN_FRAME_CLASS));
    char title[128] = {};
    GetWindowText(hwnd, title, sizeof title);
    // Only the start is checked, so anything the frame appends to the application's title still
    // passes.
    EXPECT_THAT(title, ::testing::StartsWith(LoadResString(AFX_IDS_APP_TITLE)));
    EXPECT_NE(SendMessage(hwnd, WM_GETICON, ICON_BIG, 0), 0);
    // The skin handed out to the rest of the program is the frame's own object, compared by
    // address.
    EXPECT_EQ(GetSkinDib(), &frame->GetSkin());
    EXPECT_NE(frame->GetSkin().GetPalette(), nullptr);

    // The view fits the height to the menu bar's rows; with one row it is
    // the frame's own formula.
    const RECT rect = WindowRect(hwnd);
    // The height formula holds only while the menu bar takes a single row at this width, so the
    // test stops here otherwise.
    ASSERT_EQ(frame->CountMenuBarRows(rect.right - rect.left), 1);
    // For example, a caption of 19, a menu of 19 and an edge of 3 give 19 + 19 + 3·3 + 439 = 486.
    EXPECT_EQ(rect.bottom - rect.top, main_frame::FrameHeight(GetSystemMetrics(SM_CYCAPTION),
                                                              GetSystemMetrics(SM_CYMENU),
                                                              GetSystemMetrics(SM_CYDLGFRAME)));
    EXPECT_EQ(rect.right - rect.left, View()->GetRequiredWidth());

    MINMAXINFO limits{};
    // The large preset maximum shows which fields the frame writes. It sets both minimums and caps
    // the width at 950, and it leaves the preset height of 3000 alone.
    limits.ptMaxTrackSize = POINT{4000, 3000};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 130);
    EXPECT_EQ(limits.ptMinTrackSize.y, 440);
    EXPECT_EQ(limits.ptMaxTrackSize.x, 950);
    EXPECT_EQ(limits.ptMaxTrackSize.y, 3000);
}

TEST_F(MainFrameTest, MenuBarAndSystemMenuAreDrawnFromTheirSkinPoints)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    HMENU bar = GetMenu(frame->GetSafeHwnd());
    ASSERT_EQ(bar, frame->MenuBar().GetSafeHmenu());
    ASSERT_GT(GetMenuItemCount(bar), 0);
    // Each title on the bar, and the first item of the popup under it, must have an owner-drawn
    // record. Only the titles are flagged as bar items.
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        COwnerDrawMenuItem* title = MenuItemRecord(bar, static_cast<UINT>(i));
        ASSERT_NE(title, nullptr) << i;
        EXPECT_TRUE(title->IsMenuBarItem());
        HMENU popup = GetSubMenu(bar, i);
        ASSERT_NE(popup, nullptr);
        COwnerDrawMenuItem* item = MenuItemRecord(popup, 0);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_FALSE(item->IsMenuBarItem());
    }

    // FALSE returns the frame's own altered copy of the system menu rather than resetting it.
    HMENU system = GetSystemMenu(frame->GetSafeHwnd(), FALSE);
    EXPECT_FALSE(HasItem(system, SC_MAXIMIZE));
    EXPECT_FALSE(HasItem(system, SC_SIZE));
    EXPECT_TRUE(HasItem(system, SC_MOVE));
    const int count = GetMenuItemCount(system);
    ASSERT_GE(count, 4);
    // Positions are counted from the end: always-on-top is third from last and About is last. The
    // item between them is not checked.
    EXPECT_EQ(GetMenuItemID(system, count - 3), main_frame::kAlwaysOnTopCommand);
    EXPECT_EQ(GetMenuItemID(system, count - 1), main_frame::kAboutCommand);
    COwnerDrawMenuItem* about = MenuItemRecord(system, static_cast<UINT>(count - 1));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(std::string(about->Text()), LoadResString(IDS_ABOUT_MENU_ITEM));
}

TEST_F(MainFrameTest, AMenuOpensOnTheSkinByAClickOnItsTitle)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    RECT title{};
    ASSERT_TRUE(GetMenuItemRect(frame->GetSafeHwnd(), GetMenu(frame->GetSafeHwnd()), 0, &title));
    win_script::DismissMenu();
    // The click lands 6 pixels inside the title's left edge, halfway down, where it can't miss the
    // title.
    win_input::Click(POINT{title.left + 6, (title.top + title.bottom) / 2});
    Pump();
    const auto menus = win_script::TrackedMenus();
    ASSERT_FALSE(menus.empty());
    // The last menu tracked is the one this click opened.
    const win_script::TrackedMenu menu = menus.back();
    EXPECT_TRUE(menu.menuBar);
    ASSERT_FALSE(menu.items.empty());
    EXPECT_NE(menu.items[0].type & MFT_OWNERDRAW, 0u);
    ASSERT_FALSE(menu.picture.pixels.empty());
    // The popup's face is cut from the skin at the popups' point.
    const COLORREF face = menu.picture.ColorAt(static_cast<LONG>(menu.picture.width) - 6,
                                               static_cast<LONG>(menu.picture.height) / 2);
    // The popup's colour must occur somewhere in a patch of the skin as large as the popup, taken
    // at the popups' point.
    EXPECT_TRUE(InSkinPatch(frame->GetSkin(), CMainFrame::kPopupSkinPoint, menu.picture.width,
                            menu.picture.height, face));
    Picture("main_frame");
}

TEST_F(MainFrameTest, AFirstStartOpensInsideTheWorkAreaAndClosingStoresThePlace)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const RECT first = WindowRect(frame->GetSafeHwnd());
    // On a first start each coordinate is the work area's corner plus the default offset. With a
    // work area whose top is 30, the rules put the frame at 40, 70.
    EXPECT_EQ(first.left, work.left + main_frame::kDefaultOffset);
    EXPECT_EQ(first.top, work.top + main_frame::kDefaultOffset);

    // This moves the frame without resizing it, so the stored size must still be the fitted one.
    SetWindowPos(frame->GetSafeHwnd(), nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const std::string section = LoadResString(IDS_SETTINGS_SECTION); // Mixtext goes with the end
    End();
    // The stored rectangle holds left, top, width and height, not right and bottom. A frame 486
    // high stores 486 as its bottom.
    const RECT stored = CRegistrySettings().LoadWindowRect(section);
    EXPECT_EQ(stored.left, 120);
    EXPECT_EQ(stored.top, 90);
    EXPECT_EQ(stored.right, first.right - first.left);
    EXPECT_EQ(stored.bottom, first.bottom - first.top);

    frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    const RECT second = WindowRect(frame->GetSafeHwnd());
    // The second start takes the place that was stored when the first one closed.
    EXPECT_EQ(second.left, 120);
    EXPECT_EQ(second.top, 90);
}

TEST_F(MainFrameTest, AStoredPlaceOffTheScreenIsNotUsed)
{
    // Left 5000 (beyond the screen) and top -20, stored as the frame stores them.
    const RECT stored{5000, -20, 5300, 10};
    // Each coordinate is judged on its own. Left 5000 lies past the screen and top -20 lies above
    // the work area, so both fall back to the default.
    CRegistrySettings().SaveWindowRect(MixtextText(IDS_SETTINGS_SECTION), &stored);
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const RECT rect = WindowRect(frame->GetSafeHwnd());
    EXPECT_EQ(rect.left, work.left + main_frame::kDefaultOffset);
    EXPECT_EQ(rect.top, work.top + main_frame::kDefaultOffset);
}

// The mixer dragged to the screen's bottom-right corner and closed there
// opens whole on the work area, at the size it fits to: on the engine's
// first mixer (no input or user strips) so narrow that its menu bar takes
// two rows.
TEST_F(MainFrameTest, AStoredPlaceAtTheScreensBottomRightOpensWholeOnTheWorkArea)
{
    ScriptedMixer first = TypicalMixer();
    first.mono.clear();
    first.digital.clear();
    first.user.clear();
    Script(*fake.Get(), first);
    // The screen is 1280 by 1024, and its work area is 28 pixels shorter, so the bottom 28 rows
    // are off it.
    const RECT work{0, 0, 1280, 996};
    win_testing::SetScreen(1280, 1024, work);
    // This place reaches to 1424 and 1477, past the work area's right and bottom edges.
    const RECT stored{1170, 991, 1170 + 254, 991 + 486};
    CRegistrySettings().SaveWindowRect(MixtextText(IDS_SETTINGS_SECTION), &stored);
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    const RECT rect = WindowRect(frame->GetSafeHwnd());
    // The frame keeps the width it fits to, not the stored 254, so only the edges it is pushed
    // back against are checked.
    EXPECT_EQ(rect.right, work.right);
    EXPECT_EQ(rect.bottom, work.bottom);
    EXPECT_GT(rect.right - rect.left, 0);
}

TEST_F(MainFrameTest, AMinimisedFrameLeavesTheStoredPlaceAlone)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    ShowWindow(frame->GetSafeHwnd(), SW_MINIMIZE);
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    End();
    const RECT stored = CRegistrySettings().LoadWindowRect(section);
    // A minimised frame stores nothing, so the place stays -1, -1, which is what a first start
    // reads.
    EXPECT_EQ(stored.left, -1);
    EXPECT_EQ(stored.top, -1);
}

TEST_F(MainFrameTest, TheCaptionMaximisesNothingAndAMinimiseTakesTheOwnedWindowsAlong)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->GetSafeHwnd();
    // A window the frame owns, as the effects list and the editors are.
    HWND owned = CreateWindowEx(WS_EX_TOOLWINDOW, "Static", "Effects", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                400, 40, 120, 300, hwnd, nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    // Activating the frame first lets the caption clicks act on it rather than on the owned
    // window.
    SetActiveWindow(hwnd);
    const RECT place = WindowRect(hwnd);
    const auto parts = win_testing::CaptionParts(hwnd);
    ASSERT_TRUE(parts.count(HTMAXBUTTON) && parts.count(HTMINBUTTON) && parts.count(HTCAPTION));

    // The greyed maximise box and a double click on the caption leave the frame as it is.
    win_input::Click(parts.at(HTMAXBUTTON));
    Pump();
    // Two clicks on the same point, with only a pump between them, fall within the double-click
    // time and so act as a double click on the caption.
    win_input::Click(parts.at(HTCAPTION));
    Pump();
    win_input::Click(parts.at(HTCAPTION));
    Pump();
    EXPECT_FALSE(IsZoomed(hwnd));
    RECT now = WindowRect(hwnd);
    // The rectangle must be identical, so a maximise that was then undone at a different size
    // would still fail here.
    EXPECT_TRUE(EqualRect(&now, &place));

    // Minimised, the windows it owns go with it; restored (the tray, a second
    // start), they come back.
    win_input::Click(parts.at(HTMINBUTTON));
    Pump();
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_FALSE(IsWindowVisible(owned));
    // Restoring stands in for a click on the tray or a second start, and it must give back the
    // same rectangle.
    ShowWindow(hwnd, SW_RESTORE);
    Pump();
    EXPECT_FALSE(IsIconic(hwnd));
    now = WindowRect(hwnd);
    EXPECT_TRUE(EqualRect(&now, &place));
    EXPECT_TRUE(IsWindowVisible(owned));
    DestroyWindow(owned);
}

TEST_F(MainFrameTest, SystemIdsSixteenToThirtyOneShowTheCredits)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    // 16, 17 and 31 are both ends of the range and one step in from the low end, so three calls
    // are made.
    for (UINT id : {16u, 17u, 31u}) frame->SendMessage(WM_SYSCOMMAND, id, 0);
    EXPECT_EQ(CRecordingHost::ShowCreditsCalls(), 3);
    // 32 is one past the range, so the count must stay at 3.
    frame->SendMessage(WM_SYSCOMMAND, 32, 0);
    EXPECT_EQ(CRecordingHost::ShowCreditsCalls(), 3);
}

TEST_F(MainFrameTest, AlwaysOnTopTogglesWithItsCheckMarkAndIsOffAfterEveryStart)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->GetSafeHwnd();
    HMENU system = GetSystemMenu(hwnd, FALSE);
    auto checked = [&] {
        // MF_BYCOMMAND finds the item by its id, wherever it stands in the menu.
        return (GetMenuState(system, main_frame::kAlwaysOnTopCommand, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    auto topmost = [&] { return (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    EXPECT_FALSE(frame->IsAlwaysOnTop());
    EXPECT_FALSE(checked());
    frame->SendMessage(WM_SYSCOMMAND, main_frame::kAlwaysOnTopCommand, 0);
    EXPECT_TRUE(frame->IsAlwaysOnTop());
    EXPECT_TRUE(checked());
    EXPECT_TRUE(topmost());
    frame->SendMessage(WM_SYSCOMMAND, main_frame::kAlwaysOnTopCommand, 0);
    EXPECT_FALSE(checked());
    EXPECT_FALSE(topmost());
    // The third toggle leaves always-on-top on when the mixer ends. The second start must still
    // open without it, so the setting is never carried over.
    frame->SendMessage(WM_SYSCOMMAND, main_frame::kAlwaysOnTopCommand, 0);
    End();

    frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsAlwaysOnTop());
    EXPECT_FALSE((GetWindowLongPtr(frame->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
}

// A child of the view that counts the WM_WININICHANGE it is sent.
class CSettingsSpy : public CWnd {
  public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The message is counted and then handled as usual, so the spy changes nothing for the
        // rest of the view.
        if (msg == WM_WININICHANGE) ++changes;
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    int changes = 0;
};

TEST_F(MainFrameTest, DisplayAndSettingChangesReachTheSurface)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->GetSafeHwnd();
    const RECT fitted = WindowRect(hwnd);
    // The frame is forced to 300 wide at its own height, so the refit after the display change has
    // something to undo.
    SetWindowPos(hwnd, nullptr, 0, 0, 300, fitted.bottom - fitted.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(SendMessage(hwnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768)), 0);
    const RECT refitted = WindowRect(hwnd);
    EXPECT_EQ(refitted.right - refitted.left, fitted.right - fitted.left);

    CSettingsSpy spy;
    // This is a hidden 4 by 4 child of the view, so only a message relayed down from the frame can
    // reach it.
    ASSERT_TRUE(spy.CreateEx(0, nullptr, nullptr, WS_CHILD, RECT{0, 0, 4, 4}, View(), 900));
    // WM_SETTINGCHANGE shares its value with WM_WININICHANGE. One relay gives the spy exactly one
    // count.
    SendMessage(hwnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(spy.changes, 1);
    spy.DestroyWindow();

    // The frame answers no tool tip of its own; the palette is realised.
    NMTTDISPINFO tip;
    tip.hdr.idFrom = 32774;
    tip.hdr.code = TTN_NEEDTEXT;
    EXPECT_EQ(SendMessage(hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip)), 0);
    EXPECT_EQ(tip.szText[0], '\0');
    EXPECT_EQ(SendMessage(hwnd, WM_QUERYNEWPALETTE, 0, 0), TRUE);
}

class FrameDrops : public FrameTest {
  protected:
    // Writes a small file under the test's temporary root and returns its full path. The fake
    // engine records the load without reading the file.
    std::string File(const char* name)
    {
        const fs::path path = testing_support::CurrentPlaces().root() / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before any drop.
        std::ofstream(path) << "snapshot";
        return path.string();
    }
    bool Drop(const std::vector<std::string>& paths)
    {
        RECT client{};
        GetWindowRect(View()->GetSafeHwnd(), &client);
        // Drops 20 pixels in from the top-left corner of the view's window rectangle, in screen
        // coordinates. The result says whether the drop target took the files.
        const bool taken = win_shell::DropFiles(POINT{client.left + 20, client.top + 20}, paths);
        Pump();
        return taken;
    }
};

TEST_F(FrameDrops, OneSnapshotInEitherCaseIsOpened)
{
    ASSERT_NE(StartMixer(), nullptr);
    for (const char* name : {"upper.MXS", "lower.mxs"}) {
        const std::string file = File(name);
        // Earlier calls are cleared first, so each drop's calls are judged on their own.
        fake->TakeCalls();
        ASSERT_TRUE(Drop({file}));
        // Each drop gives exactly one load, and that load carries the dropped file's full path.
        EXPECT_THAT(SnapshotLoads(fake->TakeCalls()), ::testing::ElementsAre("ZarnLoadMixerSnapShot(" + file + ")"));
    }
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
}

TEST_F(FrameDrops, AnotherFileIsIgnoredWithoutAWord)
{
    ASSERT_NE(StartMixer(), nullptr);
    fake->TakeCalls();
    // "Mxs" in mixed case is refused, just as a file of another kind is, and no box tells of
    // either.
    ASSERT_TRUE(Drop({File("mixed.Mxs")}));
    ASSERT_TRUE(Drop({File("song.wav")}));
    EXPECT_TRUE(SnapshotLoads(fake->TakeCalls()).empty());
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
}

TEST_F(FrameDrops, SeveralFilesAreRefusedWithTheMessage)
{
    ASSERT_NE(StartMixer(), nullptr);
    fake->TakeCalls();
    // Two files are refused even when both have a valid extension. Neither is loaded, and the one
    // warning box is owned by the frame.
    ASSERT_TRUE(Drop({File("a.mxs"), File("b.mxs")}));
    EXPECT_TRUE(SnapshotLoads(fake->TakeCalls()).empty());
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LoadResString(IDS_DROP_ONE_SNAPSHOT));
    EXPECT_EQ(boxes[0].caption, LoadResString(AFX_IDS_APP_TITLE));
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(boxes[0].owner, Frame()->GetSafeHwnd());
}

TEST_F(FrameDrops, ASnapshotHandedOverBySecondInstanceIsOpenedOnce)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    const std::string file = File("handed.mxs");
    CRegistrySettings settings;
    // The path is written where a second instance would leave it, and the message below reads it
    // from there.
    WriteShellFileHandOver(settings, file);
    fake->TakeCalls();
    EXPECT_EQ(frame->SendMessage(WM_MIXDESK_OPEN_SHELL_FILE, 0, 0), 1);
    // The second message still answers 1 but finds nothing left to open, so only one load results.
    EXPECT_EQ(frame->SendMessage(WM_MIXDESK_OPEN_SHELL_FILE, 0, 0), 1);
    EXPECT_THAT(SnapshotLoads(fake->TakeCalls()), ::testing::ElementsAre("ZarnLoadMixerSnapShot(" + file + ")"));
}

TEST_F(FrameDrops, AMissingSnapshotHandedOverIsNamedWithTheReasonUnderTheMixersCaption)
{
    CMainFrame* frame = StartMixer();
    ASSERT_NE(frame, nullptr);
    // A path that was never written, so opening it fails.
    const std::string file = File("handed.mxs") + ".gone";
    CRegistrySettings settings;
    WriteShellFileHandOver(settings, file);
    fake->TakeCalls();
    // The message answers 1 even when the file is missing. The failure is shown to the user rather
    // than returned.
    EXPECT_EQ(frame->SendMessage(WM_MIXDESK_OPEN_SHELL_FILE, 0, 0), 1);
    EXPECT_THAT(SnapshotLoads(fake->TakeCalls()), ::testing::IsEmpty());
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, ::testing::HasSubstr(file));
    // The reason is the system's own text for a missing file, placed after the path.
    EXPECT_THAT(boxes[0].text, ::testing::HasSubstr("No such file or directory"));
    EXPECT_EQ(boxes[0].caption, LoadResString(AFX_IDS_APP_TITLE));
    EXPECT_EQ(boxes[0].owner, Frame()->GetSafeHwnd());
}

} // namespace
} // namespace frame_tests
