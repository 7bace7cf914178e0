// Drop-down combo boxes (CBS_DROPDOWN with an edit child, CBS_DROPDOWNLIST
// with a selection field), plain or owner-drawn. The items live in a list
// box that is the drop-down: a top-level popup shown under the combo, which
// holds the mouse capture while it is open, so a click on an item chooses it
// and a click anywhere else cancels. The combo keeps the focus throughout.
#include "platform/win/controls/combo_box_internal.h"
#include "platform/win/controls/common_control_procs.h"

#include "platform/win/core/text_util.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace win_controls {
namespace {

// The list's styles for the combo's.
DWORD ListStyleFor(DWORD comboStyle)
{
    // Each combo style bit is mapped to the matching list box bit, and all other combo bits are
    // dropped. For example, CBS_SORT|CBS_HASSTRINGS gives LBS_SORT|LBS_HASSTRINGS.
    DWORD style = 0;
    if (comboStyle & CBS_OWNERDRAWFIXED) style |= LBS_OWNERDRAWFIXED;
    if (comboStyle & CBS_OWNERDRAWVARIABLE) style |= LBS_OWNERDRAWVARIABLE;
    if (comboStyle & CBS_HASSTRINGS) style |= LBS_HASSTRINGS;
    if (comboStyle & CBS_SORT) style |= LBS_SORT;
    if (comboStyle & CBS_DISABLENOSCROLL) style |= LBS_DISABLENOSCROLL;
    return style;
}

int FontHeight(HFONT font)
{
    // The height is one pixel more than the font's line height, and never less than 1, so the
    // selection field cannot end up with no height at all.
    return std::max(1, LineHeightOf(font) + 1);
}

// Asks the parent for an owner-drawn height: item -1 is the selection field.
int MeasureOwner(HWND hwnd, int item, int fallback)
{
    // itemHeight starts as the fallback, so a parent that ignores WM_MEASUREITEM leaves the
    // fallback in place. Whatever the parent answers is clamped to 1..255: an answer of 0 becomes
    // 1, and an answer of 300 becomes 255.
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_COMBOBOX;
    m.CtlID = static_cast<UINT>(GetWindowLongPtr(hwnd, GWLP_ID));
    m.itemID = static_cast<UINT>(item);
    m.itemHeight = static_cast<UINT>(fallback);
    RECT client;
    GetClientRect(hwnd, &client);
    m.itemWidth = static_cast<UINT>(client.right);
    SendMessage(GetParent(hwnd), WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
    return std::clamp(static_cast<int>(m.itemHeight), 1, 255);
}

void Resize(HWND hwnd, ComboState& s)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    // The resizing flag makes the WM_WINDOWPOSCHANGING handler skip this call. Without it, the
    // combo's own shrink to its field height would be read as a new drop-down reach.
    s.resizing = true;
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, WindowHeight(s),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    s.resizing = false;
    // The edit child has to follow the field rectangle whenever the combo's height changes.
    if (s.edit) {
        RECT field = FieldRect(hwnd, s);
        MoveWindow(s.edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
    }
}

void Create(HWND hwnd, ComboState& s, const CREATESTRUCT& cs)
{
    DWORD style = StyleOf(hwnd);
    // The field height comes from the font first. An owner-drawn combo then lets its parent
    // override it by measuring item -1.
    s.fieldHeight = FontHeight(s.font);
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
        s.fieldHeight = MeasureOwner(hwnd, -1, s.fieldHeight);
    // The list is a top-level popup owned by the root window, not a child of the combo, so it can
    // reach past the parent's edges. It starts as wide as the combo was created (at least 1).
    s.list =
        CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_LISTBOX, "", WS_POPUP | WS_BORDER | WS_VSCROLL, 0,
                       0, std::max(1, cs.cx), 10, GetAncestor(hwnd, GA_ROOT), nullptr, nullptr, nullptr);
    if (s.list) {
        ComboListHooks hooks;
        hooks.combo = hwnd;
        // The hooks capture the combo's handle, so a choice or a cancel made in the list comes
        // back to this combo.
        hooks.choose = [hwnd](int index) { ComboChoose(hwnd, index); };
        hooks.cancel = [hwnd] { CloseDropDown(hwnd, CloseHow::Cancel); };
        AttachListToCombo(s.list, std::move(hooks));
        DWORD listStyle = static_cast<DWORD>(GetWindowLongPtr(s.list, GWL_STYLE));
        // The combo's mapped styles are added after creation, on top of the styles the list was
        // created with.
        SetWindowLongPtr(s.list, GWL_STYLE, static_cast<LONG_PTR>(listStyle | ListStyleFor(style)));
        // With fixed owner-drawn items, one height is measured (as item 0) and applied to every
        // item.
        if (style & CBS_OWNERDRAWFIXED)
            SendMessage(s.list, LB_SETITEMHEIGHT, 0, MAKELPARAM(MeasureOwner(hwnd, 0, s.fieldHeight), 0));
    }
    // Only CBS_DROPDOWN gets an edit child. For a drop-down list, s.edit stays null and the
    // combo's text is the selected item's text.
    if ((style & CBS_TYPEMASK) == CBS_DROPDOWN) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | (style & CBS_AUTOHSCROLL ? ES_AUTOHSCROLL : 0) |
                          (style & CBS_UPPERCASE ? ES_UPPERCASE : 0) |
                          (style & CBS_LOWERCASE ? ES_LOWERCASE : 0);
        s.edit =
            CreateWindowEx(0, WC_EDIT, cs.lpszName ? cs.lpszName : "", editStyle, 0, 0, 10, 10, hwnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboEditId)), nullptr, nullptr);
        if (s.edit) SetWindowLongPtr(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
    }
    // Resize runs last, so the combo shrinks to its field height and the edit child is placed
    // inside it.
    Resize(hwnd, s);
}

LRESULT FromList(ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Without a list, every forwarded message answers CB_ERR.
    return s.list ? SendMessage(s.list, msg, wParam, lParam) : CB_ERR;
}

// The combo messages that are the list's under another number.
UINT ListMessageFor(UINT msg)
{
    switch (msg) {
    case CB_ADDSTRING:
        return LB_ADDSTRING;
    case CB_INSERTSTRING:
        return LB_INSERTSTRING;
    case CB_DELETESTRING:
        return LB_DELETESTRING;
    case CB_GETCOUNT:
        return LB_GETCOUNT;
    case CB_GETCURSEL:
        return LB_GETCURSEL;
    case CB_GETLBTEXT:
        return LB_GETTEXT;
    case CB_GETLBTEXTLEN:
        return LB_GETTEXTLEN;
    case CB_FINDSTRING:
        return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT:
        return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA:
        return LB_GETITEMDATA;
    case CB_SETITEMDATA:
        return LB_SETITEMDATA;
    case CB_GETTOPINDEX:
        return LB_GETTOPINDEX;
    case CB_SETTOPINDEX:
        return LB_SETTOPINDEX;
    default:
        // A result of 0 means the message has no list counterpart, so Command handles it itself.
        return 0;
    }
}

LRESULT Command(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (UINT listMsg = ListMessageFor(msg)) {
        LRESULT r = FromList(s, listMsg, wParam, lParam);
        // Adding, inserting or deleting an item can change which item is selected, so the field's
        // display is refreshed.
        if (msg == CB_DELETESTRING || msg == CB_INSERTSTRING || msg == CB_ADDSTRING) SelectionShown(hwnd, s);
        return r;
    }
    switch (msg) {
    case CB_RESETCONTENT:
        FromList(s, LB_RESETCONTENT, 0, 0);
        if (s.edit) SetEditText(s, "");
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
    case CB_SETCURSEL: {
        LRESULT r = FromList(s, LB_SETCURSEL, wParam, 0);
        // A wParam of -1 refreshes the field even if the list answers CB_ERR, so clearing the
        // selection also clears what the field shows.
        if (r != CB_ERR || static_cast<int>(wParam) == -1) SelectionShown(hwnd, s);
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT r = FromList(s, LB_SELECTSTRING, wParam, lParam);
        if (r != CB_ERR) SelectionShown(hwnd, s);
        return r;
    }
    case CB_SETITEMHEIGHT: {
        // An index of -1 addresses the selection field; any other index is passed to the list
        // unchanged. The field accepts only 1..255, so 0 or 300 returns CB_ERR.
        int height = LOWORD(static_cast<DWORD>(lParam));
        if (static_cast<int>(wParam) != -1) return FromList(s, LB_SETITEMHEIGHT, wParam, lParam);
        if (height <= 0 || height > 255) return CB_ERR;
        s.fieldHeight = height;
        Resize(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1) return s.fieldHeight;
        return FromList(s, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SHOWDROPDOWN:
        // A program closing the drop-down uses the Quietly close rather than Cancel, which is the
        // close the list's cancel hook uses. The answer is TRUE either way.
        if (wParam)
            OpenDropDown(hwnd);
        else
            CloseDropDown(hwnd, CloseHow::Quietly);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lParam) return CB_ERR;
        RECT r;
        GetWindowRect(hwnd, &r);
        // The rectangle is never smaller than the combo itself. For example, with the combo
        // 100×24, a dropHeight of 200 and a droppedWidth of 0, the result is 100 wide and 200
        // tall, measured from the combo's top.
        r.bottom = r.top + std::max(s.dropHeight, static_cast<int>(r.bottom - r.top));
        r.right = r.left + std::max(s.droppedWidth, static_cast<int>(r.right - r.left));
        *reinterpret_cast<RECT*>(lParam) = r;
        return TRUE;
    }
    case CB_GETCOMBOBOXINFO: {
        auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
        // The caller must set cbSize to the size of COMBOBOXINFO, otherwise nothing is filled in.
        if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
        info->rcItem = s.edit ? FieldRect(hwnd, s) : FieldTextRect(hwnd, s);
        info->rcButton = ButtonRect(hwnd, s);
        info->stateButton = s.dropped ? STATE_SYSTEM_PRESSED : 0;
        info->hwndCombo = hwnd;
        info->hwndItem = s.edit;
        info->hwndList = s.list;
        return TRUE;
    }
    case CB_SETDROPPEDWIDTH:
        // Only a negative width is rejected. A width of 0 is stored, and CB_GETDROPPEDWIDTH then
        // reports the combo's own width, because it takes the larger of the two.
        if (static_cast<int>(wParam) < 0) return CB_ERR;
        s.droppedWidth = static_cast<int>(wParam);
        return s.droppedWidth;
    case CB_GETDROPPEDWIDTH: {
        RECT r;
        GetWindowRect(hwnd, &r);
        return std::max(s.droppedWidth, static_cast<int>(r.right - r.left));
    }
    case CB_SETEXTENDEDUI:
        s.extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return s.extendedUi ? TRUE : FALSE;
    case CB_LIMITTEXT:
        if (s.edit) SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return s.edit ? SendMessage(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!s.edit) return CB_ERR;
        // The start is in the low word and the end in the high word. Each is sign-extended through
        // short, so 0xFFFF becomes -1; for example, MAKELPARAM(0, -1) sends EM_SETSEL 0, -1.
        SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                    static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
        return TRUE;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The combo's window text: the edit's, or the selected item's.
LRESULT GetText(ComboState& s, WPARAM capacity, char* buffer, bool lengthOnly)
{
    std::string text = s.edit ? TextOf(s.edit) : SelectedText(s);
    // The length is the byte count of the same text a full get would copy.
    if (lengthOnly) return static_cast<LRESULT>(text.size());
    return win_detail::CopyText(text, buffer, win_detail::BufferCount(capacity));
}

LRESULT SetText(HWND hwnd, ComboState& s, const char* text)
{
    if (s.edit) {
        SetEditText(s, text ? text : "");
        return TRUE;
    }
    // Without an edit, the text must exactly match an item, searched from -1 (the whole list). If
    // nothing matches, the answer is CB_ERR and the selection is unchanged.
    LRESULT found = FromList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (found == LB_ERR) return CB_ERR;
    FromList(s, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    SelectionShown(hwnd, s);
    return TRUE;
}

// WM_COMMAND from the edit child: its changes become the combo's.
void EditCommand(HWND hwnd, ComboState& s, WORD code)
{
    // While settingEdit is set, the edit's notifications are not passed on as the combo's.
    if (s.settingEdit) return;
    switch (code) {
    case EN_CHANGE:
        NotifyParent(hwnd, CBN_EDITCHANGE);
        break;
    case EN_UPDATE:
        NotifyParent(hwnd, CBN_EDITUPDATE);
        break;
    case EN_SETFOCUS:
        FocusChanged(hwnd, s, true);
        break;
    case EN_KILLFOCUS:
        FocusChanged(hwnd, s, false);
        break;
    default:
        break;
    }
}

} // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<ComboState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE:
        // The height the combo is created with is the drop-down's reach. It is saved here, before
        // WM_CREATE shrinks the window to its field height.
        s->dropHeight = reinterpret_cast<const CREATESTRUCT*>(lParam)->cy;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
        Create(hwnd, *s, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_DESTROY:
        // The list is a top-level popup, so it is not destroyed along with the combo's children;
        // it has to be destroyed here.
        if (s->list && IsWindow(s->list)) DestroyWindow(s->list);
        s->list = nullptr;
        return 0;
    case WM_PAINT:
        PaintCombo(hwnd, *s);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // The edit child's colour question goes on to the combo's parent.
        if (HWND parent = GetParent(hwnd)) return SendMessage(parent, msg, wParam, lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
        // Returning 1 reports the background as handled, so nothing is erased before WM_PAINT.
        return 1;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (s->edit) SendMessage(s->edit, WM_SETFONT, wParam, lParam);
        if (s->list) SendMessage(s->list, WM_SETFONT, wParam, FALSE);
        // An owner-drawn combo keeps the height its parent measured; any other combo takes a new
        // field height from the font.
        if (!(StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
            s->fieldHeight = FontHeight(s->font);
            Resize(hwnd, *s);
        }
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
        // The redraw flag is passed on to the list as well. Turning drawing back on repaints the
        // combo.
        s->redraw = wParam != 0;
        if (s->list) SendMessage(s->list, WM_SETREDRAW, wParam, 0);
        if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // A height taller than the selection field becomes the drop-down's
        // reach; one no taller (a program placing the combo over a field
        // of its own) keeps the reach it had. The combo itself stays as
        // tall as its selection field.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // For example, with a window height of 24, a move to 200 sets dropHeight to 200 and keeps
        // cy at 24. A move to 20 keeps the old dropHeight and still sets cy to 24.
        if (s->list && !s->resizing && !(pos->flags & SWP_NOSIZE) && pos->cy != WindowHeight(*s)) {
            if (pos->cy > WindowHeight(*s)) s->dropHeight = pos->cy;
            pos->cy = WindowHeight(*s);
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE:
        if (s->edit) {
            RECT field = FieldRect(hwnd, *s);
            MoveWindow(s->edit, field.left, field.top, field.right - field.left, field.bottom - field.top,
                       TRUE);
        }
        return 0;
    case WM_GETDLGCODE:
        // Arrow keys and characters are always requested; DropDownKeys adds further codes
        // depending on the state and the message in lParam.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | DropDownKeys(*s, lParam);
    case WM_SETTEXT:
        return SetText(hwnd, *s, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
        return GetText(*s, wParam, reinterpret_cast<char*>(lParam), false);
    case WM_GETTEXTLENGTH:
        return GetText(*s, 0, nullptr, true);
    case WM_COMMAND:
        // Only WM_COMMAND from the combo's own edit child is acted on; any other sender's command
        // is dropped.
        if (s->edit && reinterpret_cast<HWND>(lParam) == s->edit) EditCommand(hwnd, *s, HIWORD(wParam));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (ComboKey(hwnd, *s, wParam, msg == WM_SYSKEYDOWN)) return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR:
        ComboChar(hwnd, *s, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ComboPress(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SETFOCUS:
        // Focus moves on to the edit with all its text selected. The combo's focus change is then
        // reported through the edit's EN_SETFOCUS in EditCommand.
        if (s->edit) {
            SetFocus(s->edit);
            SendMessage(s->edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
            return 0;
        }
        FocusChanged(hwnd, *s, true);
        return 0;
    case WM_KILLFOCUS:
        // Focus passing to the combo's own edit is not a loss of focus; FocusChanged(false) runs
        // only when focus goes somewhere else.
        if (!s->edit || reinterpret_cast<HWND>(wParam) != s->edit) FocusChanged(hwnd, *s, false);
        return 0;
    case WM_ENABLE:
        if (s->edit) EnableWindow(s->edit, wParam != 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        // Messages from CB_GETEDITSEL through CB_SETDROPPEDWIDTH, plus CB_GETCOMBOBOXINFO, go to
        // Command; any it does not handle end in DefWindowProc there.
        if ((msg >= CB_GETEDITSEL && msg <= CB_SETDROPPEDWIDTH) || msg == CB_GETCOMBOBOXINFO)
            return Command(hwnd, *s, msg, wParam, lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win_controls
