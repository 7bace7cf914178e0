// synthbank: writes one of the card's factory banks, synthesised at build
// time: "synthbank 2M <path>" the 2M set (VIRUREV.SF2), "synthbank 8M <path>"
// the 8M set (VIRUREV8.SF2).

#include "tools/synthbank/factory_bank.h"

#include "platform/os/tool_convention.h"

#include <string>

namespace {

constexpr const char* kTool = "synthbank";
constexpr const char* kUsage = "usage: synthbank 2M|8M BANK.SF2\n"
                               "Writes the card's factory bank of the 2M or the 8M set as a SoundFont 2 file.\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 3) return ToolUsageError(kTool, "a set and an output path are needed", kUsage);
    const std::string set = argv[1];
    if (set != "2M" && set != "8M") return ToolUsageError(kTool, "the set is 2M or 8M, not " + set, kUsage);
    std::string output = argv[2];
    if (std::string complaint = OutputPathComplaint(output, ".SF2"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    const auto bank = synthbank::MakeFactoryBank(set == "2M" ? synthbank::FactorySet::Set2M
                                                             : synthbank::FactorySet::Set8M);
    return WriteToolOutput(kTool, output, sf2_builder::Build(bank));
}
