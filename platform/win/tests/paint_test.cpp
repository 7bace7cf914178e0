/*
 * Checks that the window layer paints as Win32 does. Invalidations merge into one WM_PAINT whose
 * drawing is clipped to the update region. WM_PAINT exists only while an update region remains,
 * and it ranks after posted messages but before timers. Children repaint their part in their own
 * coordinates, and WindowFromDC maps device contexts back to windows. Most tests attach a Painter
 * or a lambda as a WindowLog handler, pump messages, then read pixels back through WindowPicture.
 */
#include "platform/gdi/gdi.h"
#include "platform/os/thread.h"
#include "platform/testing/patience.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

#include <atomic>
#include <cstdlib>
#include <thread>

using namespace win_tests;

namespace {

using Painting = WinTest;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Paints its whole client area (and beyond) in the colour it is given,
// recording each update rectangle.
struct Painter {
    COLORREF color;
    std::vector<RECT> updates;
    // Returns nullopt for every message but WM_PAINT, so the log's default handling runs; rcPaint
    // is the bounding rectangle of the update region, not the region itself.
    std::optional<LRESULT> operator()(HWND hwnd, UINT msg, WPARAM, LPARAM)
    {
        if (msg != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        updates.push_back(ps.rcPaint);
        HBRUSH brush = CreateSolidBrush(color);
        // Fills far past any client area because the DC from BeginPaint clips to the update
        // region, so the changed pixels show exactly what was invalid.
        RECT beyond{-100, -100, 500, 500};
        FillRect(hdc, &beyond, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
};

TEST_F(Painting, InvalidationsCoalesceIntoOnePaintClippedToTheUpdateRegion)
{
    WindowLog log;
    Painter painter{kBlue, {}};
    // std::ref makes the handler use this very painter, so colour changes made here and updates
    // recorded there are shared.
    log.handler = std::ref(painter);
    HWND w = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 80});
    Pump();
    ASSERT_EQ(painter.updates.size(), 1u); // the first paint covers everything
    RECT all{0, 0, 100, 80};
    EXPECT_TRUE(EqualRect(&painter.updates[0], &all));

    painter.color = kRed;
    // inside lies within a, so the region is a plus b, and rcPaint becomes their bounding box:
    // left 10, top 10, right 60, bottom 50.
    RECT a{10, 10, 20, 20}, b{50, 40, 60, 50}, inside{12, 12, 18, 18};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    InvalidateRect(w, &inside, FALSE);
    Pump();
    ASSERT_EQ(painter.updates.size(), 2u); // one more WM_PAINT for the three requests
    RECT box{10, 10, 60, 50};
    EXPECT_TRUE(EqualRect(&painter.updates[1], &box));
    auto picture = WindowPicture(w);
    EXPECT_EQ(picture.ColorAt(10, 10), kRed);
    EXPECT_EQ(picture.ColorAt(19, 19), kRed);
    EXPECT_EQ(picture.ColorAt(55, 45), kRed);
    EXPECT_EQ(picture.ColorAt(30, 30), kBlue); // inside the box, outside the region
    // (20,20) is just outside a, whose right and bottom edges are exclusive.
    EXPECT_EQ(picture.ColorAt(20, 20), kBlue);
    RECT none;
    EXPECT_FALSE(GetUpdateRect(w, &none, FALSE));
}

TEST_F(Painting, PaintWaitsForPostedMessagesAndGoesBeforeTimers)
{
    TestClock clock;
    WindowLog log;
    HWND w = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    Pump();
    SetTimer(w, 1, 10, nullptr);
    // Advancing 20 ms past a 10 ms timer makes WM_TIMER due before the post and the invalidation,
    // so the order below comes from message priority, not from timing.
    clock.Advance(20);
    PostMessage(w, WM_USER, 0, 0);
    // bErase TRUE makes the coming BeginPaint send WM_ERASEBKGND; with the one from the first
    // paint, the count reaches two.
    InvalidateRect(w, nullptr, TRUE);
    std::vector<UINT> order;
    MSG m;
    // Stops at three messages or an empty queue, so a missing message shows as a shorter order
    // instead of a hang.
    while (order.size() < 3 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
    // The paint erased first, as asked.
    EXPECT_EQ(log.Count(WM_ERASEBKGND), 2);
}

TEST_F(Painting, APaintIsAskedForExactlyWhileAnUpdateRegionRemains)
{
    WindowLog log;
    HWND w = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
    Pump();
    MSG m;
    ASSERT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));

    InvalidateRect(w, nullptr, FALSE);
    RECT left{0, 0, 20, 40};
    ValidateRect(w, &left); // the right half still waits
    // PM_NOREMOVE only peeks: WM_PAINT is made from the remaining region, not stored, so it
    // vanishes once ValidateRect clears the rest.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    ValidateRect(w, nullptr);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));

    // Invalidated by another thread while this one waits: the wait ends in a
    // paint (a post ends it if the paint never comes).
    std::atomic<bool> woken{false};
    const DWORD self = GetCurrentThreadId();
    // Invalidates only once this thread is blocked in GetMessage, so the wake comes from the
    // invalidation itself; if that never happens, WM_APP unblocks GetMessage and the WM_PAINT
    // check fails instead of hanging.
    std::thread other([w, self, &woken] {
        if (testing_support::Eventually([&] { return win_testing::ThreadWaitsForMessages(self); }))
            InvalidateRect(w, nullptr, FALSE);
        if (!testing_support::Eventually([&] { return woken.load(); })) PostMessage(w, WM_APP, 0, 0);
    });
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    woken = true;
    other.join();
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    DispatchMessage(&m);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));

    // A window destroyed while it waits to be painted leaves nothing to ask for.
    InvalidateRect(w, nullptr, FALSE);
    // Destroying drops the pending update region, so no WM_PAINT is made for the dead handle.
    DestroyWindow(w);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(Painting, ChildrenPaintTheirClippedTranslatedPart)
{
    struct Case {
        const char* name;
        DWORD parentStyle;
        COLORREF underChild;     // what the bitmap shows where the child is
        std::size_t childPaints; // after the parent is invalidated over the child
    };
    const Case cases[] = {
        {"the child paints over its parent and again after it", 0, kGreen, 2},
        {"WS_CLIPCHILDREN keeps the parent off the child", WS_CLIPCHILDREN, kGreen, 1},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset window system with the log class registered again, so
        // paints of the previous case do not count.
        win_testing::ResetWindowSystem();
        RegisterLogClass();
        WindowLog parentLog, childLog;
        Painter parentPainter{kBlue, {}}, childPainter{kGreen, {}};
        parentLog.handler = std::ref(parentPainter);
        childLog.handler = std::ref(childPainter);
        HWND parent =
            CreateLoggedAt(&parentLog, kLogClass, WS_POPUP | WS_VISIBLE | c.parentStyle, {0, 0, 100, 100});
        CreateLoggedAt(&childLog, kLogClass, WS_CHILD | WS_VISIBLE, {20, 20, 60, 60}, parent, 1);
        Pump();
        auto picture = WindowPicture(parent);
        EXPECT_EQ(picture.ColorAt(19, 19), kBlue) << c.name;
        EXPECT_EQ(picture.ColorAt(20, 20), c.underChild) << c.name;
        EXPECT_EQ(picture.ColorAt(59, 59), c.underChild) << c.name;
        EXPECT_EQ(picture.ColorAt(60, 60), kBlue) << c.name;
        // The parent's area over the child: the child repaints its part, in its coordinates.
        RECT over{30, 30, 40, 40};
        // {30,30,40,40} lies inside the child at origin (20,20), which is {10,10,20,20} in the
        // child's coordinates; without WS_CLIPCHILDREN the child is invalidated too and paints
        // again, and with it the parent cannot draw over the child, so (35,35) stays green either
        // way.
        InvalidateRect(parent, &over, FALSE);
        Pump();
        ASSERT_EQ(childPainter.updates.size(), c.childPaints) << c.name;
        RECT inChild{10, 10, 20, 20};
        if (c.childPaints == 2) {
            EXPECT_TRUE(EqualRect(&childPainter.updates[1], &inChild)) << c.name;
        }
        EXPECT_EQ(parentPainter.updates.size(), 2u) << c.name;
        EXPECT_EQ(WindowPicture(parent).ColorAt(35, 35), kGreen) << c.name;
    }
}

TEST_F(Painting, TheFrameIsDrawnWithTheCaptionInTheActiveColour)
{
    WindowLog log;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnWhite";
    // A system colour index plus one, passed as the brush, is the Win32 convention for a class
    // background of that colour.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND frame = CreateWindowEx(0, "ZarnWhite", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 160, 100,
                                nullptr, nullptr, nullptr, nullptr);
    // The test expects other, created last, to be active, so its caption has the active colour and
    // frame's the inactive one; (60,10) is in window coordinates, inside the caption.
    HWND other = CreateWindowEx(0, "ZarnWhite", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 50, 160, 100,
                                nullptr, nullptr, nullptr, nullptr);
    Pump();
    auto active = WindowPicture(other);
    auto inactive = WindowPicture(frame);
    EXPECT_EQ(active.ColorAt(60, 10), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(inactive.ColorAt(60, 10), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(active.ColorAt(80, 60), GetSysColor(COLOR_WINDOW)); // the erased client area
    if (const char* dir = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(other, std::string(dir) + "/frame.png"));
    }
}

} // namespace

namespace {

TEST_F(Painting, WindowFromDCNamesTheWindowEachDcDrawsFor)
{
    WindowLog log;
    HWND parent = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND child = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {20, 20, 60, 60}, parent, 1);
    HWND painted = nullptr;
    // Set after both windows exist, and it answers only the child's WM_PAINT; everything else
    // falls through.
    log.handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT || hwnd != child) return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        painted = WindowFromDC(ps.hdc);
        EndPaint(hwnd, &ps);
        return 0;
    };
    InvalidateRect(child, nullptr, FALSE);
    Pump();
    EXPECT_EQ(painted, child);
    // The client DC and the whole-window DC map to the windows they were taken for, while the
    // memory DC maps to none.
    HDC client = GetDC(parent), whole = GetWindowDC(child), memory = CreateCompatibleDC(client);
    EXPECT_EQ(WindowFromDC(client), parent);
    EXPECT_EQ(WindowFromDC(whole), child);
    EXPECT_EQ(WindowFromDC(memory), nullptr);
    DeleteDC(memory);
    ReleaseDC(child, whole);
    ReleaseDC(parent, client);
    EXPECT_EQ(WindowFromDC(client), nullptr); // released
    EXPECT_EQ(WindowFromDC(nullptr), nullptr);
}

} // namespace
