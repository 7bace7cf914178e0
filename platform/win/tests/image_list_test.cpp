// Image lists: adding icons and bitmap strips, drawing with the mask,
// removing, bad handles; and the list view's small images, given directly
// or asked of the parent, and destroyed with the view unless shared.
#include "platform/win/tests/list_host.h"

#include <gtest/gtest.h>

namespace {

using win_tests::ListHostTest;
using win_tests::Pump;

constexpr COLORREF kRed = RGB(255, 0, 0);

// A w x 16 bitmap in one colour.
HBITMAP Filled(int w, COLORREF color)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, 16);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // The old object is selected back before DeleteDC, so the bitmap leaves selected in no DC; the
    // caller owns it and deletes it with DeleteObject.
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, w, 16};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// A 16 x 16 mask: the top-left 4 x 4 pixels transparent (set), the rest opaque.
HBITMAP CornerMask()
{
    // A 1-bit bitmap: white sets bits and black clears them, so the corner bits are 1 and all
    // others 0.
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    RECT all{0, 0, 16, 16}, corner{0, 0, 4, 4};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, old);
    DeleteDC(dc);
    return mask;
}

HICON RedIcon()
{
    HBITMAP color = Filled(16, kRed), mask = CornerMask();
    // Transparent pixels carry black colour, so drawing leaves the background.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, color);
    RECT corner{0, 0, 4, 4};
    FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, old);
    DeleteDC(dc);
    // The ICONINFO fields are TRUE for an icon, a zero hotspot, then mask and colour; both bitmaps
    // are deleted right after, and the icon is still drawn correctly in the tests.
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

using ImageListTest = ListHostTest;

TEST_F(ImageListTest, IconsAndStripsAreAddedDrawnAndRemoved)
{
    // A zero width is refused.
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR4, 0, 1), nullptr);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 2, 1);
    ASSERT_NE(list, nullptr);
    HICON icon = RedIcon();
    // The icon takes index 0; the 48-pixel strip is cut into three 16-pixel images at indices 1 to
    // 3, Add answers the first of them, and the count becomes 4.
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    HBITMAP strip = Filled(48, RGB(0, 0, 255));
    EXPECT_EQ(ImageList_Add(list, strip, nullptr), 1);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    // Replacing answers the index it replaced, and -1 for 7, past the last index 3.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 3, icon), 3);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 7, icon), -1);

    // Drawn over white: the icon's colour, its masked corner left white.
    HDC screen = GetDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 20);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 40, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Image 0 at (2,2) covers (2,2)-(18,18): pixel (10,10) is red, and (3,3) is image pixel (1,1),
    // inside the 4 x 4 masked corner, so white; image 2, a piece of the blue strip, covers
    // (20,2)-(36,18) and holds (25,10).
    EXPECT_TRUE(ImageList_Draw(list, 0, dc, 2, 2, ILD_TRANSPARENT));
    EXPECT_TRUE(ImageList_Draw(list, 2, dc, 20, 2, ILD_NORMAL));
    EXPECT_EQ(GetPixel(dc, 10, 10), kRed);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 25, 10), RGB(0, 0, 255));
    // Index 4 is past the last image, so nothing is drawn.
    EXPECT_FALSE(ImageList_Draw(list, 4, dc, 0, 0, ILD_NORMAL));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(canvas);

    // After index 1 is removed, the indices run 0 to 2, so removing 3 fails; -1 removes every
    // image.
    EXPECT_TRUE(ImageList_Remove(list, 1));
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_FALSE(ImageList_Remove(list, 3));
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed list is a bad handle from then on.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_AddIcon(list, icon), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    DestroyIcon(icon);
    DeleteObject(strip);
}

TEST_F(ImageListTest, ListViewRowsShowTheirSmallImages)
{
    HWND view = Make("SysListView32", LVS_REPORT, RECT{10, 10, 200, 120});
    LVCOLUMN column{LVCF_WIDTH, 0, 150, nullptr, 0, 0};
    SendMessage(view, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR4, 0, 1);
    HICON icon = RedIcon();
    ImageList_AddIcon(list, icon);
    DestroyIcon(icon);
    // The view answers the small list it had before, here none.
    EXPECT_EQ(SendMessage(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(list)), 0);
    EXPECT_EQ(SendMessage(view, LVM_GETIMAGELIST, LVSIL_SMALL, 0), reinterpret_cast<LRESULT>(list));
    // Item 0 asks for its image through I_IMAGECALLBACK, so the view must send LVN_GETDISPINFO;
    // item 1 is given image 0 directly.
    LVITEM item{LVIF_TEXT | LVIF_IMAGE, 0, 0, 0, 0, const_cast<char*>("Reverb"), 0, I_IMAGECALLBACK, 0};
    SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    item.iItem = 1;
    item.iImage = 0;
    SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    record.Clear();
    UpdateWindow(view);
    EXPECT_GE(record.CountNotify(LVN_GETDISPINFO), 1) << "the callback image is asked for";
    // LVM_GETITEMRECT reads which part to measure from the rectangle's left field, here the icon.
    RECT icon1{LVIR_ICON, 0, 0, 0};
    SendMessage(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon1));
    EXPECT_GE(icon1.right - icon1.left, 16);
    EXPECT_GE(SendMessage(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon1)), TRUE);
    HDC hdc = GetDC(view);
    // Ten pixels into the 16-pixel icon, at mid height, lies past the 4 x 4 transparent corner, so
    // the pixel is the icon's red.
    EXPECT_EQ(GetPixel(hdc, icon1.left + 10, (icon1.top + icon1.bottom) / 2), kRed);
    ReleaseDC(view, hdc);
    DestroyWindow(view);
    EXPECT_FALSE(ImageList_Destroy(list)) << "the view destroyed its own image list";

    // With LVS_SHAREIMAGELISTS the view leaves its list alive when it is destroyed, and the
    // creator still owns it.
    HWND shared = Make("SysListView32", LVS_REPORT | LVS_SHAREIMAGELISTS, RECT{10, 10, 200, 120}, 101);
    HIMAGELIST kept = ImageList_Create(16, 16, ILC_COLOR4, 0, 1);
    SendMessage(shared, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(kept));
    DestroyWindow(shared);
    EXPECT_TRUE(ImageList_Destroy(kept)) << "a shared list stays its owner's";
}

TEST_F(ImageListTest, ARowsDragImageFollowsTheMouseAndLetsItThrough)
{
    HWND view = Make("SysListView32", LVS_REPORT, RECT{10, 10, 200, 120});
    LVCOLUMN column{LVCF_WIDTH, 0, 150, nullptr, 0, 0};
    SendMessage(view, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    LVITEM item{LVIF_TEXT, 0, 0, 0, 0, const_cast<char*>("Chorus"), 0, 0, 0};
    SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    POINT at{-1, -1};
    // Item 3 does not exist, so no image is made.
    EXPECT_EQ(SendMessage(view, LVM_CREATEDRAGIMAGE, 3, reinterpret_cast<LPARAM>(&at)), 0);
    auto image = reinterpret_cast<HIMAGELIST>(
        SendMessage(view, LVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(&at)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(image), 1);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(image, &cx, &cy);
    EXPECT_GT(cx, 20) << "as wide as the label";
    EXPECT_EQ(at.x, 0);

    // The list holds only image 0, so dragging image 1 fails.
    EXPECT_FALSE(ImageList_BeginDrag(image, 1, 0, 0));
    ASSERT_TRUE(ImageList_BeginDrag(image, 0, 0, 0));
    RECT window;
    GetWindowRect(view, &window);
    // Drag positions are relative to the window's rectangle, not its client area, so (10, 20)
    // shows at the window's left + 10 and top + 20.
    ASSERT_TRUE(ImageList_DragEnter(view, 10, 20));
    POINT shown{};
    EXPECT_NE(ImageList_GetDragImage(&shown, nullptr), nullptr);
    EXPECT_EQ(shown.x, window.left + 10);
    EXPECT_EQ(shown.y, window.top + 20);
    EXPECT_EQ(WindowFromPoint(POINT{shown.x + 2, shown.y + 2}), view) << "the image lets the mouse through";
    EXPECT_TRUE(ImageList_DragMove(30, 40));
    ImageList_GetDragImage(&shown, nullptr);
    EXPECT_EQ(shown.x, window.left + 30);
    EXPECT_TRUE(ImageList_DragLeave(view));
    // After EndDrag there is no drag image, and moves fail.
    ImageList_EndDrag();
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(ImageList_DragMove(1, 1));
    EXPECT_TRUE(ImageList_Destroy(image)) << "the caller's image is its own";
}

} // namespace
