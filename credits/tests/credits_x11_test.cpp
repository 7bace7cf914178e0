// The About box as a user opens it: the mixer runs on a real X display (a
// private Xvfb), its About command opens the credits dialog there as a
// mapped 592 x 494 window, and OK closes it again while the mixer runs on.

#include "credits/credits_shared.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/afx/command_ids.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned kCreditsWidth = 592, kCreditsHeight = 494;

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
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    display_tests::ProgramOnX mixer;
    const auto started = mixer.Start("mixdesk", {}, &why);
    if (started == display_tests::ProgramOnX::Started::NoXServer) GTEST_SKIP() << why;
    ASSERT_EQ(started, display_tests::ProgramOnX::Started::Running) << why;

    const auto creditsShown = [&] {
        return mixer.FindTopLevel(display_tests::SizeIs(kCreditsWidth, kCreditsHeight)).has_value();
    };
    HWND frame = nullptr;
    ASSERT_TRUE(mixer.WaitFor([&] { return (frame = MixerFrame()) != nullptr; })) << "the mixer's window never showed";
    EXPECT_FALSE(creditsShown());

    PostMessage(frame, WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_TRUE(mixer.WaitFor(creditsShown)) << "no credits window on the display";
    // The session's record of the open dialog is written once the dialog stands.
    HWND credits = nullptr, owner = nullptr;
    EXPECT_TRUE(mixer.WaitFor([&] { return CreditsShared::FindOpenDialog(&credits, &owner); }));
    EXPECT_EQ(owner, frame);

    if (credits) {
        PostMessage(credits, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(mixer.WaitFor([&] { return !creditsShown(); })) << "the credits stayed on the display";
        EXPECT_TRUE(mixer.WaitFor([&] { return !CreditsShared::FindOpenDialog(&credits, &owner); }));
    }
    EXPECT_TRUE(IsWindow(frame)) << "the mixer runs on";
    EXPECT_EQ(mixer.End(), 0);
}

} // namespace
