#pragma once
// What the mixer's launchers start, worked out from outside values (the
// registry, the resource library) before anything is started. Every program
// is started from a path with an argument vector, never through a shell, so
// nothing in these values can add a command of its own.

#include <optional>
#include <string>
#include <vector>

// The bank manager's argument vector from "Zarn SF Manager Path": the path
// alone, when it is absolute and names an existing regular file that may be
// executed. nullopt otherwise, with the reason in *why (when not null); an
// empty value is no bank manager (why stays empty).
std::optional<std::vector<std::string>> BankManagerArgv(const std::string& path, std::string* why = nullptr);

// The program of a file class's open command ("C:\Players\Midi.EXE /play %1",
// "\"/opt/player/midi play\" %1"): everything up to the first ".EXE" (else
// the first ".exe") and those four characters; without either, the first
// token (a quoted one, or up to the first blank). Trailing blanks go, and
// one leading and one trailing double quote. Empty when nothing is left.
std::string MidiPlayerProgram(const std::string& openCommand);

// The multimedia control panel's argument vector from its command template
// (text 2018): the template is split into arguments as a command line is
// (SplitCommandLine), then its two "%s" are replaced, in order, by the
// Windows and the system folder, inside the argument that holds each, and
// backslashes in those arguments become '/'. A folder thus stays one
// argument whatever it holds. nullopt when the template holds anything but
// exactly two "%s" conversions (another '%' included) or splits into nothing.
std::optional<std::vector<std::string>> MultimediaControlArgv(const std::string& commandTemplate,
                                                              const std::string& windowsFolder,
                                                              const std::string& systemFolder);
