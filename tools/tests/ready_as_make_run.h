#pragma once
// What the X tests of the programs start from: the home as `make run` leaves it.

#include "server/mixcore/tests/server_process_support.h"

#include <string>

namespace tools_tests {

// The card plugged in with its factory banks in the home, the engine server
// registered (its splash off) with its bank engine: what the mixer and the
// bank manager need to start without a word. False with the reason.
bool ReadyAsMakeRunLeavesIt(mixcore_tests::RegisteredServer& server, std::string* why);

} // namespace tools_tests
