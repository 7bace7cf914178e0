#pragma once
// The controls' window tests: a fresh window system, the test clock, the
// test module as the resource module, the drawing tables and the control
// skin (control_art.h) as the skin, and a host window on the screen holding
// the controls under test. Input is injected as a person's would be
// (input_injector.h) and the queue pumped until quiet.

#include "controls/dib.h"
#include "controls/testing/control_art.h"
#include "controls/testing/test_module.h"
#include "platform/afx/wnd.h"
#include "platform/win/core/test_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls_test {

// The skin's panel tiled over a client area from its top-left corner.
void TileSkinPanel(HDC dc, const RECT& client);

// A borderless top-level window at (kHostX, kHostY) on the screen showing
// the skin's panel, with captions; it records the commands and auto-repeat
// steps its children send it.
class CTestHost : public CWnd {
  public:
    static constexpr int kHostX = 100;
    static constexpr int kHostY = 80;

    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    BOOL Create(int width, int height);
    // A caption drawn in the host at (x, y).
    void AddCaption(int x, int y, const std::string& text);

    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Received> received; // WM_COMMAND and WM_AUTOREPEAT_STEP, in order
    int Count(UINT message) const;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  protected:
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();

  private:
    struct Caption {
        int x, y;
        std::string text;
    };
    std::vector<Caption> captions_;
};

class ControlTest : public ::testing::Test {
  protected:
    ControlTest();
    ~ControlTest() override;
    void SetUp() override;
    void TearDown() override;

  public:
    // Retrieves and dispatches until nothing is waiting (paints included).
    static void Pump();

    // A point in a window's client area, on the screen.
    static POINT OnScreen(HWND window, POINT client);
    // The mouse over a window's client point; with a button down it drags.
    void MoveTo(HWND window, POINT client);
    // Press, release (each pumped); a click is one second after the last
    // input, so that it never makes a double click with an earlier one.
    void Press(HWND window, POINT client);
    void Release();
    void Click(HWND window, POINT client);
    // A second click at once: a double click on a CS_DBLCLKS window.
    void ClickAgain(HWND window, POINT client);
    void Key(int virtualKey);
    void Wheel(int delta);
    // A press from (from) moved one pixel at a time to (to), then released.
    void Drag(HWND window, POINT from, POINT to, bool release = true);

    // The host resized at its place.
    void SizeHost(int width, int height);

    // The cursor's show count (0: shown, -1: hidden once).
    static int PointerShowCount();

    // The host's picture compared with tests/data/<name>; written to
    // ZARN_WRITE_PICTURES when set.
    void ExpectHostPicture(const std::string& name);

  protected:
    TestClock clock_{1000};
    ControlsTestModule module_;
    CDib skin_;
    CTestHost host_;
};

} // namespace controls_test
