#pragma once
// The top-level shape of a SoundFont 1 bank as the reader and the writer both
// take it: a RIFF form "sfbk" holding at most one INFO list and at most one
// sdta list, in any order, and then the pdta list; and the INFO sub-chunks a
// SoundFont 2 file can carry on. The writer puts the lists in the order
// SoundFont 2 prescribes (INFO, sdta, pdta); whatever it could not turn into a
// file that SoundFont 2 readers load is refused here, before any conversion.

#include "banks/bankconv/convert_status.h"
#include "banks/bankconv/riff_bytes.h"

#include <cstdint>

// Where one list's sub-chunks lie in the source: [begin, end), behind its type.
struct ListSpan {
    bool present = false;
    std::uint64_t begin = 0, end = 0;
};

struct BankLists {
    ListSpan info, sdta, pdta;
};

// Walks the lists of the source. CONVERT_BAD_CHUNK when the form is not
// "RIFF" "sfbk", a list does not lie whole within the file, a list type is
// unknown, INFO or sdta is repeated or stands behind pdta (it would be lost),
// or there is no pdta list.
ConvertStatus ReadBankLists(RiffSource& src, BankLists& lists);

// The SoundFont 2 rule for an INFO sub-chunk of the source, which the output
// carries on: "ifil" and "iver" hold 4 bytes, the texts an even number of
// bytes, at most 256 (a comment "ICMT" at most 65536), and no other
// identifier is known. "ISFT" is replaced by our own and not checked.
// CONVERT_OK or CONVERT_BAD_CHUNK.
ConvertStatus CheckInfoSubChunk(const std::uint8_t* id, std::uint32_t size);
