#include "platform/win/shell/path_compact.h"

#include "platform/gdi/gdi.h"

namespace {

constexpr std::string_view kEllipsis = "...";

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

} // namespace

std::string PathCompactPath(HDC dc, std::string_view path, int width)
{
    if (TextWidth(dc, path) <= width) return std::string(path);
    const std::size_t separator = path.find_last_of("/\\");
    // What stays whole at the end: the separator and the name, or nothing.
    const std::string_view tail =
        separator == std::string_view::npos ? std::string_view() : path.substr(separator);
    const std::string_view head = path.substr(0, path.size() - tail.size());
    for (std::size_t keep = head.size(); keep > 0; --keep) {
        if (!StartsCharacter(head, keep)) continue;
        std::string shown = std::string(head.substr(0, keep)) + std::string(kEllipsis) + std::string(tail);
        if (TextWidth(dc, shown) <= width) return shown;
    }
    return std::string(kEllipsis) + std::string(tail);
}
