// The menu bar wrapping into rows at the frame's width (read back with
// GetMenuItemRect, as a program counts its rows), and owner-drawn menus:
// measured, drawn, highlighted with ODA_SELECT and answering WM_MENUCHAR.

#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <deque>

using namespace win_tests;

namespace {

using MenuBarRows = WinTest;

// The rows of a bar as a program counts them: a new row wherever an item's
// top differs from the one before.
int CountRows(HWND frame, HMENU bar)
{
    int rows = 0;
    LONG top = -1;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        RECT r;
        if (!GetMenuItemRect(frame, bar, static_cast<UINT>(i), &r)) return -1;
        if (r.top != top) ++rows;
        top = r.top;
    }
    return rows;
}

TEST_F(MenuBarRows, TheBarWrapsAtTheFramesWidthAndTheClientAreaFollows)
{
    WindowLog log;
    HWND frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 600, 300});
    HMENU bar = CreateMenu();
    for (const char* title :
         {"&File", "&Edit", "&View", "&Strips", "&Effects", "&Options", "&Window", "&Help"})
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), title);
    ASSERT_TRUE(SetMenu(frame, bar));
    const int row = GetSystemMetrics(SM_CYMENU) - 1;
    RECT wide;
    GetClientRect(frame, &wide);
    EXPECT_EQ(CountRows(frame, bar), 1);
    RECT first, last;
    GetMenuItemRect(frame, bar, 0, &first);
    EXPECT_EQ(RectHeight(first), row);
    EXPECT_EQ(first.top, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1 + 1);

    // Narrower: the last items go to a second row and the client area loses a row.
    MoveWindow(frame, 0, 0, 260, 300, TRUE);
    EXPECT_EQ(CountRows(frame, bar), 2);
    RECT narrow;
    GetClientRect(frame, &narrow);
    EXPECT_EQ(wide.bottom - narrow.bottom, row);
    GetMenuItemRect(frame, bar, 7, &last);
    EXPECT_EQ(last.top, first.top + row);
    for (int i = 1; i < 8; ++i) {
        RECT r;
        GetMenuItemRect(frame, bar, static_cast<UINT>(i), &r);
        if (r.top == first.top) continue;
        EXPECT_EQ(r.left, first.left); // the second row starts at the bar's left again
        break;
    }
    RECT frameRect;
    GetWindowRect(frame, &frameRect);
    for (int i = 0; i < 8; ++i) {
        RECT r;
        GetMenuItemRect(frame, bar, static_cast<UINT>(i), &r);
        EXPECT_LE(r.right, frameRect.right - GetSystemMetrics(SM_CXFRAME)) << i; // every item inside the bar
    }
    // Narrower still: three rows; wide again: one, and WM_SIZE said so each time.
    MoveWindow(frame, 0, 0, 150, 300, TRUE);
    EXPECT_GE(CountRows(frame, bar), 3);
    log.messages.clear();
    MoveWindow(frame, 0, 0, 600, 300, TRUE);
    EXPECT_EQ(CountRows(frame, bar), 1);
    ASSERT_GE(log.Count(WM_SIZE), 1);
    RECT again;
    GetClientRect(frame, &again);
    EXPECT_EQ(again.bottom, wide.bottom);

    // Items added later count once DrawMenuBar has the bar measured again.
    for (int i = 0; i < 6; ++i)
        AppendMenu(bar, MF_STRING, static_cast<UINT_PTR>(500 + i), "&Transport");
    DrawMenuBar(frame);
    EXPECT_EQ(CountRows(frame, bar), 2);
    GetClientRect(frame, &again);
    EXPECT_EQ(wide.bottom - again.bottom, row);
    // An item that asks for a new row gets one.
    ModifyMenu(bar, 2, MF_BYPOSITION | MF_POPUP | MF_MENUBARBREAK,
               reinterpret_cast<UINT_PTR>(GetSubMenu(bar, 2)), "&View");
    DrawMenuBar(frame);
    RECT view;
    GetMenuItemRect(frame, bar, 2, &view);
    EXPECT_EQ(view.left, first.left);
    EXPECT_EQ(view.top, first.top + row);
}

TEST_F(MenuBarRows, ABarGivenAtCreationHasItsRowsFromTheStart)
{
    HMENU bar = CreateMenu();
    for (const char* title : {"&File", "&Edit", "&View", "&Strips", "&Effects", "&Help"})
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), title);
    WindowLog log;
    HWND frame =
        CreateWindowEx(0, kLogClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 160, 300, nullptr, bar, nullptr, &log);
    ASSERT_NE(frame, nullptr);
    const int rows = CountRows(frame, bar);
    EXPECT_GE(rows, 2);
    RECT client;
    GetClientRect(frame, &client);
    const int frameEdge = GetSystemMetrics(SM_CYFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(client.bottom, 300 - 2 * frameEdge - caption - rows * (GetSystemMetrics(SM_CYMENU) - 1) - 1);
    // The first WM_SIZE already told the client area with all its rows.
    for (const auto& m : log.messages)
        if (m.message == WM_SIZE) {
            EXPECT_EQ(HIWORD(static_cast<DWORD>(m.lParam)), client.bottom);
            break;
        }
}

// An owner-drawn menu in the look of a skinned studio program: dark panels,
// light text, a sunken edge around the highlighted item. It records what it
// is asked.
struct SkinnedOwner {
    std::vector<std::pair<UINT, UINT>> draws; // (action, state) of each WM_DRAWITEM
    std::vector<UINT> measured;               // item ids
    MenuIdleActions atIdle;
    HFONT font =
        CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, W("Arial").c_str());

    static const char* TextOf(ULONG_PTR data) { return reinterpret_cast<const char*>(data); }

    std::optional<LRESULT> operator()(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (auto done = atIdle.OnMessage(msg, wParam, lParam)) return done;
        if (msg == WM_ERASEBKGND) { // the program's panel behind the menu
            RECT all;
            GetClipBox(reinterpret_cast<HDC>(wParam), &all);
            HBRUSH panel = CreateSolidBrush(RGB(28, 31, 35));
            FillRect(reinterpret_cast<HDC>(wParam), &all, panel);
            DeleteObject(panel);
            return 1;
        }
        if (msg == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measured.push_back(mis->itemID);
            mis->itemWidth = 120;
            mis->itemHeight = mis->itemData ? 22 : 6;
            return TRUE;
        }
        if (msg == WM_DRAWITEM) {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            draws.emplace_back(dis->itemAction, dis->itemState);
            Draw(*dis);
            return TRUE;
        }
        if (msg == WM_MENUCHAR && (LOWORD(static_cast<DWORD>(wParam)) | 0x20) == 'g')
            return MAKELRESULT(2, MNC_EXECUTE); // the mnemonic of "Gate", which the system cannot see
        return std::nullopt;
    }

    void Body(HDC hdc, RECT r, bool lit, const char* text) const
    {
        HBRUSH back = CreateSolidBrush(lit ? RGB(74, 82, 94) : RGB(46, 50, 56));
        FillRect(hdc, &r, back);
        DeleteObject(back);
        if (!text) {
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(90, 96, 104));
            HGDIOBJ old = SelectObject(hdc, pen);
            MoveToEx(hdc, r.left + 4, (r.top + r.bottom) / 2, nullptr);
            LineTo(hdc, r.right - 4, (r.top + r.bottom) / 2);
            SelectObject(hdc, old);
            DeleteObject(pen);
            return;
        }
        HGDIOBJ oldFont = SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, lit ? RGB(255, 214, 120) : RGB(214, 220, 228));
        RECT t{r.left + 20, r.top, r.right - 6, r.bottom};
        DrawText(hdc, text, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        SelectObject(hdc, oldFont);
    }

    void Draw(const DRAWITEMSTRUCT& dis) const
    {
        RECT r = dis.rcItem;
        const bool lit = (dis.itemState & ODS_SELECTED) != 0;
        if ((dis.itemAction & ODA_DRAWENTIRE) || !lit) Body(dis.hDC, r, false, TextOf(dis.itemData));
        if ((dis.itemAction & ODA_SELECT) && lit) {
            Body(dis.hDC, r, true, TextOf(dis.itemData));
            DrawEdge(dis.hDC, &r, EDGE_SUNKEN, BF_RECT);
        }
    }
};

TEST_F(MenuBarRows, OwnerDrawnItemsAreMeasuredDrawnHighlightedAndFoundByTheirOwner)
{
    static const char* kTexts[] = {"Reverb", "Chorus", "Gate"};
    SkinnedOwner owner;
    WindowLog log;
    log.handler = std::ref(owner);
    HWND frame = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_OWNERDRAW, 301, kTexts[0]);
    AppendMenu(menu, MF_OWNERDRAW, 302, kTexts[1]);
    AppendMenu(menu, MF_OWNERDRAW, 303, kTexts[2]);

    owner.atIdle.Then([&](HWND popup) {
        // Each item measured, then drawn whole and unlit.
        EXPECT_EQ(owner.measured, (std::vector<UINT>{301, 302, 303}));
        EXPECT_EQ(owner.draws.size(), 3u);
        for (const auto& d : owner.draws)
            EXPECT_EQ(d, (std::pair<UINT, UINT>{ODA_DRAWENTIRE, 0u}));
        RECT r;
        GetWindowRect(popup, &r);
        EXPECT_EQ(RectHeight(r), 3 * 22 + 2 * 3);
        owner.draws.clear();
        RECT second;
        GetMenuItemRect(nullptr, menu, 1, &second);
        win_input::MoveMouse(POINT{second.left + 30, second.top + 10});
    });
    owner.atIdle.Then([&](HWND) {
        // The highlight arrives as ODA_SELECT, selected.
        EXPECT_EQ(owner.draws, (std::vector<std::pair<UINT, UINT>>{{ODA_SELECT, ODS_SELECTED}}));
        owner.draws.clear();
        RECT third;
        GetMenuItemRect(nullptr, menu, 2, &third);
        win_input::MoveMouse(POINT{third.left + 30, third.top + 10});
    });
    owner.atIdle.Then([&](HWND) {
        // Moving on: the old item unlit, then the new one lit.
        EXPECT_EQ(owner.draws,
                  (std::vector<std::pair<UINT, UINT>>{{ODA_SELECT, 0u}, {ODA_SELECT, ODS_SELECTED}}));
        if (const char* dir = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteScreenPng(RECT{150, 90, 330, 200}, std::string(dir) + "/menu_owner_drawn.png"));
        }
        win_input::TypeCharacter('g'); // no '&' in the text: the owner knows the mnemonic
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 160, 100, 0, frame, nullptr), 303);
    EXPECT_TRUE(owner.atIdle.queue.empty());
    DestroyMenu(menu);
}

TEST_F(MenuBarRows, OwnerDrawnBarItemsTakeTheirMeasuredWidths)
{
    SkinnedOwner owner;
    WindowLog log;
    log.handler = std::ref(owner);
    HWND frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    HMENU bar = CreateMenu();
    static const char* kTitles[] = {"File", "Edit", "View"};
    for (const char* title : kTitles)
        AppendMenu(bar, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), title);
    SetMenu(frame, bar);
    // 120 pixels each, with a text title's margins (8 each side): the third
    // does not fit beside the others in 292.
    RECT a, c;
    GetMenuItemRect(frame, bar, 0, &a);
    GetMenuItemRect(frame, bar, 2, &c);
    EXPECT_EQ(RectWidth(a), 136);
    EXPECT_EQ(c.left, a.left);
    EXPECT_EQ(c.top, a.bottom);
    // The frame asks the owner to draw them.
    owner.draws.clear();
    RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    UpdateWindow(frame);
    EXPECT_EQ(owner.draws.size(), 3u);
}

} // namespace
