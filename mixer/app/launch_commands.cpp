/*
 * Works out what the launchers start. The bank manager's argument vector comes straight from
 * StoredProgramArgv, and the MIDI player's program is cut out of a file class's open command.
 */
#include "mixer/app/launch_commands.h"

#include "platform/os/process.h"

#include <algorithm>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first token of a command: a quoted one with its quotes, or up to the
// first blank.
std::string FirstToken(const std::string& command)
{
    if (!command.empty() && command.front() == '"') {
        const std::size_t close = command.find('"', 1);
        // An unclosed quote returns the whole command.
        return close == std::string::npos ? command : command.substr(0, close + 1);
    }
    const auto blank = std::find_if(command.begin(), command.end(), IsBlank);
    return std::string(command.begin(), blank);
}

} // namespace

std::optional<std::vector<std::string>> BankManagerArgv(const std::string& path, std::string* why)
{
    return StoredProgramArgv(path, why);
}

std::string MidiPlayerProgram(const std::string& openCommand)
{
    // Matching is case-sensitive, so ".Exe" is found by neither search. For "\"/opt/player/midi
    // play\" %1" neither matches: FirstToken keeps the quoted token, and the quotes are stripped
    // to leave /opt/player/midi play.
    std::size_t at = openCommand.find(".EXE");
    if (at == std::string::npos) at = openCommand.find(".exe");
    std::string program = at == std::string::npos ? FirstToken(openCommand) : openCommand.substr(0, at + 4);
    while (!program.empty() && IsBlank(program.back()))
        program.pop_back();
    if (!program.empty() && program.front() == '"') program.erase(0, 1);
    if (!program.empty() && program.back() == '"') program.pop_back();
    return program;
}
