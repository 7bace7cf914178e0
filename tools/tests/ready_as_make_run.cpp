/*
 * Brings the home to the state `make run` leaves it in, one step after another, stopping at the
 * first step that fails.
 */
#include "tools/tests/ready_as_make_run.h"

#include "platform/card/bankengine/testing/bank_engine_testing.h"
#include "platform/os/places.h"
#include "platform/testing/program_run.h"

namespace tools_tests {

bool ReadyAsMakeRunLeavesIt(mixcore_tests::RegisteredServer& server, std::string* why)
{
    if (testing_support::RunProgram(places::InstallDir() / "zarn-card", {"plug"}).exitCode != 0) {
        *why = "zarn-card plug failed";
        return false;
    }
    // When TurnSplashOff fails, Register is not tried and this code writes no reason into why.
    if (!server.TurnSplashOff() || !server.Register(why)) return false;
    if (RegisterBankEngineDevice()) return true;
    *why = "the bank engine could not be registered";
    return false;
}

} // namespace tools_tests
