// The suite's small programs started one after another on one X display (a
// private Xvfb, without and with a window manager), as a user starts them
// from a desktop: none keeps a place of its own, and each opens at a place
// of its own instead of on top of the one before.

#include "server/mixcore/tests/server_process_support.h"

#include "platform/display/testing/program_on_x.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using display_tests::ProgramOnX;

class ProgramsOnX : public ::testing::TestWithParam<ProgramOnX::Manager> {};

TEST_P(ProgramsOnX, ProgramsStartedOneAfterAnotherOpenAtPlacesOfTheirOwn)
{
    // The MIDI remote reaches the engine; the codec panel the card.
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    struct Started {
        const char* program;
        const char* title;
    };
    const Started programs[] = {
        {"midiremote", "Midiremote"}, {"codecpanel", "Orvane mixer"}, {"wavrate", "Qor Systems Sample Rate Converter"}};

    ProgramOnX display;
    std::vector<display_tests::TopLevel> shown;
    const auto first = display_tests::StartAndWaitForWindow(display, programs[0].program, {},
                                                            display_tests::TitleBegins(programs[0].title), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(first);
    shown.push_back(*first);
    std::vector<std::unique_ptr<win_testing::PeerProcess>> others;
    for (const Started& next : {programs[1], programs[2]}) {
        others.push_back(display.StartAnother(next.program, {}));
        ASSERT_TRUE(others.back()) << next.program;
        std::optional<display_tests::TopLevel> window;
        ASSERT_TRUE(display.WaitFor(
            [&] { return (window = display.FindTopLevel(display_tests::TitleBegins(next.title))).has_value(); }))
            << next.program << "'s window did not show";
        shown.push_back(*window);
    }
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/programs_on_x" +
                                           (GetParam() == ProgramOnX::Manager::Openbox ? "_openbox" : "") + ".png"));
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].x == shown[j].x && shown[i].y == shown[j].y)
                << programs[i].program << " and " << programs[j].program << " both at " << shown[i].x << ", "
                << shown[i].y;

    for (auto& other : others) {
        other->Signal(SIGTERM);
        other->Wait();
    }
    display.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramsOnX,
                         ::testing::Values(ProgramOnX::Manager::Without, ProgramOnX::Manager::Openbox),
                         [](const ::testing::TestParamInfo<ProgramOnX::Manager>& info) {
                             return info.param == ProgramOnX::Manager::Without ? std::string("WithoutOne")
                                                                                : std::string("UnderOpenbox");
                         });

} // namespace
