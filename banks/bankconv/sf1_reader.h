#pragma once
// Reads the preset data of a SoundFont 1 bank (RIFF form "sfbk", version
// 1.00) into the converter's bank model. Only the version, the list walk and
// the preset data are read here; INFO texts and sample data stay in the
// source, from which the writer copies them.

#include "banks/bankconv/convert_status.h"
#include "banks/bankconv/sf1_bank_model.h"

#include <cstdio>

// Reads the open source into bank (replacing what it held). CONVERT_OK;
// CONVERT_BAD_VERSION when ifil is not 1.00; CONVERT_NO_MEMORY; and
// CONVERT_BAD_CHUNK for an unknown list or pdta sub-chunk and for any
// malformed structure: a form that is not "RIFF" "sfbk", a size beyond its
// list or the file, a repeated INFO or sdta list or one behind pdta, an INFO
// sub-chunk that SoundFont 2 cannot carry (see CheckInfoSubChunk), a pdta
// sub-chunk that is repeated or out of the format's order, a sub-chunk that
// is not a whole number of records, a file that ends before its pdta list,
// bag or generator indices that decrease or exceed their counts, or a missing
// terminal record.
ConvertStatus ReadSf1Bank(std::FILE* source, Sf1BankModel& bank);
