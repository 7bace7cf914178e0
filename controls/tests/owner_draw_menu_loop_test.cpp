// Owner-drawn menus tracked through the window layer's menu loop, by a
// window wired as the mixer's windows are: a context menu converted as its
// popups open, measured, drawn, highlighted and answered by mnemonic through
// WM_MENUCHAR; and a frame's owner-drawn menu bar with the skin behind its
// rows, counted as it wraps. Their pictures are compared and written for
// looking at.
#include "controls/owner_draw_menu.h"
#include "controls/testing/menu_owner_window.h"
#include "controls/tests/control_fixture.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/stored_picture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

namespace controls_test {
namespace {

using ::testing::Contains;
using ::testing::Pair;

constexpr int kSkinX = kMenuPatch.left, kSkinY = kMenuPatch.top;
constexpr int kTileWidth = kMenuPatch.right - kMenuPatch.left;
constexpr MenuSkinPlaces kPlaces{{kSkinX, kSkinY}, {kSkinX, kSkinY}, kTileWidth};

// The owner of the menus, on the skin's panel.
class CPanelMenuOwner : public CMenuOwnerWindow {
  public:
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CMenuOwnerWindow::ThisMessageMap,
                                    {on::EraseBkgnd(&CPanelMenuOwner::OnEraseBkgnd)});
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    using CMenuOwnerWindow::CMenuOwnerWindow;

  private:
    BOOL OnEraseBkgnd(HDC dc)
    {
        RECT client{};
        GetClientRect(&client);
        TileSkinPanel(dc, client);
        return TRUE;
    }
};

POINT Inside(HMENU menu, UINT position)
{
    RECT r{};
    EXPECT_TRUE(::GetMenuItemRect(nullptr, menu, position, &r));
    return POINT{r.left + 12, (r.top + r.bottom) / 2};
}

// The screen around the open menus, for looking at.
void WriteScreen(const RECT& area, const char* name)
{
    if (const char* folder = std::getenv("ZARN_WRITE_PICTURES")) {
        EXPECT_TRUE(WriteScreenPng(area, std::string(folder) + "/" + name));
    }
}

using OwnerDrawMenuLoop = ControlTest;

TEST_F(OwnerDrawMenuLoop, AContextMenuIsConvertedMeasuredDrawnAndAnsweredByItsOwner)
{
    CPanelMenuOwner owner(&skin_, kPlaces);
    ASSERT_TRUE(owner.Create(WS_POPUP | WS_VISIBLE, RECT{40, 40, 400, 300}));
    Pump();
    std::vector<ULONG_PTR> records;
    {
        CQorOwnerDrawMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_TEST_CONTEXT_MENU));
        HMENU strip = ::GetSubMenu(menu, 0);
        HMENU routing = ::GetSubMenu(strip, 5);

        owner.atIdle.push_back([&](HWND) {
            // Converted as it opened: every item measured by its record and drawn whole.
            EXPECT_EQ(owner.measured, (std::vector<UINT>{ID_TEST_MUTE, ID_TEST_SOLO, 0, ID_TEST_LINK,
                                                          ID_TEST_BYPASS, 0}));
            EXPECT_NE(MenuItemRecord(strip, 0), nullptr);
            EXPECT_EQ(MenuItemRecord(routing, 0), nullptr);
            EXPECT_THAT(owner.draws, Contains(Pair(ODA_DRAWENTIRE, ODS_CHECKED)));
            EXPECT_THAT(owner.draws, Contains(Pair(ODA_DRAWENTIRE, ODS_GRAYED)));
            owner.draws.clear();
            win_input::MoveMouse(Inside(strip, 0));
        });
        owner.atIdle.push_back([&](HWND popup) {
            // The highlight: the item under the pointer gains its sunken edge.
            EXPECT_EQ(owner.draws, (std::vector<std::pair<UINT, UINT>>{{ODA_SELECT, ODS_SELECTED}}));
            win_testing::ExpectMatchesStoredPicture(popup, ZARN_CONTROLS_TEST_DATA, "menu_context.png");
            win_input::TypeCharacter('r'); // the system sees no text: the owner finds "&Routing"
        });
        owner.atIdle.push_back([&](HWND popup) {
            // The submenu opened, converted in its turn.
            EXPECT_NE(MenuItemRecord(routing, 0), nullptr);
            EXPECT_STREQ(MenuItemRecord(routing, 1)->Text(), "Aux &2");
            RECT area{};
            ::GetWindowRect(popup, &area);
            WriteScreen(RECT{area.left - 200, area.top - 40, area.right + 20, area.bottom + 60},
                        "menu_context_submenu.png");
            win_input::TypeCharacter('2');
        });
        const UINT chosen = ::TrackPopupMenu(strip, TPM_RETURNCMD | TPM_LEFTBUTTON, 120, 80, 0,
                                             owner.GetSafeHwnd(), nullptr);
        EXPECT_EQ(chosen, static_cast<UINT>(ID_TEST_AUX_2));
        EXPECT_TRUE(owner.atIdle.empty());
        EXPECT_EQ(owner.menuChars, (std::vector<UINT>{'r', '2'}));
        for (HMENU m : {strip, routing})
            for (int i = 0; i < ::GetMenuItemCount(m); ++i)
                if (COwnerDrawMenuItem* record = MenuItemRecord(m, static_cast<UINT>(i)))
                    records.push_back(record->AsItemData());
        EXPECT_EQ(records.size(), 9u);
    }
    // The local menu's end frees what its popups collected.
    for (ULONG_PTR r : records)
        EXPECT_EQ(COwnerDrawMenuItem::FromItemData(r), nullptr);
    owner.DestroyWindow();
}

TEST_F(OwnerDrawMenuLoop, AMenuBarOverTheSkinWrapsIntoTheRowsItCounts)
{
    CPanelMenuOwner frame(&skin_, kPlaces);
    CQorOwnerDrawMenu bar;
    ASSERT_TRUE(frame.CreateWithMenuBar(RECT{30, 30, 400, 170}, &bar, IDR_TEST_MENU_BAR));
    Pump();

    const int rowHeight = GetSystemMetrics(SM_CYMENU) - 1;
    std::vector<MenuBarRow> rows;
    EXPECT_EQ(bar.GetMenuBarRows(&rows, &frame), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].itemCount, 3);
    EXPECT_EQ(bar.GetMenuBarHeight(&frame), rowHeight);
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        RECT r{};
        ::GetMenuItemRect(frame.GetSafeHwnd(), bar, static_cast<UINT>(i), &r);
        total += r.right - r.left;
        if (i == 2) {
            EXPECT_EQ(rows[0].right, r.right);
        }
    }
    EXPECT_EQ(bar.GetTotalItemWidth(&frame), total);
    // Behind the free part of the row lies the skin from its point: its
    // first tile starts at the last title's right edge.
    {
        RECT window{}, help{};
        frame.GetWindowRect(&window);
        ::GetMenuItemRect(frame.GetSafeHwnd(), bar, 2, &help);
        const BitmapPixels picture = WindowPicture(frame.GetSafeHwnd());
        const std::vector<RGBQUAD> palette = ControlPalette();
        const IndexedPicture skin = ControlSkin();
        auto skinColor = [&](int x, int y) {
            const RGBQUAD q = palette[skin.At(x, y)];
            return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        };
        for (int dx : {0, 1, 57, kTileWidth + 3})
            for (int dy : {0, 5, rowHeight - 1}) {
                const int x = help.right - window.left + dx, y = help.top - window.top + dy;
                EXPECT_EQ(picture.ColorAt(x, y), skinColor(kSkinX + dx % kTileWidth, kSkinY + dy)) << dx << "," << dy;
            }
    }
    win_testing::ExpectMatchesStoredPicture(frame.GetSafeHwnd(), ZARN_CONTROLS_TEST_DATA, "menu_bar.png");

    // As the frame narrows the bar wraps; the count for a width is the rows
    // the frame shows at that width.
    RECT window{};
    frame.GetWindowRect(&window);
    for (int width : {370, 200, total + 8, total + 7, 120, 90, 60}) {
        frame.MoveWindow(window.left, window.top, width, 170, TRUE);
        Pump();
        const int shown = bar.GetMenuBarRows(nullptr, &frame);
        EXPECT_EQ(bar.CountMenuBarRows(width, &frame), shown) << width;
        EXPECT_EQ(bar.GetMenuBarHeight(&frame), shown * rowHeight) << width;
    }
    frame.MoveWindow(window.left, window.top, 120, 170, TRUE);
    Pump();
    ASSERT_EQ(bar.GetMenuBarRows(nullptr, &frame), 2);
    win_testing::ExpectMatchesStoredPicture(frame.GetSafeHwnd(), ZARN_CONTROLS_TEST_DATA, "menu_bar_rows.png");

    // A title opens its popup, converted with the bar; a typed mnemonic chooses.
    frame.MoveWindow(window.left, window.top, 370, 170, TRUE);
    Pump();
    HMENU view = ::GetSubMenu(bar, 1);
    frame.atIdle.push_back([&](HWND popup) {
        EXPECT_NE(MenuItemRecord(view, 0), nullptr);
        RECT area{};
        ::GetWindowRect(popup, &area);
        WriteScreen(RECT{window.left - 10, window.top - 10, window.left + 380, area.bottom + 20}, "menu_bar_open.png");
        win_input::TypeCharacter('w');
    });
    frame.ClickMenuBarTitle(1);
    Pump();
    EXPECT_TRUE(frame.atIdle.empty());
    EXPECT_THAT(frame.commands, Contains(static_cast<WPARAM>(ID_TEST_WAVE)));
    EXPECT_EQ(frame.menuChars, std::vector<UINT>{'w'});

    // Nothing without a skin or a tile.
    bar.PaintMenuBarBackground(&frame, nullptr, kSkinX, kSkinY, kTileWidth);
    bar.PaintMenuBarBackground(&frame, &skin_, kSkinX, kSkinY, 0);
    frame.SetOwnerDrawnMenuBar(nullptr);
    frame.DestroyWindow();
}

} // namespace
} // namespace controls_test
