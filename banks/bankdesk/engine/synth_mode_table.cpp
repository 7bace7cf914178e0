/*
 * Builds the synthesizer mode lists by checking the system folder for each factory bank file and
 * appending fixed rows for every file found. The user list always has two rows over the caller's
 * files. Both GM-off rows select the same synth bank, which is why a mode is told apart by its
 * row.
 */
#include "banks/bankdesk/engine/synth_mode_table.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"

#include <filesystem>

namespace {

// The synth bank that every GM-off row selects, in both the factory and the user list.
constexpr short kGmOffSynthBank = 4;

bool Holds(const std::string& systemDir, const char* name)
{
    // The error_code overload makes an unreadable folder count as not holding the file, instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(systemDir) / name, error);
}

std::string FileIn(const std::string& systemDir, const char* name)
{
    return (std::filesystem::path(systemDir) / name).string();
}

} // namespace

CSynthModeTable BuildFactoryModeTable(const std::string& systemDir, const std::function<void(int code)>& missing)
{
    CSynthModeTable table;
    if (Holds(systemDir, kFactoryBank2MName)) {
        const std::string file = FileIn(systemDir, kFactoryBank2MName);
        table.push_back({"2M Standard", file, 0, false, false, true});
        table.push_back({"2M General MIDI", file, 1, false, false, false});
        table.push_back({"2M MT-32", file, 2, false, false, false});
        table.push_back({"2M GM - Off", file, kGmOffSynthBank, true, true, true});
    } else if (missing) {
        missing(BDE_NO_FACTORY_2M_BANK);
    }
    if (Holds(systemDir, kFactoryBank8MName)) {
        const std::string file = FileIn(systemDir, kFactoryBank8MName);
        table.push_back({"8M Standard", file, 3, false, true, true});
        table.push_back({"8M GM - Off", file, kGmOffSynthBank, true, true, true});
    } else if (missing) {
        missing(BDE_NO_FACTORY_8M_BANK);
    }
    // This keeps the list from being empty: a folder with neither bank gives one row that selects
    // bank 0 and loads nothing.
    if (table.empty()) table.push_back({"Standard", "", 0, false, false, true});
    return table;
}

CSynthModeTable BuildUserModeTable(const std::string& systemDir, std::string& gmOnFile, std::string& gmOffFile)
{
    // The fallback path is built whether or not that file exists in the folder.
    const std::string factory = FileIn(systemDir, kFactoryBank2MName);
    if (gmOnFile.empty()) gmOnFile = factory;
    if (gmOffFile.empty()) gmOffFile = factory;
    return {{"User Standard", gmOnFile, 3, false, true, true}, {"User GM - Off", gmOffFile, kGmOffSynthBank, true, true, true}};
}
