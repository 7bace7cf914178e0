// Mnemonics of a dialog's controls: the character after a single '&' in a
// button's or static's text ("&&" shows an '&' and marks nothing). Alt with
// the character, or the character alone while the focus is on a control that
// takes no characters, activates the control: a push button is pressed, a
// check box or radio button is focused and clicked, and a static (or group
// box) hands the focus to the next tab stop after it, the control it labels.
#include "platform/win/controls/control_common.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/text_util.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialog_internal.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <string>
#include <vector>

namespace win_dialog {
namespace {

bool IsStaticClass(HWND control)
{
    char name[16];
    return GetClassName(control, name, sizeof name) && std::string_view(name) == WC_STATIC;
}

// The control's mnemonic, 0 when it has none: statics drawn without
// prefixes and picture statics have none.
char32_t MnemonicOfControl(HWND control, LRESULT code)
{
    if (!(code & (DLGC_STATIC | DLGC_BUTTON))) return 0;
    if (IsStaticClass(control)) {
        DWORD style = win_controls::StyleOf(control);
        DWORD kind = style & SS_TYPEMASK;
        if ((style & SS_NOPREFIX) || kind == SS_ICON || kind == SS_BITMAP || kind == SS_OWNERDRAW) return 0;
    }
    return win_detail::MnemonicOf(win_controls::TextOf(control));
}

void Activate(HWND dialog, HWND control, LRESULT code)
{
    if (code & DLGC_STATIC) {
        HWND next = GetNextDlgTabItem(dialog, control, FALSE);
        if (next && next != control) SetFocusToControl(dialog, next);
        return;
    }
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), BN_CLICKED),
                    reinterpret_cast<LPARAM>(control));
        return;
    }
    SetFocus(control);
    SendMessage(control, BM_CLICK, 0, 0);
}

} // namespace

bool ActivateMnemonic(HWND dialog, char32_t character)
{
    const char32_t wanted = win_detail::FoldCase(character);
    if (wanted <= ' ') return false;
    std::vector<HWND> children;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    const std::size_t n = children.size();
    // The search starts after the focused control, so that a repeated
    // mnemonic reaches each of its controls in turn.
    std::size_t at = n - 1;
    for (HWND focus = GetFocus(); focus && focus != dialog; focus = GetParent(focus))
        for (std::size_t i = 0; i < n; ++i)
            if (children[i] == focus) at = i;
    for (std::size_t step = 1; step <= n; ++step) {
        HWND c = children[(at + step) % n];
        if (!IsWindowVisible(c) || !IsWindowEnabled(c)) continue;
        LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
        if (MnemonicOfControl(c, code) != wanted) continue;
        Activate(dialog, c, code);
        return true;
    }
    return false;
}

} // namespace win_dialog
