#pragma once
// The synthesizer modes: the factory list, built from the factory banks the
// system folder holds, and the user list of two modes over files of the
// user's choice. A mode is one row: its name, its bank file, the synth bank
// it selects and what the row itself says about it, so that a mode is
// chosen by its row and never by its place in a list.

#include <functional>
#include <string>
#include <vector>

struct SynthModeEntry {
    std::string name;
    std::string file;          // the bank file; empty for the bare "Standard" mode
    short bank = 0;            // the synth bank it selects
    bool gmOff = false;        // General MIDI off: no drum kits on channel 10, no drum switch
    bool loadsFile = false;    // selecting it loads its file into its synth bank first
    bool userPresets = true;   // the user instruments may change while it is selected
};

using CSynthModeTable = std::vector<SynthModeEntry>;

// Names of the factory banks and the modes.
inline constexpr char kFactoryBank2MName[] = "VIRUREV.SF2";
inline constexpr char kFactoryBank8MName[] = "VIRUREV8.SF2";

// The factory list for a system folder: "2M Standard", "2M General MIDI",
// "2M MT-32" and "2M GM - Off" (synth banks 0, 1, 2, 4) when it holds
// VIRUREV.SF2, then "8M Standard" and "8M GM - Off" (banks 3, 4) when it
// holds VIRUREV8.SF2; the single row "Standard" (bank 0, no file) when it
// holds neither. `missing` is told 998 for a missing VIRUREV.SF2 and 997 for a
// missing VIRUREV8.SF2, in that order. The 2M sets of banks 0-2 are the
// card's own and load nothing; the rows of banks 3 and 4 load their file.
CSynthModeTable BuildFactoryModeTable(const std::string& systemDir, const std::function<void(int code)>& missing);

// The user list: "User Standard" (synth bank 3) over gmOnFile and "User GM -
// Off" (bank 4) over gmOffFile; an empty file becomes VIRUREV.SF2 of the
// system folder first (the caller's strings are set). Both load their file.
CSynthModeTable BuildUserModeTable(const std::string& systemDir, std::string& gmOnFile, std::string& gmOffFile);
