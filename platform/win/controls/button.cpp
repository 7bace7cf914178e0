// Push, check, radio and group-box buttons, and owner-drawn buttons that the
// parent draws on WM_DRAWITEM. A click counts on release over the button
// (or on the release of Space while it has the focus).
#include "platform/win/controls/control_common.h"
#include "platform/win/dialogs/dialog_internal.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

namespace win_controls {
namespace {

struct ButtonState {
    HFONT font = nullptr;
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool tracking = false; // the mouse button went down on us
};

DWORD KindOf(HWND hwnd)
{
    return StyleOf(hwnd) & BS_TYPEMASK;
}

bool IsRadio(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool IsCheck(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

// Asks the parent to draw an owner-drawn button; we never paint it
// ourselves. The whole button and a change of its pushed state are drawn over
// the parent's background brush (WM_CTLCOLORBTN); a change of focus is the
// owner's alone to show.
void DrawOwnerButton(HWND hwnd, HDC hdc, const ButtonState& s, UINT action)
{
    if (action != ODA_FOCUS) {
        RECT box;
        GetClientRect(hwnd, &box);
        if (HBRUSH brush = AskParentForColors(hwnd, WM_CTLCOLORBTN, hdc)) FillRect(hdc, &box, brush);
    }
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetWindowLongPtr(hwnd, GWLP_ID));
    item.itemAction = action;
    item.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    item.hwndItem = hwnd;
    item.hDC = hdc;
    GetClientRect(hwnd, &item.rcItem);
    SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// Draws a label placed by the button's BS_ alignment bits (`horizontal` when
// it names none), on one line or wrapped (BS_MULTILINE).
void DrawAlignedLabel(HWND hwnd, HDC hdc, RECT box, UINT horizontal, bool enabled, bool parentColors = false)
{
    const DWORD style = StyleOf(hwnd);
    switch (style & BS_CENTER) {
    case BS_LEFT:
        horizontal = DT_LEFT;
        break;
    case BS_RIGHT:
        horizontal = DT_RIGHT;
        break;
    case BS_CENTER:
        horizontal = DT_CENTER;
        break;
    }
    const DWORD vertical = style & BS_VCENTER;
    std::string text = TextOf(hwnd);
    if (!(style & BS_MULTILINE)) {
        const UINT v = vertical == BS_TOP ? DT_TOP : vertical == BS_BOTTOM ? DT_BOTTOM : DT_VCENTER;
        DrawLabel(hdc, text, box, horizontal | v | DT_SINGLELINE, enabled, parentColors);
        return;
    }
    // Wrapped lines are placed as a block: measured first, then moved down.
    RECT measured = box;
    DrawText(hdc, text.c_str(), -1, &measured, horizontal | DT_WORDBREAK | DT_CALCRECT);
    const int spare = std::max(0, RectHeight(box) - RectHeight(measured));
    if (vertical == BS_BOTTOM)
        box.top += spare;
    else if (vertical != BS_TOP)
        box.top += spare / 2;
    DrawLabel(hdc, text, box, horizontal | DT_WORDBREAK, enabled, parentColors);
}

void DrawPush(HWND hwnd, HDC hdc, bool pushed, bool focused, RECT box, bool isDefault)
{
    // The parent's brush (WM_CTLCOLORBTN) is only the background around the
    // face; the face and its label keep the button colours.
    if (HBRUSH brush = AskParentForColors(hwnd, WM_CTLCOLORBTN, hdc)) FillRect(hdc, &box, brush);
    FillSys(hdc, box, COLOR_BTNFACE);
    if (isDefault) {
        FrameRect(hdc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&box, -1, -1);
    }
    RECT edge = box;
    if (pushed) {
        FrameRect(hdc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
    }
    RECT text = box;
    InflateRect(&text, -3, -2);
    if (pushed) OffsetRect(&text, 1, 1);
    DrawAlignedLabel(hwnd, hdc, text, DT_CENTER, IsWindowEnabled(hwnd));
    if (focused) {
        RECT focus = box;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(hdc, &focus);
    }
}

// The 13-pixel mark of a check or radio button, then its label.
void DrawMarked(HWND hwnd, HDC hdc, const ButtonState& s, RECT box, bool radio)
{
    // The label and its background take the parent's colours (WM_CTLCOLORSTATIC).
    HBRUSH brush = AskParentForColors(hwnd, WM_CTLCOLORSTATIC, hdc);
    FillBackground(hdc, box, brush, COLOR_BTNFACE);
    constexpr int kMark = 13;
    int top = box.top + (box.bottom - box.top - kMark) / 2;
    RECT mark{box.left, top, box.left + kMark, top + kMark};
    bool enabled = IsWindowEnabled(hwnd);
    COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    int inside = s.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW;
    if (radio) {
        HGDIOBJ oldPen = SelectObject(hdc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
        HGDIOBJ oldBrush = SelectObject(hdc, GetSysColorBrush(inside));
        Ellipse(hdc, mark.left, mark.top, mark.right - 1, mark.bottom - 1);
        if (s.check == BST_CHECKED) {
            HBRUSH dot = CreateSolidBrush(ink);
            SelectObject(hdc, dot);
            SelectObject(hdc, GetStockObject(NULL_PEN));
            Ellipse(hdc, mark.left + 4, mark.top + 4, mark.left + 9, mark.top + 9);
            SelectObject(hdc, GetSysColorBrush(inside));
            DeleteObject(dot);
        }
        DeleteObject(SelectObject(hdc, oldPen));
        SelectObject(hdc, oldBrush);
    } else {
        FillSys(hdc, mark, s.check == BST_INDETERMINATE ? COLOR_BTNFACE : inside);
        RECT frame = mark;
        DrawEdge(hdc, &frame, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
        FrameRect(hdc, &mark, GetSysColorBrush(COLOR_BTNSHADOW));
        if (s.check != BST_UNCHECKED) {
            HGDIOBJ oldPen = SelectObject(
                hdc, CreatePen(PS_SOLID, 2, s.check == BST_CHECKED ? ink : GetSysColor(COLOR_GRAYTEXT)));
            POINT tick[3] = {
                {mark.left + 3, mark.top + 6}, {mark.left + 5, mark.top + 9}, {mark.left + 10, mark.top + 3}};
            Polyline(hdc, tick, 3);
            DeleteObject(SelectObject(hdc, oldPen));
        }
    }
    RECT label{mark.right + 4, box.top, box.right, box.bottom};
    DrawAlignedLabel(hwnd, hdc, label, DT_LEFT, enabled, brush != nullptr);
    if (s.focused && !(StyleOf(hwnd) & BS_MULTILINE)) {
        RECT focus = label;
        std::string text = TextOf(hwnd);
        DrawText(hdc, text.c_str(), -1, &focus, DT_CALCRECT | DT_SINGLELINE);
        int height = focus.bottom - focus.top;
        focus.top = box.top + (box.bottom - box.top - height) / 2 - 1;
        focus.bottom = focus.top + height + 2;
        focus.left -= 1;
        focus.right += 1;
        DrawFocusRect(hdc, &focus);
    }
}

void DrawGroupBox(HWND hwnd, HDC hdc, RECT box)
{
    TEXTMETRICW tm{};
    GetTextMetrics(hdc, &tm);
    RECT frame = box;
    frame.top += tm.tmHeight / 2;
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    std::string text = TextOf(hwnd);
    if (text.empty()) return;
    RECT label{box.left + 8, box.top, box.right - 8, box.top + tm.tmHeight};
    DrawText(hdc, text.c_str(), -1, &label, DT_CALCRECT | DT_SINGLELINE);
    // The label and the gap it cuts in the frame take the parent's colours
    // (WM_CTLCOLORSTATIC); the inside of the box is never painted.
    HBRUSH brush = AskParentForColors(hwnd, WM_CTLCOLORSTATIC, hdc);
    RECT behind{label.left - 2, label.top, label.right + 2, label.bottom};
    FillBackground(hdc, behind, brush, COLOR_BTNFACE);
    DrawLabel(hdc, text, label, DT_LEFT | DT_SINGLELINE, IsWindowEnabled(hwnd), brush != nullptr);
}

void Paint(HWND hwnd, ButtonState& s)
{
    PaintControl(hwnd, s.font, [&](HDC hdc) {
        RECT box;
        GetClientRect(hwnd, &box);
        DWORD kind = KindOf(hwnd);
        if (kind == BS_OWNERDRAW) {
            DrawOwnerButton(hwnd, hdc, s, ODA_DRAWENTIRE);
        } else if (kind == BS_GROUPBOX) {
            DrawGroupBox(hwnd, hdc, box);
        } else if ((IsRadio(kind) || IsCheck(kind)) && (StyleOf(hwnd) & BS_PUSHLIKE)) {
            // Pushed in while checked (or half checked), as while held down.
            DrawPush(hwnd, hdc, s.pushed || s.check != BST_UNCHECKED, s.focused, box, false);
        } else if (IsRadio(kind) || IsCheck(kind)) {
            DrawMarked(hwnd, hdc, s, box, IsRadio(kind));
        } else {
            DrawPush(hwnd, hdc, s.pushed, s.focused, box, kind == BS_DEFPUSHBUTTON);
        }
    });
}

// Redraws after a state change: an owner-drawn button is asked to draw just
// the change (ODA_SELECT or ODA_FOCUS), the others repaint.
void Changed(HWND hwnd, ButtonState& s, UINT action)
{
    if (KindOf(hwnd) != BS_OWNERDRAW) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    if (!IsWindowVisible(hwnd)) return;
    HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    HGDIOBJ old = SelectObject(hdc, s.font ? s.font : DefaultControlFont());
    DrawOwnerButton(hwnd, hdc, s, action);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed)
{
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    Changed(hwnd, s, ODA_SELECT);
}

// Unchecks the other automatic radio buttons of this one's group.
void UncheckGroupSiblings(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    // The group starts at the nearest WS_GROUP control at or before us.
    HWND start = hwnd;
    while (!(StyleOf(start) & WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev) break;
        start = prev;
    }
    for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != start && (StyleOf(c) & WS_GROUP)) break;
        if (c == hwnd) continue;
        char name[16];
        GetClassName(c, name, sizeof name);
        if (std::string_view(name) == WC_BUTTON && (StyleOf(c) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Click(HWND hwnd, ButtonState& s)
{
    switch (KindOf(hwnd)) {
    case BS_AUTOCHECKBOX:
        SendMessage(hwnd, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessage(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroupSiblings(hwnd);
        break;
    default:
        break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

LRESULT DialogCode(HWND hwnd)
{
    DWORD kind = KindOf(hwnd);
    if (kind == BS_GROUPBOX) return DLGC_STATIC;
    if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
}

bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT box;
    GetClientRect(hwnd, &box);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&box, p) != 0;
}

} // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<ButtonState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    bool groupBox = KindOf(hwnd) == BS_GROUPBOX;
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting covers the whole button (the parent's for owner-drawn ones)
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
        return DialogCode(hwnd);
    case WM_NCHITTEST:
        // A group box only frames other controls: the mouse goes through it.
        if (groupBox) return HTTRANSPARENT;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_GETCHECK:
        return static_cast<LRESULT>(s->check);
    case BM_SETCHECK: {
        DWORD kind = KindOf(hwnd);
        WPARAM check = wParam;
        if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE) check = BST_CHECKED;
        if (!IsRadio(kind) && !IsCheck(kind)) return 0;
        if (check != s->check) {
            s->check = check;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case BM_GETSTATE:
        return static_cast<LRESULT>(s->check) | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(hwnd, *s, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = StyleOf(hwnd);
        SetWindowLongPtr(hwnd, GWL_STYLE, (style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu));
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        if (!IsWindowEnabled(hwnd) || groupBox) return 0;
        Click(hwnd, *s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (groupBox) return 0;
        SetFocus(hwnd);
        SetCapture(hwnd);
        s->tracking = true;
        SetPushed(hwnd, *s, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s->tracking) SetPushed(hwnd, *s, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (!s->tracking) return 0;
        s->tracking = false;
        ReleaseCapture();
        if (s->pushed) {
            SetPushed(hwnd, *s, false);
            Click(hwnd, *s);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (s->tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
            s->tracking = false;
            SetPushed(hwnd, *s, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !groupBox) SetPushed(hwnd, *s, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->pushed) {
            SetPushed(hwnd, *s, false);
            Click(hwnd, *s);
        }
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        Changed(hwnd, *s, ODA_FOCUS);
        // In a dialog a focused push button shows the default look.
        win_dialog::ShowDefaultLook(GetParent(hwnd), hwnd);
        return 0;
    case WM_KILLFOCUS: {
        s->focused = false;
        if (s->pushed && !s->tracking) SetPushed(hwnd, *s, false);
        Changed(hwnd, *s, ODA_FOCUS);
        auto next = reinterpret_cast<HWND>(wParam);
        if (next && GetParent(next) == GetParent(hwnd)) win_dialog::ShowDefaultLook(GetParent(hwnd), next);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win_controls
