// The mixdesk program as a user starts it on a real X display (a private
// Xvfb): its main window appears there, and a click made with XTest on the
// command button panel's stereo-mix mute reaches the engine, as a second
// client of the engine server reads back.

#include "mixer/frame/command_buttons.h"
#include "mixer/frame/tests/frame_fixture.h"
#include "server/interface/izarnvarimix.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/com/com.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/win/windows/window_geometry.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

namespace frame_tests {
namespace {

// The program on the display is measured against a frame made here on the
// recording engine: with no user strips (the engine's first mixer has none)
// the right-hand panel keeps its place from the frame's bottom-right corner
// whatever input strips show.
class MixdeskOnX : public FrameTest {
  protected:
    // Where the mute button's middle lies from the frame's bottom-right corner.
    std::optional<POINT> MuteFromBottomRight()
    {
        ScriptedMixer noUserStrips = TypicalMixer();
        noUserStrips.user.clear();
        Script(*fake.Get(), noUserStrips);
        if (!StartMixer() || !PanelButton(command_buttons::kStereoMixMute)) return std::nullopt;
        RECT frame{}, button{};
        GetWindowRect(Frame()->GetSafeHwnd(), &frame);
        GetWindowRect(PanelButton(command_buttons::kStereoMixMute), &button);
        const POINT offset{frame.right - (button.left + button.right) / 2,
                           frame.bottom - (button.top + button.bottom) / 2};
        End();
        DropApp();
        return offset;
    }
};

TEST_F(MixdeskOnX, AClickOnTheStereoMixMuteReachesTheEngine)
{
    const std::optional<POINT> offset = MuteFromBottomRight();
    ASSERT_TRUE(offset);

    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    display_tests::ProgramOnX mixer;
    const auto started = mixer.Start("mixdesk", {}, &why);
    if (started == display_tests::ProgramOnX::Started::NoXServer) GTEST_SKIP() << why;
    ASSERT_EQ(started, display_tests::ProgramOnX::Started::Running) << why;
    Display* x = mixer.X();

    std::optional<display_tests::TopLevel> frame;
    const auto mixerFrame = display_tests::TitleBegins("Zarn Mixer");
    EXPECT_TRUE(mixer.WaitFor([&] { return (frame = mixer.FindTopLevel(mixerFrame)).has_value(); }));

    CoInitialize(nullptr);
    {
        ComPtr<IZarnVarimix> engine;
        ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                   engine.ReceiveVoid()),
                  S_OK);
        ASSERT_EQ(engine->ZarnGetStereoMixMute(), S_FALSE) << "the stereo mix starts unmuted";

        if (frame) {
            // The frame's place and size on the X screen, once it stands still
            // (the view fits the frame's width after its first update).
            auto measure = [&] {
                if (const auto now = mixer.FindTopLevel(mixerFrame)) frame = now;
                return std::tuple(frame->x, frame->y, frame->width, frame->height);
            };
            auto before = measure();
            EXPECT_TRUE(mixer.WaitFor([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                return std::exchange(before, measure()) == before;
            }));
            const int clickX = frame->x + static_cast<int>(frame->width) - offset->x;
            const int clickY = frame->y + static_cast<int>(frame->height) - offset->y;
            // A click that came while the program still started may be lost:
            // a person clicks again. The engine is asked often enough to see
            // the mute even if a late first click is followed by the second.
            bool muted = false;
            for (int attempt = 0; attempt < 3 && !muted; ++attempt) {
                XTestFakeMotionEvent(x, 0, clickX, clickY, 0);
                XTestFakeButtonEvent(x, 1, True, 0);
                XTestFakeButtonEvent(x, 1, False, 0);
                XSync(x, False);
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                while (!muted && std::chrono::steady_clock::now() < deadline) {
                    muted = engine->ZarnGetStereoMixMute() == S_OK;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            EXPECT_TRUE(muted) << "the click at " << clickX << ", " << clickY << " (frame " << frame->x << ", "
                               << frame->y << ", " << frame->width << " x " << frame->height
                               << ") did not mute the stereo mix";
        }
        engine = nullptr;
    }
    EXPECT_EQ(mixer.End(), 0);
    CoUninitialize();
}

} // namespace
} // namespace frame_tests
