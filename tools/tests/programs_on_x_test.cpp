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
    const auto first = display_tests::StartAndWaitForWindow(display, programs[0].program, {},
                                                            display_tests::TitleBegins(programs[0].title), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(first);
    std::vector<std::unique_ptr<win_testing::PeerProcess>> others;
    for (const Started& next : {programs[1], programs[2]}) {
        others.push_back(display.StartAnother(next.program, {}));
        ASSERT_TRUE(others.back()) << next.program;
    }
    // Each window where it settles (a window manager places a window it
    // takes in a moment after it shows): no two at the same place.
    std::vector<std::optional<display_tests::TopLevel>> shown(std::size(programs));
    const auto apart = [&] {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (!(shown[i] = display.FindTopLevel(display_tests::TitleBegins(programs[i].title)))) return false;
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->x == shown[j]->x && shown[i]->y == shown[j]->y) return false;
        return true;
    };
    EXPECT_TRUE(display.WaitFor(apart)) << [&] {
        std::string where;
        for (std::size_t i = 0; i < shown.size(); ++i)
            where += std::string(" ") + programs[i].program + (shown[i] ? " at " + std::to_string(shown[i]->x) + ", " +
                                                                               std::to_string(shown[i]->y)
                                                                         : " not shown");
        return where;
    }();
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/programs_on_x" +
                                           (GetParam() == ProgramOnX::Manager::Openbox ? "_openbox" : "") + ".png"));
    }

    for (auto& other : others) {
        other->Signal(SIGTERM);
        other->Wait();
    }
    display.End();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramsOnX, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

} // namespace
