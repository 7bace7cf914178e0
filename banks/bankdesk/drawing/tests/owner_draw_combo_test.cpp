// The owner-drawn lists: an item drawn whole or on a selection change, on
// black or, selected, on navy with a focus rectangle, its text in its
// record's colour; a plain list's item (and a record list's item without a
// record) in the lists' green, whatever its data holds; a text too long for
// its line ends in an ellipsis; items 16 high, a black ground; selecting by
// the start of a text; and a PNG of both kinds of list open, as the user
// sees them.

#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/bankdesk/drawing/owner_draw_combo.h"
#include "banks/bankdesk/drawing/tests/drawing_test.h"
#include "banks/bankdesk/testing/open_list_window.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <vector>

namespace bank_drawing_tests {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

constexpr DWORD kRecordList =
    WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_NOINTEGRALHEIGHT | WS_VSCROLL;
constexpr DWORD kPlainList = WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL;

// How many pixels of a colour a rectangle of a bitmap holds.
int CountColour(const BitmapPixels& pixels, const RECT& r, COLORREF colour)
{
    int count = 0;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            count += pixels.ColorAt(x, y) == colour;
    return count;
}

class OwnerDrawComboTest : public DrawingTest {
  protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        ASSERT_TRUE(records.Create(kRecordList, RECT{10, 10, 160, 200}, &parent, 1022));
        ASSERT_TRUE(plain.Create(kPlainList, RECT{200, 10, 350, 200}, &parent, 1010));
        for (ComboItemData& record : data)
            records.AddString(reinterpret_cast<const char*>(&record));
        for (const char* mode : {"2M Standard", "2M General MIDI", "8M Standard"})
            plain.AddString(mode);
    }
    // Draws item `index` of a list into a fresh white canvas of 120 x 16.
    BitmapPixels Draw(COwnerDrawCombo& combo, int index, UINT action, UINT state)
    {
        TestCanvas canvas(120, 16);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.itemID = static_cast<UINT>(index);
        item.itemAction = action;
        item.itemState = state;
        item.hwndItem = combo.GetSafeHwnd();
        item.hDC = canvas.dc();
        item.rcItem = RECT{0, 0, 120, 16};
        item.itemData = index >= 0 ? combo.GetItemData(index) : 0;
        combo.DrawItem(&item);
        return ReadBitmapPixels(canvas.bitmap());
    }

    ComboItemData data[2] = {{"000 - Grand Piano", kRed}, {"001 - * No Descriptor *", kGreen}};
    COwnerDrawCombo records;
    COwnerDrawCombo plain;
};

TEST_F(OwnerDrawComboTest, AnItemIsDrawnByItsActionAndState)
{
    struct Case {
        const char* what;
        UINT action;
        UINT state;
        COLORREF ground; // kWhite: nothing drawn
        bool focus;
    };
    const Case cases[] = {
        {"whole", ODA_DRAWENTIRE, 0, kBlack, false},
        {"whole, selected", ODA_DRAWENTIRE, ODS_SELECTED, kNavy, true},
        {"selected now", ODA_SELECT, ODS_SELECTED, kNavy, true},
        {"no longer selected", ODA_SELECT, 0, kBlack, false},
        {"focus only", ODA_FOCUS, ODS_FOCUS, kWhite, false},
    };
    for (const Case& c : cases) {
        const BitmapPixels drawn = Draw(records, 0, c.action, c.state);
        // The ground right of the text, inside the focus rectangle's frame.
        EXPECT_EQ(drawn.ColorAt(115, 8), c.ground) << c.what;
        // The text in the record's colour, never in white (inside the focus
        // rectangle's frame).
        const RECT text{1, 2, 110, 15};
        EXPECT_EQ(CountColour(drawn, text, kRed) > 0, c.ground != kWhite) << c.what;
        EXPECT_EQ(CountColour(drawn, text, kWhite), c.ground == kWhite ? 109 * 13 : 0) << c.what;
        // The focus rectangle's dots along the right edge.
        const RECT edge{119, 1, 120, 15};
        EXPECT_EQ(CountColour(drawn, edge, c.ground) < 14, c.focus) << c.what;
    }
}

TEST_F(OwnerDrawComboTest, APlainListsItemIsItsTextInGreenWhateverItsData)
{
    // Plain item data that would be a wild pointer if read as a record.
    plain.SetItemData(1, 0x11);
    const BitmapPixels drawn = Draw(plain, 1, ODA_DRAWENTIRE, 0);
    EXPECT_GT(CountColour(drawn, RECT{0, 0, 110, 16}, kGreen), 0);
    EXPECT_EQ(plain.ItemText(1, 0x11), "2M General MIDI");
    EXPECT_EQ(plain.ItemColour(0x11), kGreen);
    EXPECT_FALSE(plain.HoldsRecords());
    EXPECT_TRUE(records.HoldsRecords());
    // A record list's item without a record: empty, nothing read.
    records.SetItemData(1, 0);
    const BitmapPixels empty = Draw(records, 1, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(CountColour(empty, RECT{0, 0, 120, 16}, kBlack), 120 * 16);
    // No item (an empty selection field).
    const BitmapPixels none = Draw(records, -1, ODA_DRAWENTIRE, ODS_SELECTED);
    EXPECT_EQ(none.ColorAt(60, 8), kNavy);
}

// A name too long for its line even in the narrowest form of the font ends
// in three dots, not in a letter cut in half: the last six columns the text
// reaches (two dots) hold dots on the baseline only.
TEST_F(OwnerDrawComboTest, ATextTooLongForItsLineEndsInAnEllipsis)
{
    ComboItemData longName{"127 - Mellow Orchestral Strings Ensemble", kGreen};
    records.SetItemData(1, reinterpret_cast<ULONG_PTR>(&longName));
    const BitmapPixels drawn = Draw(records, 1, ODA_DRAWENTIRE, 0);
    // Text is every pixel off the black ground (its edges are smoothed).
    auto text = [&](const RECT& r) {
        return (r.right - r.left) * (r.bottom - r.top) - CountColour(drawn, r, kBlack);
    };
    int last = -1;
    for (int x = 0; x < 120; ++x)
        if (text(RECT{x, 0, x + 1, 16}) > 0) last = x;
    ASSERT_GT(last, 100) << "the text fills its line";
    int top = 16, bottom = -1;
    for (int y = 0; y < 16; ++y)
        if (text(RECT{last - 5, y, last + 1, y + 1}) > 0) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_LE(bottom - top, 1) << "rows " << top << " to " << bottom << " end the text: a cut letter";
}

TEST_F(OwnerDrawComboTest, ItemsAreSixteenHighOnABlackGround)
{
    EXPECT_EQ(records.GetItemHeight(0), 16);
    EXPECT_EQ(records.GetItemHeight(1), 16);
    TestCanvas canvas(40, 20);
    records.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()));
    EXPECT_EQ(ReadBitmapPixels(canvas.bitmap()).ColorAt(5, 5), kBlack);
}

TEST_F(OwnerDrawComboTest, SelectingByTheStartOfAText)
{
    struct Case {
        COwnerDrawCombo* combo;
        const char* text;
        int found; // CB_ERR: none
    };
    const Case cases[] = {
        {&plain, "2m g", 1},          {&plain, "8M", 2},    {&plain, "2M", 0}, // the first of the whole list
        {&plain, "Standard", CB_ERR}, {&records, "001", 1}, {&records, "000 - grand", 0},
        {&records, "Piano", CB_ERR},
    };
    for (const Case& c : cases) {
        c.combo->SetCurSel(2 - (c.combo == &records)); // the last item
        const int before = c.combo->GetCurSel();
        EXPECT_EQ(c.combo->SelectItemText(c.text), c.found) << c.text;
        EXPECT_EQ(c.combo->GetCurSel(), c.found == CB_ERR ? before : c.found) << c.text;
    }
    EXPECT_EQ(plain.SelectItemText(nullptr), CB_ERR);
}

TEST_F(OwnerDrawComboTest, PictureOfTheListsOpen)
{
    parent.MoveWindow(40, 40, 380, 240);
    records.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(kDialogFont)), TRUE);
    plain.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(kDialogFont)), TRUE);
    records.SetItemHeight(-1, 15);
    records.SetCurSel(0);
    plain.SetCurSel(1);
    records.ShowDropDown();
    Pump();
    EXPECT_EQ(records.GetDroppedState(), TRUE);
    Look(parent.GetSafeHwnd(), "bankdesk_owner_draw_combo");
    const HWND openList = OpenListWindow(parent.GetSafeHwnd());
    ASSERT_NE(openList, nullptr);
    Look(openList, "bankdesk_owner_draw_combo_list");
}

} // namespace
} // namespace bank_drawing_tests
