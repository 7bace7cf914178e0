// Scrolling a window's pixels, erasing at once, the class styles that change
// where a window may draw, and WM_PARENTNOTIFY.

#include "platform/gdi/gdi.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

using namespace win_tests;

namespace {

using Redraw = WinTest;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Paints the client area in rows: row y in grey level 10 * (y / 10), so the
// picture shows where each row went.
std::optional<LRESULT> PaintRows(HWND hwnd, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    for (int band = 0; band < 10; ++band) {
        HBRUSH brush = CreateSolidBrush(RGB(band * 20, band * 20, band * 20));
        RECT r{0, band * 10, 100, band * 10 + 10};
        FillRect(hdc, &r, brush);
        DeleteObject(brush);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

BYTE Grey(const BitmapPixels& p, int x, int y)
{
    return GetRValue(p.ColorAt(x, y));
}

TEST_F(Redraw, ScrollWindowExMovesPixelsAndLeavesTheUncoveredStripToRepaint)
{
    struct Case {
        const char* name;
        int dy;
        const RECT* scroll;
        const RECT* clip;
        RECT uncovered;
        int greyAt35; // the band seen at y 35 after scrolling
        int greyAt5;  // the band seen at y 5
    };
    static const RECT kUpper{0, 0, 100, 50}, kMiddle{0, 20, 100, 60};
    const Case cases[] = {
        {"everything up by 10", -10, nullptr, nullptr, {0, 90, 100, 100}, 80, 20},
        {"only the upper half, down by 10", 10, &kUpper, &kUpper, {0, 0, 100, 10}, 40, -1},
        {"the middle only, up by 10 and out of it", -10, &kMiddle, nullptr, {0, 50, 100, 60}, 80, 0},
    };
    for (const auto& c : cases) {
        WindowLog log;
        log.handler = PaintRows;
        HWND w = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
        Pump();
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        RECT box{};
        EXPECT_EQ(ScrollWindowEx(w, 0, c.dy, c.scroll, c.clip, update, &box, 0), SIMPLEREGION) << c.name;
        EXPECT_TRUE(EqualRect(&box, &c.uncovered)) << c.name;
        // Without SW_INVALIDATE nothing is left to paint, so the picture shows the moved pixels.
        RECT pending;
        EXPECT_FALSE(GetUpdateRect(w, &pending, FALSE)) << c.name;
        auto picture = WindowPicture(w);
        EXPECT_EQ(Grey(picture, 50, 35), c.greyAt35) << c.name;
        if (c.greyAt5 >= 0) {
            EXPECT_EQ(Grey(picture, 50, 5), c.greyAt5) << c.name;
        }
        DeleteObject(update);
        DestroyWindow(w);
    }
}

TEST_F(Redraw, ScrollWindowInvalidatesTheStripAndMovesChildrenAndPendingUpdates)
{
    WindowLog log, childLog;
    log.handler = PaintRows;
    HWND w = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND child = CreateLoggedAt(&childLog, kLogClass, WS_CHILD | WS_VISIBLE, {10, 40, 30, 50}, w, 1);
    Pump();
    RECT pendingBefore{0, 60, 100, 70};
    InvalidateRect(w, &pendingBefore, FALSE);
    ASSERT_TRUE(ScrollWindow(w, 0, -5, nullptr, nullptr));
    // The pending area moved up with its pixels; the bottom strip joined it.
    RECT pending;
    ASSERT_TRUE(GetUpdateRect(w, &pending, FALSE));
    EXPECT_EQ(pending.top, 55);
    EXPECT_EQ(pending.bottom, 100);
    RECT where;
    GetWindowRect(child, &where);
    EXPECT_EQ(where.top, 35);
    log.messages.clear();
    Pump();
    EXPECT_EQ(log.Count(WM_ERASEBKGND), 1); // ScrollWindow erases what it uncovers
    // A window of another process, or none: an error.
    EXPECT_EQ(ScrollWindowEx(nullptr, 0, 1, nullptr, nullptr, nullptr, nullptr, 0), ERROR);
}

TEST_F(Redraw, EraseNowErasesAtOnceAndLeavesThePaintForLater)
{
    WindowLog log;
    log.handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_ERASEBKGND) return 1; // erased
        return std::nullopt;
    };
    HWND w = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
    HWND child = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {5, 5, 15, 15}, w, 1);
    Pump();
    log.messages.clear();
    ASSERT_TRUE(
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW));
    EXPECT_EQ(log.MessagesOf(w), std::vector<UINT>{WM_ERASEBKGND});
    EXPECT_EQ(log.MessagesOf(child), std::vector<UINT>{WM_ERASEBKGND});
    Pump();
    // The paints come later, without erasing again.
    EXPECT_EQ(log.Count(WM_ERASEBKGND), 2);
    EXPECT_EQ(log.Count(WM_PAINT), 2);

    // RDW_NOCHILDREN keeps the invalidation to the window itself.
    log.messages.clear();
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_ERASENOW | RDW_NOERASE);
    EXPECT_EQ(log.Count(WM_ERASEBKGND), 0);
    Pump();
    EXPECT_EQ(log.MessagesOf(w), std::vector<UINT>{WM_PAINT});
    EXPECT_TRUE(log.MessagesOf(child).empty());
}

// Draws a black square at (-10, -10)-(30, 30) of its client area through GetDC.
void DrawBeyond(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    RECT r{-10, -10, 30, 30};
    FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(hwnd, hdc);
}

TEST_F(Redraw, AParentDcChildDrawsOverItsParentUnlessTheParentClipsChildren)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnParentDc";
    wc.style = CS_PARENTDC;
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.lpszClassName = "ZarnOwnDc";
    wc.style = 0;
    ASSERT_NE(RegisterClass(&wc), 0);
    struct Case {
        const char* cls;
        DWORD parentStyle;
        COLORREF outside; // what the parent shows left of and above the child
    };
    const Case cases[] = {
        {"ZarnParentDc", 0, kBlack},
        {"ZarnOwnDc", 0, kWhite},
        {"ZarnParentDc", WS_CLIPCHILDREN, kWhite},
    };
    for (const auto& c : cases) {
        WindowLog log;
        log.handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg != WM_PAINT) return std::nullopt;
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            FillRect(hdc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            EndPaint(hwnd, &ps);
            return 0;
        };
        HWND parent = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE | c.parentStyle, {0, 0, 60, 60});
        HWND child = CreateWindowEx(0, c.cls, "", WS_CHILD | WS_VISIBLE, 20, 20, 20, 20, parent, nullptr,
                                    nullptr, nullptr);
        Pump();
        DrawBeyond(child);
        auto picture = WindowPicture(parent);
        EXPECT_EQ(picture.ColorAt(15, 15), c.outside) << c.cls << " " << c.parentStyle;
        EXPECT_EQ(picture.ColorAt(25, 25), kBlack) << c.cls; // its own area
        EXPECT_EQ(picture.ColorAt(52, 52), kWhite) << c.cls; // beyond what it drew
        DestroyWindow(parent);
    }
}

TEST_F(Redraw, HidingASaveBitsPopupRepaintsNothingBelowIt)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnSaveBits";
    wc.style = CS_SAVEBITS;
    ASSERT_NE(RegisterClass(&wc), 0);
    WindowLog log;
    HWND below = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND popup = CreateWindowEx(WS_EX_TOPMOST, "ZarnSaveBits", "", WS_POPUP, 20, 20, 30, 30, nullptr, nullptr,
                                nullptr, nullptr);
    ShowWindow(popup, SW_SHOWNA); // as menus and tool tips show, leaving the activation alone
    Pump();
    log.messages.clear();
    ShowWindow(popup, SW_HIDE);
    Pump();
    EXPECT_EQ(log.Count(WM_PAINT), 0);
    EXPECT_EQ(WindowFromPoint(POINT{30, 30}), below);
}

TEST_F(Redraw, ParentsHearOfTheirChildrenComingGoingAndBeingClicked)
{
    WindowLog top, middle;
    HWND frame = CreateLoggedAt(&top, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND panel = CreateLoggedAt(&middle, kLogClass, WS_CHILD | WS_VISIBLE, {10, 10, 150, 150}, frame, 7);
    WindowLog leafLog;
    HWND leaf = CreateLoggedAt(&leafLog, kLogClass, WS_CHILD | WS_VISIBLE, {20, 20, 60, 60}, panel, 9);
    HWND quiet = CreateLoggedAt(&leafLog, kLogClass, WS_CHILD | WS_VISIBLE, {80, 80, 100, 100}, panel, 11,
                                WS_EX_NOPARENTNOTIFY);
    Pump();
    auto notes = [](const WindowLog& log) {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        for (const auto& m : log.messages)
            if (m.message == WM_PARENTNOTIFY) out.emplace_back(m.wParam, m.lParam);
        return out;
    };
    const auto created = MAKEWPARAM(WM_CREATE, 9);
    // The leaf's creation reaches its parent and the frame; the quiet one's reaches nobody.
    EXPECT_EQ(notes(middle),
              (std::vector<std::pair<WPARAM, LPARAM>>{{created, reinterpret_cast<LPARAM>(leaf)}}));
    EXPECT_EQ(notes(top).size(), 2u); // the panel's own creation, then the leaf's
    EXPECT_EQ(notes(top).back().first, created);

    // A press on the leaf: each ancestor gets the point in its own client coordinates.
    middle.messages.clear();
    top.messages.clear();
    win_input::Click(POINT{10 + 20 + 5, 10 + 20 + 6});
    Pump();
    ASSERT_EQ(notes(middle).size(), 1u);
    EXPECT_EQ(notes(middle)[0].first, MAKEWPARAM(WM_LBUTTONDOWN, 0));
    EXPECT_EQ(notes(middle)[0].second, MAKELPARAM(25, 26));
    ASSERT_EQ(notes(top).size(), 1u);
    EXPECT_EQ(notes(top)[0].second, MAKELPARAM(35, 36));
    // Over the quiet child nobody hears of it.
    middle.messages.clear();
    win_input::Click(POINT{10 + 85, 10 + 85});
    Pump();
    EXPECT_TRUE(notes(middle).empty());

    // Destroying the leaf is announced before it goes.
    middle.messages.clear();
    DestroyWindow(leaf);
    EXPECT_EQ(notes(middle), (std::vector<std::pair<WPARAM, LPARAM>>{
                                 {MAKEWPARAM(WM_DESTROY, 9), reinterpret_cast<LPARAM>(leaf)}}));
    (void)quiet;
}

} // namespace
