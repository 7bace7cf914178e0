// The About box as a user opens it: the mixer runs on a real X display (a
// private Xvfb), its About command opens the credits dialog there as a
// mapped 592 x 494 window, and OK closes it again while the mixer runs on.

#include "credits/credits_shared.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/afx/command_ids.h"
#include "platform/display/testing/private_x_server.h"
#include "platform/os/process.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/testing/peer_process.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using mixcore_tests::Eventually;
using mixcore_tests::ServerPids;
using mixcore_tests::SetCard;

constexpr unsigned kCreditsWidth = 592, kCreditsHeight = 494;

template <typename Done> bool Within(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Whether a mapped top-level X window of the credits dialog's size is on the screen.
bool CreditsShownOn(Display* x)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    bool shown = false;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return false;
    for (unsigned int i = 0; i < count && !shown; ++i) {
        XWindowAttributes a;
        shown = XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable &&
                static_cast<unsigned>(a.width) == kCreditsWidth && static_cast<unsigned>(a.height) == kCreditsHeight;
    }
    if (children) XFree(children);
    return shown;
}

// The mixer's main window among every process's windows.
HWND MixerFrame()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM into) -> BOOL {
            char text[64] = {};
            GetWindowText(window, text, sizeof text);
            if (std::string(text).rfind("Zarn Mixer", 0) != 0 || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(into) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(CreditsOnX, TheMixersAboutOpensTheCreditsOnTheDisplayAndOkClosesThem)
{
    display_tests::PrivateXServer server;
    std::string why;
    if (!server.Start(&why)) GTEST_SKIP() << why;
    ProcessOptions registration;
    registration.wait = true;
    const ProcessResult registered = StartProcess({"mixcore", "-RegServer"}, registration);
    ASSERT_TRUE(registered.started && registered.exitCode == 0) << registered.error;
    SetCard(true, true);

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
    HWND frame = nullptr;
    ASSERT_TRUE(Within([&] { return (frame = MixerFrame()) != nullptr; })) << "the mixer's window never showed";
    EXPECT_FALSE(CreditsShownOn(x));

    PostMessage(frame, WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_TRUE(Within([&] { return CreditsShownOn(x); })) << "no credits window on the display";
    // The session's record of the open dialog is written once the dialog stands.
    HWND credits = nullptr, owner = nullptr;
    EXPECT_TRUE(Within([&] { return CreditsShared::FindOpenDialog(&credits, &owner); }));
    EXPECT_EQ(owner, frame);

    if (credits) {
        PostMessage(credits, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(Within([&] { return !CreditsShownOn(x); })) << "the credits stayed on the display";
        EXPECT_TRUE(Within([&] { return !CreditsShared::FindOpenDialog(&credits, &owner); }));
    }
    EXPECT_TRUE(IsWindow(frame)) << "the mixer runs on";

    XCloseDisplay(x);
    mixer.Signal(SIGTERM);
    EXPECT_EQ(mixer.Wait(), 0);
    SetCard(true, false); // the server ends with the card
    Eventually([] { return ServerPids().empty(); });
    for (int pid : ServerPids())
        ::kill(pid, SIGKILL);
}

} // namespace
