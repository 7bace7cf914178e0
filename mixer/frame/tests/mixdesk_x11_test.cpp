// The mixdesk program as a user starts it on a real X display (a private
// Xvfb): its main window appears there, and a click made with XTest on the
// command button panel's stereo-mix mute reaches the engine, as a second
// client of the engine server reads back.

#include "mixer/frame/command_buttons.h"
#include "mixer/frame/tests/frame_fixture.h"
#include "server/interface/izarnvarimix.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/com/com.h"
#include "platform/display/testing/private_x_server.h"
#include "platform/os/process.h"
#include "platform/win/testing/peer_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

namespace frame_tests {
namespace {

using mixcore_tests::Eventually;
using mixcore_tests::ServerPids;
using mixcore_tests::SetCard;

// Waits up to a minute: the program and the engine server start meanwhile.
template <typename Done> bool Within(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string WindowName(Display* x, Window w)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(x, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return name;
}

// The mapped top-level X window whose name begins with `title`; None when none.
Window FindXWindow(Display* x, const std::string& title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
            WindowName(x, children[i]).rfind(title, 0) == 0)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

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

    display_tests::PrivateXServer server;
    std::string why;
    if (!server.Start(&why)) GTEST_SKIP() << why;
    ProcessOptions registration;
    registration.wait = true;
    const ProcessResult registered = StartProcess({"mixcore", "-RegServer"}, registration);
    ASSERT_TRUE(registered.started && registered.exitCode == 0) << registered.error;
    SetCard(true, true);

    // The program shows its windows on the private display.
    const char* own = std::getenv("DISPLAY");
    const std::optional<std::string> saved = own ? std::optional<std::string>(own) : std::nullopt;
    setenv("DISPLAY", server.Name().c_str(), 1);
    win_testing::PeerProcess mixer("mixdesk", {});
    if (saved)
        setenv("DISPLAY", saved->c_str(), 1);
    else
        unsetenv("DISPLAY");
    ASSERT_TRUE(mixer.started());

    Display* x = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(x, nullptr);
    Window frame = None;
    EXPECT_TRUE(Within([&] { return (frame = FindXWindow(x, "Zarn Mixer")) != None; }));

    CoInitialize(nullptr);
    {
        ComPtr<IZarnVarimix> engine;
        ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                   engine.ReceiveVoid()),
                  S_OK);
        ASSERT_EQ(engine->ZarnGetStereoMixMute(), S_FALSE) << "the stereo mix starts unmuted";

        if (frame != None) {
            // The frame's place and size on the X screen, once it stands still
            // (the view fits the frame's width after its first update).
            int left = 0, top = 0;
            unsigned int width = 0, height = 0;
            auto measure = [&] {
                Window root = 0, child = 0;
                int gx = 0, gy = 0;
                unsigned int border = 0, depth = 0;
                XGetGeometry(x, frame, &root, &gx, &gy, &width, &height, &border, &depth);
                XTranslateCoordinates(x, frame, root, 0, 0, &left, &top, &child);
                return std::tuple(left, top, width, height);
            };
            auto before = measure();
            EXPECT_TRUE(Within([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                return std::exchange(before, measure()) == before;
            }));
            const int clickX = left + static_cast<int>(width) - offset->x;
            const int clickY = top + static_cast<int>(height) - offset->y;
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
            EXPECT_TRUE(muted) << "the click at " << clickX << ", " << clickY << " (frame " << left << ", " << top
                               << ", " << width << " x " << height << ") did not mute the stereo mix";
        }
        engine = nullptr;
    }
    XCloseDisplay(x);
    mixer.Signal(SIGTERM);
    EXPECT_EQ(mixer.Wait(), 0);
    SetCard(true, false); // the server ends with the card
    Eventually([] { return ServerPids().empty(); });
    for (int pid : ServerPids()) ::kill(pid, SIGKILL);
    CoUninitialize();
}

} // namespace
} // namespace frame_tests
