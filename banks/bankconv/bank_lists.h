#pragma once
// What the converter takes of a SoundFont 1 bank's lists: the bank's
// top-level shape as the reader and the writer both take it
// (platform/formats/soundfont/soundfont_lists.h; the writer puts the lists
// in the order SoundFont 2 prescribes, INFO, sdta, pdta), and the INFO
// sub-chunks a SoundFont 2 file can carry on. Whatever it could not turn
// into a file that SoundFont 2 readers load is refused here, before any
// conversion.

#include "banks/bankconv/convert_status.h"
#include "platform/formats/soundfont/soundfont_lists.h"

#include <cstdint>

// The SoundFont 2 rule for an INFO sub-chunk of the source, which the output
// carries on: "ifil" and "iver" hold 4 bytes, the texts an even number of
// bytes, at most 256 (a comment "ICMT" at most 65536), and no other
// identifier is known. "ISFT" is replaced by our own and not checked.
// CONVERT_OK or CONVERT_BAD_CHUNK.
ConvertStatus CheckInfoSubChunk(const std::uint8_t* id, std::uint32_t size);
