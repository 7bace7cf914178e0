/*
 * Scaffolding for the slider tests. A recorder window appends every WM_HSCROLL and WM_VSCROLL it
 * receives to `scrolls`, in arrival order. The fixture creates that recorder over the parent's
 * whole client area and makes sliders as its children. As a result, every scroll notification a
 * test slider sends to its parent ends up in `scrolls` for the test to check.
 */
#include "banks/bankdesk/drawing/tests/slider_test.h"

#include "platform/win/windows/window_geometry.h"

namespace bank_drawing_tests {

const MessageMap& CScrollRecorder::ThisMessageMap()
{
    // Built once and chained to CWnd's map, so messages the recorder does not handle go on to
    // CWnd.
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::Message(WM_HSCROLL, &CScrollRecorder::OnHScroll),
                                    on::Message(WM_VSCROLL, &CScrollRecorder::OnVScroll),
                                });
    return map;
}

std::vector<WORD> CScrollRecorder::Codes() const
{
    std::vector<WORD> codes;
    for (const ScrollRecord& s : scrolls)
        codes.push_back(s.code);
    return codes;
}

LRESULT CScrollRecorder::OnHScroll(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam is the scroll code and the high word the position. lParam holds the
    // sending slider's window handle.
    scrolls.push_back({false, LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)),
                       HwndFromValue(static_cast<DWORD>(lParam))});
    return 0;
}

LRESULT CScrollRecorder::OnVScroll(WPARAM wParam, LPARAM lParam)
{
    scrolls.push_back({true, LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)),
                       HwndFromValue(static_cast<DWORD>(lParam))});
    return 0;
}

void SliderTest::SetUp()
{
    DrawingTest::SetUp();
    RECT client{};
    parent.GetClientRect(&client);
    ASSERT_TRUE(recorder.CreateEx(0, AfxWndClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client,
                                  &parent, 1));
}

void SliderTest::TearDown()
{
    // The recorder is destroyed here, before the base fixture's teardown runs.
    recorder.DestroyWindow();
    DrawingTest::TearDown();
}

void SliderTest::MakeSlider(CSkinSlider& slider, const RECT& rect, bool vertical, int minimum, int maximum,
                            int value, int thumb, UINT id)
{
    // A vertical slider ORs style bit 1 into its style.
    ASSERT_TRUE(slider.Create(WS_VISIBLE | WS_TABSTOP | (vertical ? 1u : 0u), rect, &recorder, id));
    slider.SetRange(minimum, maximum);
    slider.SetPos(value, FALSE);
    slider.SetThumbSize(thumb);
    // The skin origin is 0, 0, so the slider copies the skin from its top left corner.
    slider.SetSkin(&skin, 0, 0);
    slider.PrepareDrawing();
    slider.Invalidate();
    slider.UpdateWindow();
}

POINT SliderTest::OnScreen(HWND hwnd, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

} // namespace bank_drawing_tests
