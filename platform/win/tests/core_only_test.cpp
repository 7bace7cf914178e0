// A program that links only the window layer's message core (as COM servers,
// the engine and the console tools do): windows are records with handles,
// placed where they are asked to be, with messages, timers and posting, and
// nothing to paint.

#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT> g_seen;

LRESULT Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    g_seen.push_back(msg);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(MessageCoreAlone, WindowsLiveTakeMessagesAndDieWithoutTheDrawingHalf)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = Record;
    wc.lpszClassName = "CoreOnly";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND hwnd = CreateWindowEx(0, "CoreOnly", "Core only", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(FindWindow("CoreOnly", "Core only"), hwnd);
    char title[32] = {};
    EXPECT_EQ(GetWindowText(hwnd, title, sizeof title), 9);
    EXPECT_STREQ(title, "Core only");

    ASSERT_TRUE(PostMessage(hwnd, WM_USER + 7, 1, 2));
    MSG m;
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE); // the post, and no WM_PAINT before or after it
    EXPECT_EQ(m.message, WM_USER + 7u);
    DispatchMessage(&m);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));

    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    const std::vector<UINT> expected{WM_NCCREATE, WM_CREATE,  WM_GETTEXT,
                                     WM_USER + 7, WM_DESTROY, WM_NCDESTROY};
    EXPECT_EQ(g_seen, expected);
}

} // namespace
