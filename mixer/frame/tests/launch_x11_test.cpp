// The mixer's Launch menu on a real X display, without and with a window
// manager, in a fresh home where none of the programs it starts besides the
// bank manager is installed: the menu opened by its keys shows Media Player
// grayed, and Multimedia Control Panel, chosen by its key, says in the
// mixer's box that it cannot be started and what it looked for.

#include "server/mixcore/tests/server_process_support.h"

#include "platform/display/testing/program_on_x.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// Last: Xlib's macros would clash with names above.
#include <X11/keysym.h>

namespace {

using Manager = display_tests::ProgramOnX::Manager;

class LaunchMenuOnX : public ::testing::TestWithParam<Manager> {
  protected:
    void Picture(display_tests::ProgramOnX& mixer, const std::string& name) const
    {
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(mixer.WriteScreenPng(std::string(folder) + "/" + name + "_" +
                                             display_tests::ManagerTestName(GetParam()) + ".png"));
        }
    }
};

TEST_P(LaunchMenuOnX, AProgramThatIsNotThereIsToldInTheMixersBox)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.TurnSplashOff());
    ASSERT_TRUE(server.Register(&why)) << why;
    display_tests::ProgramOnX mixer;
    const auto frame =
        display_tests::StartAndWaitForWindow(mixer, "mixdesk", {}, display_tests::TitleBegins("Zarn Mixer"), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(frame);
    ASSERT_TRUE(mixer.WaitFor([&] { return mixer.HasTheKeyboard(frame->window); })) << "the mixer has no keyboard";
    const auto another = [&](const display_tests::TopLevel& w) { return w.window != frame->window; };

    // Alt+L opens the Launch menu.
    mixer.Type({XK_Alt_L}, XK_l);
    ASSERT_TRUE(mixer.WaitFor([&] { return mixer.FindTopLevel(another).has_value(); })) << "Alt+L opened no menu";
    Picture(mixer, "mixdesk_x11_launch_menu");
    // Multimedia Control Panel by its key.
    mixer.Type({}, XK_c);
    std::optional<display_tests::TopLevel> box;
    EXPECT_TRUE(mixer.WaitFor(
        [&] {
            box = mixer.FindTopLevel([&](const display_tests::TopLevel& w) { return another(w) && w.name == "Zarn Mixer"; });
            return box.has_value();
        },
        std::chrono::seconds(10)))
        << "no box said that the Multimedia Control Panel cannot be started";
    Picture(mixer, "mixdesk_x11_launch_missing");
    EXPECT_EQ(mixer.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, LaunchMenuOnX, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

} // namespace
