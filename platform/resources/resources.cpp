/*
 * Implements the Windows-style resource calls on top of a module's checked ResourceImage.
 * FindResource gets the module's image and looks up the entry in the default language. The handle
 * it returns is a pointer to that entry, which LoadResource and SizeofResource accept only after
 * checking that it lies inside the same module's entry table. The string functions fetch RT_STRING
 * payloads, require an even byte count, and decode them as little-endian UTF-16 units, the form
 * EncodeStringResource produces.
 */
#include "platform/resources/resources.h"

#include "platform/os/errors.h"

#include <algorithm>
#include <cstring>
#include <functional>

using resources_detail::SetResourceError;

namespace {

HRSRC Find(HMODULE module, std::string_view typeName, UINT type, UINT id)
{
    const ResourceImage* image = ModuleResourceImage(module);
    if (!image) return nullptr;
    // Lookups always ask for the default language, and Find falls back to the lowest language
    // stored for that id.
    const ResourceEntry* entry = image->Find(typeName, type, id, kDefaultResourceLanguage);
    if (!entry) {
        SetResourceError(ERROR_RESOURCE_NAME_NOT_FOUND,
                         "no resource " + std::to_string(id) + " of type " +
                             (typeName.empty() ? std::to_string(type) : std::string(typeName)));
        return nullptr;
    }
    // The handle is the entry's address inside the image's entry vector.
    return entry;
}

// The entry only when it belongs to the module's image.
const ResourceEntry* OwnEntry(HMODULE module, HRSRC resource)
{
    const ResourceImage* image = ModuleResourceImage(module);
    if (!image) return nullptr;
    const auto& entries = image->Entries();
    // std::less gives a total order even for pointers into different arrays. A handle from another
    // module's image can therefore be compared without undefined behaviour, and it falls outside
    // this range.
    std::less<const ResourceEntry*> before;
    if (!resource || entries.empty() || before(resource, &entries.front()) ||
        before(&entries.back(), resource)) {
        SetResourceError(ERROR_INVALID_HANDLE, "resource handle not of this module");
        return nullptr;
    }
    return resource;
}

WString DecodeUnits(std::span<const BYTE> bytes)
{
    // Each unit is two bytes, low byte first: the bytes 0x41 0x00 give u'A'.
    WString text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

std::optional<std::span<const BYTE>> StringBytes(HINSTANCE module, UINT id)
{
    auto bytes = ResourceBytes(module, id, RT_STRING);
    // A missing string passes through as nullopt with FindResource's error. Only a found payload
    // of odd length is refused here.
    if (bytes && bytes->size() % 2) {
        SetResourceError(ERROR_RESOURCE_FAILED, "string " + std::to_string(id) + " has an odd byte count");
        return std::nullopt;
    }
    return bytes;
}

} // namespace

HRSRC FindResource(HMODULE module, UINT id, UINT type)
{
    return Find(module, {}, type, id);
}

HRSRC FindResource(HMODULE module, UINT id, const char* typeName)
{
    // The name is checked before the lookup, so an unstorable name reports a type error rather
    // than a missing resource.
    if (!typeName || !NormalizeResourceTypeName(typeName)) {
        SetResourceError(ERROR_RESOURCE_TYPE_NOT_FOUND, "bad resource type name");
        return nullptr;
    }
    return Find(module, typeName, 0, id);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    const ResourceEntry* entry = OwnEntry(module, resource);
    if (!entry) return nullptr;
    // An empty payload still has a place (its offset inside the image).
    return entry->payload.data();
}

const void* LockResource(HGLOBAL data)
{
    // Resource data is never copied or moved, so the handle already is the address.
    return data;
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const ResourceEntry* entry = OwnEntry(module, resource);
    return entry ? static_cast<DWORD>(entry->payload.size()) : 0;
}

std::optional<std::span<const BYTE>> ResourceBytes(HMODULE module, UINT id, UINT type)
{
    HRSRC found = FindResource(module, id, type);
    if (!found) return std::nullopt;
    return found->payload;
}

std::optional<std::span<const BYTE>> ResourceBytes(HMODULE module, UINT id, const char* typeName)
{
    HRSRC found = FindResource(module, id, typeName);
    if (!found) return std::nullopt;
    return found->payload;
}

std::optional<WString> LoadWideString(HINSTANCE module, UINT id)
{
    auto bytes = StringBytes(module, id);
    if (!bytes) return std::nullopt;
    return DecodeUnits(*bytes);
}

int LoadStringW(HINSTANCE module, UINT id, WCHAR* buffer, int capacity)
{
    if (!buffer || capacity < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The lookup runs before the capacity-0 branch, so both forms set the same error for a missing
    // string.
    auto bytes = StringBytes(module, id);
    if (capacity == 0) {
        // The read-only form: the text in place. The image keeps every
        // payload 8-byte aligned, so the units are aligned too.
        *reinterpret_cast<const WCHAR**>(buffer) =
            bytes ? reinterpret_cast<const WCHAR*>(bytes->data()) : nullptr;
        return bytes ? static_cast<int>(bytes->size() / 2) : 0;
    }
    // Cleared first so the buffer holds an empty string when the lookup fails.
    buffer[0] = u'\0';
    if (!bytes) return 0;
    WString text = DecodeUnits(*bytes);
    return static_cast<int>(WideCopy(buffer, static_cast<std::size_t>(capacity), text));
}

int LoadStringA(HINSTANCE module, UINT id, char* buffer, int capacity)
{
    if (!buffer || capacity <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = '\0';
    auto text = LoadWideString(module, id);
    if (!text) return 0;
    std::string utf8 = WideToUtf8(*text);
    // One byte is kept for the NUL. n then backs off while the byte at n is a UTF-8 continuation
    // byte (10xxxxxx). Example: "é" is C3 A9, so with capacity 2, n starts at 1; A9 is a
    // continuation byte, so n becomes 0 and the buffer holds "".
    std::size_t n = std::min(utf8.size(), static_cast<std::size_t>(capacity - 1));
    // Back off to the start of a character.
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, utf8.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

std::vector<BYTE> EncodeStringResource(WStringView text)
{
    std::vector<BYTE> bytes;
    // The inverse of DecodeUnits: low byte, then high byte, with no NUL.
    for (WCHAR c : text) {
        bytes.push_back(static_cast<BYTE>(c));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    return bytes;
}
