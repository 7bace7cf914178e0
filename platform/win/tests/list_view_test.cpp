// Report-mode list views driven through messages and injected input:
// columns and items read back, callback texts, bad indices, states and
// LVN_ITEMCHANGED, finding, sorting through the program's comparison, hit
// testing, and the notifications the mouse and the keys cause.
#include "platform/win/tests/list_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win_tests::ListEvent;
using win_tests::ListHostTest;
using win_tests::Pump;

// Fixture of helpers that build and read report-mode list views through messages; each parent-side
// notification lands in the inherited record.
class ListViewTest : public ListHostTest {
  protected:
    HWND MakeView(DWORD style, int height = 150)
    {
        // Always a child at (10, 10), 240 wide, with id 100 from Make's default.
        return Make("SysListView32", LVS_REPORT | style, RECT{10, 10, 250, 10 + height});
    }

    static void AddColumn(HWND view, int index, const char* text, int width, int fmt = LVCFMT_LEFT)
    {
        LVCOLUMN c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        c.pszText = const_cast<char*>(text);
        c.cx = width;
        c.fmt = fmt;
        // LVM_INSERTCOLUMN answers the index it used, which must equal the one asked for.
        EXPECT_EQ(
            SendMessage(view, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&c)),
            index);
    }

    // The default index of 1000 lies past the end, so the row is appended; the answer is the index
    // it got, or -1 on failure.
    static LRESULT AddRow(HWND view, const char* text, LPARAM param, int at = 1000)
    {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = at;
        item.pszText = const_cast<char*>(text);
        item.lParam = param;
        return SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }

    static void SetCell(HWND view, int row, int sub, const char* text)
    {
        LVITEM item{};
        item.iSubItem = sub;
        item.pszText = const_cast<char*>(text);
        SendMessage(view, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    // Text longer than 63 characters comes back cut to fit the 64-byte buffer.
    static std::string Cell(HWND view, int row, int sub)
    {
        char buffer[64] = {};
        LVITEM item{};
        item.iSubItem = sub;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessage(view, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }

    static void SetState(HWND view, int row, UINT state, UINT mask)
    {
        LVITEM item{};
        item.state = state;
        item.stateMask = mask;
        SendMessage(view, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    static std::vector<int> Selected(HWND view)
    {
        std::vector<int> rows;
        // LVM_GETNEXTITEM with -1 starts before the first row and answers -1 after the last, so
        // rows come in ascending order.
        for (auto row =
                 static_cast<int>(SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
             row >= 0; row = static_cast<int>(
                           SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)))
            rows.push_back(row);
        return rows;
    }

    // The client point in the middle of a row's cell in column `column`.
    static POINT CellPoint(HWND view, int row, int column)
    {
        RECT r{};
        // LVM_GETITEMRECT reads the wanted rectangle kind from left on input.
        r.left = LVIR_BOUNDS;
        SendMessage(view, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        int x = 0;
        // Sums the widths of the earlier columns and adds 10; in Filled, column 2 gives 100 + 60 +
        // 10 = 170. Horizontal scrolling is not counted.
        for (int c = 0; c < column; ++c)
            x += static_cast<int>(SendMessage(view, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
        return POINT{x + 10, (r.top + r.bottom) / 2};
    }

    // Three columns and four rows, lParam 10 + row.
    HWND Filled(DWORD style)
    {
        HWND view = MakeView(style);
        AddColumn(view, 0, "Filename", 100);
        AddColumn(view, 1, "Rate", 60, LVCFMT_CENTER);
        AddColumn(view, 2, "Status", 60);
        const char* names[] = {"hall.wav", "Room.wav", "plate.wav", "spring.wav"};
        for (int i = 0; i < 4; ++i) {
            AddRow(view, names[i], 10 + i);
            SetCell(view, i, 1, "48000");
        }
        // Clearing here hides the insert notifications, so a test sees only the events it causes
        // itself.
        record.Clear();
        return view;
    }
};

TEST_F(ListViewTest, ColumnsAndItemsReadBack)
{
    HWND view = Filled(0);
    char text[32] = {};
    LVCOLUMN c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.pszText = text;
    c.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessage(view, LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&c)));
    EXPECT_STREQ(text, "Rate");
    EXPECT_EQ(c.cx, 60);
    EXPECT_EQ(c.fmt, LVCFMT_CENTER);
    EXPECT_TRUE(SendMessage(view, LVM_SETCOLUMNWIDTH, 2, 90));
    EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 2, 0), 90);

    EXPECT_EQ(SendMessage(view, LVM_GETITEMCOUNT, 0, 0), 4);
    // Inserting at 0 moves each old row down one, so "Room.wav" is now at row 2 and old row 2,
    // lParam 12, is at row 3.
    EXPECT_EQ(AddRow(view, "first.wav", 99, 0), 0);
    EXPECT_EQ(Cell(view, 0, 0), "first.wav");
    EXPECT_EQ(Cell(view, 2, 0), "Room.wav");
    EXPECT_EQ(Cell(view, 2, 1), "48000");
    EXPECT_EQ(Cell(view, 2, 2), "");
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = 2;
    item.iSubItem = 2;
    item.pszText = const_cast<char*>("Not converted yet");
    EXPECT_TRUE(SendMessage(view, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(Cell(view, 2, 2), "Not converted yet");
    item = LVITEM{};
    item.mask = LVIF_PARAM;
    item.iItem = 3;
    ASSERT_TRUE(SendMessage(view, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 12);

    // Deleting tells the parent each row's lParam, so it can free it.
    EXPECT_TRUE(SendMessage(view, LVM_DELETEITEM, 1, 0));
    auto deleted = record.EventsOf(LVN_DELETEITEM);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].lParam, 10);
    EXPECT_TRUE(SendMessage(view, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(view, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(record.CountNotify(LVN_DELETEALLITEMS), 1);
    // The parent answered FALSE (notifyAnswer 0) to LVN_DELETEALLITEMS, so each of the 4 remaining
    // rows is reported too: 1 + 4 = 5.
    EXPECT_EQ(record.EventsOf(LVN_DELETEITEM).size(), 5u);
    EXPECT_TRUE(SendMessage(view, LVM_DELETECOLUMN, 0, 0));
    c.pszText = text;
    // After column 0 is deleted, the old "Rate" column is column 0.
    SendMessage(view, LVM_GETCOLUMN, 0, reinterpret_cast<LPARAM>(&c));
    EXPECT_STREQ(text, "Rate");
}

TEST_F(ListViewTest, CallbackTextsComeFromTheParent)
{
    HWND view = Filled(0);
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = 1;
    // The row's text now comes from the host's LVN_GETDISPINFO answer, "cb<row>.<sub-item>".
    item.pszText = LPSTR_TEXTCALLBACK;
    SendMessage(view, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(Cell(view, 1, 0), "cb1.0");
    EXPECT_EQ(Cell(view, 0, 0), "hall.wav");
    // Finding matches the callback text, ignoring case.
    LVFINDINFO find{LVFI_STRING, "CB1.0", 0, {}, 0};
    EXPECT_EQ(SendMessage(view, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
    record.Clear();
    // UpdateWindow paints at once, so any text requests arrive before the count is read.
    UpdateWindow(view);
    EXPECT_GE(record.CountNotify(LVN_GETDISPINFO), 1) << "drawing asks for the text";
}

TEST_F(ListViewTest, BadIndicesAnswerFailureAndChangeNothing)
{
    HWND view = Filled(0);
    char text[16] = "unchanged";
    LVITEM item{};
    item.mask = LVIF_TEXT;
    // Row 4 is one past the last of the four rows; the table below also uses sub-item 7, row -2,
    // row 9 and column 3, none of which exist.
    item.iItem = 4;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    column.cx = 5;
    RECT rect{};
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    } cases[] = {
        {LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item), FALSE},
        {LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item), FALSE},
        {LVM_SETITEMTEXT, 7, reinterpret_cast<LPARAM>(&item), FALSE},
        {LVM_GETITEMTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&item), 0},
        {LVM_DELETEITEM, 4, 0, FALSE},
        {LVM_SETITEMSTATE, 9, reinterpret_cast<LPARAM>(&item), FALSE},
        {LVM_GETITEMSTATE, 9, LVIS_SELECTED, 0},
        {LVM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&rect), FALSE},
        {LVM_ENSUREVISIBLE, 4, 0, FALSE},
        {LVM_SETCOLUMN, 3, reinterpret_cast<LPARAM>(&column), FALSE},
        {LVM_GETCOLUMN, 3, reinterpret_cast<LPARAM>(&column), FALSE},
        {LVM_SETCOLUMNWIDTH, 3, 10, FALSE},
        {LVM_DELETECOLUMN, static_cast<WPARAM>(-1), 0, FALSE},
        {LVM_GETNEXTITEM, 3, LVNI_ALL, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(view, c.msg, c.wParam, c.lParam), c.answer) << std::hex << c.msg;
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(SendMessage(view, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(Cell(view, 3, 0), "spring.wav");
    EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 2, 0), 60);
    EXPECT_TRUE(record.listEvents.empty());
}

TEST_F(ListViewTest, StatesNotifyAndSingleSelectionKeepsOne)
{
    HWND multi = Filled(0);
    SetState(multi, 1, LVIS_SELECTED, LVIS_SELECTED);
    SetState(multi, 3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Selected(multi), (std::vector<int>{1, 3}));
    EXPECT_EQ(SendMessage(multi, LVM_GETSELECTEDCOUNT, 0, 0), 2);
    // Only the two SetState calls are counted, since Filled cleared the earlier events.
    auto changes = record.EventsOf(LVN_ITEMCHANGED);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].item, 3);
    EXPECT_EQ(changes[1].newState, LVIS_SELECTED);
    EXPECT_EQ(changes[1].oldState, 0u);
    EXPECT_EQ(changes[1].lParam, 13);
    SetState(multi, 3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(record.EventsOf(LVN_ITEMCHANGED).size(), 2u) << "no change, no notification";
    // Row -1 applies the state to every row.
    SetState(multi, -1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(SendMessage(multi, LVM_GETSELECTEDCOUNT, 0, 0), 4);
    // Row 2 is selected but not focused, so only the selected bit comes back.
    EXPECT_EQ(SendMessage(multi, LVM_GETITEMSTATE, 2, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED);

    // A second view under the first, with its own id 101.
    HWND single = Make("SysListView32", LVS_REPORT | LVS_SINGLESEL, RECT{10, 170, 250, 280}, 101);
    for (int i = 0; i < 3; ++i)
        AddRow(single, "row", i);
    SetState(single, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetState(single, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(Selected(single), (std::vector<int>{2}));
    EXPECT_EQ(SendMessage(single, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
}

TEST_F(ListViewTest, FindIgnoresCase)
{
    HWND view = Filled(0);
    struct Case {
        UINT flags;
        const char* text;
        LPARAM param;
        int start;
        LRESULT found;
    } cases[] = {
        {LVFI_STRING, "ROOM.WAV", 0, -1, 1},
        {LVFI_STRING, "room", 0, -1, -1},
        {LVFI_STRING | LVFI_PARTIAL, "SPR", 0, -1, 3},
        {LVFI_STRING | LVFI_PARTIAL, "hall", 0, 0, -1},
        {LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, "hall", 0, 0, 0},
        {LVFI_PARAM, nullptr, 12, -1, 2},
        {LVFI_PARAM, nullptr, 99, -1, -1},
    };
    for (const Case& c : cases) {
        LVFINDINFO find{c.flags, c.text, c.param, {}, 0};
        EXPECT_EQ(
            SendMessage(view, LVM_FINDITEM, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(&find)),
            c.found)
            << (c.text ? c.text : "param");
    }
}

// Sorts by lParam descending, never answering "equal", as programs'
// comparisons may; rows with equal keys may come in either order.
int Descending(LPARAM a, LPARAM b, LPARAM)
{
    return a > b ? -1 : 1;
}

TEST_F(ListViewTest, SortsThroughTheProgramsComparison)
{
    HWND view = Filled(0);
    AddRow(view, "again", 11);
    // The lParams are 10, 11, 12, 13 and 11, so the descending order is 13, 12, 11, 11, 10.
    EXPECT_TRUE(SendMessage(view, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&Descending)));
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(Cell(view, i, 0));
    EXPECT_EQ(order[0], "spring.wav");
    EXPECT_EQ(order[1], "plate.wav");
    EXPECT_TRUE(order[2] + order[3] == "againRoom.wav" || order[2] + order[3] == "Room.wavagain");
    EXPECT_EQ(order[4], "hall.wav");
    EXPECT_EQ(Cell(view, 0, 1), "48000") << "sub-items travel with their row";
}

TEST_F(ListViewTest, HitTestFindsRowsOnTheirFirstColumnOrTheWholeRow)
{
    HWND view = Filled(0);
    LVHITTESTINFO hit{};
    hit.pt = CellPoint(view, 2, 0);
    // A point in column 0 hits row 2 without full-row select.
    EXPECT_EQ(SendMessage(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
    EXPECT_TRUE(hit.flags & LVHT_ONITEM);
    hit.pt = CellPoint(view, 2, 2);
    // A point in column 2 misses until full-row select is on, though the sub-item hit test finds
    // row 2, sub-item 2.
    EXPECT_EQ(SendMessage(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(SendMessage(view, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
    EXPECT_EQ(hit.iSubItem, 2);
    SendMessage(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    EXPECT_EQ(SendMessage(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
    // Four rows take up less than the 150-pixel height, so y 140 lies under all of them.
    hit.pt = POINT{20, 140}; // below the last row
    EXPECT_EQ(SendMessage(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_TRUE(hit.flags & LVHT_NOWHERE);
}

TEST_F(ListViewTest, ClicksSelectAndNotify)
{
    HWND view = Filled(0);
    ClickAt(view, CellPoint(view, 1, 0));
    EXPECT_EQ(GetFocus(), view);
    EXPECT_EQ(Selected(view), (std::vector<int>{1}));
    EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1);
    auto clicks = record.EventsOf(NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, 1);

    // Ctrl+click adds to the selection; a click beside the rows clears it.
    win_input::PressKey(VK_CONTROL);
    ClickAt(view, CellPoint(view, 3, 0));
    win_input::ReleaseKey(VK_CONTROL);
    Pump();
    EXPECT_EQ(Selected(view), (std::vector<int>{1, 3}));
    record.Clear();
    ClickAt(view, POINT{20, 140});
    EXPECT_TRUE(Selected(view).empty());
    ASSERT_EQ(record.EventsOf(NM_CLICK).size(), 1u);
    EXPECT_EQ(record.EventsOf(NM_CLICK)[0].item, -1);

    record.Clear();
    DoubleClickAt(view, CellPoint(view, 2, 0));
    ASSERT_EQ(record.EventsOf(NM_DBLCLK).size(), 1u);
    EXPECT_EQ(record.EventsOf(NM_DBLCLK)[0].item, 2);
    // The right button is pressed and released separately, since ClickAt sends a left click.
    win_input::MoveMouse(ScreenPoint(view, CellPoint(view, 0, 0)));
    win_input::PressButton(win_input::Button::Right);
    win_input::ReleaseButton(win_input::Button::Right);
    Pump();
    ASSERT_EQ(record.EventsOf(NM_RCLICK).size(), 1u);
    EXPECT_EQ(record.EventsOf(NM_RCLICK)[0].item, 0);
    // A right click on an unselected row selects only that row.
    EXPECT_EQ(Selected(view), (std::vector<int>{0}));
}

TEST_F(ListViewTest, CtrlClickLeavesASingleSelectionListWithNoRowSelected)
{
    HWND view = Filled(LVS_SINGLESEL);
    ClickAt(view, CellPoint(view, 1, 0));
    win_input::PressKey(VK_CONTROL);
    ClickAt(view, CellPoint(view, 2, 0));
    EXPECT_EQ(Selected(view), (std::vector<int>{2}));
    // In a single-selection list, Ctrl+clicking the selected row deselects it.
    ClickAt(view, CellPoint(view, 2, 0));
    win_input::ReleaseKey(VK_CONTROL);
    Pump();
    EXPECT_TRUE(Selected(view).empty());
}

TEST_F(ListViewTest, HeaderClicksReportTheColumnUnlessTheHeaderIsNoButtonRow)
{
    HWND view = Filled(0);
    // The header sits at the top of the client area; x 120 lies in column 1, which spans 100 to
    // 160.
    ClickAt(view, POINT{120, 5});
    auto columnClicks = record.EventsOf(LVN_COLUMNCLICK);
    ASSERT_EQ(columnClicks.size(), 1u);
    EXPECT_EQ(columnClicks[0].subItem, 1);
    EXPECT_TRUE(Selected(view).empty());

    record.Clear();
    // LVS_NOSORTHEADER turns the header into plain labels that send no column clicks.
    HWND plain = Make("SysListView32", LVS_REPORT | LVS_NOSORTHEADER, RECT{10, 170, 250, 280}, 101);
    AddColumn(plain, 0, "Source", 100);
    ClickAt(plain, POINT{20, 5});
    EXPECT_TRUE(record.EventsOf(LVN_COLUMNCLICK).empty());
}

TEST_F(ListViewTest, APressDraggedFarEnoughBeginsADrag)
{
    HWND view = Filled(LVS_SINGLESEL);
    POINT from = ScreenPoint(view, CellPoint(view, 2, 0));
    win_input::MoveMouse(from);
    win_input::PressButton(win_input::Button::Left);
    // A 20-pixel move with the button down is meant to pass the system's drag threshold before
    // release.
    win_input::MoveMouse(POINT{from.x + 20, from.y + 20});
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    auto drags = record.EventsOf(LVN_BEGINDRAG);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].item, 2);
    EXPECT_EQ(drags[0].lParam, 12);
    EXPECT_TRUE(record.EventsOf(NM_CLICK).empty()) << "a drag is no click";
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndScroll)
{
    // At 80 pixels tall, only a few of the 12 rows show at once.
    HWND view = MakeView(LVS_SINGLESEL, 80);
    AddColumn(view, 0, "Effect", 120);
    for (int i = 0; i < 12; ++i)
        AddRow(view, ("Effect " + std::to_string(i)).c_str(), i);
    SetFocus(view);
    Pump();
    record.Clear();
    struct Step {
        int vk;
        int selected;
    } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_END, 11}, {VK_UP, 10}, {VK_HOME, 0}, {VK_NEXT, -1}};
    for (const Step& step : steps) {
        Key(step.vk);
        if (step.selected >= 0) {
            EXPECT_EQ(Selected(view), (std::vector<int>{step.selected})) << step.vk;
        }
    }
    EXPECT_GT(Selected(view)[0], 1);
    EXPECT_EQ(record.listKeys, (std::vector<WORD>{VK_DOWN, VK_DOWN, VK_END, VK_UP, VK_HOME, VK_NEXT}));
    Key(VK_END);
    EXPECT_GT(SendMessage(view, LVM_GETTOPINDEX, 0, 0), 0) << "the focused row is scrolled into view";
}

TEST_F(ListViewTest, ScrollBarArrowsTrackAndThumbScrollTheRows)
{
    HWND view = MakeView(LVS_SINGLESEL, 80);
    AddColumn(view, 0, "Effect", 120);
    for (int i = 0; i < 12; ++i)
        AddRow(view, ("Effect " + std::to_string(i)).c_str(), i);
    auto top = [view] { return SendMessage(view, LVM_GETTOPINDEX, 0, 0); };
    // The highest possible top index: 12 rows less the rows that fit on one page.
    const LRESULT last = 12 - SendMessage(view, LVM_GETCOUNTPERPAGE, 0, 0);
    ASSERT_GT(last, 1);
    RECT client, row{};
    GetClientRect(view, &client);
    row.left = LVIR_BOUNDS;
    SendMessage(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // x in the middle of the vertical scroll bar at the client's right edge.
    const int bar = client.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int barTop = row.top; // the bar runs beside the rows, below the header

    ClickAt(view, POINT{bar, client.bottom - 3}); // the down arrow
    EXPECT_EQ(top(), 1);
    ClickAt(view, POINT{bar, barTop + 3}); // the up arrow
    EXPECT_EQ(top(), 0);
    // Just above the down arrow, on the track, which scrolls a page.
    ClickAt(view, POINT{bar, client.bottom - GetSystemMetrics(SM_CYVSCROLL) - 2}); // the track: a page
    EXPECT_GT(top(), 1);
    EXPECT_TRUE(Selected(view).empty()) << "scrolling selects nothing";

    // Scrolls back so row 0 is at the top before the thumb drag.
    SendMessage(view, LVM_ENSUREVISIBLE, 0, FALSE);
    ASSERT_EQ(top(), 0);
    // The thumb, at the top of the track, dragged to the bottom.
    win_input::MoveMouse(ScreenPoint(view, POINT{bar, barTop + GetSystemMetrics(SM_CYVSCROLL) + 2}));
    win_input::PressButton(win_input::Button::Left);
    win_input::MoveMouse(ScreenPoint(view, POINT{bar, client.bottom - 1}));
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
    EXPECT_EQ(top(), last);
    EXPECT_TRUE(Selected(view).empty());
}

} // namespace
