/*
 * Implements the fixture. CTestWnd's message map sends WM_PAINT to the paint callback and WM_APP
 * to the step callback, and collects commands and notifications that no handler takes.
 * FrameworkTest builds a fresh window system, application and main window for each test, and takes
 * them down in reverse order. Pump drains the queue through the application, then runs its idle
 * work.
 */
#include "platform/afx/tests/framework_fixture.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/painting/window_picture.h"

#include <cstdlib>
#include <string>

namespace afx_tests {

const MessageMap& CTestWnd::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::Paint(&CTestWnd::OnPaint),
                                                           on::Message(WM_APP, &CTestWnd::OnStep),
                                                       });
    return map;
}

BOOL CTestWnd::CreateTopLevel(const char* title, int x, int y, int width, int height, DWORD style)
{
    // WS_VISIBLE is always added, so the window shows as soon as it is created.
    return CreateEx(0, AfxFrameOrViewClassName(), title, style | WS_VISIBLE,
                    RECT{x, y, x + width, y + height}, nullptr, 0);
}

BOOL CTestWnd::CreateChild(CWnd* parent, UINT id, const RECT& rect, DWORD style)
{
    return CreateEx(0, AfxFrameOrViewClassName(), nullptr, style | WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CTestWnd::OnPaint()
{
    // The CPaintDC is made even with no paint callback, so the update region is validated and
    // WM_PAINT does not come back.
    CPaintDC dc(this);
    if (paint) paint(dc);
}

LRESULT CTestWnd::OnStep(WPARAM, LPARAM)
{
    if (step) step();
    return 0;
}

BOOL CTestWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Handlers in the base's routing come first. Only commands nobody handles are recorded, as
    // (id, code) pairs, and they still count as handled.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    commands.emplace_back(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)));
    return TRUE;
}

BOOL CTestWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    // The header is copied, and FALSE still reports the notification as unhandled.
    if (lParam) notifications.push_back(*reinterpret_cast<NMHDR*>(lParam));
    return FALSE;
}

void FrameworkTest::SetUp()
{
    win_testing::ResetWindowSystem();
    win_script::Reset();
    app = std::make_unique<CWinApp>("Framework test");
    ASSERT_TRUE(window.CreateTopLevel("Framework test", 40, 40, 420, 300));
    app->SetMainWnd(&window);
}

void FrameworkTest::TearDown()
{
    // The application stops naming the window before the window is destroyed. DeleteTempMap then
    // drops temporary CWnd wrappers before the application goes.
    app->SetMainWnd(nullptr);
    window.DestroyWindow();
    CWnd::DeleteTempMap();
    app.reset();
    win_script::Reset();
    win_testing::ResetWindowSystem();
}

void FrameworkTest::Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT || !app->PumpMessage()) break;
    }
    for (LONG count = 0; app->OnIdle(count); ++count) {
    }
}

COLORREF FrameworkTest::ColorAt(HWND hwnd, int x, int y)
{
    return WindowColorAt(hwnd, x, y);
}

void LookAtWindow(HWND topLevel, const char* name)
{
    // Without ZARN_SCREENSHOTS nothing is written.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS"))
        WriteWindowPng(topLevel, std::string(folder) + "/" + name + ".png");
}

void FrameworkTest::Look(HWND topLevel, const char* name)
{
    LookAtWindow(topLevel, name);
}

} // namespace afx_tests
