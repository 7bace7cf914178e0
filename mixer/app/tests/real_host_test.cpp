// The real host's window and process search, on this test's own process:
// the main frame's class found by its whole name, a running program found
// by its path with case ignored, and its visible window brought forward;
// a program to launch found by its file.

#include "mixer/app/mixdesk_host.h"

#include "platform/base/ascii.h"
#include "platform/os/module.h"
#include "platform/win/core/window.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class RealHost : public ::testing::Test {
  protected:
    void SetUp() override { win_testing::ResetWindowSystem(); }
    void TearDown() override { win_testing::ResetWindowSystem(); }
    static HWND MakeWindow(const char* className, bool visible)
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = className;
        RegisterClass(&wc);
        return CreateWindowEx(0, className, "window", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 0, 0, 100,
                              80, nullptr, nullptr, nullptr, nullptr);
    }
    CMixdeskHost host;
};

TEST_F(RealHost, FindsTheMainFrameByItsClassName)
{
    EXPECT_EQ(host.FindWindowOfClass("ZarnMixerMainFrame"), nullptr);
    const HWND other = MakeWindow("ZarnMixerMainFrameToo", true);
    EXPECT_EQ(host.FindWindowOfClass("ZarnMixerMainFrame"), nullptr); // the whole name counts
    const HWND frame = MakeWindow("ZarnMixerMainFrame", true);
    EXPECT_EQ(host.FindWindowOfClass("ZarnMixerMainFrame"), frame);
    DestroyWindow(other);
    DestroyWindow(frame);
}

TEST_F(RealHost, FindsARunningProgramByItsPathWithCaseIgnored)
{
    const std::string self = ModuleFileName(nullptr).string();
    DWORD pid = 0;
    std::string upper = self;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    ASSERT_TRUE(host.FindProcessByExePath(upper, &pid));
    // The first process of that program; this one at least runs it.
    EXPECT_NE(pid, 0u);
    EXPECT_FALSE(host.FindProcessByExePath(self + ".gone", &pid));
}

TEST_F(RealHost, BringsTheProcessesVisibleWindowForward)
{
    EXPECT_FALSE(host.ActivateProcessWindow(static_cast<DWORD>(::getpid())));
    const HWND hidden = MakeWindow("HiddenOne", false);
    EXPECT_FALSE(host.ActivateProcessWindow(static_cast<DWORD>(::getpid())));
    const HWND shown = MakeWindow("ShownOne", true);
    EXPECT_TRUE(host.ActivateProcessWindow(static_cast<DWORD>(::getpid())));
    EXPECT_TRUE(IsWindowVisible(shown));
    DestroyWindow(hidden);
    DestroyWindow(shown);
}

// What a launch looks for: a file at an absolute path (links followed), or
// a program of the install folder by its name.
TEST_F(RealHost, AProgramIsThereWhenItsFileIs)
{
    const std::string self = ModuleFileName(nullptr).string();
    EXPECT_TRUE(host.ProgramExists(self));
    EXPECT_FALSE(host.ProgramExists(self + ".gone"));
    EXPECT_FALSE(host.ProgramExists(ModuleFileName(nullptr).parent_path().string())); // a folder
    EXPECT_TRUE(host.ProgramExists(ModuleFileName(nullptr).filename().string()));     // of the install folder
    EXPECT_FALSE(host.ProgramExists("no-such-program"));
    EXPECT_FALSE(host.ProgramExists(""));
}

} // namespace
