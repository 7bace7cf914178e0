/*
 * Implements the suite's command-line convention. Small helpers print usage, complaints and
 * failures on the right stream and return the matching exit status, so a tool's main can return
 * their result directly. AnswerCommandLine combines the help check with a program's own complaint
 * function. OutputPathComplaint and WriteToolOutput serve build tools that write one file.
 */
#include "platform/os/tool_convention.h"

#include "platform/os/files.h"
#include "platform/os/places.h"

#include "platform/base/message_text.h"

#include <iostream>

bool IsHelpSwitch(std::string_view arg)
{
    return arg == "--help" || arg == "-h";
}

int ToolHelp(std::string_view usage)
{
    std::cout << usage;
    // Flushed before returning, so the usage is out by the time the caller returns kToolOk.
    std::cout.flush();
    return kToolOk;
}

int ToolUsageError(std::string_view tool, std::string_view complaint, std::string_view usage)
{
    std::cerr << tool << ": " << complaint << "\n" << usage;
    return kToolUsage;
}

int ToolFailure(std::string_view tool, std::string_view reason)
{
    std::cerr << tool << ": " << reason << "\n";
    return kToolFailed;
}

std::optional<int> RefuseUnusableFolders(std::string_view tool, int status)
{
    const std::string refused = places::RefusedUserFolder();
    // An empty reason means no folder is refused and the program may go on.
    if (refused.empty()) return std::nullopt;
    ToolFailure(tool, refused);
    return status;
}

std::string UnknownSwitch(std::string_view arg)
{
    return "unknown switch " + QuotedForMessage(arg);
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

std::optional<int> AnswerCommandLine(std::string_view program, std::string_view usage,
                                     const std::vector<std::string>& arguments,
                                     CommandLineComplaint complaint)
{
    // Help counts only when it is the sole argument; "--help extra" goes to the complaint like any
    // other list.
    if (arguments.size() == 1 && IsHelpSwitch(arguments[0])) return ToolHelp(usage);
    // Without a complaint function, every argument list is accepted.
    const std::string refused = complaint ? complaint(arguments) : std::string();
    if (!refused.empty()) return ToolUsageError(program, refused, usage);
    return std::nullopt;
}

std::string OutputPathComplaint(std::string_view arg, std::string_view extension)
{
    if (arg.empty()) return "the output path is empty";
    if (arg.front() == '-') return "unknown switch " + QuotedForMessage(arg);
    // Only the last component is checked: "out/pic.bmp" passes, while "pic.bmp/" has an empty file
    // name and is refused.
    const std::string name = std::filesystem::path(arg).filename().string();
    // The name must be longer than the extension and end with it byte for byte, so ".bmp" alone
    // and "PIC.BMP" are refused.
    if (name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return "the output file must be named *" + std::string(extension) + ", not " + QuotedForMessage(arg);
    return {};
}

int WriteToolOutput(std::string_view tool, const std::filesystem::path& path, std::string_view bytes)
{
    std::string error;
    if (!AtomicReplaceFile(path, bytes, &error, 0644)) return ToolFailure(tool, error);
    return kToolOk;
}
