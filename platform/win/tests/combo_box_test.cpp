// Combo boxes driven through messages and injected input: the item messages,
// bad indices, the drop-down as a popup window that chooses on a click and
// cancels on a click elsewhere, the keys, the edit of a drop-down combo,
// owner drawing, and the CBN_* notifications each input causes.
#include "platform/win/tests/list_host.h"

#include "platform/base/wide.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using win_tests::ListHostTest;
using win_tests::Pump;

// Adds combo helpers to ListHostTest. Each helper reads the combo back through its own CB_*
// messages, and Codes turns the fixture's record into the list of notification codes the tests
// compare against.
class ComboBoxTest : public ListHostTest {
  protected:
    // The rectangle's height is the drop-down's reach, not the combo's own height; the height test
    // below shows the combo itself stays as tall as its field. WS_TABSTOP is always added.
    HWND MakeCombo(DWORD style, int dropHeight = 120, UINT id = 100)
    {
        return Make("COMBOBOX", style | WS_TABSTOP, RECT{10, 10, 150, 10 + dropHeight}, id);
    }

    static void Fill(HWND combo, const std::vector<std::string>& texts)
    {
        for (const auto& t : texts)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    }

    // Sizes the string from CB_GETLBTEXTLEN and lets CB_GETLBTEXT write into it. std::string keeps
    // room for the terminator past size(), which takes the '\0' the message writes.
    static std::string ItemText(HWND combo, int i)
    {
        std::string text(static_cast<std::size_t>(SendMessage(combo, CB_GETLBTEXTLEN, i, 0)), '\0');
        SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        return text;
    }

    // CB_ERR (-1) when nothing is selected.
    static LRESULT Cur(HWND combo) { return SendMessage(combo, CB_GETCURSEL, 0, 0); }
    static bool Dropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

    // The drop-down list: the window just under the combo while it is open.
    static HWND DropList(HWND combo)
    {
        RECT r;
        GetWindowRect(combo, &r);
        return WindowFromPoint(POINT{r.left + 5, r.bottom + 3});
    }

    // Clicks item i of the open drop-down.
    void ClickItem(HWND combo, int i)
    {
        HWND list = DropList(combo);
        ASSERT_NE(list, nullptr);
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        ClickAt(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    }

    // Focus codes are left out so each expected list holds only the codes that input causes. Focus
    // is counted separately through record.CountCommand.
    std::vector<WORD> Codes() const
    {
        std::vector<WORD> codes;
        for (const auto& c : record.commands)
            if (c.second != CBN_SETFOCUS && c.second != CBN_KILLFOCUS) codes.push_back(c.second);
        return codes;
    }
};

TEST_F(ComboBoxTest, ItemMessagesFillAndReadBack)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT);
    // CBS_SORT ignores case, so the order is hall, Plate, Room.
    Fill(combo, {"Room", "hall", "Plate"});
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ItemText(combo, 0), "hall");
    EXPECT_EQ(ItemText(combo, 2), "Room");
    // An insert at index 0 is not sorted. It returns 0 and leaves Zed, hall, Plate, Room.
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("Zed")), 0);
    EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 1, 42), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 42);
    // The prefix "PL" finds Plate at 2, and "ROOM" matches Room exactly at 3, both regardless of
    // case.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("PL")), 2);
    EXPECT_EQ(
        SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ROOM")), 3);
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ha")),
              1);
    EXPECT_EQ(Cur(combo), 1);
    char text[32] = {};
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "hall") << "a drop-down list's text is its selection";
    // Deleting Zed returns the new count, 3, and moves the selected hall from index 1 to 0.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(Cur(combo), 0);
    // An index of -1 clears the selection, and the message still answers CB_ERR.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(Cur(combo), CB_ERR);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Codes().empty()) << "messages from the program notify nothing";
}

TEST_F(ComboBoxTest, BadIndicesAnswerErrorAndChangeNothing)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    Fill(combo, {"one", "two"});
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    char buffer[16] = "unchanged";
    // Each index lies past the two items. CB_SETITEMHEIGHT gets a height of 0, and CB_SELECTSTRING
    // gets a prefix no item has.
    struct Case {
        UINT msg;
        WPARAM index;
        LPARAM lParam;
    } cases[] = {
        {CB_SETCURSEL, 2, 0},
        {CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(buffer)},
        {CB_GETLBTEXTLEN, 2, 0},
        {CB_DELETESTRING, 2, 0},
        {CB_INSERTSTRING, 3, reinterpret_cast<LPARAM>("x")},
        {CB_SETITEMDATA, 7, 1},
        {CB_GETITEMDATA, 2, 0},
        {CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0},
        {CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(combo, c.msg, c.index, c.lParam), CB_ERR) << std::hex << c.msg;
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Cur(combo), 1);
    // CB_GETLBTEXT with a bad index wrote nothing into the buffer.
    EXPECT_STREQ(buffer, "unchanged");
}

TEST_F(ComboBoxTest, ClickOpensAPopupListAndAClickOnAnItemChoosesIt)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, 100);
    Fill(combo, {"Hall", "Room", "Plate"});
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 30) << "the combo is as tall as its field; the rest is the drop-down's";
    // (10, 5) lies in the combo's field, since the combo is less than 30 pixels tall.
    ClickAt(combo, POINT{10, 5});
    EXPECT_TRUE(Dropped(combo));
    EXPECT_EQ(GetFocus(), combo);
    HWND list = DropList(combo);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list, combo);
    EXPECT_EQ(GetAncestor(list, GA_ROOT), list) << "the drop-down is a window of its own";
    EXPECT_EQ(GetActiveWindow(), host) << "opening it activates nothing";
    ClickItem(combo, 2);
    EXPECT_FALSE(Dropped(combo));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(Cur(combo), 2);
    // Opening sends CBN_DROPDOWN. The click on an item sends SELENDOK and CLOSEUP before
    // SELCHANGE.
    EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // The opening click gave the combo focus, notified once.
    EXPECT_EQ(record.CountCommand(CBN_SETFOCUS), 1);
}

// A combo given a new height: a height above its field's is its drop-down's
// reach; a program that moves it to no more than its field's height (to a
// place of its own) keeps the reach the combo had.
TEST_F(ComboBoxTest, AHeightNoTallerThanTheFieldKeepsTheDropDownsReach)
{
    const struct {
        const char* what;
        int height; // given to MoveWindow; 0: the combo's own height
        int reach;  // the drop-down rectangle's height expected
    } cases[] = {
        {"moved at its own height", 0, 120},
        {"moved lower than its field", 12, 120},
        {"moved taller", 200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND combo = MakeCombo(CBS_DROPDOWNLIST | WS_VSCROLL, 120);
        Fill(combo, {"Hall", "Room", "Plate", "Spring", "Chamber", "Cathedral", "Arena", "Tunnel", "Cave",
                     "Stadium", "Church", "Studio"});
        RECT before{};
        GetWindowRect(combo, &before);
        const int fieldHeight = before.bottom - before.top;
        // A height of 0 moves the combo at its current field height, so the first case changes its
        // place but not its size.
        MoveWindow(combo, 10, 10, 140, c.height ? c.height : fieldHeight, TRUE);
        RECT after{}, reach{};
        GetWindowRect(combo, &after);
        EXPECT_EQ(after.bottom - after.top, fieldHeight) << "the combo stays as tall as its field";
        SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&reach));
        // CB_GETDROPPEDCONTROLRECT reports the reach, the combo's field included.
        EXPECT_EQ(reach.bottom - reach.top, c.reach);

        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        HWND list = DropList(combo);
        ASSERT_NE(list, nullptr);
        RECT shown{};
        GetWindowRect(list, &shown);
        // The list below the field shows whole rows only. For example, with a 21-pixel field and
        // 16-pixel rows, a reach of 120 leaves 99 pixels, and the list may be 83 to 101 pixels
        // tall.
        const auto rowHeight = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        EXPECT_GE(shown.bottom - shown.top, (c.reach - fieldHeight) - rowHeight)
            << "whole rows up to its reach";
        EXPECT_LE(shown.bottom - shown.top, c.reach - fieldHeight + 2);
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        // Each case makes its combo at the same place, so the previous one is closed and destroyed
        // before the next is made.
        DestroyWindow(combo);
    }
}

TEST_F(ComboBoxTest, AClickOutsideCancelsAndKeepsTheSelection)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, 100);
    Fill(combo, {"Hall", "Room", "Plate"});
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    Key(VK_F4);
    ASSERT_TRUE(Dropped(combo));
    Key(VK_DOWN); // moves only the open list's highlight
    // The host point (300, 250) lies outside both the combo and its list.
    ClickAt(host, POINT{300, 250});
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Cur(combo), 0);
    // A cancelled drop-down sends SELENDCANCEL and no SELCHANGE.
    EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeysOpenMoveChooseAndCancel)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, 100);
    Fill(combo, {"Alpha", "Bravo", "Charlie", "Delta"});
    SetFocus(combo);
    Pump();
    // Each step presses vk (inside Alt when alt is set) and/or types a character, then checks the
    // open state, the selection and the codes sent since record.Clear. The typed d jumps to Delta
    // (3). Up in the open list moves the selection to 2 with no code, and Escape puts 3 back. Home
    // then Enter commits 0, with SELCHANGE last.
    struct Step {
        const char* what;
        int vk; // a key, with Alt when alt
        bool alt;
        char typed; // or a character
        bool dropped;
        LRESULT selected;
        std::vector<WORD> codes;
    } steps[] = {
        {"Down while closed selects the first", VK_DOWN, false, 0, false, 0, {CBN_SELCHANGE}},
        {"Down again", VK_DOWN, false, 0, false, 1, {CBN_SELCHANGE}},
        {"a typed letter", 0, false, 'd', false, 3, {CBN_SELCHANGE}},
        {"Alt+Down opens", VK_DOWN, true, 0, true, 3, {CBN_DROPDOWN}},
        {"Up in the open list", VK_UP, false, 0, true, 2, {}},
        {"Escape cancels", VK_ESCAPE, false, 0, false, 3, {CBN_SELENDCANCEL, CBN_CLOSEUP}},
        {"F4 opens", VK_F4, false, 0, true, 3, {CBN_DROPDOWN}},
        {"Home in the open list", VK_HOME, false, 0, true, 0, {}},
        {"Enter chooses", VK_RETURN, false, 0, false, 0, {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}},
    };
    for (const Step& step : steps) {
        record.Clear();
        // Alt goes down before the key and up after it, so the combo sees Alt+Down rather than a
        // plain Down.
        if (step.alt) win_input::PressKey(VK_MENU);
        if (step.vk) win_input::PressAndReleaseKey(step.vk);
        if (step.alt) win_input::ReleaseKey(VK_MENU);
        if (step.typed) win_input::TypeCharacter(static_cast<char32_t>(step.typed));
        Pump();
        EXPECT_EQ(Dropped(combo), step.dropped) << step.what;
        EXPECT_EQ(Cur(combo), step.selected) << step.what;
        EXPECT_EQ(Codes(), step.codes) << step.what;
    }
}

TEST_F(ComboBoxTest, DropDownComboEditsAndTakesTheChosenText)
{
    HWND combo = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, 100);
    Fill(combo, {"Aux1", "Aux2"});
    SetFocus(combo);
    Pump();
    // In a CBS_DROPDOWN combo, the text lives in a child edit found by kComboEditId.
    HWND edit = GetDlgItem(combo, kComboEditId);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit) << "the edit takes the combo's focus";
    for (char c : std::string("Mix"))
        win_input::TypeCharacter(static_cast<char32_t>(c));
    Pump();
    char text[32] = {};
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "Mix");
    // Each of the three typed characters gives one EDITCHANGE and one EDITUPDATE.
    EXPECT_EQ(record.CountCommand(CBN_EDITCHANGE), 3);
    EXPECT_EQ(record.CountCommand(CBN_EDITUPDATE), 3);
    record.Clear();
    Key(VK_F4);
    ASSERT_TRUE(Dropped(combo));
    ClickItem(combo, 1);
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "Aux2");
    EXPECT_EQ(record.CountCommand(CBN_EDITCHANGE), 0) << "a chosen item is no edit by the user";
    EXPECT_EQ(record.CountCommand(CBN_SELCHANGE), 1);
    // A limit of 4 with the caret after the 4 characters of Aux2 leaves no room, so the typed x is
    // refused.
    SendMessage(combo, CB_LIMITTEXT, 4, 0);
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(4, 4));
    win_input::TypeCharacter('x');
    Pump();
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "Aux2");
}

TEST_F(ComboBoxTest, OwnerDrawnVariableComboMeasuresAndDrawsThroughItsParent)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 150);
    // Creating the combo measures the selection field once, before any item exists.
    ASSERT_EQ(record.measures.size(), 1u);
    EXPECT_EQ(record.measures[0].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(record.measures[0].itemID, static_cast<UINT>(-1)) << "the selection field first";
    // Each added item is measured on its own, so three adds bring the count to 4, with item 2
    // last. Item i carries 100 + i as its data.
    for (LPARAM i = 0; i < 3; ++i) {
        LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("bank"));
        SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), 100 + i);
    }
    ASSERT_EQ(record.measures.size(), 4u);
    EXPECT_EQ(record.measures[3].itemID, 2u);
    EXPECT_EQ(record.measures[3].CtlType, ODT_COMBOBOX);

    EXPECT_EQ(SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), MAKELPARAM(15, 0)), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 15);
    RECT r;
    GetWindowRect(combo, &r);
    // 21 is the field's 15 plus 6 more.
    EXPECT_EQ(r.bottom - r.top, 21);

    SendMessage(combo, CB_SETCURSEL, 1, 0);
    record.Clear();
    // Painting the closed combo draws only the field: one item with ODS_COMBOBOXEDIT set, for the
    // selected item 1, whose data is 101.
    UpdateWindow(combo);
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_TRUE(record.draws[0].itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(record.draws[0].itemID, 1u);
    EXPECT_EQ(record.draws[0].itemData, 101u);
    EXPECT_EQ(record.draws[0].hwndItem, combo);

    record.Clear();
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // The open list draws all three items. Each names the combo, not the list, as hwndItem, and
    // item 1 is drawn selected.
    UpdateWindow(DropList(combo));
    ASSERT_EQ(record.draws.size(), 3u);
    for (const DRAWITEMSTRUCT& d : record.draws) {
        EXPECT_EQ(d.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(d.hwndItem, combo);
        EXPECT_FALSE(d.itemState & ODS_COMBOBOXEDIT);
    }
    EXPECT_TRUE(record.draws[1].itemState & ODS_SELECTED);
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(Dropped(combo));
}

// In a dialog, Enter and Escape close an open list instead of ending the
// dialog, and Tab still moves on (closing the list).
std::vector<WORD>* g_dialogCommands = nullptr;

// Records the low word of WM_COMMAND's wParam, which is the control or command id. Returns TRUE
// only for WM_INITDIALOG and FALSE for everything else, leaving them to the dialog manager.
INT_PTR RecordingDialog(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_COMMAND && g_dialogCommands)
        g_dialogCommands->push_back(LOWORD(static_cast<DWORD>(wParam)));
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(ComboBoxTest, InADialogTheOpenListTakesEnterAndEscapeButNotTab)
{
    std::vector<WORD> commands;
    g_dialogCommands = &commands;
    // The sizes and positions are in dialog units scaled by the 8-point font.
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT | WS_VISIBLE;
    t.cx = 120;
    t.cy = 60;
    t.fontPointSize = 8;
    t.fontFace = W("MS Shell Dlg");
    t.items = {
        DialogItemTemplate{W("COMBOBOX"), W(""), 300, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 0, 5, 5, 60,
                           50},
        DialogItemTemplate{W("BUTTON"), W("OK"), IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 70, 5,
                           40, 14},
    };
    HWND dlg = CreateDialogIndirectParam(nullptr, t, nullptr, RecordingDialog, 0);
    ASSERT_NE(dlg, nullptr);
    SetActiveWindow(dlg);
    HWND combo = GetDlgItem(dlg, 300);
    Fill(combo, {"one", "two"});
    SetFocus(combo);
    // Routes every queued message through IsDialogMessage, as a dialog's loop does, so Enter,
    // Escape and Tab reach the dialog manager as well as the combo.
    auto press = [&](int vk) {
        win_input::PressAndReleaseKey(vk);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    };
    press(VK_F4);
    ASSERT_TRUE(Dropped(combo));
    press(VK_DOWN);
    // Down in the open list highlights item 0 when nothing was selected, and Enter chooses it.
    press(VK_RETURN);
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Cur(combo), 0);
    press(VK_F4);
    press(VK_ESCAPE);
    EXPECT_FALSE(Dropped(combo));
    // The list took Enter and Escape, so neither IDOK nor IDCANCEL reached the dialog procedure.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), static_cast<WORD>(IDOK)), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), static_cast<WORD>(IDCANCEL)), 0);
    press(VK_F4);
    press(VK_TAB);
    EXPECT_FALSE(Dropped(combo));
    // Tab closes the list and moves on to the OK button, the next tab stop.
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));
    // Cleared before commands goes out of scope, so RecordingDialog never writes through a
    // dangling pointer.
    g_dialogCommands = nullptr;
    DestroyWindow(dlg);
}

} // namespace
