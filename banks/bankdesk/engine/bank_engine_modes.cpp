// CBankEngine: the synthesizer modes.

#include "banks/bankdesk/engine/bank_engine.h"

#include "banks/bankdesk/engine/bank_engine_records.h"
#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "platform/afx/wait_cursor.h"

#include <algorithm>
#include <filesystem>

using namespace bank_engine_detail;

void CBankEngine::GetSynthModeNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const SynthModeEntry& mode : modes_)
        names.push_back(mode.name);
}

void CBankEngine::SetFactoryMode(BOOL factory)
{
    CWaitCursor wait;
    factory_ = factory;
    if (factory)
        modes_ = BuildFactoryModeTable(SystemDir(), [](int code) { CCPVoskException(code).ReportError(); });
    else
        modes_ = BuildUserModeTable(SystemDir(), userGmOnFile_, userGmOffFile_);
}

const std::string& CBankEngine::UserModeFile(int mode) const
{
    return mode == 0 ? userGmOnFile_ : userGmOffFile_;
}

void CBankEngine::SetUserModeFile(int mode, const std::string& path)
{
    if (mode != 0 && mode != 1) return;
    (mode == 0 ? userGmOnFile_ : userGmOffFile_) = path;
    if (!factory_ && static_cast<std::size_t>(mode) < modes_.size()) modes_[mode].file = path;
}

BOOL CBankEngine::IsGmOffMode(int mode) const
{
    return mode >= 0 && static_cast<std::size_t>(mode) < modes_.size() && modes_[mode].gmOff;
}

BOOL CBankEngine::ModeTakesUserPresets(int mode) const
{
    return mode >= 0 && static_cast<std::size_t>(mode) < modes_.size() && modes_[mode].userPresets;
}

void CBankEngine::GetFactoryModeFiles(ModeFilePairs& pairs) const
{
    pairs.clear();
    for (const SynthModeEntry& mode : BuildFactoryModeTable(SystemDir(), nullptr))
        pairs.emplace_back(mode.name, mode.file);
}

void CBankEngine::GetUserModeFiles(ModeFilePairs& pairs) const
{
    pairs.clear();
    // Copies: showing the rows stores nothing.
    std::string gmOnFile = userGmOnFile_, gmOffFile = userGmOffFile_;
    for (const SynthModeEntry& mode : BuildUserModeTable(SystemDir(), gmOnFile, gmOffFile))
        pairs.emplace_back(mode.name, mode.file);
}

void CBankEngine::GetBankFile(std::string& file)
{
    file.clear();
    if (!entry_) return;
    TextRecord answer;
    const DWORD result = Send(ZMM_GET_BANK_FILE, answer.Param(), 0);
    // 106: the synth bank in use has no file (a card without factory banks).
    if (result != ZMR_NO_BANK) Raise(result);
    file = answer.Text();
}

// Several rows can select one synth bank (the two GM-off modes share bank 4).
// The row is then the one last chosen in this list when it is among them,
// else the one whose file is the file now loaded as synth bank, else the
// last of them. Nothing is switched: the question only reads.
int CBankEngine::FindModeByBank(int bank, std::string& name)
{
    name.clear();
    std::vector<int> rows;
    for (std::size_t i = 0; i < modes_.size(); ++i)
        if (modes_[i].bank == bank) rows.push_back(static_cast<int>(i));
    if (rows.empty()) return -1;
    int chosen = rows.back();
    if (rows.size() > 1) {
        const int last = factory_ ? lastFactoryMode_ : lastUserMode_;
        std::string loaded;
        try {
            GetBankFile(loaded);
        } catch (const CCPVoskException&) {
            loaded.clear(); // no file to tell them apart by
        }
        if (std::find(rows.begin(), rows.end(), last) != rows.end()) {
            chosen = last;
        } else {
            for (int row : rows)
                if (!loaded.empty() && modes_[row].file == loaded) {
                    chosen = row;
                    break;
                }
        }
    }
    name = modes_[chosen].name;
    return chosen;
}

int CBankEngine::GetCurrentSynthBank(std::string& name)
{
    name.clear();
    if (!entry_) return 0;
    TextRecord answer;
    Raise(Send(ZMM_GET_SYNTH_BANK, answer.Param(), 0));
    const int mode = FindModeByBank(answer.record.bank, name);
    if (mode >= 0) return mode;
    // A synth bank no factory row selects (one a user mode left behind):
    // the synthesizer is put into the first factory mode.
    if (factory_ && !modes_.empty()) {
        SelectSynthMode(0);
        name = modes_[0].name;
    }
    return 0;
}

void CBankEngine::LoadSynthModeBank(int mode, const std::string& path)
{
    if (!entry_ || mode < 0 || static_cast<std::size_t>(mode) >= modes_.size()) return;
    RequirePathFits(path);
    std::string previous;
    GetBankFile(previous);
    const DWORD_PTR bank = static_cast<BYTE>(modes_[mode].bank);
    PathRecord wanted(path);
    const DWORD result = Send(ZMM_SET_SYNTH_BANK, bank, wanted.Param());
    if (result == ZMR_OK) {
        if (!factory_) {
            lastUserMode_ = static_cast<BYTE>(mode);
            SetUserModeFile(mode, path);
        }
        return;
    }
    PathRecord again(previous);
    if (Send(ZMM_SET_SYNTH_BANK, bank, again.Param()) != ZMR_OK) {
        previous = (std::filesystem::path(SystemDir()) / kFactoryBank2MName).string();
        PathRecord factoryBank(previous);
        Send(ZMM_SET_SYNTH_BANK, bank, factoryBank.Param());
    }
    // The user list remembers the file now in place, so the next start loads
    // one that works; a factory mode leaves the user modes' files alone.
    if (!factory_) SetUserModeFile(mode, previous);
    Raise(result);
}

void CBankEngine::SelectSynthMode(BYTE mode)
{
    if (!entry_ || mode >= modes_.size()) return;
    const SynthModeEntry row = modes_[mode];
    if (factory_) {
        if (row.loadsFile) LoadSynthModeBank(mode, row.file);
    } else if (row.loadsFile) {
        try {
            LoadSynthModeBank(mode, UserModeFile(mode));
        } catch (const CCPVoskException& error) {
            error.ReportError();
        }
    }
    UseSynthMode(mode);
}

void CBankEngine::UseSynthMode(BYTE mode)
{
    if (!entry_ || mode >= modes_.size()) return;
    (factory_ ? lastFactoryMode_ : lastUserMode_) = mode;
    Raise(Send(ZMM_SET_SYNTH_BANK, static_cast<BYTE>(modes_[mode].bank), 0));
}
