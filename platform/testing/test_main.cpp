// The test main of every test program: each test case runs between fresh
// ZARN_HOME and ZARN_RUNTIME folders that are removed when it ends, and
// without the display of the session the tests were started from (the X11
// tests start a private X server of their own). A test case that leaves a
// process of its runtime folder running fails, and the process is ended.

#include "platform/testing/leftover_processes.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testing_support {
namespace {

std::unique_ptr<TempPlaces> g_current;

class PlacesListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { g_current = std::make_unique<TempPlaces>(); }
    // Runs before the result is printed: end events reach the listeners in
    // the reverse order of their start events.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const TestProcess& left : EndProcessesOfRuntime(g_current->runtime()))
            ADD_FAILURE() << "the test left process " << left.pid << " running (" << left.commandLine
                          << "); it was killed";
        g_current.reset();
    }
};

} // namespace

const TempPlaces& CurrentPlaces()
{
    return *g_current;
}

} // namespace testing_support

int main(int argc, char** argv)
{
    // Headless: no window of a test (or of a program it starts) shows, and no
    // menu or dialog waits for a person.
    ::unsetenv("DISPLAY");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testing_support::PlacesListener);
    return RUN_ALL_TESTS();
}
