// Finding, reading and setting a dialog's controls, moving between them, and
// the dialog keyboard (IsDialogMessage).
#include "platform/win/controls/control_common.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_system.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialog_internal.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/window_geometry.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using win_controls::StyleOf;

// Snapshots the dialog's direct children in z-order (creation order), first child first; an empty
// vector when the dialog has none, so the callers' wrap-round arithmetic must check for that.
std::vector<HWND> ChildrenOf(HWND dialog)
{
    std::vector<HWND> children;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    return children;
}

// Tab and the arrows skip a control unless it is both visible and enabled.
bool Reachable(HWND control)
{
    return IsWindowVisible(control) && IsWindowEnabled(control);
}

// Passing the message lets a control answer for that key alone, for example wanting Enter but not
// Tab; with nullptr it answers in general.
LRESULT CodeOf(HWND control, MSG* msg = nullptr)
{
    return SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
}

// The control that takes Tab for a radio group: its checked button, if any.
HWND CheckedOfGroup(HWND dialog, HWND radio)
{
    // Walks the group through GetNextDlgGroupItem until it comes back round or finds nothing; with
    // no checked button the starting button stands in. Example: A unchecked, B checked gives B.
    for (HWND c = radio;;) {
        if ((CodeOf(c) & DLGC_RADIOBUTTON) && SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) return c;
        c = GetNextDlgGroupItem(dialog, c, FALSE);
        if (!c || c == radio) return radio;
    }
}

HWND ButtonOfId(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}

// Sends the command of a push button as its click would.
void Press(HWND dialog, int id)
{
    HWND button = ButtonOfId(dialog, id);
    // A disabled button ignores the key, but a missing one still sends its command with a null
    // lParam, so Escape reaches IDCANCEL even without a Cancel button.
    if (button && !IsWindowEnabled(button)) return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
}

bool IsPushButton(HWND control)
{
    return (CodeOf(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// True when the key was used up here; false lets IsDialogMessage translate and dispatch it to the
// focus.
bool HandleKey(HWND dialog, MSG* msg)
{
    HWND focus = GetFocus();
    LRESULT code = focus && IsChild(dialog, focus) ? CodeOf(focus, msg) : 0;
    // A control that wants every key, or this very message, keeps it from the dialog keyboard.
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    // The dialog's own control that holds the focus (a combo box when its
    // edit has it) is where Tab and the arrows move from.
    HWND current = focus && IsChild(dialog, focus) ? focus : nullptr;
    // Climbs from a grandchild, such as a combo box's edit, to the direct child of the dialog.
    while (current && GetParent(current) != dialog)
        current = GetParent(current);
    // GetKeyState is negative while the key is down.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return false;
        HWND next = GetNextDlgTabItem(dialog, current, shift);
        // With nothing to move to, Tab is still consumed rather than passed to the control.
        if (next) win_dialog::SetFocusToControl(dialog, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // With no focused control of the dialog, the arrow goes on to the window that has it.
        if ((code & DLGC_WANTARROWS) || !current) return false;
        bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        HWND next = GetNextDlgGroupItem(dialog, current, back);
        // A group of one reachable control gives back the control itself; the arrow is consumed
        // without a move.
        if (!next || next == current) return true;
        SetFocus(next);
        // Moving onto an automatic radio button checks it.
        if ((CodeOf(next) & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessage(next, BM_CLICK, 0, 0);
        return true;
    }
    case VK_RETURN: {
        // A focused push button takes Enter ahead of the default button.
        if (focus && IsPushButton(focus)) {
            Press(dialog, GetDlgCtrlID(focus));
            return true;
        }
        // DM_GETDEFID answers the id in the low word and DC_HASDEFID in the high word; default id
        // 2 presses 2, no such marker presses IDOK.
        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        Press(dialog,
              HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(def)) : IDOK);
        return true;
    }
    case VK_ESCAPE:
        Press(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

} // namespace

namespace win_dialog {

// The dialog argument is unused; an edit answering DLGC_HASSETSEL gets all its text selected
// (EM_SETSEL 0, -1).
void SetFocusToControl(HWND dialog, HWND control)
{
    (void)dialog;
    SetFocus(control);
    if (CodeOf(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

void SetDefaultButton(HWND dialog, DialogState& state, int id)
{
    // The id is stored first because ShowDefaultLook reads it back through StateOf.
    state.defaultId = id;
    HWND focus = GetFocus();
    // Only a direct child's focus counts; focus inside a combo box's edit leaves the look with the
    // default id.
    ShowDefaultLook(dialog, focus && GetParent(focus) == dialog ? focus : nullptr);
}

void ShowDefaultLook(HWND dialog, HWND focus)
{
    DialogState* state = StateOf(dialog);
    if (!state) return;
    // The focused push button borrows the default look; otherwise the button with defaultId has
    // it, and with no such control no button does.
    HWND owner = focus && GetParent(focus) == dialog && IsPushButton(focus)
                     ? focus
                     : GetDlgItem(dialog, state->defaultId);
    for (HWND c : ChildrenOf(dialog)) {
        LRESULT code = CodeOf(c);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        DWORD kind = StyleOf(c) & BS_TYPEMASK;
        // Only plain and default push buttons are restyled; a control answering a push-button code
        // with another style is left as it is.
        if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) continue; // owner-drawn ones draw themselves
        DWORD wanted = c == owner ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // BM_SETSTYLE with TRUE redraws, so it is sent only when the style differs.
        if (kind != wanted) SendMessage(c, BM_SETSTYLE, wanted, TRUE);
    }
}

} // namespace win_dialog

HWND GetDlgItem(HWND dialog, int id)
{
    // A dialog's data exchange looks up every control it binds at each
    // update, and a page of sliders has dozens of them: the dialog keeps its
    // children's ids beside their handles, in z-order, so that a look-up
    // walks one small array instead of finding every child's window. The
    // list is made again only after some window's children or ids changed.
    auto& sys = win_detail::WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto parent = sys.FindLockedOrFail(dialog);
    if (!parent) return nullptr;
    auto& index = parent->childIndex;
    // The cached list stays valid while the system's children version is unchanged; any child or
    // id change anywhere rebuilds it on the next look-up.
    if (parent->childIndexVersion != sys.ChildrenVersionLocked()) {
        index.clear();
        for (HWND c : parent->children)
            if (const auto* child = sys.PeekLocked(c)) index.emplace_back(child->id, c);
        parent->childIndexVersion = sys.ChildrenVersionLocked();
    }
    // With duplicate ids the first child in z-order wins.
    for (const auto& [childId, child] : index)
        if (static_cast<int>(childId) == id) return child;
    return nullptr;
}

int GetDlgCtrlID(HWND control)
{
    return static_cast<int>(GetWindowLongPtr(control, GWLP_ID));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    // 0 both for a missing control and for a control that answers 0.
    return control ? SendMessage(control, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int maxCount)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // A missing control still leaves an empty string in the caller's buffer.
        if (buffer && maxCount > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(control, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // Signed values are the same bits read as int: 0xFFFFFFFF is written as "-1".
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated) *translated = FALSE;
    // Text is cut to what fits in 64 chars, terminator included.
    char buffer[64];
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    std::string_view text(buffer);
    // Only spaces are trimmed, not tabs; empty or blank text is 0 and not translated.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return 0;
    if (text.front() == '+') text.remove_prefix(1);
    if (isSigned) {
        std::int32_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole trimmed text must parse and fit in 32 bits: " -5 " gives -5 as 0xFFFFFFFB,
        // "12x" or "3000000000" gives 0 untranslated.
        if (error != std::errc{} || end != text.data() + text.size()) return 0;
        if (translated) *translated = TRUE;
        return static_cast<UINT>(value);
    }
    std::uint32_t value = 0;
    // from_chars for an unsigned type rejects a minus sign, so "-5" is untranslated here.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    if (translated) *translated = TRUE;
    return value;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    // TRUE whenever the control exists, whatever it does with BM_SETCHECK.
    SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    // first=10, last=12, check=11 unchecks 10 and 12 and checks 11; ids with no control are
    // skipped.
    if (first > last || check < first || check > last) return FALSE;
    for (int id = first; id <= last; ++id) {
        HWND control = GetDlgItem(dialog, id);
        if (control) SendMessage(control, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> children = ChildrenOf(dialog);
    if (children.empty()) return nullptr;
    const std::size_t n = children.size();
    // Unknown or null `control` keeps this start: forward from n-1 lands on 0, backward from 0
    // lands on n-1.
    std::size_t at = previous ? 0 : n - 1; // so that the first step lands on an end
    for (std::size_t i = 0; i < n; ++i)
        if (children[i] == control) at = i;
    for (std::size_t step = 1; step <= n; ++step) {
        // step runs to n, where step % n is 0 and the index returns to `control` itself, so every
        // child is tried once, the current one last.
        std::size_t i = previous ? (at + n - step % n) % n : (at + step) % n;
        HWND c = children[i];
        if (!Reachable(c)) continue;
        // A radio group is reached through its checked button.
        if (CodeOf(c) & DLGC_RADIOBUTTON) {
            HWND start = c;
            // Walks back to the WS_GROUP control that opens this radio group, or to the first
            // child.
            while (!(StyleOf(start) & WS_GROUP)) {
                HWND prev = GetWindow(start, GW_HWNDPREV);
                if (!prev) break;
                start = prev;
            }
            HWND pick = CheckedOfGroup(dialog, start);
            bool groupHasStop = false;
            for (HWND g = start; g; g = GetWindow(g, GW_HWNDNEXT)) {
                if (g != start && (StyleOf(g) & WS_GROUP)) break;
                if (StyleOf(g) & WS_TABSTOP) groupHasStop = true;
            }
            bool inGroup = false;
            for (HWND g = start; g; g = GetWindow(g, GW_HWNDNEXT)) {
                if (g != start && (StyleOf(g) & WS_GROUP)) break;
                if (g == control) inGroup = true;
            }
            // The group is entered only through its member with WS_TABSTOP, only when some member
            // has one, only when Tab starts outside it, and only if its checked button is
            // reachable.
            if (groupHasStop && !inGroup && (StyleOf(c) & WS_TABSTOP) && Reachable(pick)) return pick;
            continue;
        }
        if (StyleOf(c) & WS_TABSTOP) return c;
    }
    // No other stop found gives back `control`, which is nullptr when the walk started at an end.
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    // Only a direct child of the dialog has a group; anything else answers nullptr.
    if (!control || GetParent(control) != dialog) return nullptr;
    // The group: from the nearest WS_GROUP control at or before `control` up
    // to the next WS_GROUP control.
    HWND start = control;
    while (!(StyleOf(start) & WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev) break;
        start = prev;
    }
    std::vector<HWND> group;
    for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != start && (StyleOf(c) & WS_GROUP)) break;
        group.push_back(c);
    }
    const std::size_t n = group.size();
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (group[i] == control) at = i;
    for (std::size_t step = 1; step <= n; ++step) {
        // Group [A, B, C] from A backwards: (0 + 3 - 1) % 3 is 2, so C.
        std::size_t i = previous ? (at + n - step) % n : (at + step) % n;
        if (Reachable(group[i])) return group[i];
    }
    // Reached only when no member is reachable, `control` included.
    return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !msg->hwnd || !dialog) return FALSE;
    // Messages of other windows are left to the caller's loop untouched.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN && HandleKey(dialog, msg)) return TRUE;
    // Alt with a letter always tries the mnemonics, even in an edit.
    if (msg->message == WM_SYSCHAR &&
        win_dialog::ActivateMnemonic(dialog, static_cast<char32_t>(msg->wParam)))
        return TRUE;
    if (msg->message == WM_CHAR && msg->wParam > ' ') {
        // A plain character is a mnemonic unless the focus takes characters.
        HWND focus = GetFocus();
        LRESULT code = focus && IsChild(dialog, focus) ? CodeOf(focus, msg) : 0;
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) &&
            win_dialog::ActivateMnemonic(dialog, static_cast<char32_t>(msg->wParam)))
            return TRUE;
    }
    // Tab, Enter and Escape characters made from the key presses are dropped here unless the focus
    // wants them, so they do not reach the control after the dialog keyboard acted.
    if (msg->message == WM_CHAR && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)) {
        HWND focus = GetFocus();
        LRESULT code = focus && IsChild(dialog, focus) ? CodeOf(focus, msg) : 0;
        if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) &&
            !(msg->wParam == '\t' && (code & DLGC_WANTTAB)))
            return TRUE;
    }
    // Every other message of the dialog is translated and dispatched here, so a caller that gets
    // TRUE must not dispatch it again.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
