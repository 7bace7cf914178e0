#pragma once
// UserPresetRecord: one loaded user instrument as the user instrument slot,
// the bank engine binding and bank snapshots exchange it.

#include "platform/base/types.h"

struct UserPresetRecord {
    DWORD slot = 0;        // 0-127 (a byte in a 32-bit field)
    char path[260] = {};   // the instrument's file
    DWORD isWave = 0;      // non-zero: the file is a WAVE sample
    WORD sourceBank = 0;   // the SoundFont preset loaded; 0xFFFF when not found
    WORD sourcePreset = 0;
};
static_assert(sizeof(UserPresetRecord) == 272);
