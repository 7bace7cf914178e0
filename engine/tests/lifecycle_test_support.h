#pragma once
// Shared pieces of the client, notification, watcher and lifecycle tests: a
// fixture that gives each case a stopped engine with an empty client table
// and a fresh window system, recording link steps, the simulated card's
// shape, and the real zarn-card run from the install folder.

#include "engine/lifecycle/engine_link_steps.h"

#include "platform/base/types.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine_tests {

// Puts the engine's flags (initialised, mixer built, notifications held back,
// automatic backup, loading the backup), the backup path and the values the
// model builder leaves alone (effect value cache, analog gains, record select,
// peak meter tap) back to a freshly loaded library's.
void ResetEngineValuesForTest();

// Stops the engine and its watcher, frees the model and puts every client,
// flag and link step back to the state of a freshly loaded library.
void ResetEngineForTest();

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The state the client registry works on: the model built and the engine
    // initialised, without the start sequence (its default mixer and backup
    // are not part of these tests).
    static void BuildInitialisedEngine();
};

// Link steps that record their calls ("link", "bind", "routing", "unlink
// enabled", "unlink disabled") and link with a chosen result.
struct RecordedLinkSteps {
    static std::vector<std::string> calls;
    static int linkResult;
    static EngineLinkSteps Steps();
};

// Puts the simulated card of the test's runtime folder into a shape.
void SetCard(bool present, bool enabled, bool frontUnit = false, bool multiOut = false);

// Runs the real zarn-card with the arguments in another process; its exit code.
int RunZarnCard(const std::vector<std::string>& args);

// Waits until the condition holds (true) or a generous guard passes (false);
// for state another thread changes, such as the card watcher's flag.
bool WaitUntil(const std::function<bool()>& condition);

} // namespace engine_tests
