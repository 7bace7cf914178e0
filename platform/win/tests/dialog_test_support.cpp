/*
 * Builds the dialog templates the tests open and the dialog procedure they share. Item wraps one
 * control entry and adds WS_VISIBLE, and EveryControl places one control of each kind on a
 * kEveryControlWidth x kEveryControlHeight dialog with an 8-point font. DialogProc writes what it
 * sees into the Record that g_record points to, or only answers when g_record is null. It returns
 * TRUE from WM_INITDIALOG so the first tab stop gets the focus, and paints owner-drawn buttons
 * with DrawSwatch.
 */
#include "platform/win/tests/dialog_test_support.h"

namespace dialog_tests {

DialogItemTemplate Item(const char* cls, const char* text, UINT id, DWORD style, SHORT x, SHORT y, SHORT cx,
                        SHORT cy)
{
    // Every item gets WS_VISIBLE added, so callers list only the control's own style bits.
    return DialogItemTemplate{W(cls), W(text), id, style | WS_VISIBLE, 0, x, y, cx, cy};
}

// One control of every kind the dialog manager builds.
DialogTemplate EveryControl()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.x = 10;
    t.y = 10;
    t.cx = kEveryControlWidth;
    t.cy = kEveryControlHeight;
    t.caption = W("Every control");
    t.fontPointSize = 8;
    t.fontFace = W("MS Shell Dlg");
    const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
    // List order is creation and tab order; WS_GROUP starts a group, so the radio group is kLow
    // and kHigh, ending where kSwatch starts another. With UDS_AUTOBUDDY the zero-size up-down
    // takes kCount, created just before it, as its buddy.
    t.items = {
        Item("STATIC", "&Name:", kLabel, SS_LEFT, 7, 9, 30, 8),
        Item("EDIT", "", kName, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 7, 95, 12),
        Item("EDIT", "", kCount, WS_BORDER | WS_TABSTOP | ES_NUMBER, 40, 23, 40, 12),
        Item(UPDOWN_CLASS, "", kSpin, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0,
             0, 0),
        Item("EDIT", "", kShown, WS_BORDER | ES_READONLY | WS_TABSTOP, 90, 23, 45, 12),
        Item("BUTTON", "&Loud", kLoud, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 41, 60, 10),
        Item("BUTTON", "T&hree", kTri, BS_AUTO3STATE | WS_TABSTOP, 70, 41, 60, 10),
        Item("BUTTON", "&Range", kGroup, BS_GROUPBOX, 7, 55, 128, 38),
        Item("BUTTON", "Lo&w", kLow, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 66, 50, 10),
        Item("BUTTON", "Hi&gh", kHigh, BS_AUTORADIOBUTTON, 14, 78, 50, 10),
        Item("BUTTON", "", kSwatch, BS_OWNERDRAW | WS_GROUP | WS_TABSTOP, 70, 66, 58, 22),
        Item("STATIC", "#132", kIcon, SS_ICON, 7, 99, 20, 20),
        Item("STATIC", "#138", kPicture, SS_BITMAP, 35, 103, 40, 30),
        Item("LISTBOX", "", kList, list, 145, 7, 110, 46),
        Item("COMBOBOX", "", kCombo, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 145, 58, 110,
             60),
        Item("COMBOBOX", "", kPick, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 145, 75, 110, 60),
        Item(TRACKBAR_CLASS, "", kLevel, TBS_AUTOTICKS | WS_TABSTOP, 143, 92, 114, 18),
        Item(PROGRESS_CLASS, "", kMeter, 0, 145, 114, 110, 9),
        Item(WC_LISTVIEW, "", kView, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
             7, 137, 248, 46),
        Item("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 263, 7, 50, 14),
        Item("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 263, 24, 50, 14),
        Item("BUTTON", "&Apply", kApply, BS_PUSHBUTTON | WS_TABSTOP, 263, 41, 50, 14),
    };
    return t;
}

// Null until a test points it at a Record; DialogProc checks it on every message.
Record* g_record = nullptr;

namespace {

// Draws the owner-drawn swatch as a program would: a filled box, sunken
// while pressed. It never calls the control's own drawing.
void DrawSwatch(const DRAWITEMSTRUCT& item)
{
    RECT box = item.rcItem;
    // A darker fill while pressed, so the pressed state is visible in the painting.
    HBRUSH fill = CreateSolidBrush((item.itemState & ODS_SELECTED) ? RGB(0, 90, 160) : RGB(40, 140, 220));
    FillRect(item.hDC, &box, fill);
    DeleteObject(fill);
    // The edge is drawn after the fill so the fill does not cover it.
    DrawEdge(item.hDC, &box, (item.itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

} // namespace

INT_PTR DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Read once, so every branch of one message sees the same record.
    Record* r = g_record;
    switch (msg) {
    case WM_INITDIALOG:
        if (r) {
            ++r->initDialogs;
            // Posting defers onInit until the message loop runs, after WM_INITDIALOG has returned
            // and creation has finished.
            if (r->onInit) PostMessage(hwnd, WM_APP, 0, 0);
        }
        return TRUE;
    case WM_APP:
        if (r && r->onInit) r->onInit(hwnd);
        return TRUE;
    case WM_COMMAND:
        if (r)
            r->commands.emplace_back(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)));
        // Only IDOK and IDCANCEL end the dialog, and only while endOnCommand is set.
        if (r && r->endOnCommand && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
            EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // A copy of the structure is stored, since the pointer is valid only during this message.
        if (r) r->draws.push_back(*item);
        DrawSwatch(*item);
        return TRUE;
    }
    default:
        // FALSE passes the message on to the dialog manager's default handling.
        return FALSE;
    }
}

} // namespace dialog_tests
