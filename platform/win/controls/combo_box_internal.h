#pragma once
// The combo box's state and the pieces its message procedure, its drop-down
// handling and its drawing share.

#include "platform/win/controls/list_box_internal.h"

#include <string>

namespace win_controls {

struct ComboState {
    HFONT font = nullptr;
    HWND list = nullptr; // the drop-down, a popup list box
    HWND edit = nullptr; // CBS_DROPDOWN only
    int fieldHeight = 0; // the selection field's height
    int dropHeight = 0;  // the height given to the combo: the drop-down's reach
    int droppedWidth = 0;
    int selectionAtDrop = -1;
    bool dropped = false;
    bool focused = false;
    bool redraw = true;
    bool extendedUi = false;
    bool resizing = false;    // the combo is sizing itself
    bool settingEdit = false; // the combo is setting its edit's text
};

enum class CloseHow { Choose, Cancel, Quietly };

// The list's selected item (-1: none).
int ComboSelection(const ComboState& s);
int WindowHeight(const ComboState& s);
RECT FieldRect(HWND hwnd, const ComboState& s);
// Where a drop-down list's field draws the selection's text.
RECT FieldTextRect(HWND hwnd, const ComboState& s);
RECT ButtonRect(HWND hwnd, const ComboState& s);

std::string SelectedText(const ComboState& s);
void SetEditText(ComboState& s, const std::string& text);
// Shows the list's selection in the field or the edit.
void SelectionShown(HWND hwnd, ComboState& s);
void FocusChanged(HWND hwnd, ComboState& s, bool focused);

// WM_GETDLGCODE's addition while the list is open: every key but Tab
// (message: the MSG* the dialog manager passes).
LRESULT DropDownKeys(const ComboState& s, LPARAM message);
void OpenDropDown(HWND combo);
void CloseDropDown(HWND combo, CloseHow how);
void ComboChoose(HWND combo, int index);
// Keys for the combo (from itself or its edit); answers whether it took the key.
bool ComboKey(HWND hwnd, ComboState& s, WPARAM key, bool alt);
void ComboChar(HWND hwnd, ComboState& s, WPARAM character);
void ComboPress(HWND hwnd, ComboState& s, POINT client);
void PaintCombo(HWND hwnd, ComboState& s);

LRESULT ComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace win_controls
