/*
 * Implements BSTR allocation with one malloc block per string: a 4-byte byte count, then the
 * WCHARs, then a terminating NUL. The returned pointer is the text after the count, so
 * SysFreeString and SysStringByteLen step back by kPrefix through PrefixOf to reach the block and
 * the stored length.
 */
#include "platform/base/bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

// Layout: [uint32 byte length][text][NUL]. malloc's alignment keeps the text
// 4-byte aligned, more than WCHAR needs.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);

// Valid only for pointers returned by SysAllocStringLen, whose block starts kPrefix bytes before
// the text.
std::uint32_t* PrefixOf(BSTR text)
{
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - kPrefix);
}

}  // namespace

BSTR SysAllocStringLen(const WCHAR* text, UINT length)
{
    if (length > kMaxBstrLength) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(WCHAR);
    // Room for the prefix, the text and one terminator; e.g. length 3 needs 4 + 6 + 2 = 12 bytes.
    char* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(WCHAR)));
    if (!block) return nullptr;
    const auto byteLength = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &byteLength, kPrefix);
    BSTR result = reinterpret_cast<BSTR>(block + kPrefix);
    if (text) std::memcpy(result, text, bytes);
    else std::memset(result, 0, bytes);
    // The terminator goes after `length` units even when the text itself holds NULs.
    result[length] = 0;
    return result;
}

BSTR SysAllocString(const WCHAR* text)
{
    if (!text) return nullptr;
    std::size_t length = WideLength(text);
    if (length > kMaxBstrLength) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

BSTR SysAllocStringFrom(WStringView text)
{
    if (text.size() > kMaxBstrLength) return nullptr;
    // A view with null data still yields an empty BSTR rather than null.
    return SysAllocStringLen(text.data() ? text.data() : u"", static_cast<UINT>(text.size()));
}

BSTR SysAllocStringFromUtf8(std::string_view utf8) { return SysAllocStringFrom(Utf8ToWide(utf8)); }

void SysFreeString(BSTR text)
{
    if (text) std::free(PrefixOf(text));
}

UINT SysStringByteLen(BSTR text)
{
    if (!text) return 0;
    std::uint32_t bytes;
    std::memcpy(&bytes, PrefixOf(text), kPrefix);
    return bytes;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(WCHAR); }
