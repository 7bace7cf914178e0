// Writes the engine server's type library at build time, for its resource
// TYPELIB 1: mixcore_type_library <file.tlb>.

#include "server/object/varimix_type_library.h"

#include "platform/os/tool_convention.h"

#include <string>
#include <string_view>

namespace {

// Reads one output path from the command line and writes into it the type library that
// varimix::VarimixTypeLibrary builds. A help switch prints the usage, while a wrong argument count
// or a path that OutputPathComplaint objects to is reported as a usage error.
constexpr std::string_view kTool = "mixcore_type_library";
constexpr std::string_view kUsage =
    "usage: mixcore_type_library <file.tlb>\n"
    "Writes the engine server's type library, made from the IZarnVarimix method table, into <file.tlb>.\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 2) return ToolUsageError(kTool, "expected one output file", kUsage);
    // A non-empty complaint stops the run before anything is written.
    if (std::string complaint = OutputPathComplaint(argv[1], ".tlb"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    return WriteToolOutput(kTool, argv[1], varimix::VarimixTypeLibrary());
}
