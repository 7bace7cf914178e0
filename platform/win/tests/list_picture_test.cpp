// The list controls as drawn, in a small dialog, against our stored picture
// of them. ZARN_WRITE_PICTURES names a folder to write the pictures to when
// they are to be renewed.
#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/win.h"
#include "platform/win/window_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using win_tests::Pump;
using win_tests::WinTest;

enum : UINT { kList = 201, kCombo = 202, kView = 203 };

DialogItemTemplate Item(const char* cls, UINT id, DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy)
{
    return DialogItemTemplate{W(cls), W(""), id, style | WS_VISIBLE, 0, x, y, cx, cy};
}

DialogTemplate ListControls()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    t.x = 10;
    t.y = 10;
    t.cx = 150;
    t.cy = 80;
    t.caption = W("List controls");
    t.fontPointSize = 8;
    t.fontFace = W("MS Shell Dlg");
    t.items = {
        Item("LISTBOX", kList, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 60, 50),
    };
    return t;
}

INT_PTR Quiet(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

void CompareWithStored(HWND window, const std::string& name)
{
    const char* renew = std::getenv("ZARN_WRITE_PICTURES");
    if (renew) {
        ASSERT_TRUE(WriteWindowPng(window, std::string(renew) + "/" + name));
    }
    BitmapPixels now = WindowPicture(window);
    HBITMAP stored = ReadBitmapPng(std::string(ZARN_WIN_TEST_DATA) + "/" + name);
    ASSERT_NE(stored, nullptr) << name;
    BitmapPixels kept = ReadBitmapPixels(stored);
    DeleteObject(stored);
    ASSERT_EQ(kept.width, now.width);
    ASSERT_EQ(kept.height, now.height);
    // Pixel by pixel, allowing for small differences in rendering.
    int differing = 0;
    for (LONG y = 0; y < now.height; ++y) {
        for (LONG x = 0; x < now.width; ++x) {
            COLORREF a = kept.ColorAt(x, y), b = now.ColorAt(x, y);
            int diff = std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                       std::abs(GetBValue(a) - GetBValue(b));
            if (diff > 48) ++differing;
        }
    }
    EXPECT_LE(differing, now.width * now.height / 200) << name; // at most half a percent
}

TEST_F(WinTest, ListControlsPictureMatchesTheStoredOne)
{
    HWND dlg = CreateDialogIndirectParam(nullptr, ListControls(), nullptr, Quiet, 0);
    ASSERT_NE(dlg, nullptr);
    SetActiveWindow(dlg);
    HWND list = GetDlgItem(dlg, kList);
    for (const char* text : {"Hall", "Room", "Plate", "Spring", "Chorus", "Delay", "Flanger"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(list, LB_SETCURSEL, 2, 0);
    SetFocus(list);
    Pump();
    CompareWithStored(dlg, "list_controls.png");
    DestroyWindow(dlg);
}

} // namespace
