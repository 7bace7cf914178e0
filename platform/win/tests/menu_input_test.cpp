// Menus worked by the mouse and the keys as a person works them: the input
// is given each time the menu waits (WM_ENTERIDLE), as a person acts on what
// is open on the screen.

#include "platform/gdi/gdi.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <deque>

using namespace win_tests;
using win_input::Button;
using win_script::MenuOutcome;

namespace {

enum : UINT {
    kNew = 10,
    kOpen = 11,
    kExit = 12,
    kSongA = 20,
    kSongB = 21,
    kUndo = 30,
    kCut = 31,
    kCopy = 32,
    kAbout = 40,
};

POINT Center(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A frame with "&File" (New, Open, -, Recent > Song A / Song B, Exit),
// "&Edit" (Undo grayed, Cut, Copy) and "&Help" (About). The owner records the
// commands it gets and runs the next queued action whenever the menu waits.
class MenuInput : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        log_.handler = [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (auto done = atIdle_.OnMessage(msg, wParam, lParam)) return done;
            if (msg == WM_COMMAND) commands_.push_back(LOWORD(static_cast<DWORD>(wParam)));
            if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) sysCloses_++;
            if (msg == WM_MENUSELECT && lParam) selected_.push_back(LOWORD(static_cast<DWORD>(wParam)));
            if (msg == WM_HELP) helps_.push_back(*reinterpret_cast<const HELPINFO*>(lParam));
            if (msg == WM_ERASEBKGND) { // a plain window background, for the pictures
                RECT all;
                GetClipBox(reinterpret_cast<HDC>(wParam), &all);
                FillRect(reinterpret_cast<HDC>(wParam), &all, GetSysColorBrush(COLOR_WINDOW));
                return 1;
            }
            return std::nullopt;
        };
        frame_ = CreateLoggedAt(&log_, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
        SetWindowText(frame_, "Session - Mixdesk");
        recent_ = CreatePopupMenu();
        AppendMenu(recent_, MF_STRING, kSongA, "Song &A");
        AppendMenu(recent_, MF_STRING, kSongB, "Song &B");
        file_ = CreatePopupMenu();
        AppendMenu(file_, MF_STRING, kNew, "&New\tCtrl+N");
        AppendMenu(file_, MF_STRING, kOpen, "&Open...");
        AppendMenu(file_, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file_, MF_POPUP, reinterpret_cast<UINT_PTR>(recent_), "&Recent");
        AppendMenu(file_, MF_STRING, kExit, "E&xit");
        edit_ = CreatePopupMenu();
        AppendMenu(edit_, MF_STRING | MF_GRAYED, kUndo, "&Undo");
        AppendMenu(edit_, MF_STRING, kCut, "Cu&t");
        AppendMenu(edit_, MF_STRING, kCopy, "&Copy");
        help_ = CreatePopupMenu();
        AppendMenu(help_, MF_STRING, kAbout, "&About");
        bar_ = CreateMenu();
        AppendMenu(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(file_), "&File");
        AppendMenu(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(edit_), "&Edit");
        AppendMenu(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(help_), "&Help");
        SetMenu(frame_, bar_);
        Pump();
    }

    POINT Title(int position)
    {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(frame_, bar_, static_cast<UINT>(position), &r));
        return Center(r);
    }
    // An item of a popup that is open now.
    POINT Item(HMENU menu, int position)
    {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &r)) << "not open";
        return Center(r);
    }
    static bool IsOpen(HMENU menu)
    {
        RECT r;
        return GetMenuItemRect(nullptr, menu, 0, &r) != FALSE;
    }
    static bool BarItemLit(HMENU bar, int position)
    {
        return (GetMenuState(bar, static_cast<UINT>(position), MF_BYPOSITION) & MF_HILITE) != 0;
    }
    void Then(std::function<void(HWND)> action) { atIdle_.Then(std::move(action)); }
    void WriteScreen(const char* name)
    {
        if (const char* dir = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteScreenPng(RECT{80, 80, 640, 460}, std::string(dir) + "/" + name));
        }
    }

    WindowLog log_;
    HWND frame_ = nullptr;
    HMENU bar_ = nullptr, file_ = nullptr, edit_ = nullptr, help_ = nullptr, recent_ = nullptr;
    MenuIdleActions atIdle_;
    std::vector<UINT> commands_;
    std::vector<UINT> selected_;
    std::vector<HELPINFO> helps_;
    int sysCloses_ = 0;
};

TEST_F(MenuInput, ClickingATitleOpensItsMenuAndClickingAnItemChoosesIt)
{
    RECT title;
    GetMenuItemRect(frame_, bar_, 0, &title);
    Then([&](HWND popup) {
        // The menu shows below its title, as a window of its own, and the title is lit.
        RECT r;
        ASSERT_TRUE(GetWindowRect(popup, &r));
        EXPECT_EQ(r.left, title.left);
        EXPECT_EQ(r.top, title.bottom);
        EXPECT_TRUE(IsWindowVisible(popup));
        char cls[16];
        GetClassName(popup, cls, sizeof cls);
        EXPECT_STREQ(cls, "#32768");
        EXPECT_TRUE(BarItemLit(bar_, 0));
        EXPECT_EQ(WindowFromPoint(Item(file_, 1)), popup);
        WriteScreen("menu_bar_open.png");
        win_input::Click(Item(file_, 1));
    });
    win_input::Click(Title(0));
    Pump();
    EXPECT_EQ(commands_, std::vector<UINT>{kOpen});
    EXPECT_FALSE(IsOpen(file_));
    EXPECT_FALSE(BarItemLit(bar_, 0));
    EXPECT_EQ(GetCapture(), nullptr);
    auto tracked = win_script::TrackedMenus();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].outcome, MenuOutcome::Chosen);
    EXPECT_TRUE(tracked[0].menuBar);
}

TEST_F(MenuInput, HoveringHighlightsSwitchesTitlesAndOpensSubmenus)
{
    Then([&](HWND) {
        // Over Edit's title: Edit's menu replaces File's.
        win_input::MoveMouse(Title(1));
    });
    Then([&](HWND) {
        EXPECT_FALSE(IsOpen(file_));
        EXPECT_TRUE(IsOpen(edit_));
        EXPECT_TRUE(BarItemLit(bar_, 1));
        EXPECT_FALSE(BarItemLit(bar_, 0));
        win_input::MoveMouse(Title(0));
    });
    Then([&](HWND) { win_input::MoveMouse(Item(file_, 0)); });
    Then([&](HWND popup) {
        // The item under the mouse is drawn in the highlight colours (seen in its check column).
        RECT item, r;
        GetMenuItemRect(nullptr, file_, 0, &item);
        GetWindowRect(popup, &r);
        EXPECT_EQ(WindowPicture(popup).ColorAt(item.left + 3 - r.left, item.top + 2 - r.top),
                  GetSysColor(COLOR_HIGHLIGHT));
        win_input::MoveMouse(Item(file_, 3)); // "Recent": its submenu opens beside it
    });
    Then([&](HWND submenu) {
        ASSERT_TRUE(IsOpen(recent_));
        RECT sub, parent, item;
        GetWindowRect(submenu, &sub);
        GetMenuItemRect(nullptr, file_, 3, &item);
        GetWindowRect(WindowFromPoint(Item(file_, 0)), &parent);
        EXPECT_GE(sub.left, parent.right - 4);
        EXPECT_LE(std::abs(sub.top - item.top), 4);
        win_input::MoveMouse(Item(recent_, 1));
    });
    Then([&](HWND) {
        WriteScreen("menu_cascaded.png");
        win_input::Click(Item(recent_, 1));
    });
    win_input::Click(Title(0));
    Pump();
    EXPECT_EQ(commands_, std::vector<UINT>{kSongB});
    // Highlighted on the way: the titles by position, then New, Recent (by position) and Song B.
    ASSERT_GE(selected_.size(), 3u);
    EXPECT_EQ(std::vector<UINT>(selected_.end() - 3, selected_.end()), (std::vector<UINT>{kNew, 3, kSongB}));
}

TEST_F(MenuInput, AClickOutsideDismissesAndAGrayedItemCannotBeChosen)
{
    Then([&](HWND) { win_input::Click(Title(1)); });       // Edit
    Then([&](HWND) { win_input::Click(Item(edit_, 0)); }); // Undo, grayed: the menu stays
    Then([&](HWND) {
        EXPECT_TRUE(IsOpen(edit_));
        win_input::Click(POINT{300, 350}); // the frame's client area
    });
    win_input::Click(Title(0));
    Pump();
    EXPECT_TRUE(commands_.empty());
    EXPECT_FALSE(IsOpen(edit_));
    auto tracked = win_script::TrackedMenus();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].outcome, MenuOutcome::Dismissed);
    // The click that closed the menu did not reach the window.
    EXPECT_EQ(log_.Count(WM_LBUTTONDOWN), 0);
}

TEST_F(MenuInput, TheKeyboardWorksTheMenuBar)
{
    struct Case {
        const char* name;
        std::function<void()> start;
        std::vector<std::vector<int>> keysAtEachWait; // a character key types its letter
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"F10, Right to Edit, Down opens it, Down to Cut, Enter",
         [] { win_input::PressAndReleaseKey(VK_F10); },
         {{VK_RIGHT}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}},
         {kCut}},
        {"Alt+F, R opens Recent by its mnemonic, Escape three times leaves",
         [] {
             win_input::PressKey(VK_MENU);
             win_input::PressAndReleaseKey('F');
             win_input::ReleaseKey(VK_MENU);
         },
         {{'R'}, {VK_ESCAPE}, {VK_ESCAPE}, {VK_ESCAPE}},
         {}},
        {"Alt alone, Left wraps to Help, Enter opens it, A chooses About",
         [] { win_input::PressAndReleaseKey(VK_MENU); },
         {{VK_LEFT}, {VK_RETURN}, {'A'}},
         {kAbout}},
        {"Alt+E, Up wraps to Copy, Right goes on to Help's menu, Enter",
         [] {
             win_input::PressKey(VK_MENU);
             win_input::PressAndReleaseKey('E');
             win_input::ReleaseKey(VK_MENU);
         },
         {{VK_UP}, {VK_RIGHT}, {VK_RETURN}},
         {kAbout}},
    };
    for (const auto& c : cases) {
        commands_.clear();
        win_script::Reset();
        for (const auto& keys : c.keysAtEachWait)
            Then([keys](HWND) {
                for (int k : keys)
                    win_input::PressAndReleaseKey(k);
            });
        c.start();
        Pump();
        EXPECT_EQ(commands_, c.commands) << c.name;
        EXPECT_TRUE(atIdle_.queue.empty()) << c.name << ": the menu closed early";
        atIdle_.queue.clear();
        EXPECT_EQ(win_script::TrackedMenus().size(), 1u) << c.name;
        for (HMENU m : {file_, edit_, help_, recent_})
            EXPECT_FALSE(IsOpen(m)) << c.name;
    }
}

// Alt let go after a button was pressed or the pointer dragged while it was
// down (seen by the program, or only matched where another program, a window
// manager, took the press) was no Alt tap: it leaves the menu bar alone.
TEST_F(MenuInput, AnAltFollowedByAButtonOrADragEntersNoMenuBar)
{
    const POINT inside{300, 300}; // in the frame's client area
    struct Case {
        const char* name;
        bool buttonHeldBefore; // the left button, pressed before Alt and let go after it
        std::function<void()> whileAltIsDown;
    };
    const Case cases[] = {
        {"a click", false, [&] { win_input::Click(inside); }},
        {"a middle click", false, [&] { win_input::Click(inside, Button::Middle); }},
        {"a press another program took", false,
         [] {
             win_input::MatchKey(VK_LBUTTON, true);
             win_input::MatchKey(VK_LBUTTON, false);
         }},
        {"a drag", true,
         [&] {
             win_input::MoveMouse(POINT{inside.x + 20, inside.y});
         }},
    };
    for (const Case& c : cases) {
        win_script::Reset();
        atIdle_.queue.clear();
        Then([](HWND) { win_input::PressAndReleaseKey(VK_ESCAPE); }); // leaves a menu bar entered at once
        win_input::MoveMouse(inside);
        if (c.buttonHeldBefore) win_input::PressButton(Button::Left);
        win_input::PressKey(VK_MENU);
        Pump();
        c.whileAltIsDown();
        win_input::ReleaseKey(VK_MENU);
        if (c.buttonHeldBefore) win_input::ReleaseButton(Button::Left);
        Pump();
        EXPECT_TRUE(win_script::TrackedMenus().empty()) << c.name << ": the menu bar was entered";
    }
    atIdle_.queue.clear();
}

TEST_F(MenuInput, EscapeStepsBackOneLevelAtATime)
{
    Then([&](HWND) { win_input::PressAndReleaseKey('R'); });
    Then([&](HWND) {
        EXPECT_TRUE(IsOpen(recent_));
        win_input::PressAndReleaseKey(VK_ESCAPE);
    });
    Then([&](HWND) {
        EXPECT_FALSE(IsOpen(recent_));
        EXPECT_TRUE(IsOpen(file_));
        win_input::PressAndReleaseKey(VK_ESCAPE);
    });
    Then([&](HWND) {
        EXPECT_FALSE(IsOpen(file_));
        EXPECT_TRUE(BarItemLit(bar_, 0));       // back on the title
        win_input::PressAndReleaseKey(VK_MENU); // Alt leaves
    });
    win_input::PressKey(VK_MENU);
    win_input::PressAndReleaseKey('F');
    win_input::ReleaseKey(VK_MENU);
    Pump();
    EXPECT_TRUE(atIdle_.queue.empty());
    EXPECT_FALSE(BarItemLit(bar_, 0));
    EXPECT_EQ(win_script::TrackedMenus().back().outcome, MenuOutcome::Dismissed);
}

TEST_F(MenuInput, AltSpaceOpensTheSystemMenuBelowTheIcon)
{
    Then([&](HWND popup) {
        RECT r, frame;
        GetWindowRect(popup, &r);
        GetWindowRect(frame_, &frame);
        EXPECT_EQ(r.left, frame.left + 4 + 2);
        EXPECT_EQ(r.top, frame.top + 4 + GetSystemMetrics(SM_CYCAPTION) - 1);
        win_input::PressAndReleaseKey(VK_UP); // wraps to Close, the last
        win_input::PressAndReleaseKey(VK_RETURN);
    });
    win_input::PressKey(VK_MENU);
    win_input::PressAndReleaseKey(VK_SPACE);
    win_input::ReleaseKey(VK_MENU);
    Pump();
    EXPECT_EQ(sysCloses_, 1);
    EXPECT_FALSE(IsWindow(frame_));
}

TEST_F(MenuInput, F1AsksTheOwnerForHelpAboutTheHighlightedItemAndTheMenuStaysOpen)
{
    // File and Edit have context help ids; Recent takes File's; the bar has none.
    ASSERT_TRUE(SetMenuContextHelpId(file_, 7));
    ASSERT_TRUE(SetMenuContextHelpId(edit_, 8));
    EXPECT_EQ(GetMenuContextHelpId(file_), 7u);
    EXPECT_EQ(GetMenuContextHelpId(recent_), 0u);
    struct Asked {
        UINT item;
        HMENU menu;
        DWORD context;
    };
    std::vector<Asked> expected;
    auto pressF1Expecting = [&](Asked asked) {
        win_input::PressAndReleaseKey(VK_F1);
        expected.push_back(asked);
    };
    Then([&](HWND) { pressF1Expecting({kNew, file_, 7}); }); // File opened on its first item
    Then([&](HWND) {
        for (int key : {VK_DOWN, VK_DOWN, VK_RIGHT}) // Open, Recent (past the separator), into Recent
            win_input::PressAndReleaseKey(key);
    });
    Then([&](HWND) { pressF1Expecting({kSongA, recent_, 7}); });
    Then([&](HWND) {
        win_input::PressAndReleaseKey(VK_ESCAPE); // back to File, Recent still lit
    });
    Then([&](HWND) { pressF1Expecting({0, file_, 7}); });
    Then([&](HWND) {
        win_input::PressAndReleaseKey(VK_ESCAPE); // to File's title on the bar
    });
    Then([&](HWND) { pressF1Expecting({0, bar_, 0}); });
    Then([&](HWND) {
        win_input::PressAndReleaseKey(VK_RIGHT);
        win_input::PressAndReleaseKey(VK_DOWN); // Edit opens on Undo, grayed: help is still given
    });
    Then([&](HWND) { pressF1Expecting({kUndo, edit_, 8}); });
    Then([&](HWND) {
        EXPECT_TRUE(IsOpen(edit_));
        win_input::PressAndReleaseKey(VK_ESCAPE);
        win_input::PressAndReleaseKey(VK_ESCAPE);
    });
    win_input::PressKey(VK_MENU);
    win_input::PressAndReleaseKey('F');
    win_input::ReleaseKey(VK_MENU);
    Pump();
    EXPECT_TRUE(atIdle_.queue.empty()) << "the menu closed early";
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(win_script::TrackedMenus().back().outcome, MenuOutcome::Dismissed);
    // Only the menu's help: the frame's own F1 help (about the focus window) never came.
    ASSERT_EQ(helps_.size(), expected.size());
    for (std::size_t i = 0; i < helps_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(helps_[i].iContextType, HELPINFO_MENUITEM);
        EXPECT_EQ(helps_[i].iCtrlId, static_cast<int>(expected[i].item));
        EXPECT_EQ(helps_[i].hItemHandle, reinterpret_cast<HANDLE>(expected[i].menu));
        EXPECT_EQ(helps_[i].dwContextId, expected[i].context);
    }
}

TEST_F(MenuInput, AContextHelpIdNeedsAMenu)
{
    SetLastError(0);
    EXPECT_FALSE(SetMenuContextHelpId(reinterpret_cast<HMENU>(0x1234), 5));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_EQ(GetMenuContextHelpId(reinterpret_cast<HMENU>(0x1234)), 0u);
    // A submenu destroyed with its parent leaves no id behind.
    ASSERT_TRUE(SetMenuContextHelpId(recent_, 9));
    DestroyMenu(bar_);
    EXPECT_EQ(GetMenuContextHelpId(recent_), 0u);
}

class PopupMenus : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        log_.handler = [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
            return atIdle_.OnMessage(msg, wParam, lParam);
        };
        owner_ = CreateLoggedAt(&log_, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 1024, 740});
        menu_ = CreatePopupMenu();
        AppendMenu(menu_, MF_STRING, 100, "&Mute");
        AppendMenu(menu_, MF_STRING, 101, "&Solo");
        AppendMenu(menu_, MF_STRING, 102, "&Record");
    }
    void TearDown() override
    {
        DestroyMenu(menu_);
        WinTest::TearDown();
    }
    static POINT ItemOf(HMENU menu, int position)
    {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &r));
        return Center(r);
    }

    WindowLog log_;
    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;
    MenuIdleActions atIdle_;
};

TEST_F(PopupMenus, TheAlignmentFlagsPlaceThePopupAndTheScreenEdgesKeepIt)
{
    struct Case {
        const char* name;
        UINT flags;
        POINT at;
        std::function<void(const RECT&)> check;
    };
    const Case cases[] = {
        {"left and top at the point",
         TPM_LEFTALIGN | TPM_TOPALIGN,
         {300, 200},
         [](const RECT& r) {
             EXPECT_EQ(r.left, 300);
             EXPECT_EQ(r.top, 200);
         }},
        {"right and bottom at the point",
         TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
         {300, 200},
         [](const RECT& r) {
             EXPECT_EQ(r.right, 300);
             EXPECT_EQ(r.bottom, 200);
         }},
        {"centred",
         TPM_CENTERALIGN | TPM_VCENTERALIGN,
         {300, 200},
         [](const RECT& r) {
             EXPECT_LE(std::abs((r.left + r.right) / 2 - 300), 1);
             EXPECT_LE(std::abs((r.top + r.bottom) / 2 - 200), 1);
         }},
        {"at the bottom-right corner of the screen: pulled in and flipped up",
         0,
         {1020, 760},
         [](const RECT& r) {
             EXPECT_EQ(r.right, 1024);
             EXPECT_EQ(r.bottom, 760);
         }},
    };
    for (const auto& c : cases) {
        RECT seen{};
        atIdle_.Then([&](HWND popup) {
            GetWindowRect(popup, &seen);
            win_input::PressAndReleaseKey(VK_ESCAPE);
        });
        EXPECT_EQ(TrackPopupMenu(menu_, c.flags | TPM_RETURNCMD, c.at.x, c.at.y, 0, owner_, nullptr), 0)
            << c.name;
        SCOPED_TRACE(c.name);
        c.check(seen);
    }
}

TEST_F(PopupMenus, TheRightButtonChoosesOnlyWithTpmRightButton)
{
    // With TPM_RIGHTBUTTON a right click chooses.
    atIdle_.Then([&](HWND) { win_input::Click(ItemOf(menu_, 1), Button::Right); });
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON, 200, 200, 0, owner_, nullptr), 101);
    // Without it the right button only highlights; the left one chooses.
    atIdle_.Then([&](HWND) { win_input::Click(ItemOf(menu_, 1), Button::Right); });
    atIdle_.Then([&](HWND) {
        EXPECT_TRUE(IsMenu(menu_));
        win_input::Click(ItemOf(menu_, 2));
    });
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 200, 200, 0, owner_, nullptr), 102);
    EXPECT_TRUE(atIdle_.queue.empty());
    // Dragging with the button held and letting go over an item chooses it too.
    atIdle_.Then([&](HWND) {
        win_input::MoveMouse(ItemOf(menu_, 0));
        win_input::PressButton(Button::Left);
        win_input::MoveMouse(ItemOf(menu_, 2));
        win_input::ReleaseButton(Button::Left);
    });
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 200, 200, 0, owner_, nullptr), 102);
}

TEST_F(PopupMenus, WithNobodyAtTheDisplayTheMenuWaitsOnceThenCloses)
{
    log_.messages.clear();
    EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 10, 10, 0, owner_, nullptr), 0);
    EXPECT_EQ(log_.Count(WM_ENTERIDLE), 1);
    EXPECT_EQ(win_script::TrackedMenus().back().outcome, MenuOutcome::Unscripted);
    // The owner's own work between the person's acts still happens (posted messages, timers).
    PostMessage(owner_, WM_USER + 7, 0, 0);
    log_.messages.clear();
    TrackPopupMenu(menu_, TPM_RETURNCMD, 10, 10, 0, owner_, nullptr);
    EXPECT_EQ(log_.Count(WM_USER + 7), 1);
    // Closed, a popup's items have no rectangle.
    RECT r;
    EXPECT_FALSE(GetMenuItemRect(nullptr, menu_, 0, &r));
}

} // namespace
