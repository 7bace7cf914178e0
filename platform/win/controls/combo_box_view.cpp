// The combo box's look: a sunken edge, the drop-down button at the right and
// the selection field, which is the edit child, the owner's drawing
// (ODS_COMBOBOXEDIT) or the selected text, highlighted while focused.
#include "platform/win/controls/combo_box_internal.h"
#include "platform/gdi/fitting_font.h"

#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace win_controls {
namespace {

// This is the sunken border's width; the button and the field sit inside it.
constexpr int kEdge = 2;
// This is the gap between the border and the field, and between the field and the button.
constexpr int kMargin = 1;
// The blank left and right of a drop-down list's text in its field.
constexpr int kFieldTextInset = 2;

// The parent draws the field through WM_DRAWITEM with ODS_COMBOBOXEDIT. With no selection, itemID
// is -1 cast to UINT and itemData stays 0.
void DrawOwnerField(HWND hwnd, const ComboState& s, HDC hdc, RECT field, bool enabled)
{
    int sel = ComboSelection(s);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(GetWindowLongPtr(hwnd, GWLP_ID));
    item.itemID = static_cast<UINT>(sel);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_COMBOBOXEDIT;
    // The selection and focus marks appear only while the combo is focused and its list is closed.
    if (s.focused && !s.dropped) item.itemState |= ODS_SELECTED | ODS_FOCUS;
    if (!enabled) item.itemState |= ODS_DISABLED;
    item.hwndItem = hwnd;
    item.hDC = hdc;
    item.rcItem = field;
    if (sel >= 0) item.itemData = static_cast<ULONG_PTR>(SendMessage(s.list, LB_GETITEMDATA, sel, 0));
    SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawPlainField(const ComboState& s, HDC hdc, RECT field, bool enabled, COLORREF ink)
{
    // The highlight needs focus, a closed list and an enabled combo. The focus rectangle at the
    // end does not need the combo to be enabled.
    bool highlighted = s.focused && !s.dropped && enabled;
    if (highlighted) FillSys(hdc, field, COLOR_HIGHLIGHT);
    SetBkMode(hdc, TRANSPARENT);
    if (!enabled) ink = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(hdc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
    std::string text = SelectedText(s);
    RECT box{field.left + kFieldTextInset, field.top, field.right - kFieldTextInset, field.bottom};
    // A choice wider than the field shows in a narrower form of the font; one
    // too wide even for the narrowest ends in an ellipsis, never in half a letter.
    const HGDIOBJ font = SelectObject(hdc, FittingFont(hdc, s.font, {text}, box.right - box.left));
    DrawText(hdc, text.c_str(), -1, &box,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(hdc, font);
    if (s.focused && !s.dropped) DrawFocusRect(hdc, &field);
}

} // namespace

// This reads the list's current selection each time; the state keeps no copy of it.
int ComboSelection(const ComboState& s)
{
    return s.list ? static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0)) : -1;
}

int WindowHeight(const ComboState& s)
{
    // With a 16-pixel field: 16 + 2 × (2 + 1) = 22.
    return s.fieldHeight + 2 * (kEdge + kMargin);
}

RECT ButtonRect(HWND hwnd, const ComboState&)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int width = GetSystemMetrics(SM_CXVSCROLL);
    // The button is a scroll-bar-wide strip at the right, inside the border, and its left edge
    // never passes the border's inner edge. With a client 120 wide and a scroll bar 17 wide: left
    // = max(2, 101) = 101, right = 118.
    return RECT{std::max(client.left + kEdge, client.right - kEdge - width), client.top + kEdge,
                client.right - kEdge, client.bottom - kEdge};
}

RECT FieldRect(HWND hwnd, const ComboState& s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    RECT button = ButtonRect(hwnd, s);
    // The field ends one pixel before the button and never crosses its own left edge; with the
    // button at 101, the field spans 3..100.
    int inset = kEdge + kMargin;
    return RECT{client.left + inset, client.top + inset, std::max(client.left + inset, button.left - kMargin),
                client.bottom - inset};
}

RECT FieldTextRect(HWND hwnd, const ComboState& s)
{
    RECT field = FieldRect(hwnd, s);
    // The text box is inset a further 2 pixels each side. Its right edge is clamped, so a narrow
    // field yields an empty rectangle rather than an inverted one.
    return RECT{field.left + kFieldTextInset, field.top,
                std::max(field.left + kFieldTextInset, field.right - kFieldTextInset), field.bottom};
}

std::string SelectedText(const ComboState& s)
{
    int sel = ComboSelection(s);
    // The text is empty when nothing is selected or when HasStrings rejects the list's style.
    if (sel < 0) return {};
    DWORD listStyle = static_cast<DWORD>(GetWindowLongPtr(s.list, GWL_STYLE));
    if (!HasStrings(listStyle)) return {};
    // The string is sized to the item's length first so LB_GETTEXT writes into it.
    std::string text(static_cast<std::size_t>(SendMessage(s.list, LB_GETTEXTLEN, sel, 0)), '\0');
    SendMessage(s.list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

void SetEditText(ComboState& s, const std::string& text)
{
    if (!s.edit) return;
    // settingEdit is true only while SetWindowText runs, marking this change as the combo's own.
    s.settingEdit = true;
    SetWindowText(s.edit, text.c_str());
    // All of the new text is selected (0 to -1).
    SendMessage(s.edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    s.settingEdit = false;
}

void SelectionShown(HWND hwnd, ComboState& s)
{
    // With no selection the edit keeps its typed text. The repaint waits while redraw is off.
    if (s.edit && ComboSelection(s) >= 0) SetEditText(s, SelectedText(s));
    if (s.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void FocusChanged(HWND hwnd, ComboState& s, bool focused)
{
    // A repeated focus message sends no second notification.
    if (s.focused == focused) return;
    s.focused = focused;
    // Losing focus while the list is open cancels it, restoring the selection from when the list
    // opened.
    if (!focused && s.dropped) CloseDropDown(hwnd, CloseHow::Cancel);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

void PaintCombo(HWND hwnd, ComboState& s)
{
    PaintControl(hwnd, s.font, [&](HDC hdc) {
        RECT client;
        GetClientRect(hwnd, &client);
        bool enabled = IsWindowEnabled(hwnd) != 0;
        // The parent may colour the selection field (WM_CTLCOLORLISTBOX).
        COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
        // Only an enabled combo without an edit asks its parent for colours, and the text colour
        // from that answer becomes the ink.
        if (enabled && !s.edit)
            ink = FillWithParentColors(hwnd, WM_CTLCOLORLISTBOX, hdc, client);
        else
            FillSys(hdc, client, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
        RECT edge = client;
        DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
        RECT button = ButtonRect(hwnd, s);
        FillSys(hdc, button, COLOR_BTNFACE);
        // While the list is open, the button is drawn flat with a shadow frame and its arrow
        // shifted 1 pixel right and down, so it looks pressed.
        if (s.dropped) {
            FrameRect(hdc, &button, GetSysColorBrush(COLOR_BTNSHADOW));
        } else {
            RECT raised = button;
            DrawEdge(hdc, &raised, EDGE_RAISED, BF_RECT);
        }
        RECT arrow = button;
        if (s.dropped) OffsetRect(&arrow, 1, 1);
        DrawScrollArrow(hdc, arrow, false, enabled);
        if (s.edit) return; // the edit child draws the field
        RECT field = FieldRect(hwnd, s);
        // Either owner-draw style hands the field to the parent.
        if (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
            DrawOwnerField(hwnd, s, hdc, field, enabled);
        else
            DrawPlainField(s, hdc, field, enabled, ink);
    });
}

} // namespace win_controls
