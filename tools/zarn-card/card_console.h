#pragma once
// The commands of zarn-card, the console of the simulated card: each one reads
// or changes the card every process of the user shares (card_store.h).
// Results: 0 done, 1 failed (no card to enable, the state cannot be read or
// written), 2 the command line is wrong.

#include <iosfwd>
#include <string>
#include <vector>

constexpr int kCardConsoleOk = 0;
constexpr int kCardConsoleFailed = 1;
constexpr int kCardConsoleUsage = 2;

// Runs one command line (without the program name), writing what it reports
// to out and its complaints to err.
int RunCardConsole(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
