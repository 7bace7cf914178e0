/*
 * Parses the command line shared by the picture tools, draws the book and writes its pictures into
 * the list file's folder. Only after every picture has been written does it write the list itself,
 * one line per file.
 */
#include "tools/mixart/art_tool.h"

#include "platform/os/tool_convention.h"

#include <filesystem>
#include <iostream>
#include <string>

int RunPictureTool(std::string_view tool, std::string_view usage, int argc, char** argv,
                   const std::function<ArtBook()>& draw)
{
    bool png = false;
    std::string list;
    // Switches may come before or after the single list path; a second path, or any other argument
    // starting with '-', is a usage error.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
        if (arg == "--png")
            png = true;
        else if (!arg.empty() && arg.front() == '-')
            return ToolUsageError(tool, "unknown switch \"" + std::string(arg) + "\"", usage);
        else if (!list.empty())
            return ToolUsageError(tool, "expected one list file", usage);
        else
            list = arg;
    }
    if (list.empty()) return ToolUsageError(tool, "expected the list file to write", usage);
    const std::filesystem::path path(list);
    if (path.extension() != ".txt")
        return ToolUsageError(tool, "the list file must be named *.txt, not \"" + list + "\"", usage);
    // A bare name such as "out.txt" has an empty parent, so the current folder is used instead.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return ToolFailure(tool, "cannot write into " + folder.string());

    const ArtBook book = draw();
    std::string why;
    std::vector<std::string> written;
    // On a failed picture the list is not written.
    if (!book.Write(folder, png, &written, &why)) return ToolFailure(tool, why);
    std::string text;
    for (const std::string& line : written)
        text += line + "\n";
    if (!WriteWholeFile(path, std::vector<BYTE>(text.begin(), text.end()), &why))
        return ToolFailure(tool, why);
    return 0;
}
