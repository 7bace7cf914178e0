#pragma once
// Unique names for presets, instruments and samples, and names for blank
// instruments. A later item named like an earlier one gets the suffix " #02",
// " #03", ... (appended to a name shorter than 16 characters, else written
// from character 15 on). Names are compared as they stand when each item takes
// its turn, so a suffix cut short at 20 characters, or a name that an earlier
// item already took, can leave two items named alike.

#include "banks/bankconv/sf1_bank_model.h"

#include <cstddef>

// Gives each repeated name in names[0..count) its suffix; n log n in count.
void RenameDuplicateNames(BankName* names, std::size_t count);

void RenameDuplicatePresets(std::vector<PresetNode>& presets);
void RenameDuplicateInstruments(std::vector<InstrumentNode>& instruments);
void RenameDuplicateSamples(std::vector<BankName>& names);

// An instrument whose name is empty or all blanks takes the name of the first
// preset that names it.
void NameBlankInstruments(const std::vector<PresetNode>& presets, std::vector<InstrumentNode>& instruments);
