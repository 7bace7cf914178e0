#include "platform/win/shell/path_compact.h"

#include "platform/gdi/gdi.h"

namespace {

constexpr std::string_view kEllipsis = "...";
// What a name cut in its middle keeps of its end besides its extension.
constexpr std::size_t kKeptBeforeExtension = 2;

int TextWidth(HDC dc, std::string_view text)
{
    SIZE size{};
    GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Whether a cut before byte `at` falls between two characters of UTF-8.
bool StartsCharacter(std::string_view text, std::size_t at)
{
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// The end of a name that is always shown: its extension with the two
// characters before it ("XL.sf2"), or its last three characters.
std::string_view EndOfName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    std::size_t keep =
        dot == std::string_view::npos || dot == 0 ? 3 : name.size() - dot + kKeptBeforeExtension;
    if (keep >= name.size()) return name;
    std::size_t from = name.size() - keep;
    while (from > 0 && !StartsCharacter(name, from))
        --from;
    return name.substr(from);
}

// `lead` and as much of the start of `text` as fits `width` with `tail`
// after it: lead + start + "..." + tail; lead + "..." + tail when nothing
// of the start fits.
std::string CutStart(HDC dc, std::string_view lead, std::string_view text, std::string_view tail, int width)
{
    for (std::size_t keep = text.size(); keep > 0; --keep) {
        if (!StartsCharacter(text, keep)) continue;
        std::string shown = std::string(lead) + std::string(text.substr(0, keep)) + std::string(kEllipsis) +
                            std::string(tail);
        if (TextWidth(dc, shown) <= width) return shown;
    }
    return std::string(lead) + std::string(kEllipsis) + std::string(tail);
}

} // namespace

std::string PathCompactPath(HDC dc, std::string_view path, int width)
{
    if (TextWidth(dc, path) <= width) return std::string(path);
    const std::size_t separator = path.find_last_of("/\\");
    // What stays whole at the end: the separator and the name.
    const std::string_view tail =
        separator == std::string_view::npos ? std::string_view() : path.substr(separator);
    const std::string_view head = path.substr(0, path.size() - tail.size());
    if (!tail.empty() && TextWidth(dc, std::string(kEllipsis) + std::string(tail)) <= width)
        return CutStart(dc, "", head, tail, width);
    // The name alone is too wide: its middle goes, its end stays.
    const std::string_view name = tail.empty() ? path : tail.substr(1);
    const std::string lead =
        tail.empty() ? std::string() : std::string(kEllipsis) + std::string(tail.substr(0, 1));
    const std::string_view end = EndOfName(name);
    return CutStart(dc, lead, name.substr(0, name.size() - end.size()), end, width);
}
