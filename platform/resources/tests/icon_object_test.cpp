// Icon and cursor resources as drawing objects.

#include "platform/gdi/gdi.h"
#include "platform/os/errors.h"
#include "platform/resources/tests/testmod_ids.h"
#include "platform/testing/temp_places.h"
#include "platform/win/painting/icon_objects.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each test loads its own handle to the test module. SetUp fails the test when loading failed, and
// TearDown frees the handle.
class IconObjects : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(module_, nullptr); }
    void TearDown() override { FreeLibrary(module_); }
    HMODULE module_ = LoadLibrary("RsTestMod.dll");
};

// The test icon's 32 x 32 image: pixel (x, y from the top) is
// (red (x + r) * 4, green r * 8, blue x * 8) with r = 31 - y, and its AND
// mask sets x 0-3 of every byte in even bottom-up rows, x 4-7 in odd ones.
COLORREF IconPixel(int x, int y)
{
    int r = 31 - y;
    return RGB(static_cast<BYTE>((x + r) * 4), static_cast<BYTE>(r * 8), static_cast<BYTE>(x * 8));
}
// The AND-mask bit for a pixel, with rows counted from the bottom. Example: y 31 is bottom-up row
// 0, which is even, so x 0-3 are masked and x 4-7 are not.
bool Masked(int x, int y)
{
    return ((31 - y) % 2 == 0) == (x % 8 < 4);
}

TEST_F(IconObjects, DrawIconLetsTheMaskedBackgroundShowThrough)
{
    HICON icon = LoadIcon(module_, IDI_PANEL); // the 32 x 32 image of the group
    ASSERT_NE(icon, nullptr) << LastResourceErrorText();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(nullptr, 40, 40);
    HGDIOBJ old = SelectObject(dc, target);
    const COLORREF background = RGB(0x10, 0x20, 0x30);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, brush);
    ASSERT_TRUE(DrawIcon(dc, 4, 4, icon));
    // Writes a PNG of the drawing only when ZARN_SCREENSHOTS names a folder.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS"))
        WriteBitmapPng(target, std::string(folder) + "/icon.png");
    for (int y : {0, 1, 17, 31}) {
        for (int x : {0, 3, 4, 9, 31}) {
            // A masked pixel keeps the background XORed with the image colour, while an unmasked
            // one shows the image. Example: (0, 31) gives background ^ RGB(0, 0, 0), the
            // background itself, and (4, 31) gives RGB(16, 0, 32).
            COLORREF expected = Masked(x, y) ? (background ^ IconPixel(x, y)) : IconPixel(x, y);
            EXPECT_EQ(GetPixel(dc, 4 + x, 4 + y), expected) << x << "," << y;
        }
    }
    // (2, 2) lies outside the icon drawn at (4, 4), so the fill shows there.
    EXPECT_EQ(GetPixel(dc, 2, 2), background);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(target);
    DeleteDC(dc);

    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 16u);
    BITMAP color;
    ASSERT_TRUE(GetObjectW(info.hbmColor, sizeof color, &color));
    EXPECT_EQ(color.bmWidth, 32);
    EXPECT_EQ(color.bmHeight, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
    // A destroyed icon handle is refused both by a second DestroyIcon and by DrawIcon.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
}

TEST_F(IconObjects, SizesPickTheirImageAndCursorsKeepTheirHotspot)
{
    // Asking for 16 x 16 picks the group's 16-pixel image instead of the 32-pixel one that
    // LoadIcon chose.
    HICON small = static_cast<HICON>(LoadImage(module_, IDI_PANEL, IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(small, nullptr);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(small, &info));
    BITMAP color;
    ASSERT_TRUE(GetObjectW(info.hbmColor, sizeof color, &color));
    EXPECT_EQ(color.bmWidth, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(small);

    HCURSOR cursor = LoadCursor(module_, IDC_POINTER);
    ASSERT_NE(cursor, nullptr) << LastResourceErrorText();
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 5u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyCursor(cursor));

    EXPECT_EQ(LoadIcon(module_, 999), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // That id exists only as an icon, so looking it up as a cursor finds nothing.
    EXPECT_EQ(LoadCursor(module_, IDI_PANEL), nullptr); // an icon is no cursor
}

} // namespace
