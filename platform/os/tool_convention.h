#pragma once
// The convention every program of the suite follows on its command line
// (zarn-card, zarn-rc, fxhostsvr, the build's art generators, and the
// programs with windows through AnswerCommandLine):
//   --help (or -h)         the usage on standard output; exit status 0
//   a wrong command line   "<tool>: <complaint>" and the usage line on
//                          standard error; exit status 2
//   a failure              "<tool>: <reason>" on standard error; exit status 1
//   its display gone       a program with windows whose X display went away
//                          (its server ended, as at the end of the session)
//                          ends through its normal end, saying so on
//                          standard error; exit status 8
// Build tools that make a file take its path as their argument, refuse any
// other (a switch, a path of the wrong kind) and write the file whole or not
// at all.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int kToolOk = 0;
constexpr int kToolFailed = 1;
constexpr int kToolUsage = 2;
constexpr int kToolDisplayLost = 8;

// "--help" or "-h".
bool IsHelpSwitch(std::string_view arg);

// Prints the usage text on standard output; returns kToolOk.
int ToolHelp(std::string_view usage);
// Prints "<tool>: <complaint>" and then the usage on standard error; returns kToolUsage.
int ToolUsageError(std::string_view tool, std::string_view complaint, std::string_view usage);
// Prints "<tool>: <reason>" on standard error; returns kToolFailed.
int ToolFailure(std::string_view tool, std::string_view reason);

// Checks the user's folders (places::RefusedUserFolder) before a program
// touches them: ToolFailure's "<tool>: <reason>" and `status` (kToolFailed,
// or the program's own code for it) when one is refused, so the program ends
// at its start saying why, once; nullopt when it may go on. The programs
// with windows check through AfxWinInit.
std::optional<int> RefuseUnusableFolders(std::string_view tool, int status = kToolFailed);

// "unknown switch \"<arg>\"": the complaint about a switch a program does not know.
std::string UnknownSwitch(std::string_view arg);

// The arguments after the program's name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Judges a program's arguments: the complaint about them, empty when they
// are fine.
using CommandLineComplaint = std::string (*)(const std::vector<std::string>& arguments);

// What a program with windows (mixdesk, mixcore, codecpanel, wavrate,
// midiremote, and any program of the install folder that opens windows)
// does with its command line first, before it touches the display, opens a
// device or writes a setting: "--help" or "-h" alone prints the usage on
// standard output (kToolOk); arguments the program's complaint refuses
// print "<program>: <complaint>" and the usage on standard error
// (kToolUsage). nullopt: the program runs with its arguments.
std::optional<int> AnswerCommandLine(std::string_view program, std::string_view usage,
                                     const std::vector<std::string>& arguments,
                                     CommandLineComplaint complaint);

// Checks the output argument of a build tool: a path (not a switch) whose
// file name ends in `extension` (".bmp"). Empty when it is fine, else the
// complaint for ToolUsageError.
std::string OutputPathComplaint(std::string_view arg, std::string_view extension);

// Writes bytes to path as a whole (a temporary file renamed into place, mode
// 0644). On failure prints the reason as ToolFailure does and returns
// kToolFailed; kToolOk when written.
int WriteToolOutput(std::string_view tool, const std::filesystem::path& path, std::string_view bytes);
