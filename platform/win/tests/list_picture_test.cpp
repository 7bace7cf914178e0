// The list controls as drawn, in a small dialog, against our stored picture
// of them. ZARN_WRITE_PICTURES names a folder to write the pictures to when
// they are to be renewed.
#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/win/tests/dialog_test_support.h"
#include "platform/win/tests/stored_picture.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/win.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dialog_tests::Item;
using win_tests::ExpectMatchesStoredPicture;
using win_tests::Pump;
using win_tests::WinTest;

// Control ids shared by the template items and the GetDlgItem lookups in the test.
enum : UINT { kList = 201, kDropCombo = 202, kEditCombo = 203, kView = 204 };

// Builds the in-memory dialog template: positions and sizes are in dialog units under the 8-point
// font. It holds a notifying list box, a drop-down list combo, an editable drop-down combo and a
// report-mode list view.
DialogTemplate ListControls()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    t.x = 10;
    t.y = 10;
    t.cx = 150;
    t.cy = 125;
    t.caption = W("List controls");
    t.fontPointSize = 8;
    t.fontFace = W("MS Shell Dlg");
    t.items = {
        Item("LISTBOX", "", kList, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 60, 50),
        Item("COMBOBOX", "", kDropCombo, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 75, 7, 68, 60),
        Item("COMBOBOX", "", kEditCombo, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 75, 26, 68, 60),
        Item("SysListView32", "", kView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 62, 136,
             56),
    };
    return t;
}

INT_PTR Quiet(HWND, UINT msg, WPARAM, LPARAM)
{
    // TRUE to WM_INITDIALOG lets the dialog set its default focus; FALSE for every other message
    // leaves it to default dialog processing.
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(WinTest, ListControlsPictureMatchesTheStoredOne)
{
    // A modeless dialog with no owner, so the test keeps running and must destroy it itself.
    HWND dlg = CreateDialogIndirectParam(nullptr, ListControls(), nullptr, Quiet, 0);
    ASSERT_NE(dlg, nullptr);
    SetActiveWindow(dlg);
    HWND list = GetDlgItem(dlg, kList);
    for (const char* text : {"Hall", "Room", "Plate", "Spring", "Chorus", "Delay", "Flanger"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Selects index 2, "Plate", so the picture shows a highlighted row.
    SendMessage(list, LB_SETCURSEL, 2, 0);
    HWND combo = GetDlgItem(dlg, kDropCombo), editCombo = GetDlgItem(dlg, kEditCombo);
    for (const char* text : {"General MIDI", "MT-32", "User Standard", "User GM - Off"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessage(editCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Index 1, "MT-32", becomes the closed combo's shown text.
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    // The edit combo shows text that is not one of its items.
    SetWindowText(editCombo, "Aux1");
    HWND view = GetDlgItem(dlg, kView);
    const char* headers[] = {"Filename", "Rate", "Status"};
    const int widths[] = {80, 50, 70};
    for (int c = 0; c < 3; ++c) {
        // Positional fields: mask, format, width, text, text size, sub-item; only column 1 is
        // centred.
        LVCOLUMN column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT,
                        c == 1 ? LVCFMT_CENTER : LVCFMT_LEFT,
                        widths[c],
                        const_cast<char*>(headers[c]),
                        0,
                        0};
        SendMessage(view, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    const char* rows[][3] = {{"hall.wav", "48000", "Done"},
                             {"room.wav", "44100", "Not converted yet"},
                             {"plate.wav", "48000", "Converting"}};
    for (int r = 0; r < 3; ++r) {
        // Positional fields: mask, row r, sub-item 0, state, state mask, then the first column's
        // text.
        LVITEM item{LVIF_TEXT, r, 0, 0, 0, const_cast<char*>(rows[r][0]), 0, 0, 0};
        SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < 3; ++c) {
            item.iSubItem = c;
            item.pszText = const_cast<char*>(rows[r][c]);
            // Reuses the same LVITEM with only the sub-item and text changed to fill columns 1 and
            // 2 of row r.
            SendMessage(view, LVM_SETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
        }
    }
    LVITEM selected{};
    selected.state = selected.stateMask = LVIS_SELECTED;
    // Selects row 1, "room.wav", whose long status text tests how a cut-off cell is drawn.
    SendMessage(view, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
    // Focus goes to the list box so its focus drawing is part of the stored picture.
    SetFocus(list);
    // Pumping lets all controls paint before the capture.
    Pump();
    ExpectMatchesStoredPicture(dlg, "list_controls.png");
    // The open drop-down is a window of its own, under the combo.
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    RECT r;
    GetWindowRect(combo, &r);
    // The window 4 pixels under the combo's bottom-left corner is taken to be the open list.
    HWND dropDown = WindowFromPoint(POINT{r.left + 4, r.bottom + 4});
    ASSERT_NE(dropDown, nullptr);
    ExpectMatchesStoredPicture(dropDown, "list_controls_dropdown.png");
    // The dialog again with the list open, which shows the combo drawn in its dropped state.
    ExpectMatchesStoredPicture(dlg, "list_controls_dropped.png");
    DestroyWindow(dlg);
}

} // namespace
