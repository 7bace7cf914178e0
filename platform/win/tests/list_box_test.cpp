// List boxes driven through messages and injected input: filling and reading
// back, sorting, finding, bad indices, the keyboard, the mouse, the scroll
// bar, owner drawing and the notifications each input causes.
#include "platform/win/tests/list_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win_tests::kOwnerInk;
using win_tests::kParentInk;
using win_tests::ListHostTest;
using win_tests::Pump;

// Makes list boxes as children of the host through Make and reads them back through list-box
// messages.
class ListBoxTest : public ListHostTest {
  protected:
    HWND MakeList(DWORD style, int height = 120)
    {
        // Every list is 150 pixels wide at (10, 10), and only its height varies.
        return Make("LISTBOX", style, RECT{10, 10, 160, 10 + height});
    }

    static void Fill(HWND list, const std::vector<std::string>& texts)
    {
        for (const auto& t : texts)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    }

    static std::vector<std::string> Texts(HWND list)
    {
        std::vector<std::string> out;
        // Each text is read into a string sized by LB_GETTEXTLEN, so the string holds exactly the
        // text.
        auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            out.push_back(text);
        }
        return out;
    }

    static LRESULT Cur(HWND list) { return SendMessage(list, LB_GETCURSEL, 0, 0); }

    // The client point in the middle of item i.
    static POINT ItemPoint(HWND list, int i)
    {
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        // The centre of the item's rectangle, in the list's client coordinates.
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(ListBoxTest, FillsInsertsDeletesAndReadsBack)
{
    HWND list = MakeList(0);
    Fill(list, {"Hall", "room", "Plate"});
    // Inserting at 1 shifts room and Plate down; -1 appends, so Spring lands at index 4, and its
    // text is 6 characters long.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("Echo")), 1);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Spring")),
              4);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Hall", "Echo", "room", "Plate", "Spring"}));
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 4, 0), 6);
    // Plate is selected at 3; deleting Echo at 1 moves it to 2, and LB_DELETESTRING answers the 4
    // items left.
    SendMessage(list, LB_SETCURSEL, 3, 0);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 4); // the count that remains
    EXPECT_EQ(Cur(list), 2) << "the selection follows its item";
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 2, 0), 3);
    EXPECT_EQ(Cur(list), LB_ERR) << "deleting the selected item leaves none";
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, SortedListOrdersIgnoringCase)
{
    HWND list = MakeList(LBS_SORT);
    // Sorting ignores case: Chorus and chorus compare equal and keep the order they were added in.
    Fill(list, {"delay", "Chorus", "echo", "Bass", "chorus"});
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Bass", "Chorus", "chorus", "delay", "echo"}));
    // LB_ADDSTRING answers the sorted position, here the front.
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha")), 0);
}

TEST_F(ListBoxTest, BadIndicesAnswerErrorAndChangeNothing)
{
    HWND list = MakeList(0);
    Fill(list, {"one", "two"});
    SendMessage(list, LB_SETCURSEL, 1, 0);
    SendMessage(list, LB_SETITEMDATA, 0, 77);
    char buffer[16] = "unchanged";
    RECT rect{};
    // Each case is an index outside 0 and 1, a zero height, or a search matching nothing, and each
    // must answer LB_ERR.
    struct Case {
        UINT msg;
        WPARAM index;
        LPARAM lParam;
    } cases[] = {
        {LB_SETCURSEL, 2, 0},
        {LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)},
        {LB_GETTEXTLEN, static_cast<WPARAM>(-2), 0},
        {LB_DELETESTRING, 5, 0},
        {LB_INSERTSTRING, 3, reinterpret_cast<LPARAM>("x")},
        {LB_SETITEMDATA, 2, 5},
        {LB_GETITEMDATA, 9, 0},
        {LB_SETTOPINDEX, 4, 0},
        {LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)},
        {LB_GETSEL, 3, 0},
        {LB_SETITEMHEIGHT, 0, 0}, // a height of 0
        {LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")},
        {LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(list, c.msg, c.index, c.lParam), LB_ERR) << std::hex << c.msg;
    // None of the refused calls may have changed the texts, the selection, the item data, the
    // buffer or the top index.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Cur(list), 1);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 77);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBoxTest, FindIgnoresCaseAndWrapsFromTheStart)
{
    HWND list = MakeList(0);
    Fill(list, {"Reverb", "Chorus", "reverb hall", "Delay", "REVERB"});
    // A search starts after its start index, and -1 means from the first item. A prefix search
    // from 0 skips Reverb and finds reverb hall at 2, and from 4 it wraps round to 0. An exact
    // search also ignores case, so from 0 it finds REVERB at 4, while del matches no whole text.
    struct Case {
        int start;
        const char* text;
        UINT msg;
        LRESULT found;
    } cases[] = {
        {-1, "rev", LB_FINDSTRING, 0},         {0, "rev", LB_FINDSTRING, 2},
        {2, "REV", LB_FINDSTRING, 4},          {4, "rev", LB_FINDSTRING, 0}, // wraps
        {-1, "reverb", LB_FINDSTRINGEXACT, 0}, {0, "reverb", LB_FINDSTRINGEXACT, 4},
        {-1, "delay", LB_FINDSTRINGEXACT, 3},  {-1, "del", LB_FINDSTRINGEXACT, LB_ERR},
        {-1, "flange", LB_FINDSTRING, LB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(list, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
                  c.found)
            << c.start << " " << c.text;
    // LB_SELECTSTRING from 1 searches 2, 3 and 4, wraps to 0, reaches Chorus at 1 and selects it.
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, 1, reinterpret_cast<LPARAM>("ch")), 1);
    EXPECT_EQ(Cur(list), 1);
}

TEST_F(ListBoxTest, DataTopIndexHeightsAndRects)
{
    HWND list = MakeList(WS_VSCROLL, 100);
    for (int i = 0; i < 20; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 3, 0x1234), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 3, 0), 0x1234);
    EXPECT_EQ(SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(18, 0)), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 18);
    EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, 5, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 5);
    RECT r{};
    // With the top at 5 and height 18, item 6 is one row down: top 18, bottom 36.
    SendMessage(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 18);
    EXPECT_EQ(r.bottom, 36);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(r.right, client.right - GetSystemMetrics(SM_CXVSCROLL))
        << "the scroll bar takes the right edge";
    // The top stops where the last item sits at the bottom.
    SendMessage(list, LB_SETTOPINDEX, 19, 0);
    // The top stops at 20 minus the rows that fit whole; a 96-pixel client fits 96 / 18 = 5 rows,
    // which gives a top of 15.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 20 - client.bottom / 18);
    // Selecting an item out of view scrolls it into view.
    SendMessage(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndNotify)
{
    HWND list = MakeList(LBS_NOTIFY | WS_VSCROLL, 100);
    for (const char* t : {"Alpha", "Beta", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SetFocus(list);
    Pump();
    // A selected value of -2 marks a step whose result is not checked exactly.
    struct Step {
        int vk;
        char typed;
        LRESULT selected;
    } steps[] = {
        {VK_DOWN, 0, 0},  {VK_DOWN, 0, 1}, {VK_END, 0, 8}, {VK_UP, 0, 7},
        {VK_HOME, 0, 0},  {0, 'b', 1},     {0, 'r', 2}, // "br": Bravo
        {VK_NEXT, 0, -2},                               // a page down: checked below
    };
    int changes = 0;
    for (const Step& step : steps) {
        LRESULT before = Cur(list);
        if (step.vk) {
            Key(step.vk);
        } else {
            win_input::TypeCharacter(static_cast<char32_t>(step.typed));
            Pump();
        }
        if (step.selected >= 0) {
            EXPECT_EQ(Cur(list), step.selected) << step.vk << step.typed;
        }
        // changes counts the steps that moved the selection, and must match the LBN_SELCHANGE
        // notifications one for one.
        if (Cur(list) != before) ++changes;
    }
    EXPECT_GT(Cur(list), 2);
    EXPECT_EQ(record.CountCommand(LBN_SELCHANGE), changes);
    EXPECT_EQ(record.CountCommand(LBN_SETFOCUS), 1);
    // Moving the focus to the host must report LBN_KILLFOCUS once.
    SetFocus(host);
    Pump();
    EXPECT_EQ(record.CountCommand(LBN_KILLFOCUS), 1);
}

TEST_F(ListBoxTest, MouseSelectsAndDoubleClicksNotify)
{
    HWND list = MakeList(LBS_NOTIFY);
    Fill(list, {"a", "b", "c"});
    // A click selects the item, takes the focus and notifies once.
    ClickAt(list, ItemPoint(list, 2));
    EXPECT_EQ(Cur(list), 2);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(record.CountCommand(LBN_SELCHANGE), 1);
    DoubleClickAt(list, ItemPoint(list, 1));
    EXPECT_EQ(Cur(list), 1);
    EXPECT_EQ(record.CountCommand(LBN_DBLCLK), 1);
    // Below the last item nothing changes.
    ClickAt(list, POINT{20, 110});
    EXPECT_EQ(Cur(list), 1);

    // Without LBS_NOTIFY the parent hears of neither.
    record.Clear();
    HWND quiet = Make("LISTBOX", 0, RECT{200, 10, 300, 100}, 101);
    Fill(quiet, {"a", "b"});
    DoubleClickAt(quiet, ItemPoint(quiet, 1));
    // The double click still selects; only the notifications are missing.
    EXPECT_EQ(Cur(quiet), 1);
    EXPECT_EQ(record.CountCommand(LBN_SELCHANGE), 0);
    EXPECT_EQ(record.CountCommand(LBN_DBLCLK), 0);
}

TEST_F(ListBoxTest, ScrollBarArrowsAndWheelScroll)
{
    HWND list = MakeList(WS_VSCROLL, 80);
    for (int i = 0; i < 30; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
    RECT client;
    GetClientRect(list, &client);
    // x lies in the middle of the vertical scroll bar, which sits at the client's right edge.
    int bar = client.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
    ClickAt(list, POINT{bar, client.bottom - 3}); // the down arrow
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    ClickAt(list, POINT{bar, 3}); // the up arrow
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    ClickAt(list, POINT{bar, client.bottom - 20}); // the track below the thumb: a page
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(Cur(list), LB_ERR) << "scrolling selects nothing";
    SendMessage(list, LB_SETTOPINDEX, 10, 0);
    // One notch up, WHEEL_DELTA, moves the top from 10 to 7, three items.
    win_input::TurnWheel(WHEEL_DELTA);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 7);
}

TEST_F(ListBoxTest, OwnerDrawnVariableItemsAreMeasuredAndDrawnByTheOwner)
{
    HWND list = MakeList(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 150);
    // Each added item gets its own index as data, so the draw records can be matched to items.
    for (ULONG_PTR i = 0; i < 3; ++i) {
        LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    // A variable-height list measures each item as it is added: three measures, with ids 0 to 2.
    ASSERT_EQ(record.measures.size(), 3u);
    EXPECT_EQ(record.measures[2].CtlType, ODT_LISTBOX);
    EXPECT_EQ(record.measures[2].itemID, 2u);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    UpdateWindow(list);
    // One draw per item, and only item 1, selected above, carries ODS_SELECTED.
    ASSERT_EQ(record.draws.size(), 3u);
    EXPECT_EQ(record.draws[1].CtlType, ODT_LISTBOX);
    EXPECT_EQ(record.draws[1].itemID, 1u);
    EXPECT_EQ(record.draws[1].hwndItem, list);
    EXPECT_TRUE(record.draws[1].itemState & ODS_SELECTED);
    EXPECT_FALSE(record.draws[0].itemState & ODS_SELECTED);
    EXPECT_EQ(record.draws[1].itemData, 1u);
    // The owner's ink stays: the list draws nothing over a selected item.
    HDC hdc = GetDC(list);
    // A pixel just inside item 1's rectangle must still hold the owner's ink after the list has
    // drawn.
    POINT p{record.draws[1].rcItem.left + 1, record.draws[1].rcItem.top + 1};
    EXPECT_EQ(GetPixel(hdc, p.x, p.y), kOwnerInk);
    ReleaseDC(list, hdc);
}

TEST_F(ListBoxTest, OwnerDrawnFixedListMeasuresOnceAndKeepsDataAsItsText)
{
    HWND list = MakeList(LBS_OWNERDRAWFIXED, 100);
    // A fixed owner-drawn list is measured once when it is created, not once per item.
    ASSERT_EQ(record.measures.size(), 1u);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
    // Without LBS_HASSTRINGS, the lParam is kept as the item's data and not as a string.
    SendMessage(list, LB_ADDSTRING, 0, 0xBEEF);
    SendMessage(list, LB_ADDSTRING, 0, 0xCAFE);
    EXPECT_EQ(record.measures.size(), 1u);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0xCAFE);
    // Find compares data values, so 0xCAFE is found at 1.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), 0xCAFE), 1);
    ULONG_PTR data = 0;
    // LB_GETTEXT copies the data value and answers its size.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(&data)),
              static_cast<LRESULT>(sizeof data));
    EXPECT_EQ(data, 0xBEEFu);
}

// The parent colours plain lists and combo fields through WM_CTLCOLORLISTBOX.
TEST_F(ListBoxTest, ParentColoursTheListAndTheComboField)
{
    // The black brush the parent hands back from WM_CTLCOLORLISTBOX.
    record.ctlColorBrush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    HWND list = MakeList(0, 100);
    Fill(list, {"HHHH"});
    HWND combo = Make("COMBOBOX", CBS_DROPDOWNLIST, RECT{200, 10, 300, 100}, 101);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("HHHH"));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    UpdateWindow(list);
    UpdateWindow(combo);
    // Counts pure black pixels, taken as the brush's background, and pixels with green above 128
    // and red below 100, taken as the text.
    auto inkIn = [](HWND hwnd, RECT box) {
        HDC hdc = GetDC(hwnd);
        int black = 0, green = 0;
        for (LONG y = box.top; y < box.bottom; ++y)
            for (LONG x = box.left; x < box.right; ++x) {
                COLORREF c = GetPixel(hdc, x, y);
                black += c == RGB(0, 0, 0);
                green += GetGValue(c) > 128 && GetRValue(c) < 100;
            }
        ReleaseDC(hwnd, hdc);
        return std::make_pair(black, green);
    };
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    auto [listBlack, listGreen] = inkIn(list, item);
    EXPECT_GT(listBlack, 0);
    EXPECT_GT(listGreen, 0) << "the text in the parent's colour";
    // A box inside the combo's selection field, where its selected text is drawn.
    RECT field{6, 6, 40, 14};
    auto [comboBlack, comboGreen] = inkIn(combo, field);
    EXPECT_GT(comboBlack, 0);
    EXPECT_GT(comboGreen, 0);
}

} // namespace
