/*
 * Wires one of a numeric control's spin buttons. Create sizes the button from a rectangle and
 * turns on auto-repeat before making the child window. The message map sends Tab, Up and Down and
 * the loss of focus on to the parent control, so that the control keeps the keyboard handling and
 * its focus frame.
 */
#include "controls/spin_button.h"

#include "platform/win/input/focus.h"

const MessageMap& CSpinButton::ThisMessageMap()
{
    // The map is chained to COwnerDrawButton's, so messages not listed here reach the base
    // button's handlers.
    static const MessageMap map(&COwnerDrawButton::ThisMessageMap,
                                {
                                    on::KeyDown(&CSpinButton::OnKeyDown),
                                    on::KillFocus(&CSpinButton::OnSpinKillFocus),
                                });
    return map;
}

CSpinButton::CSpinButton(int normalId, int pressedId) : COwnerDrawButton(normalId, pressedId, 0) {}

BOOL CSpinButton::Create(CWnd* control, UINT id, const RECT& place, HPALETTE palette)
{
    // Size, repeat and palette are set before the base Create, which receives only the top-left
    // corner.
    SetSize(place.right - place.left, place.bottom - place.top);
    SetAutoRepeat(TRUE);
    SetPalette(palette);
    return COwnerDrawButton::Create(control, id, place.left, place.top, WS_CHILD | WS_VISIBLE);
}

void CSpinButton::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    CWnd* control = GetParent();
    if (control && key == VK_TAB) {
        control->SetFocus();
        return;
    }
    if (control && (key == VK_UP || key == VK_DOWN)) {
        // The key is forwarded synchronously with its repeat count and flags packed into lParam,
        // so the parent steps as if it had received the key itself.
        control->SendMessage(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
        return;
    }
    // Other keys, and every key when there is no parent, get default processing.
    Default();
}

void CSpinButton::OnSpinKillFocus(HWND next)
{
    // The base handler runs first so that the button finishes its own loss of focus before the
    // parent is told; next goes on as wParam.
    COwnerDrawButton::OnKillFocus(next);
    if (CWnd* control = GetParent()) control->SendMessage(WM_KILLFOCUS, HwndValue(next), 0);
}
