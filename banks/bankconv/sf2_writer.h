#pragma once
// Writes the converted bank as a SoundFont 2 file (RIFF form "sfbk", version
// 2.00): the INFO list and the sample data copied from the still-open
// SoundFont 1 source, the sample names moved from its "snam" sub-chunk into
// the sample headers, and the nine preset-data sub-chunks from the model.

#include "banks/bankconv/convert_status.h"
#include "banks/bankconv/sf1_bank_model.h"

#include <cstdio>
#include <string>

// The software tag written as the output's "ISFT".
inline constexpr char kSoftwareTag[] = "Bankconv 1.13:";

// Writes target from the source and the converted model. The file is written
// under a temporary name in the target's folder, synced, and renamed over the
// target only when complete, so a failure leaves the old target (or none) and
// no partial file. A target that is a symbolic link keeps being one: the file
// it leads to gets the new bank. The output holds its lists in the order
// SoundFont 2 requires, INFO (with "ifil" first), sdta (the sample data alone)
// and pdta, whatever their order in the source. CONVERT_OK; CONVERT_CANNOT_OPEN
// when the target cannot be created or written; CONVERT_BAD_CHUNK for a source
// the reader would refuse (see ReadBankLists), an sdta list that is not "snam"
// followed by whole 16-bit "smpl" data ending the list, a "snam" without a name
// for every sample header, sample headers beyond the sample data, or a bank
// beyond the 16-bit indices of the format; CONVERT_BAD_SAMPLE_ADDRESS when a
// dropped sample is in use; CONVERT_NO_MEMORY.
ConvertStatus WriteSf2Bank(std::FILE* source, const std::string& target, Sf1BankModel& bank);
