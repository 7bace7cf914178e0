#pragma once
// What the mixer's launchers start, worked out from outside values (the
// registry, the resource library) before anything is started. Every program
// is started from a path with an argument vector, never through a shell, so
// nothing in these values can add a command of its own.

#include "platform/win/shell/program_launcher.h"

#include <optional>
#include <string>
#include <vector>

// The bank manager's argument vector from "Zarn SF Manager Path"
// (StoredProgramArgv of process.h).
std::optional<std::vector<std::string>> BankManagerArgv(const std::string& path, std::string* why = nullptr);

// The program of a file class's open command ("C:\Players\Midi.EXE /play %1",
// "\"/opt/player/midi play\" %1"): everything up to the first ".EXE" (else
// the first ".exe") and those four characters; without either, the first
// token (a quoted one, or up to the first blank). Trailing blanks go, and
// one leading and one trailing double quote. Empty when nothing is left.
std::string MidiPlayerProgram(const std::string& openCommand);
