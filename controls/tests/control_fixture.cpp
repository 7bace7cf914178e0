/*
 * Builds the window test fixture. CTestHost is the on-screen parent: it tiles the skin panel,
 * draws captions and logs the WM_COMMAND and WM_AUTOREPEAT_STEP messages its children send.
 * ControlTest resets the window system, sets up the drawing tables and skin, creates the host, and
 * drives injected mouse, key and wheel input. Every input helper pumps the queue before it
 * returns, so a test can check a control's state straight after the call.
 */
#include "controls/tests/control_fixture.h"

#include "controls/gdi_tables.h"
#include "controls/owner_draw_button.h"
#include "controls/skin_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/paint.h"
#include "platform/win/testing/stored_picture.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace controls_test {

const MessageMap& CTestHost::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::EraseBkgnd(&CTestHost::OnEraseBkgnd),
                                                           on::Paint(&CTestHost::OnPaint),
                                                       });
    return map;
}

BOOL CTestHost::Create(int width, int height)
{
    // The place is in screen coordinates because the host is a top-level popup, and OnScreen maps
    // client points through it.
    RECT place{kHostX, kHostY, kHostX + width, kHostY + height};
    return CreateEx(0, nullptr, "controls", WS_POPUP | WS_VISIBLE, place, nullptr, 0);
}

void CTestHost::AddCaption(int x, int y, const std::string& text)
{
    captions_.push_back({x, y, text});
    Invalidate(TRUE);
}

int CTestHost::Count(UINT message) const
{
    return static_cast<int>(std::count_if(received.begin(), received.end(),
                                          [&](const Received& r) { return r.message == message; }));
}

LRESULT CTestHost::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Only commands and auto-repeat steps are logged; every message is still handled as usual.
    if (msg == WM_COMMAND || msg == WM_AUTOREPEAT_STEP) received.push_back({msg, wParam, lParam});
    return CWnd::WindowProc(msg, wParam, lParam);
}

void TileSkinPanel(HDC dc, const RECT& client)
{
    const int tileWidth = kPanel.right - kPanel.left, tileHeight = kPanel.bottom - kPanel.top;
    // Whole tiles are drawn from the top-left, so the last row and column can reach past the
    // client's edge.
    for (int y = 0; y < client.bottom; y += tileHeight)
        for (int x = 0; x < client.right; x += tileWidth)
            DrawSkinPart(dc, kPanel.left, kPanel.top, tileWidth, tileHeight, x, y);
}

BOOL CTestHost::OnEraseBkgnd(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    TileSkinPanel(dc, client);
    return TRUE;
}

void CTestHost::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    // The previous font goes back into the DC before EndPaint, so the table font is not left
    // selected there.
    HGDIOBJ old = SelectObject(dc, GetTableFont(FontArial12));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(196, 198, 204));
    for (const Caption& c : captions_)
        TextOut(dc, c.x, c.y, c.text.c_str(), static_cast<int>(c.text.size()));
    SelectObject(dc, old);
    EndPaint(GetSafeHwnd(), &ps);
}

ControlTest::ControlTest() = default;
ControlTest::~ControlTest() = default;

void ControlTest::SetUp()
{
    // The tables and the skin must exist before the host is created, because the host's first
    // erase tiles the skin panel. The final pump lets that first paint finish before the test
    // starts.
    win_testing::ResetWindowSystem();
    ASSERT_TRUE(CreateGdiTables());
    ASSERT_TRUE(skin_.AdoptPackedDib(PackedDibOf(ControlSkin(), ControlPalette())));
    SetSkinDib(&skin_);
    ASSERT_TRUE(host_.Create(480, 300));
    Pump();
}

void ControlTest::TearDown()
{
    // The host is destroyed before the skin is unset, and the window system is reset again so the
    // next test starts fresh.
    host_.DestroyWindow();
    SetSkinDib(nullptr);
    win_testing::ResetWindowSystem();
}

void ControlTest::Pump()
{
    MSG msg;
    // Messages posted while dispatching are taken in the same loop, so the queue is empty when it
    // returns.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

POINT ControlTest::OnScreen(HWND window, POINT client)
{
    ClientToScreen(window, &client);
    return client;
}

void ControlTest::MoveTo(HWND window, POINT client)
{
    win_input::MoveMouse(OnScreen(window, client));
    Pump();
}

void ControlTest::Press(HWND window, POINT client)
{
    MoveTo(window, client);
    win_input::PressButton(win_input::Button::Left);
    Pump();
}

void ControlTest::Release()
{
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
}

void ControlTest::Click(HWND window, POINT client)
{
    clock_.Advance(1000);
    Pump();
    Press(window, client);
    Release();
}

void ControlTest::ClickAgain(HWND window, POINT client)
{
    Press(window, client);
    Release();
}

void ControlTest::Key(int virtualKey)
{
    win_input::PressAndReleaseKey(virtualKey);
    Pump();
}

void ControlTest::Wheel(int delta)
{
    win_input::TurnWheel(delta);
    Pump();
}

void ControlTest::Drag(HWND window, POINT from, POINT to, bool release)
{
    // As in Click, the clock moves a second first, so the drag's press never pairs with an earlier
    // click.
    clock_.Advance(1000);
    Press(window, from);
    POINT at = from;
    // Each step moves x and y by -1, 0 or 1 toward the target. From (12, 4) to (16, -20) that is 4
    // diagonal steps, then 20 straight up.
    while (at.x != to.x || at.y != to.y) {
        at.x += (to.x > at.x) - (to.x < at.x);
        at.y += (to.y > at.y) - (to.y < at.y);
        MoveTo(window, at);
    }
    if (release) Release();
}

void ControlTest::SizeHost(int width, int height)
{
    host_.MoveWindow(CTestHost::kHostX, CTestHost::kHostY, width, height, TRUE);
    Pump();
}

int ControlTest::PointerShowCount()
{
    return win_detail::CurrentCursor().showCount;
}

void ControlTest::ExpectHostPicture(const std::string& name)
{
    Pump();
    // Pumping first lets pending paints reach the screen before the host's picture is compared.
    win_testing::ExpectMatchesStoredPicture(host_.GetSafeHwnd(), ZARN_CONTROLS_TEST_DATA, name);
}

} // namespace controls_test
