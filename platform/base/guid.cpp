/*
 * Converts GUIDs to and from their braced text form and hashes them for unordered containers;
 * parsing is left to guid_detail::Parse, and a failed parse gives nullopt.
 */
#include "platform/base/guid.h"

#include <cstdio>
#include <cstring>

std::optional<GUID> GuidFromString(std::string_view text)
{
    GUID g{};
    if (!guid_detail::Parse(text, g))
        return std::nullopt;
    return g;
}

std::string GuidToString(const GUID& g)
{
    char buf[40];
    // Upper-case hex in the braced 8-4-4-4-12 layout: 38 characters plus NUL, which fits buf.
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

std::size_t GuidHash::operator()(const GUID& g) const noexcept
{
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, &g, 8);
    std::memcpy(&b, reinterpret_cast<const char*>(&g) + 8, 8);
    // The two 8-byte halves are mixed by multiplying the first and XOR-ing in the second.
    return static_cast<std::size_t>(a * 0x9E3779B97F4A7C15ull ^ b);
}
