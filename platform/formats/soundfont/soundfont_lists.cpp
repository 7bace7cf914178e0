/*
 * Walks the top-level lists of a RIFF "sfbk" form from offset 12, reading each 12-byte header
 * (identifier, size, type) and recording INFO, sdta and pdta as spans of their contents. The walk
 * ends at pdta, after which the later lists are scanned for a stray INFO or sdta.
 */
#include "platform/formats/soundfont/soundfont_lists.h"

#include "platform/formats/little_endian.h"

namespace {

// INFO or sample data behind pdta is refused: the bank's readers stop at pdta
// and would lose it.
bool NoListsBehindPresetData(RiffSource& src, std::uint64_t pos)
{
    std::uint8_t header[12];
    while (src.ReadAt(pos, header, 12)) {
        if (IsFourCc(header + 8, "INFO") || IsFourCc(header + 8, "sdta")) return false;
        const std::uint32_t size = Le32(header + 4);
        // A chunk too small to hold a type, or one that runs past the file, ends the scan with
        // success.
        if (size < 4 || !src.Fits(pos + 8, size)) break;
        pos += 8 + static_cast<std::uint64_t>(size);
    }
    return true;
}

} // namespace

bool ReadBankLists(RiffSource& src, BankLists& lists)
{
    lists = BankLists{};
    std::uint8_t header[12];
    if (!src.ReadAt(0, header, 12) || !IsFourCc(header, "RIFF") || !IsFourCc(header + 8, "sfbk")) return false;
    for (std::uint64_t pos = 12;;) {
        if (!src.ReadAt(pos, header, 12)) return false;
        const std::uint32_t size = Le32(header + 4);
        if (size < 4 || !src.Fits(pos + 8, size)) return false;
        // The contents start after the 4-byte type: a list at 12 of size 100 spans 24 to 120, and
        // the next list is read at 120.
        const ListSpan span{true, pos + 12, pos + 8 + static_cast<std::uint64_t>(size)};
        const std::uint8_t* type = header + 8;
        ListSpan* slot = IsFourCc(type, "INFO")   ? &lists.info
                         : IsFourCc(type, "sdta") ? &lists.sdta
                         : IsFourCc(type, "pdta") ? &lists.pdta
                                                  : nullptr;
        // An unknown list type, or a second INFO or sdta, fails the whole walk.
        if (slot == nullptr || slot->present) return false;
        *slot = span;
        if (slot == &lists.pdta) return NoListsBehindPresetData(src, span.end);
        pos = span.end;
    }
}
