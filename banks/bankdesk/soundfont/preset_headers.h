#pragma once
// The presets a SoundFont bank holds, read straight from its preset-header
// chunk ("phdr") without the bank engine: the Select Instrument dialog lists
// them, and the user-instrument slot finds the source of a loaded instrument
// among them. Nothing here changes the file or reports an error: a file that
// holds no usable preset header gives an empty (or unchanged) list, and the
// callers decide what that means.
//
// The chunk is found as SoundFont files lay it out: the RIFF header, then
// top-level "LIST"s whose sub-chunks are searched in order, sizes taken as
// stored (no pad byte is skipped after an odd size, lists below the top level
// are not entered). Every size is held against what remains of the file: a
// list or chunk that claims more is taken as "no phdr", so no size read from
// the file can cause a large allocation or a long walk. Thread-safe (each
// call opens the file afresh).

#include "platform/base/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One preset as the bank manager keeps it: wPreset and wBank of the header,
// and its 20-byte name up to the first zero byte (a name that fills all 20
// bytes has no terminating zero here).
struct PresetHeaderEntry {
    WORD preset;
    WORD bank;
    char name[20];

    // The name as text of at most 20 characters.
    std::string_view Name() const;
};
static_assert(sizeof(PresetHeaderEntry) == 24);

// The preset headers of one bank in file order, duplicates kept.
using CPresetHeaderArray = std::vector<PresetHeaderEntry>;

// One 38-byte preset header record of the file as an entry (its first 24
// bytes: name, preset, bank).
PresetHeaderEntry DecodePresetHeader(const BYTE* record);

class CSoundFontFile {
  public:
    static constexpr std::uint32_t kRecordBytes = 38;

    CSoundFontFile() = default;
    virtual ~CSoundFontFile() = default;

    void SetPath(const std::string& path) { path_ = path; }
    const std::string& Path() const { return path_; }

    // Fills list with every preset header of the file at the path but the
    // terminal record. The list is left as it was when the file cannot be
    // opened, holds no "phdr" chunk of at least one record, or cannot be
    // read to the chunk's end; it is emptied once the whole chunk is read
    // and stays empty when the chunk holds no preset besides the terminal
    // record. Trailing bytes that make no whole record are ignored.
    void ReadPresetHeaders(CPresetHeaderArray& list) const;

    // The same over the bytes of a whole file in memory.
    static void ReadPresetHeadersFromBytes(std::span<const BYTE> bytes, CPresetHeaderArray& list);

  private:
    std::string path_;
};
