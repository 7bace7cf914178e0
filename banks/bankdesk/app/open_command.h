#pragma once
// The program a file class's open command starts, as the bank manager's
// Launch > MIDI Player runs it: the command ("\"/opt/player/midi play\" /p %1",
// "C:\Players\Midi.EXE /play \"%1\"") is split into a program and its
// arguments by the command-line rules (SplitCommandLine), so a quoted
// program path with blanks or one without ".EXE" stays whole; an unquoted
// path with blanks ends after its ".EXE" (any case), as the system that
// wrote such commands reads them. The arguments that stand for
// the document ("%1", "%L", "%*" and any argument holding them) are left
// out, as the player is started without a file. Empty when the command names
// no program.

#include <string>
#include <vector>

std::vector<std::string> OpenCommandArgv(const std::string& openCommand);
