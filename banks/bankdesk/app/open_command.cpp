#include "banks/bankdesk/app/open_command.h"

#include "platform/base/ascii.h"
#include "platform/os/process.h"

#include <algorithm>
#include <vector>

namespace {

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

std::string OpenCommandProgram(const std::string& openCommand)
{
    std::size_t start = 0;
    while (start < openCommand.size() && IsBlank(openCommand[start]))
        ++start;
    const std::string command = openCommand.substr(start);
    if (const std::size_t end = UnquotedProgramEnd(command)) return command.substr(0, end);
    const std::vector<std::string> argv = SplitCommandLine(command);
    return argv.empty() ? std::string() : argv.front();
}
