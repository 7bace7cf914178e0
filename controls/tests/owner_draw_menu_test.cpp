// Owner-drawn menus as data and as drawing calls: which items get a record
// and with what, mnemonics and item texts, the sizes the records measure,
// and what a record draws for each state of its item.
#include "controls/gdi_tables.h"
#include "controls/owner_draw_menu.h"
#include "controls/testing/menu_owner_window.h"
#include "controls/tests/control_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/testing/drawing_recorder.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace controls_test {
namespace {

using ::testing::ElementsAre;

class OwnerDrawMenu : public ControlTest {
  protected:
    // The top-left corner of kMenuPatch, passed as the skin origin so every record converted here
    // draws from that patch.
    static constexpr int kSkinX = kMenuPatch.left, kSkinY = kMenuPatch.top;

    // Reads only the type flags of the item at a position, since the TRUE argument means position
    // rather than command id; a failed lookup is recorded as a test failure and the test goes on.
    static UINT TypeOf(HMENU menu, UINT position)
    {
        MENUITEMINFO info;
        info.fMask = MIIM_TYPE;
        EXPECT_TRUE(::GetMenuItemInfo(menu, position, TRUE, &info));
        return info.fType;
    }
    // The strip's context menu of the test module, its tracked popup converted.
    void LoadContextMenu(CQorOwnerDrawMenu& menu, BOOL recurse = FALSE)
    {
        // An ASSERT inside a void helper returns only from the helper, so a failed load leaves the
        // caller running with an empty menu.
        ASSERT_TRUE(menu.LoadMenu(IDR_TEST_CONTEXT_MENU));
        // Only submenu 0, the strip, is converted; recurse decides whether the popups nested in it
        // are converted as well (one level, see RecursionConvertsOneLevelOfSubmenus).
        CQorOwnerDrawMenu::MakeOwnerDrawn(menu.GetSubMenu(0), &skin_, kSkinX, kSkinY, recurse);
    }
    // The extent of a text in the records' font.
    static SIZE Extent(const std::string& text)
    {
        SIZE size{};
        // Measured on a screen DC with the records' own font selected, so the expected widths and
        // heights follow this system's font metrics rather than fixed numbers; the old font is put
        // back before the DC is released.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetTableFont(FontArial14));
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size;
    }
};

// A marker is dropped unless it is doubled or is the last character. Example "a&&&b": the "&&"
// pair leaves one '&', the next "&b" loses its '&', giving "a&b"; a lone "&" is final and stays.
TEST_F(OwnerDrawMenu, StripAmpersandsKeepsOneOfADoubledMarkerAndAFinalOne)
{
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"", ""},           {"&Mute", "Mute"},         {"S&olo", "Solo"},  {"Link && Gang", "Link & Gang"},
        {"Rock&", "Rock&"}, {"&&", "&"},               {"&", "&"},         {"a&&&b", "a&b"},
        {"No marker", "No marker"}, {"&&&&", "&&"},
    };
    for (const auto& c : cases) {
        CString text(c.text);
        CQorOwnerDrawMenu::StripAmpersands(text);
        // The input is streamed with the failure so the failing case can be told apart.
        EXPECT_EQ(text, c.stripped) << '"' << c.text << '"';
    }
}

// Built through the runtime class name, with no menu handle yet: lookups answer -1 or an empty
// text, and DeleteItemData must cope with having no items.
TEST_F(OwnerDrawMenu, IsAMenuCreatableByItsClassName)
{
    std::unique_ptr<CQorOwnerDrawMenu> menu =
        CreateObjectAs<CQorOwnerDrawMenu>(CRuntimeClass::FromName("CQorOwnerDrawMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsKindOf(CMenu::Class()));
    EXPECT_EQ(menu->GetSafeHmenu(), nullptr);
    EXPECT_EQ(menu->FindMnemonic('a'), -1);
    EXPECT_EQ(menu->GetItemText(0), "");
    menu->DeleteItemData();
}

TEST_F(OwnerDrawMenu, EveryItemOfThePopupGetsARecordOfItsTextAndSkin)
{
    CQorOwnerDrawMenu menu;
    LoadContextMenu(menu);
    HMENU strip = ::GetSubMenu(menu, 0);
    const struct {
        const char* text;
        bool popup;
    } expected[] = {{"&Mute\tCtrl+M", false}, {"S&olo", false},         {"", false},
                    {"&Link && Gang", false}, {"&Bypass Inserts", false}, {"&Routing", true}};
    // The strip has six items, and each is checked for a record holding its full text (marker and
    // tab included), the Arial 14 font and its own position.
    ASSERT_EQ(::GetMenuItemCount(strip), 6);
    for (UINT i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(TypeOf(strip, i) & MFT_OWNERDRAW);
        const COwnerDrawMenuItem* record = MenuItemRecord(strip, i);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->Text(), expected[i].text);
        EXPECT_EQ(record->Font(), FontArial14);
        EXPECT_EQ(record->Position(), static_cast<int>(i));
        EXPECT_FALSE(record->IsMenuBarItem());
    }
    // The separator stays one, drawn by its owner.
    EXPECT_TRUE(TypeOf(strip, 2) & MFT_SEPARATOR);
    // Without recursion the submenu's items wait until it opens.
    HMENU routing = ::GetSubMenu(strip, 5);
    // The Routing submenu is not converted, so its first item has neither the flag nor a record.
    EXPECT_FALSE(TypeOf(routing, 0) & MFT_OWNERDRAW);
    EXPECT_EQ(MenuItemRecord(routing, 0), nullptr);

    // Converting again keeps the records it made.
    const COwnerDrawMenuItem* mute = MenuItemRecord(strip, 0);
    const COwnerDrawMenuItem* entry = MenuItemRecord(strip, 5);
    // The second conversion uses origin 0,0 and a bar flag; the unchanged record pointers show
    // that an existing record is kept as it is, not rebuilt.
    CQorOwnerDrawMenu::MakeOwnerDrawn(menu.GetSubMenu(0), &skin_, 0, 0, FALSE);
    CQorOwnerDrawMenu::MakeItemOwnerDrawn(5, menu.GetSubMenu(0), TRUE, &skin_, 0, 0);
    EXPECT_EQ(MenuItemRecord(strip, 0), mute);
    EXPECT_EQ(MenuItemRecord(strip, 5), entry);
    EXPECT_FALSE(MenuItemRecord(strip, 5)->IsMenuBarItem());
}

TEST_F(OwnerDrawMenu, RecursionConvertsOneLevelOfSubmenus)
{
    CQorOwnerDrawMenu menu;
    LoadContextMenu(menu, TRUE);
    // Routing is item 5 of the strip; with recursion its three items get records, but the popup
    // under its third item, More, does not.
    HMENU routing = ::GetSubMenu(::GetSubMenu(menu, 0), 5);
    for (UINT i = 0; i < 3; ++i)
        EXPECT_NE(MenuItemRecord(routing, i), nullptr) << i;
    EXPECT_STREQ(MenuItemRecord(routing, 2)->Text(), "&More");
    EXPECT_EQ(MenuItemRecord(::GetSubMenu(routing, 2), 0), nullptr);
}

TEST_F(OwnerDrawMenu, ABarTitleAndItsPlaceInTheSkin)
{
    CQorOwnerDrawMenu bar;
    ASSERT_TRUE(bar.LoadMenu(IDR_TEST_MENU_BAR));
    // Only the low word of the position counts.
    CQorOwnerDrawMenu::MakeItemOwnerDrawn(0x10001, &bar, TRUE, &skin_, 40, 50);
    const COwnerDrawMenuItem* view = MenuItemRecord(bar, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->Text(), "&View");
    EXPECT_TRUE(view->IsMenuBarItem());
    EXPECT_EQ(MenuItemRecord(bar, 0), nullptr);
    // No item there: nothing.
    CQorOwnerDrawMenu::MakeItemOwnerDrawn(9, &bar, TRUE, &skin_, 40, 50);
    EXPECT_EQ(bar.GetMenuItemCount(), 3);
}

TEST_F(OwnerDrawMenu, TextsAreKeptTo127BytesAndWholeCharacters)
{
    const std::string exact(127, 'x');
    const std::string longer = std::string(126, 'y') + "zzzz";
    // 126 bytes plus the two-byte UTF-8 sequence would need 128 bytes, so the whole character is
    // dropped and the record keeps 126 bytes.
    const std::string accented = std::string(126, 'a') + "\xC3\xA9"; // "é" would end at byte 128
    CQorOwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (const std::string* text : {&exact, &longer, &accented})
        ASSERT_TRUE(menu.AppendMenu(MF_STRING, 700, text->c_str()));
    // A null skin is accepted here; the test checks only the stored texts.
    CQorOwnerDrawMenu::MakeOwnerDrawn(&menu, nullptr, 0, 0, FALSE);
    EXPECT_EQ(MenuItemRecord(menu, 0)->Text(), exact);
    EXPECT_EQ(MenuItemRecord(menu, 1)->Text(), longer.substr(0, 127));
    EXPECT_EQ(MenuItemRecord(menu, 2)->Text(), std::string(126, 'a'));
}

TEST_F(OwnerDrawMenu, MnemonicsAndItemTexts)
{
    CQorOwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "&Mute\tCtrl+M");
    menu.AppendMenu(MF_STRING, 2, "S&olo");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 3, "&&Gang &Link"); // the first '&' counts, even doubled
    menu.AppendMenu(MF_STRING, 4, "Plain");
    CQorOwnerDrawMenu::MakeOwnerDrawn(&menu, &skin_, 0, 0, FALSE);

    const struct {
        UINT character;
        int position;
    } mnemonics[] = {{'m', 0}, {'M', 0}, {'o', 1}, {'O', 1}, {'&', 3}, {'l', -1}, {'p', -1}, {'x', -1}};
    for (const auto& m : mnemonics)
        EXPECT_EQ(menu.FindMnemonic(m.character), m.position) << static_cast<char>(m.character);
    // A hit answers its position with MNC_EXECUTE; a miss answers 0xFFFF, still with MNC_EXECUTE.
    EXPECT_EQ(OnOwnerDrawMenuChar('o', MF_POPUP, menu), MAKELRESULT(1, MNC_EXECUTE));
    EXPECT_EQ(OnOwnerDrawMenuChar('x', MF_POPUP, menu), MAKELRESULT(0xFFFF, MNC_EXECUTE));

    // Item texts drop the part from the tab on and strip markers as StripAmpersands does, so
    // "&&Gang &Link" becomes "&Gang Link"; the separator, position 5 (past the end) and -1 all
    // give "".
    EXPECT_EQ(menu.GetItemText(0), "Mute");
    EXPECT_EQ(menu.GetItemText(1), "Solo");
    EXPECT_EQ(menu.GetItemText(2), "");
    EXPECT_EQ(menu.GetItemText(3), "&Gang Link");
    EXPECT_EQ(menu.GetItemText(5), "");
    EXPECT_EQ(menu.GetItemText(-1), "");

    // A menu without any marker, and items without records.
    CQorOwnerDrawMenu plain;
    ASSERT_TRUE(plain.CreatePopupMenu());
    plain.AppendMenu(MF_STRING, 1, "&Unconverted");
    // Without MakeOwnerDrawn the items have no records, so the marker in "&Unconverted" is not
    // found.
    EXPECT_EQ(plain.FindMnemonic('u'), -1);
    EXPECT_EQ(plain.GetItemText(0), "");
    EXPECT_EQ(OnOwnerDrawMenuChar('u', MF_POPUP, plain), MAKELRESULT(0xFFFF, MNC_EXECUTE));
}

TEST_F(OwnerDrawMenu, ItemsMeasureTheirWholeTextInTheirFont)
{
    CQorOwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "&Mute\tCtrl+M");
    menu.AppendMenu(MF_SEPARATOR);
    CQorOwnerDrawMenu::MakeOwnerDrawn(&menu, &skin_, 0, 0, FALSE);
    CQorOwnerDrawMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    bar.AppendMenu(MF_STRING, 2, "&File");
    bar.AppendMenu(MF_SEPARATOR);
    CQorOwnerDrawMenu::MakeItemOwnerDrawn(0, &bar, TRUE, &skin_, 0, 0);
    CQorOwnerDrawMenu::MakeItemOwnerDrawn(1, &bar, TRUE, &skin_, 0, 0);

    // The whole text is measured, marker and tab included. A popup item adds 30 to the width and 6
    // to the height (an extent of 80 by 16 gives 110 by 22); a bar item takes 8 off the width.
    const SIZE mute = Extent("&Mute\tCtrl+M"), file = Extent("&File");
    const struct {
        HMENU menu;
        UINT position;
        UINT width, height;
    } cases[] = {
        {menu, 0, static_cast<UINT>(mute.cx + 30), static_cast<UINT>(mute.cy + 6)},
        {menu, 1, 30, 2},
        {bar, 0, static_cast<UINT>(file.cx - 8), static_cast<UINT>(file.cy + 6)},
        {bar, 1, 77, 2}, // a bar's separator keeps the width it was offered
    };
    CClientDC dc(&host_);
    for (const auto& c : cases) {
        // Each measure is offered 77 by 99, so a value the record leaves alone shows up as 77 or
        // 99.
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, 0, 77, 99, 0};
        mis.itemData = MenuItemRecord(c.menu, c.position)->AsItemData();
        ASSERT_TRUE(MeasureOwnerDrawMenuItem(&mis, &dc));
        EXPECT_EQ(mis.itemWidth, c.width) << c.position;
        EXPECT_EQ(mis.itemHeight, c.height) << c.position;
    }
    EXPECT_GT(mute.cx, 0);
    // The DC keeps its font.
    EXPECT_EQ(dc.GetCurrentObject(OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

TEST_F(OwnerDrawMenu, DataThatIsNoRecordIsLeftToTheWindow)
{
    int foreign = 0;
    // Neither zero nor a pointer to some other object is taken for a record, so measuring and
    // drawing return FALSE and leave the struct as it was.
    EXPECT_EQ(COwnerDrawMenuItem::FromItemData(0), nullptr);
    EXPECT_EQ(COwnerDrawMenuItem::FromItemData(reinterpret_cast<ULONG_PTR>(&foreign)), nullptr);
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, 0, 10, 10, reinterpret_cast<ULONG_PTR>(&foreign)};
    EXPECT_FALSE(MeasureOwnerDrawMenuItem(&mis, nullptr));
    EXPECT_EQ(mis.itemWidth, 10u);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemData = reinterpret_cast<ULONG_PTR>(&foreign);
    EXPECT_FALSE(DrawOwnerDrawMenuItem(&dis));

    // An item whose data is someone else's keeps it when the records go.
    {
        CQorOwnerDrawMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        MENUITEMINFO info;
        info.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
        info.fType = MFT_OWNERDRAW;
        info.wID = 5;
        info.dwItemData = reinterpret_cast<ULONG_PTR>(&foreign);
        ASSERT_TRUE(::InsertMenuItem(menu, 0, TRUE, &info));
        // DeleteItemData frees only its own records, so the item keeps the foreign pointer.
        menu.DeleteItemData();
        MENUITEMINFO back;
        back.fMask = MIIM_DATA;
        ASSERT_TRUE(menu.GetMenuItemInfo(0, &back, TRUE));
        EXPECT_EQ(back.dwItemData, reinterpret_cast<ULONG_PTR>(&foreign));
    }
}

TEST_F(OwnerDrawMenu, DestroyingTheMenuFreesTheRecordsOfEverySubmenu)
{
    std::vector<ULONG_PTR> records;
    {
        CQorOwnerDrawMenu menu;
        LoadContextMenu(menu, TRUE);
        HMENU strip = ::GetSubMenu(menu, 0);
        // A deeper popup converted later, as when it opens.
        HMENU more = ::GetSubMenu(::GetSubMenu(strip, 5), 2);
        // Converted after the recursive load, as a popup would be when it opens; it still belongs
        // to the menu's tree, so destruction reaches it.
        CQorOwnerDrawMenu::MakeOwnerDrawn(more, &skin_, kSkinX, kSkinY, FALSE);
        for (HMENU m : {strip, ::GetSubMenu(strip, 5), more})
            for (int i = 0; i < ::GetMenuItemCount(m); ++i)
                records.push_back(MenuItemRecord(m, static_cast<UINT>(i))->AsItemData());
        // Six strip items, three Routing items and one under More.
        ASSERT_EQ(records.size(), 10u);
    }
    for (ULONG_PTR r : records)
        EXPECT_EQ(COwnerDrawMenuItem::FromItemData(r), nullptr);

    // Freed early, the records are not freed again with the menu.
    CQorOwnerDrawMenu menu;
    LoadContextMenu(menu);
    const ULONG_PTR mute = MenuItemRecord(::GetSubMenu(menu, 0), 0)->AsItemData();
    // Freeing early clears each item's data, so the destructor finds no records left to free
    // again.
    menu.DeleteItemData();
    EXPECT_EQ(COwnerDrawMenuItem::FromItemData(mute), nullptr);
    EXPECT_EQ(MenuItemRecord(::GetSubMenu(menu, 0), 0), nullptr);
}

// What a record draws, as a list of calls on a recording DC.
class OwnerDrawMenuDrawing : public OwnerDrawMenu {
  protected:
    void SetUp() override
    {
        OwnerDrawMenu::SetUp();
        ASSERT_TRUE(menu_.CreatePopupMenu());
        menu_.AppendMenu(MF_STRING, 1, "&Mute\tCtrl+M");
        menu_.AppendMenu(MF_SEPARATOR);
        menu_.AppendMenu(MF_STRING, 3, "Plain");
        CQorOwnerDrawMenu::MakeOwnerDrawn(&menu_, &skin_, kSkinX, kSkinY, FALSE);
        // The plain item draws on light grey instead of the skin.
        MenuItemRecord(menu_, 2)->SetSkin(nullptr, 0, 0);
    }
    void TearDown() override
    {
        menu_.DeleteItemData(); // while the window system still holds the menu
        OwnerDrawMenu::TearDown();
    }
    // For menus hwndItem carries the HMENU. The default rectangle is 3,2 to 163,24, and each call
    // starts from an empty recording and returns only its own calls.
    std::vector<std::string> Draw(UINT position, UINT action, UINT state, RECT item = {3, 2, 163, 24})
    {
        dc_.Clear();
        DRAWITEMSTRUCT dis{ODT_MENU, 0, 0, action, state, reinterpret_cast<HWND>(menu_.GetSafeHmenu()), dc_.dc(),
                           item, MenuItemRecord(menu_, position)->AsItemData()};
        EXPECT_TRUE(DrawOwnerDrawMenuItem(&dis));
        return dc_.Lines();
    }

    CQorOwnerDrawMenu menu_;
    // A 200 by 40 surface, big enough for the default item rectangle.
    RecordingDC dc_{200, 40};
};

TEST_F(OwnerDrawMenuDrawing, TheBodyIsTheSkinPatchAndTheTextSplitAtTheTab)
{
    // The word from 20 pixels in, the accelerator 10 pixels from the right.
    EXPECT_THAT(Draw(0, ODA_DRAWENTIRE, 0), ElementsAre("StretchDIBits 3,2 163,24", "DrawText 23,2 153,24 \"&Mute\"",
                                                        "DrawText 23,2 153,24 \"Ctrl+M\""));
    // Without a skin: light grey.
    EXPECT_THAT(Draw(2, ODA_DRAWENTIRE, 0), ElementsAre("FillRect 3,2 163,24", "DrawText 23,2 153,24 \"Plain\""));
}

TEST_F(OwnerDrawMenuDrawing, StatesDrawTheirMarks)
{
    // Grayed: embossed, white then grey one pixel up and left.
    EXPECT_THAT(Draw(2, ODA_DRAWENTIRE, ODS_GRAYED),
                ElementsAre("FillRect 3,2 163,24", "DrawText 23,2 153,24 \"Plain\"", "DrawText 22,1 152,23 \"Plain\""));
    // Checked: two strokes left of the text.
    EXPECT_THAT(Draw(2, ODA_DRAWENTIRE, ODS_CHECKED),
                ElementsAre("FillRect 3,2 163,24", "DrawText 23,2 153,24 \"Plain\"", "Polyline 4,12 15,8",
                            "Polyline 4,13 15,9"));
    // Selected: a sunken edge over the body; deselected: the body again.
    EXPECT_THAT(Draw(2, ODA_SELECT, ODS_SELECTED), ElementsAre("DrawEdge 3,2 163,24"));
    EXPECT_THAT(Draw(2, ODA_SELECT, 0), ElementsAre("FillRect 3,2 163,24", "DrawText 23,2 153,24 \"Plain\""));
    // Drawn whole while selected, it keeps its edge.
    EXPECT_THAT(Draw(2, ODA_DRAWENTIRE, ODS_SELECTED),
                ElementsAre("FillRect 3,2 163,24", "DrawText 23,2 153,24 \"Plain\"", "DrawEdge 3,2 163,24"));
    EXPECT_THAT(Draw(2, ODA_FOCUS, 0), ElementsAre());
}

TEST_F(OwnerDrawMenuDrawing, ASeparatorIsAnEtchedLineAtItsTop)
{
    // For a 2-pixel separator at y=10, the two lines lie at y=10 and y=11 across the full width.
    EXPECT_THAT(Draw(1, ODA_DRAWENTIRE, 0, RECT{3, 10, 163, 12}),
                ElementsAre("LineTo 3,10 163,10", "LineTo 3,11 163,11"));
}

TEST_F(OwnerDrawMenuDrawing, NothingWithoutAMenuAndTheDcAsItWas)
{
    // With a null hwndItem (no menu handle) the call still reports the item as handled but draws
    // nothing.
    DRAWITEMSTRUCT dis{ODT_MENU, 0, 0, ODA_DRAWENTIRE, 0, nullptr, dc_.dc(), RECT{0, 0, 50, 20},
                       MenuItemRecord(menu_, 0)->AsItemData()};
    EXPECT_TRUE(DrawOwnerDrawMenuItem(&dis));
    EXPECT_THAT(dc_.Lines(), ElementsAre());

    // The old text colour is kept so it can be set back at the end; the grayed and checked draw
    // must leave colour, background mode and font as it found them.
    const COLORREF color = SetTextColor(dc_.dc(), RGB(1, 2, 3));
    SetBkMode(dc_.dc(), OPAQUE);
    Draw(0, ODA_DRAWENTIRE, ODS_GRAYED | ODS_CHECKED);
    EXPECT_EQ(GetTextColor(dc_.dc()), RGB(1, 2, 3));
    EXPECT_EQ(GetBkMode(dc_.dc()), OPAQUE);
    EXPECT_EQ(GetCurrentObject(dc_.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    SetTextColor(dc_.dc(), color);
}

} // namespace
} // namespace controls_test
