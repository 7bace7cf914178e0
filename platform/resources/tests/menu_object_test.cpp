// A menu resource loaded as the window layer's menu objects.

#include "platform/resources/tests/testmod_ids.h"
#include "platform/win/menus/menu_resources.h"

#include <gtest/gtest.h>

namespace {

// The text of the item at that position. The zeroed buffer yields "" when GetMenuString fails.
std::string Text(HMENU menu, UINT position)
{
    char buffer[64] = {};
    GetMenuString(menu, position, buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

// The item's type flags, reading only the fType field that the mask asks for.
UINT Type(HMENU menu, UINT position)
{
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE;
    EXPECT_TRUE(GetMenuItemInfo(menu, position, TRUE, &info));
    return info.fType;
}

// Walks the loaded menu bar and two of its pop-ups. It checks texts, ids, a separator, the
// right-justified type, and the checked and greyed states, then checks that a missing id gives
// nullptr.
TEST(MenuObjects, LoadMenuBuildsTheTemplatesTree)
{
    HMODULE module = LoadLibrary("RsTestMod.dll");
    ASSERT_NE(module, nullptr);
    HMENU bar = LoadMenu(module, IDR_MAINMENU);
    ASSERT_NE(bar, nullptr) << LastResourceErrorText();
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(Text(bar, 0), "&File");
    EXPECT_EQ(Text(bar, 2), "&Help");
    EXPECT_EQ(GetMenuItemID(bar, 2), 1037u);
    EXPECT_TRUE(Type(bar, 2) & MFT_RIGHTJUSTIFY);

    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(Text(file, 0), "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(ID_FILE_OPEN));
    EXPECT_TRUE(Type(file, 1) & MFT_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(file, 2), static_cast<UINT>(ID_APP_EXIT));

    HMENU view = GetSubMenu(bar, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetMenuState(view, ID_VIEW_TOP, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(view, 1036, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);

    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(LoadMenu(module, 999), nullptr);
    FreeLibrary(module);
}

} // namespace
