#pragma once
// What kind of file the bank manager is about to hand to the bank engine: a
// SoundFont bank, a WAVE sample or something else, told by the file's RIFF
// form (platform/formats/riff_form.h). The file is only read. Thread-safe.

#include <string>

enum RiffFileKind : int {
    RiffWave = 0,      // RIFF form "WAVE"
    RiffSoundFont = 1, // RIFF form "sfbk" or "SFBK"
    RiffOther = 2,     // anything else, a file that cannot be opened, or one shorter than 12 bytes
};

// Opens the file for reading, reads its first 12 bytes, closes it.
RiffFileKind ProbeRiffFile(const std::string& path);
