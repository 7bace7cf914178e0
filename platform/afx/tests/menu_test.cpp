// CMenu: the menu calls on the held menu, who destroys what, and the calls an
// owner-drawn menu makes, tracked through the window layer's menu loop.
#include "platform/afx/tests/framework_fixture.h"
#include "platform/afx/tests/notes_ids.h"

#include "platform/win/dialogs/ui_script.h"

#include <memory>

namespace afx_tests {
namespace {

using MenuTest = FrameworkTest;

// Command ids of the transport popup's items.
constexpr UINT kPlay = 100;
constexpr UINT kStop = 101;
constexpr UINT kLoop = 102;

// A popup "Play / Stop / separator / Options > Loop".
void FillTransport(CMenu& menu)
{
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kPlay, "&Play\tSpace");
    menu.AppendMenu(MF_STRING, kStop, "S&top");
    menu.AppendMenu(MF_SEPARATOR);
    CMenu options;
    ASSERT_TRUE(options.CreatePopupMenu());
    options.AppendMenu(MF_STRING, kLoop, "&Loop");
    // Detaching hands the submenu to the popup; otherwise `options`' destructor would destroy it
    // when this function returns.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(options.Detach()), "&Options");
}

TEST_F(MenuTest, TheCallsReachTheHeldMenu)
{
    CMenu menu;
    FillTransport(menu);
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetMenuItemID(0), kPlay);
    EXPECT_EQ(menu.GetMenuItemID(3), 0xFFFFFFFFu); // a submenu
    CString text;
    // Returns the text length: "&Play\tSpace" is 11 characters.
    EXPECT_EQ(menu.GetMenuString(0, text, MF_BYPOSITION), 11);
    EXPECT_EQ(text, "&Play\tSpace");
    EXPECT_EQ(menu.GetMenuString(kStop, text, MF_BYCOMMAND), 5);
    EXPECT_EQ(text, "S&top");
    EXPECT_EQ(menu.GetMenuString(2, text, MF_BYPOSITION), 0); // the separator has no text
    EXPECT_TRUE(text.IsEmpty());
    char buffer[4];
    // A 4-byte buffer takes 3 characters and the terminator, and the call returns 3.
    EXPECT_EQ(menu.GetMenuString(0, buffer, sizeof buffer, MF_BYPOSITION), 3);
    EXPECT_STREQ(buffer, "&Pl");

    EXPECT_EQ(menu.CheckMenuItem(kPlay, MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    // CheckMenuItem returns the previous state, so the second call sees the check set by the
    // first.
    EXPECT_EQ(menu.CheckMenuItem(kPlay, MF_CHECKED), static_cast<UINT>(MF_CHECKED));
    menu.EnableMenuItem(kStop, MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(kPlay, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(menu.GetMenuState(kStop, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR);
    // A submenu: MF_POPUP, its item count in the high byte.
    UINT popup = menu.GetMenuState(3, MF_BYPOSITION);
    EXPECT_TRUE(popup & MF_POPUP);
    // The Options submenu holds one item, Loop.
    EXPECT_EQ(popup >> 8, 1u);
    // Position 9 does not exist.
    EXPECT_EQ(menu.GetMenuState(9, MF_BYPOSITION), 0xFFFFFFFFu);

    CMenu* options = menu.GetSubMenu(3);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(menu.GetSubMenu(3), options); // one temporary per menu
    EXPECT_EQ(options->GetMenuItemID(0), kLoop);
    // Position 0 is a plain command, with no submenu.
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    HMENU optionsHandle = *options;
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsMenu(optionsHandle)); // the temporary did not destroy it

    // Inserting at 0 makes five items. ModifyMenu finds the item by command 99 and changes its id
    // to 98, and the delete brings the count back to four.
    EXPECT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, 99, "&Record"));
    EXPECT_TRUE(menu.ModifyMenu(99, MF_BYCOMMAND | MF_STRING, 98, "Re&cord"));
    EXPECT_EQ(menu.GetMenuItemID(0), 98u);
    EXPECT_TRUE(menu.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
}

TEST_F(MenuTest, AMenuIsDestroyedWithItsObjectUnlessDetached)
{
    HMENU destroyed = nullptr;
    HMENU submenu = nullptr;
    {
        CMenu menu;
        FillTransport(menu);
        destroyed = menu;
        submenu = *menu.GetSubMenu(3);
        EXPECT_FALSE(menu.Attach(CreatePopupMenu())); // one menu per object
    }
    EXPECT_FALSE(IsMenu(destroyed));
    // Destroying a menu also destroys its submenus, so the detached Options menu goes too.
    EXPECT_FALSE(IsMenu(submenu)); // with its submenus

    CMenu owner;
    ASSERT_TRUE(owner.CreateMenu());
    HMENU kept = owner.Detach();
    EXPECT_EQ(owner.GetSafeHmenu(), nullptr);
    // After Detach the object holds nothing, so DestroyMenu has nothing to destroy and the handle
    // stays a menu.
    EXPECT_FALSE(owner.DestroyMenu());
    EXPECT_TRUE(IsMenu(kept));
    EXPECT_FALSE(owner.Attach(reinterpret_cast<HMENU>(0x1234))); // no menu
    // `owner` owns `kept` again and destroys it when the test ends.
    EXPECT_TRUE(owner.Attach(kept));
}

TEST_F(MenuTest, LoadsMenusOfTheResourceChainAndIsCreatableByName)
{
    CMenu bar;
    // IDR_NOTES has two top-level menus; the second is "&Edit".
    ASSERT_TRUE(bar.LoadMenu(IDR_NOTES));
    EXPECT_EQ(bar.GetMenuItemCount(), 2);
    CString title;
    bar.GetMenuString(1, title, MF_BYPOSITION);
    EXPECT_EQ(title, "&Edit");
    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(4321));
    // A failed load leaves the object empty.
    EXPECT_EQ(missing.GetSafeHmenu(), nullptr);

    const CRuntimeClass* cls = CRuntimeClass::FromName("CMenu");
    ASSERT_NE(cls, nullptr);
    // Makes an object from the class found by its name.
    std::unique_ptr<CMenu> made = CreateObjectAs<CMenu>(cls);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(CMenu::Class()));
}

// An owner that draws its menu items, as the mixer's windows do.
class CMenuOwner : public CTestWnd {
  public:
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CTestWnd::ThisMessageMap,
                                    {
                                        on::MeasureItem(&CMenuOwner::OnMeasureItem),
                                        on::DrawItem(&CMenuOwner::OnDrawItem),
                                        on::InitMenuPopup(&CMenuOwner::OnInitMenuPopup),
                                    });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    std::vector<ULONG_PTR> measured, drawn;
    std::vector<HMENU> opened;

  private:
    void OnMeasureItem(int, MEASUREITEMSTRUCT* item)
    {
        // Records each item's data and gives every owner-drawn item an 80-by-18 size.
        measured.push_back(item->itemData);
        item->itemWidth = 80;
        item->itemHeight = 18;
    }
    void OnDrawItem(int, DRAWITEMSTRUCT* item)
    {
        drawn.push_back(item->itemData);
        // Wraps the drawing DC in a temporary object for the fill.
        CDC* dc = CDC::FromHandle(item->hDC);
        dc->FillSolidRect(&item->rcItem, RGB(40, 40, 48));
    }
    // Records each popup handle as it is about to open.
    void OnInitMenuPopup(HMENU popup, UINT, BOOL) { opened.push_back(popup); }
};

TEST_F(MenuTest, OwnerDrawnItemsMadeThroughTheWrapperAreMeasuredAndDrawnByTheOwner)
{
    CMenuOwner owner;
    ASSERT_TRUE(owner.CreateTopLevel("Owner", 10, 10, 200, 100));
    CMenu menu;
    FillTransport(menu);
    // What the owner-drawn menu does to each command item: read the type,
    // add MFT_OWNERDRAW and a record as the item data.
    int records[2] = {1, 2};
    for (int position = 0; position < 2; ++position) {
        MENUITEMINFO info;
        // Reads the current type first, so OR-ing in MFT_OWNERDRAW keeps the item's string type.
        info.fMask = MIIM_TYPE;
        ASSERT_TRUE(menu.GetMenuItemInfo(static_cast<UINT>(position), &info, TRUE));
        info.fMask = MIIM_TYPE | MIIM_DATA;
        info.fType |= MFT_OWNERDRAW;
        // Position 0 gets &records[0] and position 1 gets &records[1].
        info.dwItemData = reinterpret_cast<ULONG_PTR>(&records[position]);
        ASSERT_TRUE(menu.SetMenuItemInfo(static_cast<UINT>(position), &info, TRUE));
    }
    EXPECT_TRUE(menu.GetMenuState(0, MF_BYPOSITION) & MF_OWNERDRAW);
    MENUITEMINFO back;
    back.fMask = MIIM_DATA;
    // With no third argument, the item is found by command, here kStop.
    ASSERT_TRUE(menu.GetMenuItemInfo(kStop, &back));
    EXPECT_EQ(back.dwItemData, reinterpret_cast<ULONG_PTR>(&records[1]));

    // Queues the choice of kStop before TrackPopupMenu runs its menu loop.
    win_script::ChooseMenuCommand(kStop);
    // TPM_RETURNCMD makes the call return the chosen command instead of posting it.
    UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 50, 50, &owner);
    EXPECT_EQ(chosen, kStop);
    // Only the top popup opened; the Options submenu was never shown.
    EXPECT_EQ(owner.opened, std::vector<HMENU>{menu.GetSafeHmenu()});
    const std::vector<ULONG_PTR> both{reinterpret_cast<ULONG_PTR>(&records[0]),
                                      reinterpret_cast<ULONG_PTR>(&records[1])};
    // Only the two owner-drawn items are measured, in order; the separator and Options are not.
    EXPECT_EQ(owner.measured, both);
    // At least two draws, since an item may be drawn more than once.
    EXPECT_GE(owner.drawn.size(), 2u);
    owner.DestroyWindow();
}

} // namespace
} // namespace afx_tests
