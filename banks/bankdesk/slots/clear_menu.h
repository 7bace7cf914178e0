#pragma once
// The popups of the main dialog's two Restore buttons (menu 130 of
// Banktext): "Clear Bank" beside the variation banks (button 1018: 32771
// the selected bank, 32772 all banks) and "Clear Instrument" beside the
// user instruments (button 1020: 32773 the current instrument, 32774 all).
// The popup opens at the button's lower-left corner, is drawn over the
// skin's menu strip, and sends the chosen command to the dialog as
// WM_COMMAND; the dialog measures and draws the items (WM_MEASUREITEM and
// WM_DRAWITEM through the owner-drawn menu's handlers, controls/
// owner_draw_menu.h) and carries the command out. UI thread.

#include "platform/base/types.h"

class CDib;
class CWnd;

enum class ClearMenu { Bank = 0, Instrument = 1 };

// Tracks the popup with the left button until an item is chosen or the
// menu is dismissed. FALSE when there is no dialog or button, or the menu
// cannot be loaded from the resource module; the skin may be missing (the
// items then show no picture behind them).
BOOL TrackClearMenu(ClearMenu which, CWnd* dialog, CWnd* button, CDib* skin);
