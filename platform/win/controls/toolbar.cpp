// Toolbars: a row of image buttons from one bitmap strip, with separators,
// check buttons and check groups, along the top of the parent (or, with
// CCS_VERT, a column along its left or right side). A click
// counts on release over the same button and reaches the parent (or the
// TB_SETPARENT window) as WM_COMMAND (command id, BN_CLICKED). With
// TBSTYLE_TOOLTIPS the toolbar keeps a tooltip control with one tool per
// button whose text is asked of the parent with TTN_NEEDTEXT.
#include "platform/win/controls/common_control_procs.h"
#include "platform/win/controls/control_common.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/resource_bitmaps.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace win_controls {
namespace {

// A separator with an iBitmap of zero or less takes this width; a positive iBitmap is its width.
constexpr int kDefaultSeparator = 8;
constexpr int kDividerHeight = 2; // the etched line along the top
constexpr int kBottomPad = 2;
// Pixels of this colour are skipped when images are drawn, enabled or disabled. The colour also
// fills any part of the strip that no source image covers.
constexpr COLORREF kImageKey = RGB(192, 192, 192); // the strip's background: drawn as the face
constexpr UINT_PTR kHotTimer = 1;
constexpr UINT kHotCheck = 100; // how often a hot button checks that the mouse is still on it

struct ToolbarState {
    HFONT font = nullptr;
    std::vector<TBBUTTON> buttons;
    // Owned by the state: AddImages replaces it and the destructor deletes it, which is why
    // copying is deleted.
    HBITMAP strip = nullptr; // all images side by side
    // The number of bitmapSize.cx-wide images in the strip; a button whose iBitmap is at or past
    // it draws no image.
    int images = 0;
    SIZE bitmapSize{16, 15};
    SIZE buttonSize{23, 22};
    // Set by TB_SETPARENT; clicks and the tooltip's WM_NOTIFY go here.
    HWND notify = nullptr; // told of clicks; the parent when null
    HWND tooltip = nullptr;
    int indent = 0; // room before the first button
    bool ownsTooltip = false; // made at creation (not given with TB_SETTOOLTIPS)
    // Set on mouse-down over an enabled button. It is held with the capture until release, loss of
    // capture or a button's deletion; -1 when none.
    int tracked = -1;         // the button the mouse went down on
    // Only flat toolbars set it, and while it is set the hot timer runs; -1 when none.
    int hot = -1;             // the flat button under the mouse

    ToolbarState() = default;
    ToolbarState(const ToolbarState&) = delete;
    ToolbarState& operator=(const ToolbarState&) = delete;
    ~ToolbarState()
    {
        if (strip) DeleteObject(strip);
    }
};

bool IsSeparator(const TBBUTTON& b)
{
    return (b.fsStyle & TBSTYLE_SEP) != 0;
}

bool IsVertical(HWND hwnd)
{
    return (StyleOf(hwnd) & CCS_VERT) != 0;
}

// The etched divider runs along the top of a horizontal bar only.
int TopOf(HWND hwnd)
{
    return (StyleOf(hwnd) & (CCS_NODIVIDER | CCS_VERT)) ? 0 : kDividerHeight;
}

// How far an item reaches along the bar: a button's width (height when
// vertical), a separator's own size.
int Extent(const ToolbarState& s, const TBBUTTON& b, bool vertical)
{
    // Hidden items take no room, so the items after them move up.
    if (b.fsState & TBSTATE_HIDDEN) return 0;
    // For a separator, iBitmap holds the width, not an image index.
    if (IsSeparator(b)) return b.iBitmap > 0 ? b.iBitmap : kDefaultSeparator;
    return vertical ? s.buttonSize.cy : s.buttonSize.cx;
}

RECT ItemRect(HWND hwnd, const ToolbarState& s, std::size_t index)
{
    bool vertical = IsVertical(hwnd);
    int along = s.indent;
    int top = TopOf(hwnd);
    // An item's place is the sum of the extents before it. With no indent, 23-wide buttons and a
    // default separator, button 0 spans 0 to 23, the separator 23 to 31 and button 1 31 to 54.
    for (std::size_t i = 0; i < s.buttons.size() && i <= index; ++i) {
        int extent = Extent(s, s.buttons[i], vertical);
        if (i == index) {
            if (vertical) return RECT{0, along, s.buttonSize.cx, along + extent};
            return RECT{along, top, along + extent, top + s.buttonSize.cy};
        }
        along += extent;
    }
    // An index past the last item gives an empty rectangle.
    return RECT{0, 0, 0, 0};
}

// The room all shown items take, with the bar's edges.
SIZE MaxSize(HWND hwnd, const ToolbarState& s)
{
    bool vertical = IsVertical(hwnd);
    int along = s.indent;
    for (const TBBUTTON& b : s.buttons)
        along += Extent(s, b, vertical);
    // A vertical bar is one button wide plus padding. A horizontal one adds the divider above and
    // padding below, so by default it is 2 + 22 + 2 = 26 high.
    if (vertical) return SIZE{s.buttonSize.cx + kBottomPad, along + kBottomPad};
    return SIZE{along, TopOf(hwnd) + s.buttonSize.cy + kBottomPad};
}

int HitTest(HWND hwnd, const ToolbarState& s, POINT p)
{
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        RECT r = ItemRect(hwnd, s, i);
        // Separators are skipped, and hidden items have zero-width rectangles that PtInRect never
        // matches; the first match wins.
        if (!IsSeparator(s.buttons[i]) && PtInRect(&r, p)) return static_cast<int>(i);
    }
    return -1;
}

int IndexOf(const ToolbarState& s, WPARAM command)
{
    for (std::size_t i = 0; i < s.buttons.size(); ++i)
        if (static_cast<WPARAM>(s.buttons[i].idCommand) == command && !IsSeparator(s.buttons[i]))
            return static_cast<int>(i);
    return -1;
}

HWND NotifyTarget(HWND hwnd, const ToolbarState& s)
{
    // A null notify means the parent, so TB_SETPARENT with null restores the default.
    return s.notify ? s.notify : GetParent(hwnd);
}

// Along the top of the parent (the bottom with CCS_BOTTOM), its full width;
// a vertical bar along its left (right with CCS_BOTTOM), its full height.
void AutoSize(HWND hwnd, const ToolbarState& s)
{
    DWORD style = StyleOf(hwnd);
    HWND parent = GetParent(hwnd);
    // No parent, or a style that keeps the bar where the caller put it, leaves its place and size
    // alone.
    if (!parent || (style & (CCS_NOPARENTALIGN | CCS_NORESIZE))) return;
    RECT area;
    GetClientRect(parent, &area);
    SIZE size = MaxSize(hwnd, s);
    // The low two bits are the alignment; only CCS_BOTTOM puts the bar on the far side.
    bool farSide = (style & 0x3) == CCS_BOTTOM;
    if (style & CCS_VERT)
        SetWindowPos(hwnd, nullptr, farSide ? area.right - size.cx : 0, 0, size.cx, area.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    else
        SetWindowPos(hwnd, nullptr, 0, farSide ? area.bottom - size.cy : 0, area.right, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Keeps one tool per button, on the button's current place.
void SyncTools(HWND hwnd, const ToolbarState& s)
{
    if (!s.tooltip) return;
    // Tools are removed one at a time by always taking the first. A failed enumeration ends the
    // loop, so a tooltip that lists no tool cannot hold it.
    while (SendMessage(s.tooltip, TTM_GETTOOLCOUNT, 0, 0) > 0) {
        TOOLINFO first{};
        if (!SendMessage(s.tooltip, TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&first))) break;
        SendMessage(s.tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&first));
    }
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        const TBBUTTON& b = s.buttons[i];
        if (IsSeparator(b) || (b.fsState & TBSTATE_HIDDEN)) continue;
        TOOLINFO tool{};
        tool.hwnd = hwnd;
        // The command id names the tool, so a TTN_NEEDTEXT request carries the command the parent
        // answers for.
        tool.uId = static_cast<UINT_PTR>(b.idCommand);
        tool.rect = ItemRect(hwnd, s, i);
        // The tooltip asks for the text each time it shows, through WM_NOTIFY to the toolbar.
        tool.lpszText = LPSTR_TEXTCALLBACK;
        SendMessage(s.tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Changed(HWND hwnd, const ToolbarState& s)
{
    SyncTools(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A copy of the images of `source` appended to the strip; the first new index.
LRESULT AddImages(ToolbarState& s, HBITMAP source, int count)
{
    BITMAP info{};
    // A null or unreadable source, or a non-positive count, adds nothing, returns -1 and leaves
    // the strip as it was.
    if (!source || !GetObjectW(source, sizeof info, &info) || count <= 0) return -1;
    // The new strip holds old and new images. With 2 images, 3 more and 16-wide images, it is 80
    // wide and the source goes at x 32, with 2 returned.
    int width = (s.images + count) * s.bitmapSize.cx;
    HDC screen = GetDC(nullptr);
    // The bitmap is made compatible with the screen rather than with a fresh memory DC, whose
    // default bitmap is monochrome, so the strip keeps its colour.
    HBITMAP strip = CreateCompatibleBitmap(screen, width, s.bitmapSize.cy);
    HDC to = CreateCompatibleDC(screen);
    HDC from = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldTo = SelectObject(to, strip);
    RECT all{0, 0, width, s.bitmapSize.cy};
    HBRUSH key = CreateSolidBrush(kImageKey);
    // The strip is pre-filled with the key colour, so any width or height the source lacks draws
    // as transparent.
    FillRect(to, &all, key);
    DeleteObject(key);
    HGDIOBJ oldFrom = nullptr;
    if (s.strip) {
        oldFrom = SelectObject(from, s.strip);
        BitBlt(to, 0, 0, s.images * s.bitmapSize.cx, s.bitmapSize.cy, from, 0, 0, SRCCOPY);
        SelectObject(from, oldFrom);
    }
    oldFrom = SelectObject(from, source);
    // Only count images' width and one image's height are taken from the source.
    BitBlt(to, s.images * s.bitmapSize.cx, 0, std::min<int>(info.bmWidth, count * s.bitmapSize.cx),
           std::min<int>(info.bmHeight, s.bitmapSize.cy), from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    if (s.strip) DeleteObject(s.strip);
    s.strip = strip;
    int first = s.images;
    s.images += count;
    return first;
}

LRESULT AddBitmap(ToolbarState& s, int count, const TBADDBITMAP* add)
{
    if (!add) return -1;
    // Without a module nID is a bitmap, or (as the program itself is the
    // null module here) a bitmap resource id of the program; no bitmap
    // handle is that small.
    if (!add->hInst && GetObjectType(reinterpret_cast<HGDIOBJ>(add->nID)) == OBJ_BITMAP)
        return AddImages(s, reinterpret_cast<HBITMAP>(add->nID), count);
    // With a null module, an id of 0x10000 or more is neither a bitmap handle nor a resource id,
    // so it is refused.
    if (!add->hInst && add->nID >= 0x10000) return -1;
    HBITMAP loaded = LoadBitmap(add->hInst, static_cast<UINT>(add->nID));
    LRESULT first = AddImages(s, loaded, count);
    // AddImages copied the pixels, so the loaded bitmap is no longer needed.
    if (loaded) DeleteObject(loaded);
    return first;
}

// Disabled images are embossed: their dark pixels in highlight, shifted one
// pixel down and right, under the same pixels in shadow.
void DrawDisabledImage(HDC hdc, HDC strip, int sx, SIZE size, int x, int y)
{
    // Pass 0 draws the highlight one pixel down and right, and pass 1 draws the shadow over it in
    // place. Each dark pixel therefore shows as shadow with a light rim below and right.
    for (int pass = 0; pass < 2; ++pass) {
        COLORREF ink = GetSysColor(pass == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        int shift = pass == 0 ? 1 : 0;
        for (int py = 0; py < size.cy; ++py) {
            for (int px = 0; px < size.cx; ++px) {
                COLORREF c = GetPixel(strip, sx + px, py);
                if (c == kImageKey || c == CLR_INVALID) continue;
                // Brightness uses weights of 30, 59 and 11 per cent. Black gives 0 and a 128 grey
                // gives 128, and both are drawn; white (255) is skipped.
                int light = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
                if (light < 160) SetPixel(hdc, x + px + shift, y + py + shift, ink);
            }
        }
    }
}

void DrawButton(HWND hwnd, HDC hdc, HDC strip, const ToolbarState& s, const TBBUTTON& b, RECT r, bool hot)
{
    bool flat = (StyleOf(hwnd) & TBSTYLE_FLAT) != 0;
    if (IsSeparator(b)) {
        if (!flat) return;
        if (IsVertical(hwnd)) {
            // A vertical bar draws the etched line across the middle of the separator, a
            // horizontal bar down its middle.
            RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
            DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
        } else {
            RECT line{(r.left + r.right) / 2 - 1, r.top + 1, (r.left + r.right) / 2 + 1, r.bottom - 1};
            DrawEdge(hdc, &line, EDGE_ETCHED, BF_LEFT);
        }
        return;
    }
    bool down = (b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
    bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    // A checked button that is not also pressed gets a COLOR_3DLIGHT face inside its edge.
    if ((b.fsState & TBSTATE_CHECKED) && !(b.fsState & TBSTATE_PRESSED)) {
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        FillSys(hdc, inner, COLOR_3DLIGHT);
    }
    RECT edge = r;
    // A flat button shows an edge only when it is down, or when it is hot and enabled; otherwise
    // it lies flat on the bar.
    if (flat) {
        if (down)
            DrawEdge(hdc, &edge, BDR_SUNKENOUTER, BF_RECT);
        else if (hot && enabled)
            DrawEdge(hdc, &edge, BDR_RAISEDINNER, BF_RECT);
    } else {
        DrawEdge(hdc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    if (!strip || b.iBitmap < 0 || b.iBitmap >= s.images) return;
    // The image is centred, and moved one pixel down and right when the button is down. A 16x15
    // image on a 23x22 button sits at offset 3,3, or 4,4 when down.
    int x = r.left + (r.right - r.left - s.bitmapSize.cx) / 2 + (down ? 1 : 0);
    int y = r.top + (r.bottom - r.top - s.bitmapSize.cy) / 2 + (down ? 1 : 0);
    int sx = b.iBitmap * s.bitmapSize.cx;
    if (enabled) {
        TransparentBlt(hdc, x, y, s.bitmapSize.cx, s.bitmapSize.cy, strip, sx, 0, s.bitmapSize.cx,
                       s.bitmapSize.cy, kImageKey);
    } else {
        DrawDisabledImage(hdc, strip, sx, s.bitmapSize, x, y);
    }
}

void Paint(HWND hwnd, ToolbarState& s)
{
    PaintControl(hwnd, s.font, [&](HDC hdc) {
        RECT box;
        GetClientRect(hwnd, &box);
        FillSys(hdc, box, COLOR_BTNFACE);
        // WM_ERASEBKGND does nothing, so the face and the divider are painted here.
        if (TopOf(hwnd) > 0) {
            RECT divider{box.left, box.top, box.right, box.top + kDividerHeight};
            DrawEdge(hdc, &divider, EDGE_ETCHED, BF_TOP);
        }
        HDC strip = nullptr;
        HGDIOBJ old = nullptr;
        if (s.strip) {
            // One memory DC holds the strip for every button of this paint and is freed
            // afterwards.
            strip = CreateCompatibleDC(hdc);
            old = SelectObject(strip, s.strip);
        }
        for (std::size_t i = 0; i < s.buttons.size(); ++i) {
            if (s.buttons[i].fsState & TBSTATE_HIDDEN) continue;
            DrawButton(hwnd, hdc, strip, s, s.buttons[i], ItemRect(hwnd, s, i), static_cast<int>(i) == s.hot);
        }
        if (strip) {
            SelectObject(strip, old);
            DeleteDC(strip);
        }
    });
}

bool InsertButtons(HWND hwnd, ToolbarState& s, std::size_t at, const TBBUTTON* buttons, std::size_t count)
{
    if (!buttons || at > s.buttons.size()) return false;
    // The records are copied into the bar. A count of zero inserts nothing but still resyncs the
    // tools.
    s.buttons.insert(s.buttons.begin() + static_cast<std::ptrdiff_t>(at), buttons, buttons + count);
    Changed(hwnd, s);
    return true;
}

// Checks a button of a check group and unchecks the rest of its group: the
// run of TBSTYLE_GROUP buttons around it.
void CheckInGroup(ToolbarState& s, std::size_t index)
{
    auto inGroup = [&](std::size_t i) {
        // A separator, or a button without TBSTYLE_GROUP, ends the run.
        return !IsSeparator(s.buttons[i]) && (s.buttons[i].fsStyle & TBSTYLE_GROUP);
    };
    std::size_t first = index, last = index;
    while (first > 0 && inGroup(first - 1))
        --first;
    while (last + 1 < s.buttons.size() && inGroup(last + 1))
        ++last;
    // With A and B grouped, then a separator, then C grouped, checking B unchecks A and leaves C
    // alone. The chosen button ends up checked, so clicking a checked group button keeps it
    // checked.
    for (std::size_t i = first; i <= last; ++i)
        s.buttons[i].fsState = static_cast<BYTE>(s.buttons[i].fsState & ~TBSTATE_CHECKED);
    s.buttons[index].fsState |= TBSTATE_CHECKED;
}

void Click(HWND hwnd, ToolbarState& s, std::size_t index)
{
    TBBUTTON& b = s.buttons[index];
    // A check button toggles, and a check-group button is checked while the rest of its group is
    // cleared. Other buttons only notify.
    if (b.fsStyle & TBSTYLE_CHECK) {
        if ((b.fsStyle & TBSTYLE_GROUP) == TBSTYLE_GROUP)
            CheckInGroup(s, index);
        else
            b.fsState ^= TBSTATE_CHECKED;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    int command = b.idCommand;
    SendMessage(NotifyTarget(hwnd, s), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED),
                reinterpret_cast<LPARAM>(hwnd));
}

void SetPressed(HWND hwnd, ToolbarState& s, int index, bool pressed)
{
    if (index < 0) return;
    BYTE& state = s.buttons[static_cast<std::size_t>(index)].fsState;
    BYTE next =
        pressed ? static_cast<BYTE>(state | TBSTATE_PRESSED) : static_cast<BYTE>(state & ~TBSTATE_PRESSED);
    // There is no redraw when the bit does not change, as every mouse move while tracking comes
    // here.
    if (next == state) return;
    state = next;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A flat toolbar raises the enabled button under the mouse. Nothing tells
// a window that the mouse left it, so a timer checks while one is raised.
void SetHot(HWND hwnd, ToolbarState& s, int index)
{
    // Non-flat bars and disabled buttons never become hot.
    if (index >= 0 && (!(StyleOf(hwnd) & TBSTYLE_FLAT) ||
                       !(s.buttons[static_cast<std::size_t>(index)].fsState & TBSTATE_ENABLED)))
        index = -1;
    if (index == s.hot) return;
    s.hot = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (index >= 0)
        SetTimer(hwnd, kHotTimer, kHotCheck, nullptr);
    else
        KillTimer(hwnd, kHotTimer);
}

void CheckHot(HWND hwnd, ToolbarState& s)
{
    POINT p{};
    GetCursorPos(&p);
    // Any other window under the cursor, including one lying over the bar, clears the hot button.
    if (WindowFromPoint(p) != hwnd) {
        SetHot(hwnd, s, -1);
        return;
    }
    ScreenToClient(hwnd, &p);
    SetHot(hwnd, s, HitTest(hwnd, s, p));
}

void Relay(HWND hwnd, const ToolbarState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!s.tooltip) return;
    // The tooltip reads the relayed message's window, time and cursor position in screen
    // coordinates.
    MSG m{hwnd, msg, wParam, lParam, GetMessageClock(), POINT{}};
    GetCursorPos(&m.pt);
    SendMessage(s.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

LRESULT Mouse(HWND hwnd, ToolbarState& s, UINT msg, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int hit = HitTest(hwnd, s, p);
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (hit < 0 || !(s.buttons[static_cast<std::size_t>(hit)].fsState & TBSTATE_ENABLED)) return 0;
        s.tracked = hit;
        // The capture keeps the mouse-up coming here even if the mouse is released outside the
        // bar.
        SetCapture(hwnd);
        SetPressed(hwnd, s, hit, true);
        return 0;
    case WM_MOUSEMOVE:
        // While tracking, the button shows pressed only while the mouse is over it, and hot
        // tracking is paused.
        if (s.tracked >= 0)
            SetPressed(hwnd, s, s.tracked, hit == s.tracked);
        else
            SetHot(hwnd, s, hit);
        return 0;
    case WM_LBUTTONUP: {
        if (s.tracked < 0) return 0;
        // tracked is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it sends finds no
        // press to cancel.
        int tracked = std::exchange(s.tracked, -1);
        ReleaseCapture();
        SetPressed(hwnd, s, tracked, false);
        // A click needs the release over the same button, and that button must still be enabled.
        if (hit == tracked && (s.buttons[static_cast<std::size_t>(hit)].fsState & TBSTATE_ENABLED))
            Click(hwnd, s, static_cast<std::size_t>(hit));
        return 0;
    }
    default:
        return 0;
    }
}

// TB_ENABLEBUTTON, TB_CHECKBUTTON, TB_PRESSBUTTON and TB_HIDEBUTTON: one
// state bit set or cleared.
LRESULT SetStateBit(HWND hwnd, ToolbarState& s, WPARAM command, BYTE bit, bool on)
{
    int i = IndexOf(s, command);
    if (i < 0) return FALSE;
    TBBUTTON& b = s.buttons[static_cast<std::size_t>(i)];
    // Checking a group button clears the rest of its group; unchecking clears only the button
    // itself.
    if (on && bit == TBSTATE_CHECKED && (b.fsStyle & TBSTYLE_GROUP) == TBSTYLE_GROUP) {
        CheckInGroup(s, static_cast<std::size_t>(i));
    } else {
        b.fsState = on ? static_cast<BYTE>(b.fsState | bit) : static_cast<BYTE>(b.fsState & ~bit);
    }
    // Only hiding moves buttons, so only hiding resyncs the tools.
    if (bit == TBSTATE_HIDDEN)
        Changed(hwnd, s);
    else
        InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT StateBit(const ToolbarState& s, WPARAM command, BYTE bit)
{
    int i = IndexOf(s, command);
    if (i < 0) return -1;
    return (s.buttons[static_cast<std::size_t>(i)].fsState & bit) ? TRUE : FALSE;
}

void CreateTooltip(HWND hwnd, ToolbarState& s)
{
    // A topmost popup owned by the toolbar; TTS_ALWAYSTIP shows tips even while the owner is
    // inactive.
    s.tooltip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               hwnd, nullptr, nullptr, nullptr);
    s.ownsTooltip = s.tooltip != nullptr;
}

LRESULT Messages(HWND hwnd, ToolbarState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case TB_BUTTONSTRUCTSIZE:
        // Our TBBUTTON has one layout; a caller's record of another size is
        // read as ours all the same, as every caller here uses this header.
        return 0;
    case TB_SETBITMAPSIZE:
        // Refused once images exist, because the strip is laid out in the old size. Zero sizes are
        // refused too.
        if (s.images > 0 || LOWORD(lParam) == 0 || HIWORD(lParam) == 0) return FALSE;
        s.bitmapSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        return TRUE;
    case TB_SETBUTTONSIZE:
        if (LOWORD(lParam) == 0 || HIWORD(lParam) == 0) return FALSE;
        // The bar is not resized here; TB_AUTOSIZE does that.
        s.buttonSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        Changed(hwnd, s);
        return TRUE;
    case TB_GETBUTTONSIZE:
        return MAKELRESULT(static_cast<WORD>(s.buttonSize.cx), static_cast<WORD>(s.buttonSize.cy));
    case TB_ADDBITMAP: {
        LRESULT first = AddBitmap(s, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
        if (first >= 0) InvalidateRect(hwnd, nullptr, TRUE);
        return first;
    }
    case TB_ADDBUTTONS:
        return InsertButtons(hwnd, s, s.buttons.size(), reinterpret_cast<const TBBUTTON*>(lParam), wParam);
    case TB_INSERTBUTTON: {
        std::size_t at = std::min<std::size_t>(wParam, s.buttons.size());
        return InsertButtons(hwnd, s, at, reinterpret_cast<const TBBUTTON*>(lParam), 1);
    }
    case TB_DELETEBUTTON:
        if (wParam >= s.buttons.size()) return FALSE;
        s.buttons.erase(s.buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Hot and tracked indices may now name other buttons, so both are dropped.
        SetHot(hwnd, s, -1);
        if (s.tracked >= 0) {
            s.tracked = -1;
            ReleaseCapture();
        }
        Changed(hwnd, s);
        return TRUE;
    case TB_GETBUTTON:
        if (wParam >= s.buttons.size() || !lParam) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = s.buttons[wParam];
        return TRUE;
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(s.buttons.size());
    case TB_COMMANDTOINDEX:
        return IndexOf(s, wParam);
    case TB_GETITEMRECT:
        if (wParam >= s.buttons.size() || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, wParam);
        return TRUE;
    case TB_HITTEST: {
        auto* p = reinterpret_cast<const POINT*>(lParam);
        return p ? HitTest(hwnd, s, *p) : -1;
    }
    case TB_ENABLEBUTTON:
        return SetStateBit(hwnd, s, wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON:
        return SetStateBit(hwnd, s, wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON:
        return SetStateBit(hwnd, s, wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON:
        return SetStateBit(hwnd, s, wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
        return StateBit(s, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED:
        return StateBit(s, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED:
        return StateBit(s, wParam, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN:
        return StateBit(s, wParam, TBSTATE_HIDDEN);
    case TB_GETSTATE: {
        int i = IndexOf(s, wParam);
        return i < 0 ? -1 : s.buttons[static_cast<std::size_t>(i)].fsState;
    }
    case TB_SETSTATE: {
        int i = IndexOf(s, wParam);
        if (i < 0) return FALSE;
        BYTE before = s.buttons[static_cast<std::size_t>(i)].fsState;
        // The whole byte is replaced, with no group handling.
        s.buttons[static_cast<std::size_t>(i)].fsState = static_cast<BYTE>(LOWORD(lParam));
        // A change of the hidden bit moves buttons, so the tools are resynced.
        if ((before ^ LOWORD(lParam)) & TBSTATE_HIDDEN)
            Changed(hwnd, s);
        else
            InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TB_AUTOSIZE:
        AutoSize(hwnd, s);
        // AutoSize moves the bar but leaves the tools alone, so they are resynced here.
        SyncTools(hwnd, s);
        return 0;
    case TB_SETINDENT:
        s.indent = std::max(0, static_cast<int>(wParam));
        Changed(hwnd, s);
        return TRUE;
    case TB_GETMAXSIZE:
        if (!lParam) return FALSE;
        *reinterpret_cast<SIZE*>(lParam) = MaxSize(hwnd, s);
        return TRUE;
    case TB_GETHOTITEM:
        return s.hot;
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(s.tooltip);
    case TB_SETTOOLTIPS:
        // A tooltip given by the caller stays alive; only one made at creation is destroyed.
        if (s.ownsTooltip) DestroyWindow(s.tooltip);
        s.ownsTooltip = false;
        s.tooltip = reinterpret_cast<HWND>(wParam);
        SyncTools(hwnd, s);
        return 0;
    case TB_SETPARENT:
        // Returns the previous target, which is null if clicks went to the parent.
        return reinterpret_cast<LRESULT>(std::exchange(s.notify, reinterpret_cast<HWND>(wParam)));
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<ToolbarState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        if (StyleOf(hwnd) & TBSTYLE_TOOLTIPS) CreateTooltip(hwnd, *s);
        // No buttons exist yet, so this first placement sizes the bar from its edges alone.
        AutoSize(hwnd, *s);
        return 0;
    case WM_DESTROY:
        // A tooltip given with TB_SETTOOLTIPS is left alone.
        if (s->ownsTooltip) DestroyWindow(s->tooltip);
        s->tooltip = nullptr;
        return 0;
    case WM_SIZE:
        // The parent passes its own WM_SIZE on: keep to the parent's width.
        AutoSize(hwnd, *s);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        // Stored for WM_GETFONT and painting; nothing is redrawn.
        s->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_NOTIFY: {
        // The tooltip asks the toolbar for a button's text: the parent answers.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->hwndFrom == s->tooltip)
            return SendMessage(NotifyTarget(hwnd, *s), WM_NOTIFY, wParam, lParam);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // Relayed before Mouse can press or click. Right-button messages are only relayed.
        Relay(hwnd, *s, msg, wParam, lParam);
        return Mouse(hwnd, *s, msg, lParam);
    case WM_TIMER:
        if (wParam == kHotTimer) CheckHot(hwnd, *s);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window cancels the press without a click.
        if (s->tracked >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
            SetPressed(hwnd, *s, s->tracked, false);
            s->tracked = -1;
        }
        return 0;
    default:
        return Messages(hwnd, *s, msg, wParam, lParam);
    }
}

} // namespace win_controls

HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int nBitmaps, HINSTANCE bitmapModule,
                     UINT_PTR bitmapId, const TBBUTTON* buttons, int numButtons, int dxButton, int dyButton,
                     int dxBitmap, int dyBitmap, UINT structSize)
{
    RegisterStandardControls();
    HWND bar = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, style | WS_CHILD, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    if (!bar) return nullptr;
    SendMessage(bar, TB_BUTTONSTRUCTSIZE, structSize, 0);
    // The sizes are set before images are added, as TB_SETBITMAPSIZE fails once images exist.
    if (dxBitmap > 0 && dyBitmap > 0)
        SendMessage(bar, TB_SETBITMAPSIZE, 0,
                    MAKELPARAM(static_cast<WORD>(dxBitmap), static_cast<WORD>(dyBitmap)));
    if (dxButton > 0 && dyButton > 0)
        SendMessage(bar, TB_SETBUTTONSIZE, 0,
                    MAKELPARAM(static_cast<WORD>(dxButton), static_cast<WORD>(dyButton)));
    if (nBitmaps > 0) {
        TBADDBITMAP add{bitmapModule, bitmapId};
        // If no image could be added, the bar is destroyed and null is returned.
        if (SendMessage(bar, TB_ADDBITMAP, static_cast<WPARAM>(nBitmaps), reinterpret_cast<LPARAM>(&add)) <
            0) {
            DestroyWindow(bar);
            return nullptr;
        }
    }
    if (numButtons > 0 && buttons)
        SendMessage(bar, TB_ADDBUTTONS, static_cast<WPARAM>(numButtons), reinterpret_cast<LPARAM>(buttons));
    // Sent last, so the size includes the buttons and the tools match their places.
    SendMessage(bar, TB_AUTOSIZE, 0, 0);
    return bar;
}
