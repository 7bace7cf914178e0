#include "banks/bankconv/bank_lists.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::uint32_t kMaxInfoText = 256;
constexpr std::uint32_t kMaxInfoComment = 65536;

// Lists behind pdta are not converted; INFO or sample data there would be lost.
ConvertStatus CheckListsBehindPresetData(RiffSource& src, std::uint64_t pos)
{
    std::uint8_t header[12];
    while (src.ReadAt(pos, header, 12)) {
        if (IsFourCc(header + 8, "INFO") || IsFourCc(header + 8, "sdta")) return CONVERT_BAD_CHUNK;
        const std::uint32_t size = Le32(header + 4);
        if (size < 4 || !src.Fits(pos + 8, size)) break;
        pos += 8 + static_cast<std::uint64_t>(size);
    }
    return CONVERT_OK;
}

} // namespace

ConvertStatus ReadBankLists(RiffSource& src, BankLists& lists)
{
    lists = BankLists{};
    std::uint8_t header[12];
    if (!src.ReadAt(0, header, 12) || !IsFourCc(header, "RIFF") || !IsFourCc(header + 8, "sfbk"))
        return CONVERT_BAD_CHUNK;
    for (std::uint64_t pos = 12;;) {
        if (!src.ReadAt(pos, header, 12)) return CONVERT_BAD_CHUNK;
        const std::uint32_t size = Le32(header + 4);
        if (size < 4 || !src.Fits(pos + 8, size)) return CONVERT_BAD_CHUNK;
        const ListSpan span{true, pos + 12, pos + 8 + static_cast<std::uint64_t>(size)};
        const std::uint8_t* type = header + 8;
        ListSpan* slot = IsFourCc(type, "INFO")   ? &lists.info
                         : IsFourCc(type, "sdta") ? &lists.sdta
                         : IsFourCc(type, "pdta") ? &lists.pdta
                                                  : nullptr;
        if (slot == nullptr || slot->present) return CONVERT_BAD_CHUNK;
        *slot = span;
        if (slot == &lists.pdta) return CheckListsBehindPresetData(src, span.end);
        pos = span.end;
    }
}

ConvertStatus CheckInfoSubChunk(const std::uint8_t* id, std::uint32_t size)
{
    static const char* const kTexts[] = {"isng", "INAM", "irom", "ICRD", "IENG", "IPRD", "ICOP"};
    if (IsFourCc(id, "ISFT")) return CONVERT_OK;
    if (IsFourCc(id, "ifil") || IsFourCc(id, "iver")) return size == 4 ? CONVERT_OK : CONVERT_BAD_CHUNK;
    const bool text =
        std::any_of(std::begin(kTexts), std::end(kTexts), [&](const char* t) { return IsFourCc(id, t); });
    const std::uint32_t limit = IsFourCc(id, "ICMT") ? kMaxInfoComment : text ? kMaxInfoText : 0;
    return size % 2 == 0 && size <= limit && limit != 0 ? CONVERT_OK : CONVERT_BAD_CHUNK;
}
