/*
 * Implements the DrawingTest fixture and its helpers. SetUp resets the window and script systems,
 * loads the library, rebuilds the GDI tables with the library's faces, borrows the skin with its
 * palette and opens a visible parent window, and TearDown undoes these steps in reverse. The
 * static helpers pump messages, sample a window's colour and write PNGs only when ZARN_SCREENSHOTS
 * names a folder.
 */
#include "banks/bankdesk/drawing/tests/drawing_test.h"

#include "banks/bankdesk/drawing/drawing_resources.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/win_testing.h"

#include <cstdlib>

namespace bank_drawing_tests {

void DrawingTest::SetUp()
{
    win_testing::ResetWindowSystem();
    win_script::Reset();
    library_ = std::make_unique<BanktextLoaded>();
    ASSERT_TRUE(*library_) << LastLoadErrorText();
    // Tables left by an earlier test are destroyed before being rebuilt with this test's library
    // faces.
    DestroyGdiTables();
    ASSERT_TRUE(CreateGdiTables(BankFontFace));
    ASSERT_TRUE(skin.BorrowBitmapResource(Module(), IDB_BANK_SKIN));
    ASSERT_TRUE(skin.CreatePaletteFromColorTable());
    ASSERT_TRUE(parent.CreateEx(0, AfxFrameOrViewClassName(), "Drawing",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, RECT{40, 40, 560, 400},
                                nullptr, 0));
}

// Releases in the reverse order of SetUp, so the skin borrowed from the library's module is
// released before the library is unloaded.
void DrawingTest::TearDown()
{
    parent.DestroyWindow();
    CWnd::DeleteTempMap();
    skin.Release();
    DestroyGdiTables();
    library_.reset();
    win_script::Reset();
    win_testing::ResetWindowSystem();
}

void DrawingTest::Pump()
{
    MSG msg;
    // Drains the queue without blocking and returns as soon as PeekMessage finds nothing.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

COLORREF DrawingTest::ColorAt(HWND hwnd, int x, int y)
{
    return WindowColorAt(hwnd, x, y);
}

void DrawingTest::Look(HWND topLevel, const char* name)
{
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(topLevel, std::string(folder) + "/" + name + ".png"));
    }
}

void DrawingTest::LookAtCanvas(const TestCanvas& canvas, int width, int height, const char* name, int zoom)
{
    const char* folder = std::getenv("ZARN_SCREENSHOTS");
    if (!folder) return;
    // Scales by stretching onto a second canvas zoom times larger; a 10 x 8 region at zoom 3
    // becomes 30 x 24.
    TestCanvas large(width * zoom, height * zoom);
    StretchBlt(large.dc(), 0, 0, width * zoom, height * zoom, canvas.dc(), 0, 0, width, height, SRCCOPY);
    EXPECT_TRUE(WriteBitmapPng(large.bitmap(), std::string(folder) + "/" + name + ".png"));
}

COLORREF SkinColor(const CDib& skin, int x, int y)
{
    // When PixelAt yields no pixel, CLR_INVALID is returned, which no RGB value equals. Otherwise
    // the pixel's byte is a palette index, looked up in the skin's colour table.
    const BYTE* index = skin.PixelAt(x, y);
    if (!index) return CLR_INVALID;
    const RGBQUAD c = skin.GetColor(*index);
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

} // namespace bank_drawing_tests
