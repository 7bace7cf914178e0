#pragma once
// The passes that turn the SoundFont 1 bank model into one that means the same
// under SoundFont 2 rules: every preset zone names one instrument, presets lose
// their global zones and their settings move into the instruments, layered
// instruments are flattened, amounts are converted and names made unique.
// Each pass works on the model in place and returns a ConvertStatus.

#include "banks/bankconv/convert_status.h"
#include "banks/bankconv/sf1_bank_model.h"

// Runs the check and passes 1 to 10 in order, stopping at the first failure.
// CONVERT_BAD_CHUNK for an instrument or sample reference out of range, a
// layering cycle, a key range byte above 127 or a bank that outgrows the
// 16-bit indices of the output; CONVERT_BAD_VERSION when layering names an
// instrument without zones; CONVERT_NO_MEMORY.
ConvertStatus RunConversionPasses(Sf1BankModel& bank);

// Refuses what the passes and the writer cannot follow safely: instrument
// references beyond the last real instrument, sampleIDs beyond the sample
// headers, key range bytes above 127, and instruments that layer themselves.
ConvertStatus CheckReferences(const Sf1BankModel& bank);

// 1: every instrument shared by several non-percussion preset zones keeps
// itself for its last reference and gets a private copy for each earlier one.
ConvertStatus CopySharedInstruments(Sf1BankModel& bank);
// 2: a preset zone naming two instruments becomes one zone per key run.
ConvertStatus SplitLayeredPresetZones(Sf1BankModel& bank);
// 3: a preset's global zone is copied into its other zones and removed.
ConvertStatus MergePresetGlobalZones(Sf1BankModel& bank);
// 4: instrument zones that name another instrument are replaced by copies of
// that instrument's zones.
ConvertStatus ExpandInstrumentLayers(Sf1BankModel& bank);
// 5: preset zone settings move into the instruments they name.
ConvertStatus PushPresetGenerators(Sf1BankModel& bank);
// 6: zones with a SoundFont 1 pitch get a root key and a fine tune.
ConvertStatus AddPitchGenerators(Sf1BankModel& bank);
// 7: the SoundFont 1 defaults that differ from SoundFont 2's are made explicit.
ConvertStatus AddDefaultGenerators(Sf1BankModel& bank);
// 8: looping zones whose sample has a tail behind the loop play the tail.
void MarkLoopTails(Sf1BankModel& bank);
// 9: amounts in SoundFont 2 units; defaults, the SoundFont 1 pitch and every
// generator number SoundFont 2 does not define dropped; nothing kept behind a
// sampleID.
ConvertStatus ConvertInstrumentGenerators(Sf1BankModel& bank);
// 10: unique preset and instrument names; blank instruments named.
ConvertStatus FixNames(Sf1BankModel& bank);
