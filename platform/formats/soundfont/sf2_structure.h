#pragma once
// The structure of a SoundFont 2 bank as a synthesizer needs it to take the
// bank in: its presets (bank, preset, name) with the sample bytes each one
// plays, and the size of the sample data. The preset data ("pdta") is read
// and checked whole; the sample data is not read, only measured, so taking
// in a large bank costs a small part of reading it.
//
// Checked: the RIFF form and its lists (soundfont_lists.h), a
// version 2 "ifil", every pdta sub-chunk present in order with whole
// records, bag, generator and modulator indices that never go backwards and
// stay within their chunks, instrument and sample references within their
// chunks, and samples within the sample data. Thread-safe (each call opens
// the file afresh).

#include "platform/base/types.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct Sf2PresetInfo {
    WORD bank = 0;
    WORD preset = 0;
    std::string name;              // up to 20 characters
    std::uint64_t sampleBytes = 0; // the bytes of the distinct samples its zones play
};

struct Sf2BankStructure {
    std::vector<Sf2PresetInfo> presets; // in file order, the terminal record left out
    std::uint64_t sampleDataBytes = 0;  // the sample data chunks ("smpl", and "sm24" when present)
};

enum class Sf2ReadResult {
    Ok,
    CannotOpen,  // the file cannot be opened or read
    NotSf2,      // not a RIFF "sfbk" form, or not version 2 (a SoundFont 1 bank)
    Malformed,   // a list, chunk, record or reference that does not hold
    RomSamples,  // a sample header names a ROM sample
};

Sf2ReadResult ReadSf2Structure(const std::filesystem::path& path, Sf2BankStructure& out);
Sf2ReadResult ReadSf2StructureFromBytes(std::span<const BYTE> bytes, Sf2BankStructure& out);
