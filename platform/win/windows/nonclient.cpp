// The frame of a window, drawn simply in the classic look: a raised edge
// around sizing and dialog frames, a one-pixel line for WS_BORDER, a sunken
// edge for WS_EX_CLIENTEDGE, the caption bar in the active or inactive colour
// with its system-menu icon and buttons, and the menu bar (owner-drawn items
// by their owner through WM_DRAWITEM).

#include "platform/gdi/gdi.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_text.h"
#include "platform/win/menus/menu.h"
#include "platform/win/menus/menu_data.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/paint_internal.h"
#include "platform/win/windows/system_metrics.h"

#include <algorithm>

using namespace win_detail;

namespace {

// Draws from (x1, y1) towards (x2, y2); GDI's LineTo leaves out the end pixel, so callers that
// want the last pixel pass an end one step further.
void Line(HDC hdc, int x1, int y1, int x2, int y2)
{
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
}

// Restore stands in for Maximize on a maximized window's box; Help is drawn as text, not lines.
enum class Glyph { Close, Maximize, Restore, Minimize, Help };

// A window outline of the caption glyphs: a frame with a thick top edge.
void WindowOutline(HDC hdc, int l, int t, int r, int b)
{
    // The top edge is two pixels thick, rows t and t + 1.
    Line(hdc, l, t, r, t);
    Line(hdc, l, t + 1, r, t + 1);
    Line(hdc, l, t, l, b);
    // Ends at b + 1 so the corner pixel (r, b) is drawn despite LineTo stopping short.
    Line(hdc, r, t, r, b + 1);
    Line(hdc, l, b, r, b);
}

// A caption button: a raised box with its glyph.
void DrawCaptionButton(HDC hdc, RECT box, Glyph glyph, bool enabled)
{
    // A button the frame lacks has an empty box, so DrawFrame can call this for every button
    // unconditionally.
    if (IsRectEmpty(&box)) return;
    FillRect(hdc, &box, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = box;
    DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
    // The pen is made per call and deleted at the end, after the old pen is selected back, since a
    // selected object must not be deleted.
    HPEN pen = CreatePen(0, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(hdc, pen);
    // Glyph inset from the box: an 18 x 18 box at (0, 0) gives l 4, t 3, r 13, b 14.
    const int l = box.left + 4, t = box.top + 3, r = box.right - 5, b = box.bottom - 4;
    switch (glyph) {
    case Glyph::Close:
        // The two diagonals run one pixel past their corners so both end pixels are drawn: with
        // the numbers above, (4,3) to (14,15) and (13,3) to (3,15).
        Line(hdc, l, t, r + 1, b + 1);
        Line(hdc, r, t, l - 1, b + 1);
        break;
    case Glyph::Maximize:
        WindowOutline(hdc, l, t, r, b);
        break;
    case Glyph::Restore: {
        // Two windows, the front one lower left.
        const int d = std::max(2, (r - l) / 3);
        // The back window shows only its top edge, its right edge down to b - d, a stub of its
        // left edge down to the front window's top, and a stub of its bottom right of the front
        // window.
        Line(hdc, l + d, t, r, t);
        Line(hdc, r, t, r, b - d);
        Line(hdc, l + d, t, l + d, t + d);
        Line(hdc, r - d, b - d, r, b - d);
        WindowOutline(hdc, l, t + d, r - d, b);
        break;
    }
    case Glyph::Minimize:
        // A two-pixel bar along the glyph's bottom, stopping 2 short of its right.
        Line(hdc, l, b, r - 2, b);
        Line(hdc, l, b - 1, r - 2, b - 1);
        break;
    case Glyph::Help: {
        // The "?" is text in the caption font, centred in the whole box; font, mode and colour are
        // put back afterwards.
        HGDIOBJ oldFont = SelectObject(hdc, CaptionFont());
        int oldMode = SetBkMode(hdc, TRANSPARENT);
        COLORREF oldColor = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        RECT glyphBox = box;
        DrawText(hdc, "?", -1, &glyphBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SetTextColor(hdc, oldColor);
        SetBkMode(hdc, oldMode);
        SelectObject(hdc, oldFont);
        break;
    }
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// Menu items are paired with their rectangles by index, stopping at the shorter list; the screen
// rectangles are shifted by the window's origin because a window DC starts at its top-left.
void DrawMenuBarItems(HWND hwnd, HDC hdc, const RECT& windowScreen)
{
    HMENU bar = GetMenu(hwnd);
    auto data = bar ? SnapshotMenu(bar) : std::nullopt;
    if (!data) return;
    auto rects = MenuBarItemRects(hwnd);
    for (std::size_t i = 0; i < rects.size() && i < data->items.size(); ++i) {
        RECT r = rects[i];
        OffsetRect(&r, -windowScreen.left, -windowScreen.top);
        DrawMenuBarItem(hwnd, hdc, bar, data->items[i], r, ODA_DRAWENTIRE);
    }
}

} // namespace

namespace win_detail {

// Spans from 3 pixels right of the system-menu icon (or of the caption's left) to 2 pixels left of
// the leftmost visible button; with caption 0..400, icon ending at 20 and buttons starting at 300,
// 318 and 336, the title is 23..298.
RECT CaptionTitleRect(const FrameParts& parts)
{
    RECT title = parts.caption;
    title.left = (IsRectEmpty(&parts.sysMenu) ? parts.caption.left : parts.sysMenu.right) + 3;
    for (const RECT* box : {&parts.minBox, &parts.maxBox, &parts.closeBox, &parts.helpBox})
        if (!IsRectEmpty(box)) title.right = std::min(title.right, box->left - 2);
    return title;
}

// Everything is copied under the window-system lock and drawn after it is dropped; CaptionIconOf
// takes that lock itself, so it is called outside the block.
void DrawFrame(HWND hwnd)
{
    FrameParts parts;
    RECT window, client, screen;
    DWORD style, exStyle;
    bool active, child;
    std::string text;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return;
        screen = WindowRectScreenLocked(sys, *w);
        // Window DC coordinates: the window's top-left is (0, 0), and the client rectangle is
        // shifted to match.
        window = RECT{0, 0, RectWidth(screen), RectHeight(screen)};
        client = ClientRectScreenLocked(sys, *w);
        OffsetRect(&client, -screen.left, -screen.top);
        parts = FramePartsOf(*w, window);
        style = w->style;
        exStyle = w->exStyle;
        // A child counts as active when its top-level window is the desktop's active one.
        active = TopLevelOfLocked(sys, w)->hwnd == sys.desktop().active;
        child = w->parent != nullptr;
        text = w->text;
    }
    // A window with no frame at all has nothing to draw.
    if (EqualRect(&window, &client)) return;
    HICON icon = IsRectEmpty(&parts.sysMenu) ? nullptr : CaptionIconOf(hwnd);
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    // Everything but the client area.
    ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
    RECT r = window;
    if (style & (WS_THICKFRAME | WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    } else if (style & WS_BORDER) {
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        // The sunken edge lies 2 pixels outside the client area on each side.
        RECT edge{client.left - 2, client.top - 2, client.right + 2, client.bottom + 2};
        DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
    }
    // Only top-level windows get a caption drawn, whatever FramePartsOf gives a child.
    if (!child && !IsRectEmpty(&parts.caption)) {
        FillRect(hdc, &parts.caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        if (icon) {
            // The icon opens the system menu.
            const RECT box = parts.sysMenu;
            // The icon is a square of the box's smaller side, centred in it.
            const int side = std::min(RectWidth(box), RectHeight(box));
            DrawIconEx(hdc, box.left + (RectWidth(box) - side) / 2, box.top + (RectHeight(box) - side) / 2,
                       icon, side, side, 0, nullptr, 0);
        }
        RECT title = CaptionTitleRect(parts);
        HGDIOBJ oldFont = SelectObject(hdc, CaptionFont());
        int oldMode = SetBkMode(hdc, TRANSPARENT);
        COLORREF oldColor =
            SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // A title too long for its rectangle ends in an ellipsis.
        DrawText(hdc, text.c_str(), -1, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetTextColor(hdc, oldColor);
        SetBkMode(hdc, oldMode);
        SelectObject(hdc, oldFont);
        // The close box is always drawn enabled; the other two are greyed without their style.
        DrawCaptionButton(hdc, parts.closeBox, Glyph::Close, true);
        DrawCaptionButton(hdc, parts.maxBox, (style & WS_MAXIMIZE) ? Glyph::Restore : Glyph::Maximize,
                          (style & WS_MAXIMIZEBOX) != 0);
        DrawCaptionButton(hdc, parts.minBox, Glyph::Minimize, (style & WS_MINIMIZEBOX) != 0);
        DrawCaptionButton(hdc, parts.helpBox, Glyph::Help, true);
    }
    if (!IsRectEmpty(&parts.menuBar)) {
        FillRect(hdc, &parts.menuBar, GetSysColorBrush(COLOR_MENU));
        DrawMenuBarItems(hwnd, hdc, screen);
    }
    ReleaseDC(hwnd, hdc);
}

} // namespace win_detail

// The window width at which the whole title fits: the non-title part of the caption, measured on a
// 0x4000-wide window, plus the text's width. If the title rectangle there is 16250 wide and the
// text 200, the answer is 16384 - 16250 + 200 = 334. Returns 0 for a child or a window without a
// caption.
int CaptionFitWidth(HWND hwnd)
{
    int width = 0, titleWidth = 0;
    std::string text;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w || w->parent) return 0;
        // Everything but the title keeps its size whatever the window's
        // width: measured on a wide one (the window may not be sized yet).
        constexpr int kWide = 0x4000;
        const FrameParts parts = FramePartsOf(*w, RECT{0, 0, kWide, kWide});
        if (IsRectEmpty(&parts.caption)) return 0;
        const RECT title = CaptionTitleRect(parts);
        width = kWide;
        titleWidth = title.right - title.left;
        text = w->text;
    }
    HDC hdc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(hdc, CaptionFont());
    RECT measured{0, 0, 0, 0};
    // DT_CALCRECT only measures, on a screen DC with the caption font selected; nothing is drawn.
    DrawText(hdc, text.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return width - titleWidth + RectWidth(measured);
}
