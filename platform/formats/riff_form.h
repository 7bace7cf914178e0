#pragma once
// What a RIFF file holds, told by its first twelve bytes: the "RIFF" header
// and its form type. A WAVE sample and a SoundFont bank are told apart by it
// before either is read. The file is only read. Thread-safe.

#include "platform/base/types.h"

#include <span>
#include <string>

enum class RiffForm {
    Wave,      // RIFF form "WAVE"
    SoundFont, // RIFF form "sfbk" or "SFBK"
    Other,     // anything else, a file that cannot be opened, or one shorter than 12 bytes
};

// Opens the file for reading, reads its first 12 bytes, closes it.
RiffForm ReadRiffForm(const std::string& path);

// The same for bytes already in memory (the start of a file).
RiffForm RiffFormOf(std::span<const BYTE> bytes);
