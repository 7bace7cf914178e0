// Wavrate as a user starts it on a real X display (a private Xvfb): a quit
// signal, or the display going away, while one of its message boxes is up
// ends the box first and then the program through its normal end.
#include "wavrate/app/wavrate_app.h"
#include "wavrate/app/wavrate_ids.h"
#include "wavrate/job/tests/job_test_files.h"

#include "platform/display/testing/program_on_x.h"
#include "platform/os/tool_convention.h"
#include "platform/testing/bounded_call.h"
#include "platform/testing/patience.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using display_tests::ProgramOnX;

// The caption of the program's message boxes: its name.
constexpr const char* kBoxCaption = "Wavrate";

struct EndCase {
    const char* name;
    std::function<void(ProgramOnX&)> end;
    int status;
};

// How a session ends a program under a box: Ctrl-C, `kill`, the X server
// ending with the session.
const EndCase kEnds[] = {
    {"SIGINT", [](ProgramOnX& x) { x.Program().Signal(SIGINT); }, 0},
    {"SIGTERM", [](ProgramOnX& x) { x.Program().Signal(SIGTERM); }, 0},
    {"the display's end", [](ProgramOnX& x) { x.EndXServer(); }, kToolDisplayLost},
};

// Whether the program's box is up: its window, as the user's window table lists it.
bool BoxIsUp()
{
    return FindWindow(WC_DIALOG, kBoxCaption) != nullptr;
}

// Named on the command line, a file that is not there: the start says
// "Error! <file> does not exist." before the window shows. The end then
// comes under that box, with the frame made and its view being set up: the
// box goes at once (an idle program has nothing to finish first), and the
// program ends.
TEST(WavrateUnderItsStartBox, EachEndOfTheSessionEndsItThroughItsNormalEnd)
{
    const std::string missing = (job_test::CasePath("missing/x").parent_path() / "bad.wav").string();
    for (const EndCase& c : kEnds) {
        SCOPED_TRACE(c.name);
        ProgramOnX display;
        const auto box = display_tests::StartAndWaitForWindow(display, "wavrate", {missing},
                                                              display_tests::TitleIs(kBoxCaption));
        if (IsSkipped()) return;
        ASSERT_TRUE(box);
        ASSERT_TRUE(BoxIsUp());
        c.end(display);
        ASSERT_TRUE(testing_support::Eventually([] { return !BoxIsUp(); }, testing_support::kPromptly))
            << "the box stayed up after the end came";
        EXPECT_EQ(display.Program().Wait(), c.status);
    }
}

// The summary at the end of a conversion ("1 file converted successfully.
// ..."), shown from the batch's timer inside the running program: SIGTERM
// under it ends the program normally once the batch has put itself away.
TEST(WavrateUnderItsSummaryBox, SigtermEndsItThroughItsNormalEnd)
{
    const fs::path song = job_test::CasePath("song.wav");
    ASSERT_TRUE(job_test::WriteTone(song, job_test::Tone{}));
    ProgramOnX display;
    const auto window = display_tests::StartAndWaitForWindow(display, "wavrate", {song.string()},
                                                             display_tests::TitleIs(kWavrateCaption));
    if (IsSkipped()) return;
    ASSERT_TRUE(window);
    ASSERT_TRUE(PostMessage(FindWindow(nullptr, kWavrateCaption), WM_COMMAND, ID_CONVERT_START, 0));
    ASSERT_TRUE(display.WaitFor([&] {
        return display.FindTopLevel(display_tests::TitleIs(kBoxCaption)).has_value();
    })) << "no summary after the conversion";
    EXPECT_TRUE(fs::exists(song.parent_path() / "song_48.wav"));
    EXPECT_EQ(display.End(), 0);
}

} // namespace
