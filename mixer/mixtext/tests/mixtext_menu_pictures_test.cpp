// The library's menus as the mixer shows them: owner-drawn over the skin's
// menu patch, whose brushed aluminium must carry the items' black text; the
// command panel's view options tracked through the menu loop and the main
// menu bar on a frame, each pictured for looking at (ZARN_SCREENSHOTS).

#include "controls/skin_layout.h"
#include "controls/testing/menu_owner_window.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/testing/skinned_mixtext.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr MenuSkinPlaces kMixerPlaces{{MenuSkinOffset.x, MenuSkinOffset.y},
                                      {MenuBarSkinOffset.x, MenuBarSkinOffset.y},
                                      kMenuBarTileWidth};

// The library is the resource module menus are loaded from, as in the mixer.
class MixtextMenuPictures : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_testing::ResetWindowSystem();
        std::string why;
        ASSERT_TRUE(mixtext_.Load(&why)) << why;
        ASSERT_TRUE(skin_.CreatePaletteFromColorTable());
    }
    void TearDown() override
    {
        win_testing::ResetWindowSystem();
        mixtext_.Unload();
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    static void Screenshot(const RECT& area, const char* name)
    {
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteScreenPng(area, std::string(folder) + "/" + name));
        }
    }

    SkinnedMixtext mixtext_;
    CDib& skin_ = mixtext_.Skin();
};

// Relative luminance of a colour (0 black .. 1 white), as contrast is measured.
double Luminance(COLORREF c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

TEST_F(MixtextMenuPictures, TheMenuPatchCarriesBlackText)
{
    // Every row an item can show, over the widest item: black text on it
    // keeps a contrast of at least 7:1 (text for reading).
    const int width = 300, height = 24;
    TestCanvas canvas(width, height);
    ASSERT_TRUE(skin_.DrawRegion(canvas.dc(), 0, 0, MenuSkinOffset.x, MenuSkinOffset.y, width, height));
    const BitmapPixels patch = ReadBitmapPixels(canvas.bitmap());
    double darkest = 1.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 3)
            darkest = std::min(darkest, Luminance(patch.ColorAt(x, y)));
    EXPECT_GE((darkest + 0.05) / 0.05, 7.0);
}

TEST_F(MixtextMenuPictures, TheViewOptionsAreTrackedOverTheSkin)
{
    CMenuOwnerWindow owner(&skin_, kMixerPlaces);
    ASSERT_TRUE(owner.Create(WS_POPUP | WS_VISIBLE, RECT{40, 40, 360, 300}));
    Pump();
    CQorOwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_VIEW_OPTIONS_MENU));
    HMENU options = ::GetSubMenu(menu, 0);
    ASSERT_NE(options, nullptr);
    owner.atIdle.push_back([&](HWND popup) {
        for (int i = 0; i < ::GetMenuItemCount(options); ++i)
            EXPECT_NE(MenuItemRecord(options, static_cast<UINT>(i)), nullptr) << i;
        RECT wave{};
        ::GetMenuItemRect(nullptr, options, 2, &wave);
        win_input::MoveMouse(POINT{wave.left + 20, (wave.top + wave.bottom) / 2});
        (void)popup;
    });
    owner.atIdle.push_back([&](HWND popup) {
        RECT area{};
        ::GetWindowRect(popup, &area);
        Screenshot(RECT{area.left - 10, area.top - 10, area.right + 10, area.bottom + 10},
                   "mixtext_menu_view_options.png");
        win_input::TypeCharacter('w');
    });
    const UINT chosen =
        ::TrackPopupMenu(options, TPM_RETURNCMD | TPM_LEFTBUTTON, 60, 60, 0, owner.GetSafeHwnd(), nullptr);
    EXPECT_EQ(chosen, static_cast<UINT>(ID_OPTION_WAVE));
    EXPECT_EQ(owner.menuChars, std::vector<UINT>{'w'});
    owner.DestroyWindow();
}

TEST_F(MixtextMenuPictures, TheMainMenuBarIsDrawnOverTheSkin)
{
    CMenuOwnerWindow frame(&skin_, kMixerPlaces);
    CQorOwnerDrawMenu bar;
    ASSERT_TRUE(frame.CreateWithMenuBar(RECT{30, 30, 560, 200}, &bar, IDR_MAINFRAME));
    Pump();
    EXPECT_EQ(bar.GetMenuBarRows(nullptr, &frame), 1);
    RECT window{};
    frame.GetWindowRect(&window);

    // The Effects menu open from its title.
    HMENU effects = ::GetSubMenu(bar, 3);
    frame.atIdle.push_back([&](HWND popup) {
        RECT area{};
        ::GetWindowRect(popup, &area);
        Screenshot(RECT{window.left - 10, window.top - 10, window.right + 10, area.bottom + 10},
                   "mixtext_menu_bar.png");
        win_input::TypeCharacter('c'); // "&Chorus..."
    });
    frame.ClickMenuBarTitle(3);
    Pump();
    EXPECT_TRUE(frame.atIdle.empty());
    EXPECT_NE(MenuItemRecord(effects, 0), nullptr);
    EXPECT_EQ(frame.commands, std::vector<UINT>{ID_EDIT_CHORUS});
    frame.SetOwnerDrawnMenuBar(nullptr);
    frame.DestroyWindow();
}

} // namespace
