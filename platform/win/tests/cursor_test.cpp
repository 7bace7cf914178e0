// The cursor: its shape and show count, the standard shapes, and
// WM_SETCURSOR sent by hit testing with DefWindowProc's choices.

#include "platform/gdi/gdi.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

#include <set>

using namespace win_tests;

namespace {

using Cursors = WinTest;

TEST_F(Cursors, TheStandardCursorsAreDistinctSharedShapesWithTheirHotspots)
{
    const UINT ids[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,        IDC_CROSS,  IDC_UPARROW,
                        IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,      IDC_SIZENS, IDC_SIZEALL,
                        IDC_NO,       IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
    std::set<HCURSOR> seen;
    for (UINT id : ids) {
        HCURSOR c = LoadCursor(nullptr, id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(LoadCursor(nullptr, id), c) << id; // one shared object
        EXPECT_EQ(win_detail::StandardCursorId(c), id);
        seen.insert(c);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(c, &info));
        EXPECT_FALSE(info.fIcon);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        EXPECT_TRUE(DestroyCursor(c));
        EXPECT_TRUE(GetIconInfo(c, &info)) << "a standard cursor stays"; // and is never destroyed
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    EXPECT_EQ(seen.size(), std::size(ids));
    ICONINFO arrow{}, beam{};
    GetIconInfo(LoadCursor(nullptr, IDC_ARROW), &arrow);
    GetIconInfo(LoadCursor(nullptr, IDC_IBEAM), &beam);
    EXPECT_EQ(arrow.xHotspot, 0u); // the arrow's tip
    EXPECT_GT(beam.yHotspot, 0u);  // the beam's middle
    for (HBITMAP b : {arrow.hbmColor, arrow.hbmMask, beam.hbmColor, beam.hbmMask})
        DeleteObject(b);
    EXPECT_EQ(LoadCursor(nullptr, 12345), nullptr);
    EXPECT_EQ(win_detail::StandardCursorId(nullptr), 0u);
}

TEST_F(Cursors, SetCursorAnswersThePreviousShapeAndShowCursorCounts)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    EXPECT_EQ(GetCursor(), arrow); // as a program starts
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(SetCursor(nullptr), wait);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(win_detail::CurrentCursor().showCount, 1);
}

TEST_F(Cursors, ChoosingTheArrowAsAProgramStartsKeepsIt)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    EXPECT_EQ(SetCursor(arrow), arrow);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(SetCursor(wait), arrow); // the arrow chosen, not a shape never set
    EXPECT_EQ(SetCursor(arrow), wait);
}

TEST_F(Cursors, HitTestingSendsWmSetCursorAndTheDefaultChoosesByPart)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnBeamClass";
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    ASSERT_NE(RegisterClass(&wc), 0);
    WindowLog log;
    HWND frame = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    HWND beam = CreateWindowEx(0, "ZarnBeamClass", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, frame, nullptr,
                               nullptr, nullptr);
    Pump();
    struct Case {
        POINT at;
        UINT shape;
    };
    const Case cases[] = {
        {{104 + 20, 123 + 20}, IDC_IBEAM}, // the child's class cursor
        {{398, 200}, IDC_SIZEWE},          // the right border
        {{250, 298}, IDC_SIZENS},          // the bottom border
        {{101, 101}, IDC_SIZENWSE},        // the top-left corner
        {{398, 298}, IDC_SIZENWSE},        // the bottom-right corner
        {{398, 101}, IDC_SIZENESW},        // the top-right corner
        {{250, 110}, IDC_ARROW},           // the caption
    };
    for (const auto& c : cases) {
        log.messages.clear();
        win_input::MoveMouse(c.at);
        EXPECT_EQ(win_detail::StandardCursorId(GetCursor()), c.shape) << c.at.x << "," << c.at.y;
    }
    // The frame's own client area: its class has no cursor, so the shape stays.
    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    win_input::MoveMouse(POINT{300, 250});
    EXPECT_EQ(win_detail::StandardCursorId(GetCursor()), IDC_CROSS);
    ASSERT_FALSE(log.messages.empty());
    const auto& sent = log.messages.back();
    EXPECT_EQ(sent.message, WM_SETCURSOR);
    EXPECT_EQ(sent.lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));

    // A parent that answers WM_SETCURSOR decides for its children.
    log.handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_SETCURSOR) return std::nullopt;
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        return TRUE;
    };
    win_input::MoveMouse(POINT{104 + 30, 123 + 30});
    EXPECT_EQ(win_detail::StandardCursorId(GetCursor()), IDC_WAIT);
    // While a window holds the capture nobody is asked.
    SetCapture(beam);
    log.messages.clear();
    win_input::MoveMouse(POINT{398, 200});
    EXPECT_EQ(log.Count(WM_SETCURSOR), 0);
    EXPECT_EQ(win_detail::StandardCursorId(GetCursor()), IDC_WAIT);
    ReleaseCapture();
}

} // namespace
