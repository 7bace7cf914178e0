#pragma once
// What the engine server tells the person who runs it, each line starting
// with "mixcore: ". Failures go to standard error whoever started the server.
// The running server's own lines (it runs and how to stop it, the card
// disabled, why it ends) go to standard output when a person started it
// (ServerWindow().announce); a server that a client's COM activation started
// (-Embedding) writes them to standard error instead, which the activation
// gives it as its log (<runtime>/com/mixcore.log), holding none of the
// client's streams.

#include "platform/resources/module_resources.h"

#include <string>

namespace mixcore {

void Announce(const std::string& line);
void ReportFailure(const std::string& line);

// Text `id` of the program's string table (module: the program's own);
// empty when it has none.
std::string LoadText(HINSTANCE module, UINT id);

// How the card went, as the engine tells it (VarimixCardGone): "unplugged"
// or "disabled".
const char* CardGoneWord(DWORD cause);

// The console command of the simulated card with its arguments, by its place
// in the install folder ("<install>/zarn-card enable").
std::string CardCommand(const char* arguments);

} // namespace mixcore
