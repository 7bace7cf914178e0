#include "mixer/app/launch_commands.h"

#include "platform/os/process.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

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
        return close == std::string::npos ? command : command.substr(0, close + 1);
    }
    const auto blank = std::find_if(command.begin(), command.end(), IsBlank);
    return std::string(command.begin(), blank);
}

// How many "%s" the text holds; -1 when it holds a '%' of any other kind.
int CountStringConversions(const std::string& text)
{
    int count = 0;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2)) {
        if (at + 1 >= text.size() || text[at + 1] != 's') return -1;
        ++count;
    }
    return count;
}

std::string ForwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace

std::optional<std::vector<std::string>> BankManagerArgv(const std::string& path, std::string* why)
{
    auto refuse = [why](std::string reason) -> std::optional<std::vector<std::string>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (path.empty()) return refuse({});
    const fs::path program(path);
    if (!program.is_absolute()) return refuse("\"" + path + "\" is not an absolute path");
    std::error_code error;
    const fs::file_status status = fs::status(program, error);
    if (error || !fs::is_regular_file(status)) return refuse("\"" + path + "\" is not a file");
    const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    if ((status.permissions() & exec) == fs::perms::none) return refuse("\"" + path + "\" is not a program");
    return std::vector<std::string>{path};
}

std::string MidiPlayerProgram(const std::string& openCommand)
{
    std::size_t at = openCommand.find(".EXE");
    if (at == std::string::npos) at = openCommand.find(".exe");
    std::string program = at == std::string::npos ? FirstToken(openCommand) : openCommand.substr(0, at + 4);
    while (!program.empty() && IsBlank(program.back()))
        program.pop_back();
    if (!program.empty() && program.front() == '"') program.erase(0, 1);
    if (!program.empty() && program.back() == '"') program.pop_back();
    return program;
}

std::optional<std::vector<std::string>> MultimediaControlArgv(const std::string& commandTemplate,
                                                              const std::string& windowsFolder,
                                                              const std::string& systemFolder)
{
    if (CountStringConversions(commandTemplate) != 2) return std::nullopt;
    std::vector<std::string> argv = SplitCommandLine(commandTemplate);
    if (argv.empty()) return std::nullopt;
    const std::string* folders[] = {&windowsFolder, &systemFolder};
    int next = 0;
    for (std::string& argument : argv) {
        if (argument.find("%s") == std::string::npos) continue;
        // The template's own backslashes are Windows separators; the folders
        // go in as they are.
        std::string filled;
        std::size_t from = 0;
        for (std::size_t at = argument.find("%s"); at != std::string::npos; at = argument.find("%s", from)) {
            filled += ForwardSlashes(argument.substr(from, at - from));
            if (next < 2) filled += *folders[next];
            ++next;
            from = at + 2;
        }
        argument = filled + ForwardSlashes(argument.substr(from));
    }
    // A conversion the splitting took apart (a '%' and an 's' in two
    // arguments) was not replaced: refused as any other.
    if (next != 2) return std::nullopt;
    return argv;
}
