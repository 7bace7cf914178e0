#pragma once
// The presets a SoundFont bank holds, read straight from its preset-header
// chunk ("phdr"), without taking in the rest of the bank. Nothing here
// changes the file or reports an error: a file that holds no usable preset
// header gives an empty (or unchanged) list, and the callers decide what that
// means.
//
// The chunk is found as SoundFont files lay it out: the RIFF header, then
// top-level "LIST"s whose sub-chunks are searched in order, sizes taken as
// stored (no pad byte is skipped after an odd size, lists below the top level
// are not entered). Every size is held against what remains of its list and
// of the file: a list or chunk that claims more is taken as "no phdr", so no
// size read from the file can cause a large allocation or a long walk.
// Thread-safe (each call opens the file afresh).

#include "platform/base/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One preset as its header names it: wPreset and wBank of the header, and
// its 20-byte name up to the first zero byte (a name that fills all 20 bytes
// has no terminating zero here).
struct PresetHeaderEntry {
    WORD preset;
    WORD bank;
    char name[20];

    // The name as text of at most 20 characters.
    std::string_view Name() const;
};
static_assert(sizeof(PresetHeaderEntry) == 24);

// The size of one preset header record in the file.
constexpr std::uint32_t kPresetHeaderBytes = 38;

// One 38-byte preset header record of the file as an entry (its first 24
// bytes: name, preset, bank).
PresetHeaderEntry DecodePresetHeader(const BYTE* record);

// Fills list with every preset header of the file but the terminal record,
// in file order, duplicates kept. The list is left as it was when the file
// cannot be opened, holds no "phdr" chunk of at least one record, or cannot
// be read to the chunk's end; it is emptied once the whole chunk is read and
// stays empty when the chunk holds no preset besides the terminal record.
// Trailing bytes that make no whole record are ignored.
void ReadPresetHeaderChunk(const std::string& path, std::vector<PresetHeaderEntry>& list);

// The same over the bytes of a whole file in memory.
void ReadPresetHeaderChunk(std::span<const BYTE> bytes, std::vector<PresetHeaderEntry>& list);
