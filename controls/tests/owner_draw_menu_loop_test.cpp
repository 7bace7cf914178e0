// Owner-drawn menus tracked through the window layer's menu loop, by a
// window wired as the mixer's windows are: a context menu converted as its
// popups open, measured, drawn, highlighted and answered by mnemonic through
// WM_MENUCHAR; and a frame's owner-drawn menu bar with the skin behind its
// rows, counted as it wraps. Their pictures are compared and written for
// looking at.
#include "controls/owner_draw_menu.h"
#include "controls/tests/control_fixture.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/stored_picture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

namespace controls_test {
namespace {

using ::testing::Contains;
using ::testing::Pair;

constexpr int kSkinX = kMenuPatch.left, kSkinY = kMenuPatch.top;
constexpr int kTileWidth = kMenuPatch.right - kMenuPatch.left;

// A window whose menus are drawn over the skin: popups made owner-drawn as
// they open, items measured and drawn by their records, mnemonics found by
// them, and the skin behind the free part of its menu bar. It records what
// the menus asked and runs the test's next step each time a menu waits.
class CMenuOwnerWnd : public CWnd {
  public:
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CWnd::ThisMessageMap, {
                                                               on::InitMenuPopup(&CMenuOwnerWnd::OnInitMenuPopup),
                                                               on::MeasureItem(&CMenuOwnerWnd::OnMeasureItem),
                                                               on::DrawItem(&CMenuOwnerWnd::OnDrawItem),
                                                               on::MenuChar(&CMenuOwnerWnd::OnMenuChar),
                                                               on::EraseBkgnd(&CMenuOwnerWnd::OnEraseBkgnd),
                                                           });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CMenuOwnerWnd(CDib* skin) : skin_(skin) {}

    BOOL Create(DWORD style, RECT place) { return CreateEx(0, nullptr, "Mixer", style, place, nullptr, 0); }

    CQorOwnerDrawMenu* bar = nullptr; // the menu bar whose free part shows the skin
    std::deque<std::function<void(HWND popup)>> atIdle;
    std::vector<UINT> measured;                      // item ids
    std::vector<std::pair<UINT, UINT>> draws;        // (action, state)
    std::vector<UINT> menuChars;                     // characters asked about
    std::vector<WPARAM> commands;                    // WM_COMMAND ids

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && !atIdle.empty()) {
            auto next = std::move(atIdle.front());
            atIdle.pop_front();
            next(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        if (msg == WM_COMMAND) commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
        const LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
        if (msg == WM_NCPAINT && bar) bar->PaintMenuBarBackground(this, skin_, kSkinX, kSkinY, kTileWidth);
        return result;
    }

  private:
    void OnInitMenuPopup(HMENU popup, UINT, BOOL systemMenu)
    {
        if (!systemMenu) CQorOwnerDrawMenu::MakeOwnerDrawn(popup, skin_, kSkinX, kSkinY, FALSE);
    }
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
    {
        measured.push_back(item->itemID);
        CClientDC dc(this);
        if (id != 0 || !MeasureOwnerDrawMenuItem(item, &dc)) Default();
    }
    void OnDrawItem(int id, DRAWITEMSTRUCT* item)
    {
        draws.emplace_back(item->itemAction, item->itemState);
        if (id != 0 || !DrawOwnerDrawMenuItem(item)) Default();
    }
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu)
    {
        menuChars.push_back(character);
        return OnOwnerDrawMenuChar(character, flags, menu);
    }
    BOOL OnEraseBkgnd(HDC dc)
    {
        RECT client{};
        GetClientRect(&client);
        TileSkinPanel(dc, client);
        return TRUE;
    }

    CDib* skin_;
};

COwnerDrawMenuItem* RecordOf(HMENU menu, UINT position)
{
    MENUITEMINFO info;
    info.fMask = MIIM_DATA;
    if (!::GetMenuItemInfo(menu, position, TRUE, &info)) return nullptr;
    return COwnerDrawMenuItem::FromItemData(info.dwItemData);
}

POINT Inside(HMENU menu, UINT position, HWND window = nullptr)
{
    RECT r{};
    EXPECT_TRUE(::GetMenuItemRect(window, menu, position, &r));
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
    CMenuOwnerWnd owner(&skin_);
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
            EXPECT_NE(RecordOf(strip, 0), nullptr);
            EXPECT_EQ(RecordOf(routing, 0), nullptr);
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
            EXPECT_NE(RecordOf(routing, 0), nullptr);
            EXPECT_STREQ(RecordOf(routing, 1)->Text(), "Aux &2");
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
                if (COwnerDrawMenuItem* record = RecordOf(m, static_cast<UINT>(i)))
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
    CMenuOwnerWnd frame(&skin_);
    ASSERT_TRUE(frame.Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{30, 30, 400, 170}));
    CQorOwnerDrawMenu bar;
    ASSERT_TRUE(bar.LoadMenu(IDR_TEST_MENU_BAR));
    for (int i = 0; i < bar.GetMenuItemCount(); ++i) {
        CQorOwnerDrawMenu::MakeItemOwnerDrawn(static_cast<UINT>(i), &bar, TRUE, &skin_, kSkinX, kSkinY);
        CQorOwnerDrawMenu::MakeOwnerDrawn(::GetSubMenu(bar, i), &skin_, kSkinX, kSkinY, TRUE);
    }
    frame.bar = &bar;
    ASSERT_TRUE(frame.SetMenu(bar));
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
        EXPECT_NE(RecordOf(view, 0), nullptr);
        RECT area{};
        ::GetWindowRect(popup, &area);
        WriteScreen(RECT{window.left - 10, window.top - 10, window.left + 380, area.bottom + 20}, "menu_bar_open.png");
        win_input::TypeCharacter('w');
    });
    win_input::MoveMouse(Inside(bar, 1, frame.GetSafeHwnd()));
    win_input::PressButton(win_input::Button::Left);
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    EXPECT_TRUE(frame.atIdle.empty());
    EXPECT_THAT(frame.commands, Contains(static_cast<WPARAM>(ID_TEST_WAVE)));
    EXPECT_EQ(frame.menuChars, std::vector<UINT>{'w'});

    // Nothing without a skin or a tile.
    bar.PaintMenuBarBackground(&frame, nullptr, kSkinX, kSkinY, kTileWidth);
    bar.PaintMenuBarBackground(&frame, &skin_, kSkinX, kSkinY, 0);
    frame.SetMenu(nullptr);
    frame.bar = nullptr;
    frame.DestroyWindow();
}

} // namespace
} // namespace controls_test
