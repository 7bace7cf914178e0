// CDC and its window kinds: the calls reach the held DC, each kind gives its
// DC back the way it got it, and temporaries never delete what they wrap.
#include "platform/afx/tests/framework_fixture.h"

#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

namespace afx_tests {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

using DcTest = FrameworkTest;

TEST_F(DcTest, AMemoryDcDrawsThroughTheWrapperAndIsDeletedWithIt)
{
    HBITMAP bitmap = nullptr;
    HDC kept = nullptr;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_FALSE(dc.CreateCompatibleDC(nullptr)); // one DC per object
        CClientDC screen(nullptr);
        bitmap = CreateCompatibleBitmap(screen, 20, 10);
        HBITMAP old = dc.SelectObject(bitmap);
        dc.FillSolidRect(0, 0, 20, 10, kBlue);
        dc.Draw3dRect(CRect(2, 2, 8, 8), kRed, kGreen);
        HPEN pen = CreatePen(PS_SOLID, 1, kGreen);
        HPEN oldPen = dc.SelectObject(pen);
        dc.MoveTo(10, 5);
        EXPECT_EQ(dc.GetCurrentPosition(), CPoint(10, 5));
        dc.LineTo(15, 5);
        dc.SelectObject(oldPen);
        DeleteObject(pen);
        EXPECT_EQ(dc.GetPixel(0, 0), kBlue);
        EXPECT_EQ(dc.GetPixel(2, 2), kRed);   // top-left edge
        EXPECT_EQ(dc.GetPixel(7, 7), kGreen); // bottom-right edge
        EXPECT_EQ(dc.GetPixel(4, 4), kBlue);  // inside the frame
        EXPECT_EQ(dc.GetPixel(12, 5), kGreen);
        EXPECT_EQ(dc.GetPixel(15, 5), kBlue); // a line leaves its end point
        CSize extent = dc.GetTextExtent(CString("Mix"));
        EXPECT_GT(extent.cx, 0);
        EXPECT_GT(extent.cy, 0);
        dc.SelectObject(old);
        kept = dc.GetSafeHdc();
    }
    EXPECT_FALSE(DeleteDC(kept)); // the object deleted its DC
    DeleteObject(bitmap);

    CDC owner;
    ASSERT_TRUE(owner.CreateCompatibleDC(nullptr));
    HDC handed = owner.Detach();
    EXPECT_EQ(owner.GetSafeHdc(), nullptr);
    EXPECT_TRUE(DeleteDC(handed)); // a detached DC stays alive for its new owner
}

TEST_F(DcTest, TemporaryWrappersLeaveTheirDcAlone)
{
    HDC dc = CreateCompatibleDC(nullptr);
    CDC* wrapper = CDC::FromHandle(dc);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CDC::FromHandle(dc), wrapper); // one temporary per DC
    EXPECT_EQ(wrapper->GetSafeHdc(), dc);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
    CWnd::DeleteTempMap();
    EXPECT_NE(SaveDC(dc), 0); // still a DC
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(DcTest, APaintDcPaintsTheUpdateAreaAndValidatesIt)
{
    int painted = 0;
    RECT paintArea{};
    window.paint = [&](CDC& dc) {
        ++painted;
        paintArea = static_cast<CPaintDC&>(dc).PaintStruct().rcPaint;
        dc.FillSolidRect(CRect(0, 0, 10, 10), kRed);
    };
    window.Invalidate();
    window.UpdateWindow();
    EXPECT_EQ(painted, 1);
    EXPECT_GT(paintArea.right, 10);
    RECT pending{};
    EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE)); // EndPaint ran
    window.UpdateWindow();
    EXPECT_EQ(painted, 1);

    BitmapPixels picture = WindowPicture(window);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    RECT frame{};
    window.GetWindowRect(&frame);
    EXPECT_EQ(picture.ColorAt(client.x - frame.left + 5, client.y - frame.top + 5), kRed);
}

TEST_F(DcTest, ClientAndWindowDcsHaveTheirOwnOrigins)
{
    Pump();
    {
        CClientDC client(&window);
        ASSERT_NE(client.GetSafeHdc(), nullptr);
        client.FillSolidRect(0, 0, 4, 4, kGreen);
        CWindowDC whole(&window);
        ASSERT_NE(whole.GetSafeHdc(), nullptr);
        whole.FillSolidRect(0, 0, 3, 3, kBlue);
    }
    BitmapPixels picture = WindowPicture(window);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    RECT frame{};
    window.GetWindowRect(&frame);
    EXPECT_EQ(picture.ColorAt(1, 1), kBlue); // the frame's corner
    ASSERT_GT(client.y - frame.top, 3);      // the client area starts below the caption
    EXPECT_EQ(picture.ColorAt(client.x - frame.left + 1, client.y - frame.top + 1), kGreen);
}

} // namespace
} // namespace afx_tests
