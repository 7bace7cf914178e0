#pragma once
// What kind of file the bank manager is about to hand to the bank engine: a
// SoundFont bank, a WAVE sample or something else, told by the file's first
// twelve bytes (a RIFF header and its form type). The file is only read.
// Thread-safe.

#include "platform/base/types.h"

#include <span>
#include <string>

enum RiffFileKind : int {
    RiffWave = 0,      // RIFF form "WAVE"
    RiffSoundFont = 1, // RIFF form "sfbk" or "SFBK"
    RiffOther = 2,     // anything else, a file that cannot be opened, or one shorter than 12 bytes
};

// Opens the file for reading, reads its first 12 bytes, closes it.
RiffFileKind ProbeRiffFile(const std::string& path);

// The same for bytes already in memory (the start of a file).
RiffFileKind ProbeRiffBytes(std::span<const BYTE> bytes);
