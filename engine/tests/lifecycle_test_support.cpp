/*
 * Supplies the shared test plumbing: resets of the engine's shared state, a gtest fixture that
 * runs the full reset before and after every case, link steps that log their calls into a static
 * vector, a setter for the simulated card, a hidden child-process runner and a wait helper.
 * ResetEngineForTest empties the client table, uninitialises the engine, stops the watcher and
 * frees tracked allocations before resetting values, then puts back the real link steps and clears
 * the recorded calls. Because of this, a case that installs RecordedLinkSteps never leaks its call
 * list or link result into the next case.
 */
#include "engine/tests/lifecycle_test_support.h"

#include "engine/files/backup_schedule.h"
#include "engine/files/mixer_loan.h"
#include "engine/lifecycle/card_watcher.h"
#include "engine/lifecycle/lifecycle.h"
#include "engine/mixcore.h"
#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"
#include "engine/model/tracked_alloc.h"

#include "platform/card/card_store.h"
#include "platform/os/process.h"
#include "platform/os/thread.h"
#include "platform/testing/patience.h"
#include "platform/win/testing/win_testing.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace engine_tests {

// Shared by all four lambdas from Steps() and only cleared by ResetEngineForTest, so calls pile up
// in order across one whole case.
std::vector<std::string> RecordedLinkSteps::calls;
// What the "link" step returns; ResetEngineForTest puts it back to 1 for every case.
int RecordedLinkSteps::linkResult = 1;

EngineLinkSteps RecordedLinkSteps::Steps()
{
    // The lambdas capture nothing and read the statics when called, so setting linkResult after
    // Steps() still changes what "link" returns; "routing" always returns 1.
    return {
        [] {
            calls.push_back("link");
            return linkResult;
        },
        [] { calls.push_back("bind"); },
        [] {
            calls.push_back("routing");
            return 1;
        },
        [](bool cardEnabled) { calls.push_back(cardEnabled ? "unlink enabled" : "unlink disabled"); },
    };
}

void ResetEngineValuesForTest()
{
    EngineSharedState& engine = Engine();
    // effectParamCache is two-dimensional, so each row is zeroed on its own.
    for (auto& row : engine.effectParamCache)
        std::fill(std::begin(row), std::end(row), 0.0);
    std::fill(std::begin(engine.analogInputGains), std::end(engine.analogInputGains), WORD{0});
    engine.recordSelect = {};
    engine.peakMeterTap = {};
    engine.initialised = FALSE;
    engine.mixerBuilt = FALSE;
    engine.notificationsHeldBack = FALSE;
    engine.automaticBackup = TRUE;
    engine.loadingBackup = FALSE;
    engine.backupPath.clear();
    // Also stops the backup schedule and drops the mixer loan, so neither carries from one case
    // into the next.
    StopBackupSchedule();
    ForgetMixerLoan();
}

void ResetEngineForTest()
{
    EngineSharedState& engine = Engine();
    // The client table is emptied before the engine is uninitialised and the watcher stopped.
    for (WORD slot = 0; slot < kMaxClients; ++slot)
        engine.clientWindows[slot] = 0;
    engine.clientCount = 0;
    engine.primaryClientPresent = FALSE;
    engine.primaryClientWindow = 0;
    ZarnUninitializeVarimix();
    StopCardWatcher();
    FreeTrackedAllocations();

    // Only slot 0 starts with notifications enabled; every other slot starts disabled.
    for (WORD slot = 0; slot < kMaxClients; ++slot)
        engine.notificationEnabled[slot] = slot == 0 ? TRUE : FALSE;
    ResetEngineValuesForTest();
    engine.cardEnabled = TRUE;
    engine.effectsLoaded = FALSE;
    // Undoes any SetEngineLinkSteps(RecordedLinkSteps::Steps()) a case made, before its recorded
    // calls are cleared.
    SetEngineLinkSteps(RealEngineLinkSteps());
    RecordedLinkSteps::calls.clear();
    RecordedLinkSteps::linkResult = 1;
}

void EngineTest::SetUp()
{
    // The same reset runs in SetUp and TearDown, so each case starts from library-load state
    // whatever the previous case left behind.
    ResetEngineForTest();
    win_testing::ResetWindowSystem();
}

void EngineTest::TearDown()
{
    ResetEngineForTest();
    win_testing::ResetWindowSystem();
}

void EngineTest::BuildInitialisedEngine()
{
    // ASSERT_TRUE returns from this void function on failure, so initialised stays FALSE when the
    // model cannot be built.
    ASSERT_TRUE(BuildEngineModel());
    Engine().initialised = TRUE;
}

void SetCard(bool present, bool enabled, bool frontUnit, bool multiOut)
{
    std::string error;
    // The lambda overwrites all four fields and reports CARD_OK; if the update itself fails, its
    // error text is streamed into the assertion message.
    ASSERT_EQ(CardUpdateState(
                  [&](CardState& s) {
                      s.present = present;
                      s.enabled = enabled;
                      s.frontUnit = frontUnit;
                      s.multiOut = multiOut;
                      return CARD_OK;
                  },
                  &error),
              CARD_OK)
        << error;
}

int RunZarnCard(const std::vector<std::string>& args)
{
    // The program name goes first as argv[0], with the caller's arguments after it.
    std::vector<std::string> argv{"zarn-card"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.hidden = true;
    options.wait = true;
    ProcessResult result = StartProcess(argv, options);
    // EXPECT rather than ASSERT because the function returns a value; exitCode is returned even
    // when the process did not start.
    EXPECT_TRUE(result.started) << result.error;
    return result.exitCode;
}

bool WaitUntil(const std::function<bool()>& condition)
{
    return testing_support::Eventually(condition);
}

} // namespace engine_tests
