// The main frame shown on a real X display (a private Xvfb, without and with
// a window manager) by the X11 backend of the test's own process, on the
// recording engine: the first strip the engine adds refits the frame once,
// with no band of the frame's background left below the surface and the
// frame grown to the left as the view's rule says.

#include "mixer/frame/tests/frame_fixture.h"

#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

#include "platform/display/display.h"
#include "platform/display/display_testing.h"
#include "platform/display/testing/private_x_server.h"
#include "platform/display/testing/window_manager.h"
#include "platform/display/testing/x11_test.h"
#include "platform/win/windows/window_geometry.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace frame_tests {
namespace {

enum class Manager { Without, Openbox };

// The frame's procedure, with every change of its place or size shown on the
// X screen before the program goes on, as a backend that keeps up does.
WNDPROC g_frameProc = nullptr;
LRESULT ShownAtOnce(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CallWindowProc(g_frameProc, hwnd, msg, wParam, lParam);
    if (msg == WM_WINDOWPOSCHANGED) display_testing::Sync();
    return result;
}

class MainFrameOnX : public FrameTest, public ::testing::WithParamInterface<Manager> {
  protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        std::string why;
        if (!server_.Start(&why)) GTEST_SKIP() << "not tested on X: " << why;
        if (GetParam() == Manager::Openbox && !manager_.Start(server_.Name(), &why))
            GTEST_SKIP() << "not tested under a window manager: " << why;
        setenv("DISPLAY", server_.Name().c_str(), 1);
        std::string error;
        ASSERT_EQ(StartDisplay(&error), DisplayKind::X11) << error;
        x_ = XOpenDisplay(server_.Name().c_str());
        ASSERT_NE(x_, nullptr);
    }
    void TearDown() override
    {
        DropApp();
        StopDisplay();
        if (x_) XCloseDisplay(x_);
        unsetenv("DISPLAY");
        FrameTest::TearDown();
    }
    // Everything the backend and the X server had to say handled.
    void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            display_testing::Sync();
            XSync(x_, False);
            Pump();
        }
    }
    RECT FrameRect()
    {
        RECT r{};
        GetWindowRect(Frame()->GetSafeHwnd(), &r);
        return r;
    }
    RECT XRect(HWND hwnd) { return display_tests::ScreenRectOf(x_, display_testing::XWindowOf(hwnd)); }

    display_tests::PrivateXServer server_;
    display_tests::WindowManager manager_;
    Display* x_ = nullptr;
};

std::string DescribeRect(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           "x" + std::to_string(r.bottom - r.top);
}

TEST_P(MainFrameOnX, TheFirstStripAddedRefitsTheFrameWithoutABandBelowTheSurface)
{
    // The engine's first mixer: no input or user strips yet.
    ScriptedMixer empty = TypicalMixer();
    empty.mono.clear();
    empty.digital.clear();
    empty.user.clear();
    Script(*fake.Get(), empty);
    ASSERT_TRUE(StartMixer());
    HWND frame = Frame()->GetSafeHwnd();
    const RECT before = FrameRect();
    SetWindowPos(frame, nullptr, 40, 30, before.right - before.left, before.bottom - before.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    ASSERT_EQ(FrameRect().left, 40);
    ASSERT_EQ(FrameRect().top, 30);
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShownAtOnce)));

    // The engine tells of the first mono strip, as after a click on "add".
    fake->SetValue("ZarnGetStripCount", {std::to_string(StripMonoAnalog)}, 1);
    SendMessage(frame, WM_VARIMIX_NOTIFY, VarimixStripCreated, VarimixParamWords(StripMonoAnalog, 0));
    Settle();
    const RECT added = FrameRect();
    Picture(GetParam() == Manager::Without ? "main_frame_x11_first_strip"
                                           : "main_frame_x11_first_strip_openbox");
    // The frame grows by the strip to the left, as far as the screen's edge.
    EXPECT_EQ(added.left, 0);
    EXPECT_EQ(added.top, 30);
    EXPECT_GT(added.right - added.left, before.right - before.left);
    // A window manager carries the move out in its own time.
    RECT shown{};
    EXPECT_TRUE(display_tests::PumpUntil([&] {
        XSync(x_, False);
        shown = XRect(frame);
        return EqualRect(&shown, &added) != FALSE;
    })) << "X shows " << DescribeRect(shown) << ", the frame is " << DescribeRect(added);

    // A refit now finds nothing to change: no band of the frame below the surface.
    View()->RefitFrame();
    Settle();
    const RECT refit = FrameRect();
    EXPECT_TRUE(EqualRect(&refit, &added))
        << "after the add " << DescribeRect(added) << ", refit " << DescribeRect(refit);
    SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, MainFrameOnX, ::testing::Values(Manager::Without, Manager::Openbox),
                         [](const ::testing::TestParamInfo<Manager>& info) {
                             return info.param == Manager::Without ? std::string("WithoutOne")
                                                                   : std::string("UnderOpenbox");
                         });

} // namespace
} // namespace frame_tests
