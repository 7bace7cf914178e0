// The combo box's drop-down and input: opening and closing the list with
// the CBN_* notifications, the keys (F4 and Alt+Down open, arrows move the
// selection, Enter chooses, Escape cancels), the mouse, and the edit child
// of a drop-down combo, whose keys the combo looks at first.
#include "platform/win/controls/combo_box_internal.h"

#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace win_controls {
namespace {

// True only for CBS_DROPDOWNLIST, where a press anywhere on the field opens the list; the other
// types under CBS_TYPEMASK give false.
bool IsDropDownList(HWND hwnd)
{
    return (StyleOf(hwnd) & CBS_TYPEMASK) == CBS_DROPDOWNLIST;
}

// The drop-down's height: whole items up to the combo's reach (at least one).
int ListHeight(HWND list, int reach)
{
    // Items are added whole while they fit in reach, and the first always counts, so a first item
    // taller than reach still shows. With 16-pixel items and a reach of 50 the sum goes 16, 32,
    // 48, then 64 > 50 stops it, giving 48 + 2 = 50.
    auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    int first = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    int height = 0;
    for (int i = 0; i < count; ++i) {
        int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
        if (height > 0 && height + h > reach) break;
        height += h;
    }
    // An empty list still gets the first item height, at least 1 pixel, plus the border.
    return std::max(height, std::max(first, 1)) + 2; // and the border
}

// Alt+Up/Down, F4 and a press all come here; an open list closes as a choice, never as a cancel.
void Toggle(HWND hwnd, const ComboState& s)
{
    if (s.dropped)
        CloseDropDown(hwnd, CloseHow::Choose);
    else
        OpenDropDown(hwnd);
}

// These are the keys a closed combo passes to its list. Left and Right count too; ComboKey maps
// them to Up and Down.
bool IsNavigation(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME ||
           key == VK_END || key == VK_LEFT || key == VK_RIGHT;
}

// Moves the selection of a closed combo through the list's own keys.
void MoveClosed(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam)
{
    // CBN_SELCHANGE goes out only when the key actually moved the selection, so Up on the first
    // item stays silent.
    int before = ComboSelection(s);
    SendMessage(s.list, msg, wParam, 0);
    if (ComboSelection(s) == before) return;
    SelectionShown(hwnd, s);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

} // namespace

// While the list is closed this is zero, so the dialog keeps Enter, Escape and the arrows. While
// it is open, every key except a Tab key-down reaches the combo or its edit.
LRESULT DropDownKeys(const ComboState& s, LPARAM message)
{
    if (!s.dropped) return 0;
    // Tab still moves the focus on, which closes the list.
    auto* m = reinterpret_cast<const MSG*>(message);
    if (m && m->message == WM_KEYDOWN && m->wParam == VK_TAB) return 0;
    return DLGC_WANTALLKEYS;
}

void OpenDropDown(HWND combo)
{
    auto* s = StateOf<ComboState>(combo);
    if (!s || !s->list || s->dropped) return;
    // The state is fetched again after the notification because the owner's handler runs first and
    // may destroy the combo or open it.
    NotifyParent(combo, CBN_DROPDOWN); // the owner may still fill the list
    s = StateOf<ComboState>(combo);
    if (!s || !s->list || s->dropped) return;
    RECT r;
    GetWindowRect(combo, &r);
    // The reach is the combo's given height less its closed height, at least 1. The width is never
    // less than the combo's own.
    int height = ListHeight(s->list, std::max(s->dropHeight - WindowHeight(*s), 1));
    int width = std::max(s->droppedWidth, static_cast<int>(r.right - r.left));
    int y = r.bottom;
    // The list flips above the combo when it would pass the screen's bottom and fits above. A
    // combo at 680..700 on a 768-high screen with a 100-pixel list goes to y = 580.
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && r.top - height >= 0) y = r.top - height;
    // This is remembered so Cancel can restore it and Choose can tell whether to send
    // CBN_SELCHANGE.
    s->selectionAtDrop = ComboSelection(*s);
    s->dropped = true;
    SetComboListOpen(s->list, true);
    SetWindowPos(s->list, HWND_TOPMOST, r.left, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (s->selectionAtDrop >= 0)
        SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(s->selectionAtDrop), 0);
    else
        SendMessage(s->list, LB_SETTOPINDEX, 0, 0);
    // With the capture, mouse input anywhere goes to the list while it is open.
    SetCapture(s->list);
    InvalidateRect(combo, nullptr, TRUE);
}

void CloseDropDown(HWND combo, CloseHow how)
{
    auto* s = StateOf<ComboState>(combo);
    if (!s || !s->dropped) return;
    // The flag is cleared first, so a nested close from the notifications below returns at once.
    s->dropped = false;
    SetComboListOpen(s->list, false);
    // The capture is released only if the list still holds it, so another window's capture is left
    // alone.
    if (GetCapture() == s->list) ReleaseCapture();
    ShowWindow(s->list, SW_HIDE);
    int before = s->selectionAtDrop;
    // Cancel puts back the selection from when the list opened, which may be -1.
    if (how == CloseHow::Cancel && ComboSelection(*s) != before)
        SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
    int now = ComboSelection(*s);
    SelectionShown(combo, *s);
    InvalidateRect(combo, nullptr, TRUE);
    // The notifications go out in order: CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then
    // CBN_SELCHANGE for a changed choice. Quietly sends only CBN_CLOSEUP.
    if (how == CloseHow::Choose) NotifyParent(combo, CBN_SELENDOK);
    if (how == CloseHow::Cancel) NotifyParent(combo, CBN_SELENDCANCEL);
    NotifyParent(combo, CBN_CLOSEUP);
    if (how == CloseHow::Choose && now != before) NotifyParent(combo, CBN_SELCHANGE);
}

void ComboChoose(HWND combo, int index)
{
    auto* s = StateOf<ComboState>(combo);
    if (!s) return;
    // If the list is not open, the selection still changes, but CloseDropDown returns at once and
    // nothing is notified.
    SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    CloseDropDown(combo, CloseHow::Choose);
}

bool ComboKey(HWND hwnd, ComboState& s, WPARAM key, bool alt)
{
    // Without a list no key is taken, so the caller's default handling runs.
    if (!s.list) return false;
    if (alt) {
        if (key != VK_DOWN && key != VK_UP) return false;
        Toggle(hwnd, s);
        return true;
    }
    // F4 is always consumed, but with extendedUi it does nothing; there Down opens the list
    // instead.
    if (key == VK_F4) {
        if (!s.extendedUi) Toggle(hwnd, s);
        return true;
    }
    // While the list is open, Left and Right are taken but do nothing.
    if (s.dropped) {
        if (key == VK_RETURN) CloseDropDown(hwnd, CloseHow::Choose);
        if (key == VK_ESCAPE) CloseDropDown(hwnd, CloseHow::Cancel);
        // Within the open list the keys move only its highlight; the choice
        // is made when it closes.
        if (IsNavigation(key) && key != VK_LEFT && key != VK_RIGHT) SendMessage(s.list, WM_KEYDOWN, key, 0);
        return key == VK_RETURN || key == VK_ESCAPE || IsNavigation(key);
    }
    if (s.extendedUi && key == VK_DOWN) {
        OpenDropDown(hwnd);
        return true;
    }
    if (!IsNavigation(key)) return false;
    // In a drop-down combo the edit keeps its caret keys.
    bool editKey = key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT;
    // A drop-down combo's edit keeps Home, End, Left and Right. A drop-down list turns Left and
    // Right into Up and Down.
    if (s.edit && editKey) return false;
    WPARAM listKey = key == VK_LEFT ? VK_UP : key == VK_RIGHT ? VK_DOWN : key;
    MoveClosed(hwnd, s, WM_KEYDOWN, listKey);
    return true;
}

void ComboChar(HWND hwnd, ComboState& s, WPARAM character)
{
    // Control characters such as Enter (13) and Escape (27) are left to the key handler. A combo
    // with an edit lets the edit take all characters.
    if (!s.list || s.edit || character < 0x20) return;
    if (s.dropped) {
        SendMessage(s.list, WM_CHAR, character, 0);
        return;
    }
    MoveClosed(hwnd, s, WM_CHAR, character);
}

void ComboPress(HWND hwnd, ComboState& s, POINT client)
{
    if (!IsWindowEnabled(hwnd)) return;
    // Focus goes to the edit when there is one, so typing lands in it.
    SetFocus(s.edit ? s.edit : hwnd);
    RECT button = ButtonRect(hwnd, s);
    // A drop-down list opens or closes on a press anywhere; a drop-down combo does so only on its
    // button.
    if (IsDropDownList(hwnd) || PtInRect(&button, client)) Toggle(hwnd, s);
}

LRESULT ComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The edit is the combo's child, so the parent's state decides. When no state is found, the
    // edit acts as a plain edit.
    HWND combo = GetParent(hwnd);
    auto* s = combo ? StateOf<ComboState>(combo) : nullptr;
    if (s) {
        switch (msg) {
        case WM_KEYDOWN:
            if (ComboKey(combo, *s, wParam, false)) return 0;
            break;
        case WM_SYSKEYDOWN:
            if (ComboKey(combo, *s, wParam, true)) return 0;
            break;
        case WM_CHAR:
            // While the list is open, Enter and Escape characters are kept from the edit.
            if (s->dropped && (wParam == '\r' || wParam == 27)) return 0;
            break;
        case WM_GETDLGCODE:
            // The edit's own code gains DLGC_WANTALLKEYS while the list is open, so a dialog
            // delivers Enter and Escape here instead of acting on them.
            return EditProc(hwnd, msg, wParam, lParam) | DropDownKeys(*s, lParam);
        default:
            break;
        }
    }
    return EditProc(hwnd, msg, wParam, lParam);
}

} // namespace win_controls
