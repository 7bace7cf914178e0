// A window holding every common control, as drawn, against our stored
// picture of it. ZARN_WRITE_PICTURES names a folder to write the pictures to
// when they are to be renewed.
#include "platform/gdi/gdi.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/win.h"
#include "platform/win/tests/stored_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win_tests;

// Five 16 x 15 images on the grey the toolbar draws as its face: a page, a
// folder, a bold B, and left and right bars.
HBITMAP MakeImages()
{
    // The screen DC only supplies the format for the bitmap and memory DC, so it is released right
    // away.
    HDC screen = GetDC(nullptr);
    HBITMAP strip = CreateCompatibleBitmap(screen, 16 * 5, 15);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // The old object is selected back before DeleteDC, so the strip is no longer selected in a DC
    // when it is returned.
    HGDIOBJ old = SelectObject(dc, strip);
    RECT all{0, 0, 80, 15};
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    RECT page{3, 1, 13, 14};
    FillRect(dc, &page, white);
    FrameRect(dc, &page, black);
    RECT folder{17, 4, 31, 13};
    FillRect(dc, &folder, yellow);
    FrameRect(dc, &folder, black);
    // b1 is the 3-pixel stem from x 36 to 39; b2 to b4 are three 4-wide bars stacked beside it.
    RECT b1{36, 2, 39, 13}, b2{39, 2, 43, 5}, b3{39, 6, 43, 9}, b4{39, 10, 43, 13};
    for (RECT r : {b1, b2, b3, b4})
        FillRect(dc, &r, black);
    // Four 2-pixel rows at y 2, 5, 8 and 11. Even rows are 12 long and odd rows 8. Left bars start
    // at x 50 and right bars end at 78; for i = 1 that gives {50, 5, 58, 7} and {70, 5, 78, 7}.
    for (int i = 0; i < 4; ++i) {
        RECT l{50, 2 + 3 * i, 50 + (i % 2 ? 8 : 12), 4 + 3 * i};
        RECT r{78 - (i % 2 ? 8 : 12), 2 + 3 * i, 78, 4 + 3 * i};
        FillRect(dc, &l, black);
        FillRect(dc, &r, black);
    }
    DeleteObject(white);
    DeleteObject(yellow);
    DeleteObject(black);
    SelectObject(dc, old);
    DeleteDC(dc);
    return strip;
}

// Makes a visible child with no id, at client position (x, y).
HWND Child(HWND parent, const char* cls, DWORD style, int x, int y, int w, int h, const char* text = "")
{
    return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr, nullptr,
                          nullptr);
}

// Fills frame with a toolbar, status bar, trackbars, up-downs and progress bars, and returns the
// status bar.
HWND BuildWindow(HWND frame, HBITMAP images)
{
    // Each entry is an image index and a command id. 101 lacks TBSTATE_ENABLED, so it is disabled.
    // 103 and 104 form one check group, with 104 down.
    TBBUTTON buttons[] = {
        {0, 100, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        {1, 101, 0, TBSTYLE_BUTTON, {}, 0, 0},
        {0, 0, 0, TBSTYLE_SEP, {}, 0, 0},
        {2, 102, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECK, {}, 0, 0},
        {3, 103, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, 0},
        {4, 104, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, {}, 0, 0},
    };
    // With no instance handle, the id argument is taken as the bitmap itself, holding 5 images of
    // 16 x 15.
    CreateToolbarEx(frame, WS_VISIBLE, 1, 5, nullptr, reinterpret_cast<UINT_PTR>(images), buttons, 6, 0, 0,
                    16, 15, sizeof(TBBUTTON));
    HWND status = CreateStatusWindow(WS_VISIBLE | SBARS_SIZEGRIP, "Ready", frame, 2);
    // Right edges of the parts; -1 runs the last part to the window's edge.
    int parts[] = {160, 220, 280, -1};
    SendMessage(status, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(parts));
    // A leading tab centres the text in its part.
    SendMessage(status, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("\tCAP"));
    SendMessage(status, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("\tNUM"));

    HWND ticks = Child(frame, TRACKBAR_CLASS, TBS_AUTOTICKS, 12, 44, 200, 30);
    SendMessage(ticks, TBM_SETTICFREQ, 10, 0);
    SendMessage(ticks, TBM_SETPOS, TRUE, 40);
    HWND both = Child(frame, TRACKBAR_CLASS, TBS_BOTH | TBS_AUTOTICKS, 12, 80, 200, 34);
    // A range of 0 to 4 with ticks on both sides.
    SendMessage(both, TBM_SETRANGE, TRUE, MAKELPARAM(0, 4));
    SendMessage(both, TBM_SETPOS, TRUE, 3);
    Child(frame, TRACKBAR_CLASS, TBS_NOTICKS, 12, 120, 95, 26);
    HWND vertical = Child(frame, TRACKBAR_CLASS, TBS_VERT | TBS_LEFT | TBS_AUTOTICKS, 230, 44, 28, 104);
    SendMessage(vertical, TBM_SETTICFREQ, 25, 0);
    SendMessage(vertical, TBM_SETPOS, TRUE, 75);

    Child(frame, WC_EDIT, WS_BORDER, 280, 50, 60, 20);
    // UDS_AUTOBUDDY binds the edit made just before it, and UDS_ALIGNRIGHT places the up-down at
    // that edit's right, so its 0, 0 position is replaced.
    HWND spin = Child(frame, UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 16, 20);
    SendMessage(spin, UDM_SETRANGE32, 0, 5000);
    SendMessage(spin, UDM_SETPOS32, 0, 1250);
    HWND across = Child(frame, UPDOWN_CLASS, UDS_HORZ, 280, 80, 32, 16);
    SendMessage(across, UDM_SETRANGE32, 0, 10);

    HWND blocks = Child(frame, PROGRESS_CLASS, 0, 12, 160, 240, 18);
    SendMessage(blocks, PBM_SETPOS, 60, 0);
    HWND smooth = Child(frame, PROGRESS_CLASS, PBS_SMOOTH, 12, 186, 240, 14);
    SendMessage(smooth, PBM_SETPOS, 35, 0);
    HWND upright = Child(frame, PROGRESS_CLASS, PBS_VERTICAL, 350, 80, 16, 100);
    SendMessage(upright, PBM_SETPOS, 70, 0);
    return status;
}

TEST(CommonControlsPicture, MatchesTheStoredOne)
{
    // Reset before and after, so the picture depends on no other test's windows.
    win_testing::ResetWindowSystem();
    RegisterLogClass();
    InitCommonControls();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "ZarnControlsFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND frame = CreateWindowEx(0, wc.lpszClassName, "Common controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                                20, 400, 280, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    HBITMAP images = MakeImages();
    BuildWindow(frame, images);
    // Lets every control paint before the frame is compared.
    Pump();
    win_tests::ExpectMatchesStoredPicture(frame, "common_controls.png");
    DestroyWindow(frame);
    // The bitmap is deleted only after the frame and its toolbar are gone.
    DeleteObject(images);
    win_testing::ResetWindowSystem();
}

} // namespace
