#pragma once
// The program a file class's open command starts, as the bank manager's
// Launch > MIDI Player runs it: the command ("\"/opt/player/midi play\" /p %1",
// "C:\Players\Midi.EXE /play \"%1\"") is split by the command-line rules
// (SplitCommandLine), so a quoted program path with blanks or one without
// ".EXE" stays whole; an unquoted path with blanks ends after its ".EXE"
// (any case), as the system that wrote such commands reads them. Only the
// program is kept: the player is started without a document and without the
// switches that go with one. Empty when the command names no program.

#include <string>

std::string OpenCommandProgram(const std::string& openCommand);
