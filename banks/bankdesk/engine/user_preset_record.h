#pragma once
// UserPresetRecord: one loaded user instrument as the user instrument slot,
// the bank engine binding and bank snapshots exchange it.

#include "platform/base/types.h"

#include <string>

struct UserPresetRecord {
    DWORD slot = 0;        // 0-127 (a byte in a 32-bit field)
    char path[260] = {};   // the instrument's file
    DWORD isWave = 0;      // non-zero: the file is a WAVE sample
    WORD sourceBank = 0;   // the SoundFont preset loaded; 0xFFFF when not found
    WORD sourcePreset = 0;
};
static_assert(sizeof(UserPresetRecord) == 272);

// What the engine binding remembers of an instrument it loaded into a slot:
// the file and, for a SoundFont bank, the preset the user chose in it (two
// presets of one name stay apart).
struct UserPresetSource {
    std::string path;
    bool isWave = false;
    WORD sourceBank = 0xFFFF;
    WORD sourcePreset = 0xFFFF;
    friend bool operator==(const UserPresetSource&, const UserPresetSource&) = default;
};
