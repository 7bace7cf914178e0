#pragma once
// The list box's state and the pieces its message procedure and its drawing
// share. A combo box uses a list box as its drop-down list; it attaches
// itself with AttachListToCombo, after which the list speaks for the combo
// (owner-draw requests name the combo) and reports choices to it instead of
// notifying a parent.

#include "platform/win/controls/control_common.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/controls/plain_scroll_bar.h"

#include <functional>
#include <string>
#include <vector>

namespace win_controls {

struct ListItem {
    std::string text;
    ULONG_PTR data = 0;
    int height = 0; // owner-drawn variable height only
};

struct ComboListHooks {
    HWND combo = nullptr;
    std::function<void(int)> choose; // an item was clicked
    std::function<void()> cancel;    // a click outside, or the capture was lost
};

struct ListBoxState {
    HFONT font = nullptr;
    std::vector<ListItem> items;
    int selected = -1;
    int top = 0;
    int itemHeight = 0; // every item's height unless owner-drawn variable
    bool focused = false;
    bool redraw = true;
    bool tracking = false;  // the mouse button went down on an item
    bool thumbDrag = false; // the scroll bar's thumb is being dragged
    int thumbGrab = 0;      // where on the thumb it was grabbed
    std::string typed;      // type-ahead prefix
    DWORD typedAt = 0;      // message clock of the last typed character
    ComboListHooks combo;   // set while the list is a combo's drop-down
    bool comboOpen = false; // the drop-down is showing (it holds the capture)
};

// Styles.
bool IsOwnerDraw(DWORD style);
bool IsVariable(DWORD style);
bool HasStrings(DWORD style);

// The window that owner-draw requests name: the combo, or the list itself.
HWND ControlOf(HWND hwnd, const ListBoxState& s);

int HeightOf(const ListBoxState& s, DWORD style, int index);
// The client area less the scroll bar, when one shows.
RECT ItemsArea(HWND hwnd, const ListBoxState& s);
bool ScrollBarShown(HWND hwnd, const ListBoxState& s);
ScrollRange RangeOf(HWND hwnd, const ListBoxState& s);
int MaxTop(HWND hwnd, const ListBoxState& s);
RECT ItemRect(HWND hwnd, const ListBoxState& s, int index);
// The item under a client point, -1 for none.
int ItemAt(HWND hwnd, const ListBoxState& s, POINT p);
// Scrolls so that index is wholly visible.
void EnsureVisible(HWND hwnd, ListBoxState& s, int index);
void SetTop(HWND hwnd, ListBoxState& s, int top);
void Redraw(HWND hwnd, const ListBoxState& s);
void PaintListBox(HWND hwnd, ListBoxState& s);

// Drop-down use by the combo box.
void AttachListToCombo(HWND list, ComboListHooks hooks);
void SetComboListOpen(HWND list, bool open);

} // namespace win_controls
