/*
 * Opens one of the clear popups from the resource menu below its button, drawn over the skin, and
 * leaves the chosen command for the dialog.
 */
#include "banks/bankdesk/slots/clear_menu.h"

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/owner_draw_menu.h"

BOOL TrackClearMenu(ClearMenu which, CWnd* dialog, CWnd* button, CDib* skin)
{
    if (!dialog || !button || !dialog->GetSafeHwnd() || !button->GetSafeHwnd()) return FALSE;
    // The local menu frees the items' records when the tracking is over.
    CQorOwnerDrawMenu menu;
    if (!menu.LoadMenu(IDR_CLEAR_MENUS)) return FALSE;
    // The enum's value is the submenu index: 0 for Bank, 1 for Instrument.
    CMenu* popup = menu.GetSubMenu(static_cast<int>(which));
    if (!popup) return FALSE;
    CQorOwnerDrawMenu::MakeOwnerDrawn(popup, skin, bank_layout::kMenuPopupStrip.x, bank_layout::kMenuPopupStrip.y,
                                      TRUE);
    RECT place{};
    button->GetWindowRect(&place);
    // The popup opens at the button's lower-left corner in screen coordinates, and its command
    // goes to the dialog.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, place.left, place.bottom, dialog);
    return TRUE;
}
