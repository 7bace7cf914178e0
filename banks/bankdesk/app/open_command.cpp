#include "banks/bankdesk/app/open_command.h"

#include "platform/base/ascii.h"
#include "platform/os/process.h"

#include <algorithm>

namespace {

// "%1" to "%9", "%L"/"%l" and "%*": the places of the document and its
// further arguments in an open command.
bool HoldsDocumentPlaceholder(const std::string& argument)
{
    for (std::size_t at = argument.find('%'); at != std::string::npos && at + 1 < argument.size();
         at = argument.find('%', at + 1)) {
        const char next = argument[at + 1];
        if ((next >= '0' && next <= '9') || next == 'L' || next == 'l' || next == '*') return true;
    }
    return false;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where an unquoted program path with blanks ends: just after the first
// ".exe" (any case) that a blank or the end follows, when a blank comes
// before it; 0 when the command is not of that kind.
std::size_t UnquotedProgramEnd(const std::string& command)
{
    if (command.empty() || command.front() == '"') return 0;
    const std::string lower = AsciiLower(command);
    for (std::size_t at = lower.find(".exe"); at != std::string::npos; at = lower.find(".exe", at + 1)) {
        const std::size_t end = at + 4;
        if (end < command.size() && !IsBlank(command[end])) continue;
        const bool blankBefore =
            std::any_of(command.begin(), command.begin() + static_cast<long>(at), IsBlank);
        return blankBefore ? end : 0;
    }
    return 0;
}

} // namespace

std::vector<std::string> OpenCommandArgv(const std::string& openCommand)
{
    std::size_t start = 0;
    while (start < openCommand.size() && IsBlank(openCommand[start]))
        ++start;
    const std::string command = openCommand.substr(start);
    std::vector<std::string> argv;
    if (const std::size_t end = UnquotedProgramEnd(command)) {
        // The arguments after it, split as a command line's arguments are.
        argv = SplitCommandLine("program" + command.substr(end));
        argv.front() = command.substr(0, end);
    } else {
        argv = SplitCommandLine(command);
    }
    if (argv.empty() || argv.front().empty()) return {};
    argv.erase(std::remove_if(argv.begin() + 1, argv.end(), HoldsDocumentPlaceholder), argv.end());
    return argv;
}
