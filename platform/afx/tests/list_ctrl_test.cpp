// CListCtrl and CImageList: the list view and image list calls through the
// objects, who destroys an image list, and a list class that keeps its own
// notifications.
#include "platform/afx/tests/framework_fixture.h"

#include "platform/win/windows/window_geometry.h"

#include <string>

namespace afx_tests {
namespace {

// Pure red and pure blue, so a pixel read back after drawing shows which image was drawn.
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 220);

using ListCtrlTest = FrameworkTest;

// Two 16 x 16 images side by side: red, then blue.
HBITMAP TwoImageStrip()
{
    CClientDC screen(nullptr);
    // Made compatible with the screen DC, not the memory DC, which would give a monochrome bitmap.
    HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    HBITMAP old = dc.SelectObject(strip);
    dc.FillSolidRect(0, 0, 16, 16, kRed);
    dc.FillSolidRect(16, 0, 16, 16, kBlue);
    // Deselects the strip so that the caller can hand it to an image list; the caller owns the
    // bitmap and deletes it.
    dc.SelectObject(old);
    return strip;
}

TEST_F(ListCtrlTest, AnImageListObjectOwnsItsList)
{
    HIMAGELIST handle = nullptr;
    {
        CImageList images;
        ASSERT_TRUE(images.Create(16, 16, ILC_COLOR4, 2, 1));
        // While the object holds a list, a second Create fails.
        EXPECT_FALSE(images.Create(16, 16, ILC_COLOR4, 2, 1)); // one list per object
        HBITMAP strip = TwoImageStrip();
        // The 32-pixel-wide strip splits into two 16-by-16 images; Add returns the index of the
        // first, 0.
        EXPECT_EQ(images.Add(strip, nullptr), 0);
        // The image list copies the bitmap, so the strip can go at once.
        DeleteObject(strip);
        EXPECT_EQ(images.GetImageCount(), 2);
        EXPECT_EQ(images.GetImageSize(), CSize(16, 16));

        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CClientDC screen(nullptr);
        HBITMAP target = CreateCompatibleBitmap(screen, 40, 20);
        HBITMAP old = dc.SelectObject(target);
        // Image 1 drawn at (20, 2) covers x 20 to 35 and y 2 to 17, so the pixel (25, 8) reads
        // blue.
        EXPECT_TRUE(images.Draw(&dc, 1, CPoint(20, 2), ILD_NORMAL));
        EXPECT_EQ(dc.GetPixel(25, 8), kBlue);
        // Index 7 is past the two images, so drawing fails.
        EXPECT_FALSE(images.Draw(&dc, 7, CPoint(0, 0), ILD_NORMAL));
        dc.SelectObject(old);
        DeleteObject(target);

        HICON icon = images.ExtractIcon(0);
        ASSERT_NE(icon, nullptr);
        // Puts a copy of the red image 0 at index 1. Once image 0 is removed, the one image left
        // is that copy.
        EXPECT_EQ(images.Replace(1, icon), 1);
        DestroyIcon(icon);
        EXPECT_TRUE(images.Remove(0));
        EXPECT_EQ(images.GetImageCount(), 1);
        handle = images;

        CImageList* temporary = CImageList::FromHandle(handle);
        EXPECT_EQ(temporary->GetImageCount(), 1);
        // Temporaries are deleted without destroying the list they wrapped.
        CWnd::DeleteTempMap(); // the temporary leaves the list alone
        EXPECT_EQ(images.GetImageCount(), 1);
    }
    int cx = 0, cy = 0;
    EXPECT_FALSE(ImageList_GetIconSize(handle, &cx, &cy)); // destroyed with its object

    CImageList adopter;
    // After the scope, the handle's list has been destroyed, so Attach refuses it.
    EXPECT_FALSE(adopter.Attach(handle)); // no longer a list
    HIMAGELIST fresh = ImageList_Create(8, 8, ILC_COLOR, 0, 1);
    EXPECT_TRUE(adopter.Attach(fresh));
    // After Detach, the caller owns the handle and destroys it on the next line.
    EXPECT_EQ(adopter.Detach(), fresh);
    EXPECT_TRUE(ImageList_Destroy(fresh));
}

TEST_F(ListCtrlTest, TheDragImageFollowsTheStaticCalls)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR4, 2, 1));
    HBITMAP strip = TwoImageStrip();
    images.Add(strip, nullptr);
    DeleteObject(strip);
    ASSERT_TRUE(images.BeginDrag(1, CPoint(4, 4)));
    // A null window means the drag image is shown in screen coordinates.
    ASSERT_TRUE(CImageList::DragEnter(nullptr, CPoint(100, 100)));
    ASSERT_TRUE(CImageList::DragMove(CPoint(130, 90)));
    POINT at{}, hotspot{};
    HIMAGELIST dragged = ImageList_GetDragImage(&at, &hotspot); // a copy of the image
    ASSERT_NE(dragged, nullptr);
    // The drag list is a copy holding only the dragged image (image 1). It reports its position
    // and the (4, 4) hotspot given to BeginDrag.
    EXPECT_EQ(ImageList_GetImageCount(dragged), 1);
    EXPECT_EQ(CPoint(at), CPoint(130, 90));
    EXPECT_EQ(CPoint(hotspot), CPoint(4, 4));
    EXPECT_TRUE(CImageList::DragLeave(nullptr));
    CImageList::EndDrag();
    // After EndDrag there is no drag image.
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
}

TEST_F(ListCtrlTest, AListObjectKeepsColumnsItemsAndSelection)
{
    CListCtrl list;
    // LVS_SHAREIMAGELISTS keeps the control from destroying image lists set on it; the end of the
    // test checks this.
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
                            RECT{10, 10, 400, 250}, &window, 1000));
    EXPECT_EQ(list.InsertColumn(0, "Filename", LVCFMT_LEFT, 200), 0);
    EXPECT_EQ(list.InsertColumn(1, "Status", LVCFMT_LEFT, 120), 1);
    EXPECT_EQ(list.GetColumnWidth(1), 120);
    EXPECT_TRUE(list.SetColumnWidth(1, 150));
    EXPECT_EQ(list.GetColumnWidth(1), 150);

    const char* files[] = {"C:\\a\\song.wav", "C:\\a\\drums.wav", "C:\\b\\Bass.WAV"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.InsertItem(i, files[i]), i);
        EXPECT_TRUE(list.SetItemText(i, 1, "Not converted yet"));
        EXPECT_TRUE(list.SetItemData(i, static_cast<DWORD_PTR>(100 + i)));
    }
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), "C:\\a\\drums.wav");
    EXPECT_EQ(list.GetItemText(2, 1), "Not converted yet");
    // Item 7 does not exist, so the text comes back empty.
    EXPECT_EQ(list.GetItemText(7, 0), "");
    EXPECT_EQ(list.GetItemData(2), 102u);
    // A text longer than any first guess comes back whole.
    const std::string longPath(700, 'x');
    list.SetItemText(0, 1, longPath.c_str());
    EXPECT_EQ(list.GetItemText(0, 1), longPath);

    // The exact-text search ignores case.
    LVFINDINFO find{};
    // Without LVFI_PARTIAL the whole text must match, so the prefix search below finds nothing.
    find.flags = LVFI_STRING;
    find.psz = "c:\\B\\bass.wav";
    EXPECT_EQ(list.FindItem(&find), 2);
    find.psz = "c:\\b\\bass";
    EXPECT_EQ(list.FindItem(&find), -1);

    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
    std::vector<int> selected;
    // GetNextSelectedItem returns the index at p and advances p, which becomes null after the last
    // selected item.
    for (POSITION p = list.GetFirstSelectedItemPosition(); p;)
        selected.push_back(list.GetNextSelectedItem(p));
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));
    // The search starts after item 0, so it finds 2, not 0.
    EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), 2);

    CRect row;
    ASSERT_TRUE(list.GetItemRect(1, row, LVIR_BOUNDS));
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(row.CenterPoint(), &flags), 1);
    EXPECT_TRUE(flags & LVHT_ONITEM);
    // (5, 230) in the control's client area lies below the three short rows, so no item is hit.
    EXPECT_EQ(list.HitTest(CPoint(5, 230)), -1);

    EXPECT_TRUE(list.DeleteItem(1));
    // Deleting row 1 moves the old row 2 up to index 1; index 9 does not exist.
    EXPECT_EQ(list.GetItemText(1, 0), "C:\\b\\Bass.WAV");
    EXPECT_FALSE(list.DeleteItem(9));

    EXPECT_TRUE(list.SetBkColor(RGB(0, 0, 0)));
    EXPECT_TRUE(list.SetTextColor(RGB(0, 255, 0)));
    EXPECT_TRUE(list.SetTextBkColor(RGB(0, 0, 0)));
    EXPECT_EQ(list.GetTextColor(), RGB(0, 255, 0));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_FULLROWSELECT);

    // The list borrows a shared image list; the object stays its owner.
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR4, 2, 1));
    HBITMAP strip = TwoImageStrip();
    images.Add(strip, nullptr);
    DeleteObject(strip);
    // Returns the previously set small list, which here is none.
    EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
    // Compared by handle, since the returned object need not be `images` itself.
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL)->GetSafeHandle(), images.GetSafeHandle());
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    item.iImage = 1;
    EXPECT_TRUE(list.SetItem(&item));
    // Overwritten before GetItem, so the 1 read back was written by the control.
    item.iImage = -5;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 1);

    CPoint corner;
    std::unique_ptr<CImageList> drag = list.CreateDragImage(0, &corner);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetImageCount(), 1);
    // No item 42 exists, so no drag image is made.
    EXPECT_EQ(list.CreateDragImage(42, &corner), nullptr);
    Look(window, "afx_list_ctrl");
    list.DestroyWindow();
    // The shared list survives the control, with both images.
    EXPECT_EQ(images.GetImageCount(), 2);
}

// A list that frees its rows' records itself, as the internal sources' list does.
class CRecordList : public CListCtrl {
  public:
    static const MessageMap& ThisMessageMap()
    {
        // Reflection delivers the list's own LVN_DELETEITEM to the list itself; the test checks
        // that the parent never sees it.
        static const MessageMap map(&CListCtrl::ThisMessageMap,
                                    {on::NotifyReflect(LVN_DELETEITEM, &CRecordList::OnDeleteItem)});
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    std::vector<LPARAM> freed;

  private:
    void OnDeleteItem(NMHDR* header, LRESULT* result)
    {
        // lParam carries the value set by SetItemData for the row being deleted.
        freed.push_back(reinterpret_cast<NMLISTVIEW*>(header)->lParam);
        *result = 0;
    }
};

TEST_F(ListCtrlTest, AListClassTakesItsOwnReflectedNotifications)
{
    CRecordList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{10, 10, 300, 200}, &window, 1001));
    list.InsertColumn(0, "Source");
    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, "MIDI A");
        list.SetItemData(i, static_cast<DWORD_PTR>(7 + i));
    }
    list.DeleteItem(1);
    list.DeleteAllItems();
    // Deleting row 1 frees 8 (7 + 1); DeleteAllItems then frees the remaining rows in order, 7 and
    // 9.
    EXPECT_EQ(list.freed, (std::vector<LPARAM>{8, 7, 9}));
    for (const NMHDR& seen : window.notifications)
        EXPECT_NE(seen.code, LVN_DELETEITEM);
}

} // namespace
} // namespace afx_tests
