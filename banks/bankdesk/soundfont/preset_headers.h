#pragma once
// The presets a SoundFont bank holds, read straight from its preset-header
// chunk without the bank engine (platform/formats/soundfont/
// preset_header_chunk.h): the Select Instrument dialog lists them, and the
// user-instrument slot finds the source of a loaded instrument among them.
// Nothing here changes the file or reports an error: a file that holds no
// usable preset header gives an empty (or unchanged) list, and the callers
// decide what that means. Thread-safe (each call opens the file afresh).

#include "platform/formats/soundfont/preset_header_chunk.h"

#include <span>
#include <string>
#include <vector>

// The preset headers of one bank in file order, duplicates kept.
using CPresetHeaderArray = std::vector<PresetHeaderEntry>;

class CSoundFontFile {
  public:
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
    void ReadPresetHeaders(CPresetHeaderArray& list) const { ReadPresetHeaderChunk(path_, list); }

    // The same over the bytes of a whole file in memory.
    static void ReadPresetHeadersFromBytes(std::span<const BYTE> bytes, CPresetHeaderArray& list)
    {
        ReadPresetHeaderChunk(bytes, list);
    }

  private:
    std::string path_;
};
