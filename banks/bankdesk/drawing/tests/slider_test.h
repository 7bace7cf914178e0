#pragma once
// A parent that records its sliders' scroll messages, and a slider set up
// as the bank manager sets up its own (skin, thumb, steps), for the slider
// tests.

#include "banks/bankdesk/drawing/skin_slider.h"
#include "banks/bankdesk/drawing/tests/drawing_test.h"

#include <vector>

namespace bank_drawing_tests {

// One WM_HSCROLL or WM_VSCROLL as the parent received it.
struct ScrollRecord {
    bool vertical;
    WORD code;
    WORD value;
    HWND slider;
    bool operator==(const ScrollRecord&) const = default;
};

class CScrollRecorder : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    std::vector<ScrollRecord> scrolls;
    // The codes received, in order.
    std::vector<WORD> Codes() const;

  private:
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
};

class SliderTest : public DrawingTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A slider child of the recorder at the rectangle (client pixels), its
    // range, value and thumb set; vertical when asked.
    void MakeSlider(CSkinSlider& slider, const RECT& rect, bool vertical, int minimum, int maximum, int value,
                    int thumb, UINT id = 2000);
    // A client point of a window on the screen.
    static POINT OnScreen(HWND hwnd, int x, int y);

    CScrollRecorder recorder; // a child of the parent window, filling it
};

} // namespace bank_drawing_tests
