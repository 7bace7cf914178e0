// The hand-over message reaches the mixer's window only from the user's own
// processes: the window layer drops a post whose sender runs as another
// user, so nobody else can make the mixer open a file.

#include "mixer/app/mixdesk_messages.h"

#include "platform/os/places.h"
#include "platform/testing/patience.h"
#include "platform/testing/program_run.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/testing/win_testing.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(ForeignPost, AnotherUsersHandOverNeverArrives)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can post as another user";
    win_testing::ResetWindowSystem();
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnMixerMainFrame";
    RegisterClass(&wc);
    const HWND window = CreateWindowEx(0, "ZarnMixerMainFrame", "Zarn Mixer", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                     nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    testing_support::ProgramOptions options;
    options.env["DISPLAY"] = std::nullopt;
    const testing_support::ProgramRun peer = testing_support::RunProgram(
        places::InstallDir() / "mixdesk_foreign_poster", {std::to_string(HwndValue(window))}, options);
    ASSERT_EQ(peer.exitCode, 0) << peer.err;
    ASSERT_EQ(peer.out, "posted\n");

    // Both datagrams were sent before the peer ended; the inbox takes them
    // in order, so once the first is in, the second has been judged.
    bool own = false, handOver = false;
    testing_support::Eventually([&] {
        MSG msg;
        while (PeekMessage(&msg, window, 0, 0, PM_REMOVE)) {
            own = own || msg.message == WM_USER + 1;
            handOver = handOver || msg.message == WM_MIXDESK_OPEN_SHELL_FILE;
        }
        return own;
    });
    MSG msg;
    while (PeekMessage(&msg, window, 0, 0, PM_REMOVE))
        handOver = handOver || msg.message == WM_MIXDESK_OPEN_SHELL_FILE;
    EXPECT_TRUE(own);
    EXPECT_FALSE(handOver);
    DestroyWindow(window);
    win_testing::ResetWindowSystem();
}

} // namespace
