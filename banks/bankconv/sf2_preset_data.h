#pragma once
// The SoundFont 2 "pdta" list of a converted bank: preset headers, bags,
// modulators and generators, the same for instruments, and the sample headers.

#include "banks/bankconv/convert_status.h"
#include "banks/bankconv/sf1_bank_model.h"

#include <cstdint>
#include <string>
#include <vector>

// What the writer does with each source sample header: keep it (at its new
// position) or drop it, and whether it is written as a ROM sample. After the
// first sample that starts at 0, a sample that starts below the previous kept
// one (and not at 0) is dropped; the samples before it are ROM samples.
struct SamplePlan {
    std::vector<bool> kept;
    std::vector<bool> rom;
    std::vector<std::uint16_t> newIndex; // for kept samples
    std::size_t keptCount = 0;
};

SamplePlan PlanSamples(const std::vector<Sf1SampleHeader>& samples);

// Builds the whole pdta list (header included) into out. The terminal preset
// and instrument get their single terminal zone; sampleIDs are renumbered to
// the kept samples. CONVERT_BAD_SAMPLE_ADDRESS when a dropped sample is in use;
// CONVERT_BAD_CHUNK when a kept sample that is not a ROM sample does not lie
// within the samplePoints points of the sample data (start after end, or end
// beyond them) or when the bank outgrows the format's 16-bit indices.
ConvertStatus BuildPresetData(Sf1BankModel& bank, const std::vector<BankName>& sampleNames,
                              std::uint32_t samplePoints, std::string& out);
