// The library's five dialog templates, each with its caption, size, style,
// menu and font, and every control in its order with its id, class, text,
// place and style, as the bank manager's dialogs attach to them; and each
// template makes a dialog whose controls are all there.

#include "banks/banktext/tests/banktext_test.h"
#include "platform/resources/dialog_template.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"

#include <vector>

namespace {

// One expected control of a template: its id, window class, text, and place and size in dialog
// units. Style holds only the control's own bits; the test adds WS_CHILD, and WS_VISIBLE unless
// the row is hidden. So the hidden group box of dialog 149 expects just BS_GROUPBOX | WS_CHILD.
struct ControlRow {
    UINT id;
    const char* className;
    const char* text;
    SHORT x, y, cx, cy;
    DWORD style; // WS_CHILD and WS_VISIBLE added unless hidden
    // Rows that leave it out take false; only the two group boxes with id 65535 set it.
    bool hidden = false;
};

// One expected template: resource id, caption, size in dialog units, and the full window style as
// stored, with no bits added as controls get. Then the menu resource id (0 for none) and the
// controls in template order.
struct DialogRow {
    UINT id;
    const char* caption;
    SHORT cx, cy;
    DWORD style;
    UINT menu;
    std::vector<ControlRow> controls;
};

// Style bits shared by many rows. kOwnerCombo serves the two owner-drawn lists of the main dialog,
// kHorizontalSlider the four controller sliders, and kPopup the four smaller dialogs.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kOwnerCombo =
    CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kOwnerButton = BS_OWNERDRAW | WS_TABSTOP;
constexpr DWORD kHorizontalSlider = TBS_HORZ | TBS_NOTICKS | WS_TABSTOP;
constexpr DWORD kPopup = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Built once on the first call and shared by both tests. Each controls list is compared by
// position, so a row moved here without its control moving in the template fails the first test.
const std::vector<DialogRow>& Dialogs()
{
    static const std::vector<DialogRow> dialogs = {
        {IDD_BANKDESK_DIALOG,
         "",
         325,
         275,
         DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
             WS_MINIMIZEBOX,
         IDR_BANKDESK_MENU,
         {
             {1027, "COMBOBOX", "", 85, 104, 124, 76, kCombo},
             {1028, "COMBOBOX", "", 85, 125, 124, 77, kCombo},
             {1024, "BUTTON", "&OFF", 306, 196, 16, 16, BS_OWNERDRAW | BS_PUSHLIKE | WS_TABSTOP},
             {1035, TRACKBAR_CLASS, "Slider1", 298, 146, 19, 27,
              TBS_VERT | TBS_LEFT | TBS_AUTOTICKS | WS_TABSTOP},
             {1009, "BUTTON", "&MIDI In...", 225, 123, 95, 14, kOwnerButton},
             {1004, "BUTTON", "", 231, 105, 14, 14, kOwnerButton},
             {2005, "COMBOBOX", "", 32, 221, 64, 86, kCombo},
             {2000, TRACKBAR_CLASS, "Slider2", 32, 195, 63, 16, kHorizontalSlider},
             {2006, "COMBOBOX", "", 102, 221, 63, 87, kCombo},
             {2001, TRACKBAR_CLASS, "Slider2", 101, 195, 63, 16, kHorizontalSlider},
             {2007, "COMBOBOX", "", 170, 221, 64, 86, kCombo},
             {2002, TRACKBAR_CLASS, "Slider2", 170, 195, 63, 16, kHorizontalSlider},
             {2008, "COMBOBOX", "", 239, 221, 64, 87, kCombo},
             {2003, TRACKBAR_CLASS, "Slider2", 239, 195, 63, 16, kHorizontalSlider},
             {1031, "BUTTON", "GM Default Controllers", 91, 241, 50, 29,
              BS_OWNERDRAW | BS_PUSHLIKE | BS_MULTILINE | BS_CENTER | BS_VCENTER},
             {1032, "BUTTON", "Qor Enhancement Controllers", 141, 241, 50, 29,
              BS_OWNERDRAW | BS_PUSHLIKE | BS_MULTILINE | BS_RIGHT},
             {1033, "BUTTON", "User Custom Controllers", 191, 241, 50, 29,
              BS_OWNERDRAW | BS_PUSHLIKE | BS_MULTILINE | BS_CENTER | BS_VCENTER},
             {1034, "BUTTON", "MIDI &Reset", 251, 241, 49, 14, kOwnerButton},
             {1010, "COMBOBOX", "", 85, 14, 124, 79, kCombo},
             {1064, "BUTTON", "", 43, 13, 11, 14, kOwnerButton},
             {1001, "BUTTON", "Browse...", 226, 15, 39, 14, kOwnerButton},
             {1022, "COMBOBOX", "", 86, 38, 124, 87, kOwnerCombo},
             {1002, "BUTTON", "Browse...", 226, 37, 39, 14, kOwnerButton},
             {1020, "BUTTON", "Restore", 279, 37, 39, 14, kOwnerButton},
             {1041, "BUTTON", "&Lock", 281, 16, 32, 10, kOwnerButton},
             {1008, "COMBOBOX", "", 85, 74, 124, 74, kOwnerCombo},
             {1000, "BUTTON", "Browse...", 225, 73, 39, 14, kOwnerButton},
             {1018, "BUTTON", "Restore", 278, 73, 39, 14, kOwnerButton},
             {1006, "STATIC", "", 85, 146, 212, 27, SS_LEFT | WS_GROUP},
             {1023, "BUTTON", "&Power ON", 33, 246, 39, 14, BS_OWNERDRAW | BS_PUSHLIKE | WS_TABSTOP},
             {1007, "STATIC", "0.32 MB", 275, 103, 39, 11, SS_LEFT | WS_GROUP},
         }},
        {IDD_SELECT_INSTRUMENT,
         "Select Instrument",
         187,
         167,
         kPopup,
         0,
         {
             {IDOK, "BUTTON", "OK", 69, 146, 50, 14, kOwnerButton},
             {IDCANCEL, "BUTTON", "Cancel", 128, 146, 50, 14, kOwnerButton},
             {1060, "STATIC", "#132", 9, 9, 20, 20, SS_ICON},
             {1009, WC_LISTVIEW, "List1", 7, 34, 171, 93,
              LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP},
         }},
        {IDD_GLOBAL_PREFERENCES,
         "Global Preferences",
         194,
         73,
         kPopup,
         0,
         {
             {1038, "BUTTON", "", 7, 13, 12, 8, kOwnerButton},
             {1039, "BUTTON", "", 7, 28, 11, 14, kOwnerButton},
             {IDOK, "BUTTON", "OK", 7, 51, 50, 14, kOwnerButton | WS_GROUP},
             {IDCANCEL, "BUTTON", "Cancel", 60, 51, 50, 14, kOwnerButton},
             {1042, "BUTTON", "&Help", 113, 51, 50, 14, kOwnerButton},
             {65535, "BUTTON", "", 7, 47, 180, 19, BS_GROUPBOX, true},
         }},
        {IDD_SELECT_SYNTH_MODE,
         "Select Synthesizer Mode",
         251,
         93,
         kPopup,
         0,
         {
             {1058, WC_LISTVIEW, "List1", 7, 26, 237, 47,
              LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP},
             {IDOK, "BUTTON", "&Apply", 7, 76, 50, 14, kOwnerButton | WS_GROUP},
             {IDCANCEL, "BUTTON", "Cancel", 68, 76, 50, 14, kOwnerButton},
             {1005, "BUTTON", "&Browse", 129, 79, 50, 14, kOwnerButton},
             {1057, "BUTTON", "Help", 194, 76, 50, 14, kOwnerButton},
             {65535, "BUTTON", "", 5, 74, 178, 18, BS_GROUPBOX, true},
         }},
        {IDD_MIDI_IN_DEVICE,
         "Select MIDI In Device",
         207,
         156,
         kPopup,
         0,
         {
             {1046, "LISTBOX", "", 7, 18, 133, 86, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
             {IDOK, "BUTTON", "&Open", 150, 18, 50, 14, kOwnerButton},
             {1050, "BUTTON", "&Close", 150, 36, 50, 14, kOwnerButton},
             {IDCANCEL, "BUTTON", "Cancel", 150, 54, 50, 14, kOwnerButton},
             {1047, "BUTTON", "&Help", 150, 72, 50, 14, kOwnerButton},
             {1043, "BUTTON", "&Advanced", 150, 91, 50, 14, kOwnerButton},
             {1045, "EDIT", "", 57, 106, 29, 12,
              ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
             {1044, UPDOWN_CLASS, "Spin1", 104, 122, 8, 11,
              UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS},
             {1048, "BUTTON", "", 7, 139, 8, 10, kOwnerButton},
             {1049, "BUTTON", "&Apply", 150, 135, 50, 14, kOwnerButton},
         }},
    };
    return dialogs;
}

using BanktextDialogs = BanktextTest;

// For each dialog the template is read from the library's resources and compared field by field.
// The fields are caption, size, style, menu, and the 8-point MS Sans Serif font every template is
// expected to use. Then each control is compared with the row at the same index.
TEST_F(BanktextDialogs, EveryTemplateHoldsItsControlsInOrder)
{
    for (const DialogRow& d : Dialogs()) {
        auto dialog = LoadDialogTemplate(Module(), d.id);
        // ASSERT rather than EXPECT, because the lines below dereference the optional; a missing
        // template ends the test here.
        ASSERT_TRUE(dialog.has_value()) << "dialog " << d.id;
        EXPECT_EQ(WideToUtf8(dialog->caption), d.caption) << d.id;
        EXPECT_EQ(dialog->cx, d.cx) << d.id;
        EXPECT_EQ(dialog->cy, d.cy) << d.id;
        EXPECT_EQ(dialog->style, d.style) << d.id;
        EXPECT_EQ(dialog->menuId, d.menu) << d.id;
        EXPECT_EQ(dialog->fontPointSize, 8) << d.id;
        EXPECT_EQ(WideToUtf8(dialog->fontFace), "MS Sans Serif") << d.id;
        // The counts must match before the loop indexes items by the rows' positions. A missing or
        // extra control stops the whole test at that dialog, leaving later dialogs unchecked.
        ASSERT_EQ(dialog->items.size(), d.controls.size()) << d.id;
        for (std::size_t i = 0; i < d.controls.size(); ++i) {
            const ControlRow& c = d.controls[i];
            const DialogItemTemplate& item = dialog->items[i];
            // This message names the row's index rather than its id, since the id is what may
            // differ.
            EXPECT_EQ(item.id, c.id) << d.id << " control " << i;
            EXPECT_EQ(WideToUtf8(item.className), c.className) << d.id << ": " << c.id;
            EXPECT_EQ(WideToUtf8(item.text), c.text) << d.id << ": " << c.id;
            EXPECT_EQ(item.x, c.x) << d.id << ": " << c.id;
            EXPECT_EQ(item.y, c.y) << d.id << ": " << c.id;
            EXPECT_EQ(item.cx, c.cx) << d.id << ": " << c.id;
            EXPECT_EQ(item.cy, c.cy) << d.id << ": " << c.id;
            // The stored style must equal the row's bits plus WS_CHILD, plus WS_VISIBLE unless the
            // row is hidden. For the octave slider that is TBS_VERT | TBS_LEFT | TBS_AUTOTICKS |
            // WS_TABSTOP | WS_CHILD | WS_VISIBLE.
            EXPECT_EQ(item.style, c.style | WS_CHILD | (c.hidden ? 0 : WS_VISIBLE)) << d.id << ": " << c.id;
        }
    }
}

// Answers FALSE to every message, so the dialog manager does all the handling; the test needs only
// the windows the template creates.
INT_PTR PlainDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

TEST_F(BanktextDialogs, EveryTemplateMakesItsDialogWithAllItsControls)
{
    // Registers the common control classes, so the templates' trackbar, list view and up-down
    // controls can be created.
    InitCommonControls();
    for (const DialogRow& d : Dialogs()) {
        // Made modeless with no owner. A null result means the template or one of its controls
        // could not be created.
        HWND dialog = CreateDialogParam(Module(), d.id, nullptr, PlainDialog, 0);
        ASSERT_NE(dialog, nullptr) << "dialog " << d.id;
        for (const ControlRow& c : d.controls)
            EXPECT_NE(GetDlgItem(dialog, int(c.id)), nullptr) << d.id << ": " << c.id;
        // Each dialog is destroyed before the next one is made, so no dialog outlives its step of
        // the loop.
        DestroyWindow(dialog);
    }
}

} // namespace
