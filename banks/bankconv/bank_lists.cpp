/*
 * Checks one INFO sub-chunk's identifier and size against the SoundFont 2 rules before any
 * conversion.
 */
#include "banks/bankconv/bank_lists.h"

#include "platform/formats/little_endian.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::uint32_t kMaxInfoText = 256;
constexpr std::uint32_t kMaxInfoComment = 65536;

} // namespace

ConvertStatus CheckInfoSubChunk(const std::uint8_t* id, std::uint32_t size)
{
    static const char* const kTexts[] = {"isng", "INAM", "irom", "ICRD", "IENG", "IPRD", "ICOP"};
    if (IsFourCc(id, "ISFT")) return CONVERT_OK;
    if (IsFourCc(id, "ifil") || IsFourCc(id, "iver")) return size == 4 ? CONVERT_OK : CONVERT_BAD_CHUNK;
    const bool text =
        std::any_of(std::begin(kTexts), std::end(kTexts), [&](const char* t) { return IsFourCc(id, t); });
    // For example, a 300-byte "ICMT" passes and a 300-byte text fails. An unknown identifier gets
    // limit 0, which fails even at size 0.
    const std::uint32_t limit = IsFourCc(id, "ICMT") ? kMaxInfoComment : text ? kMaxInfoText : 0;
    return size % 2 == 0 && size <= limit && limit != 0 ? CONVERT_OK : CONVERT_BAD_CHUNK;
}
