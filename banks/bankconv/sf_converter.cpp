/*
 * Implements the exported C entry points: small functions that report fixed version, types,
 * descriptions and filters, and SFConverterConvert, which checks both caller paths, passes them
 * with the process console to ConfirmAndConvert and maps its status to a result code. The constant
 * SFConverter gathers every entry, and its Query entry hands out the method part of it.
 * Constructor and destructor hooks log the library's load and unload.
 */
#include "banks/bankconv/sf_converter.h"

#include "banks/bankconv/confirm_and_convert.h"
#include "banks/bankconv/convert_status.h"
#include "platform/os/console.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Longest path a client may hand over, and the longest target path the writer keeps.
constexpr std::uint32_t kMaxPathSize = 4096;
// A target path of 128 bytes or more is refused with SFC_INVALID_PATH before any file is touched.
constexpr std::size_t kMaxTargetLength = 127;

const char* DescriptionOf(std::uint32_t type)
{
    if (type == SFC_TYPE_SF2) return "SoundFont 2.0 Bank";
    if (type == SFC_TYPE_SBK) return "SoundFont 1.0 Bank";
    return nullptr;
}

const char* FilterOf(std::uint32_t type)
{
    if (type == SFC_TYPE_SF2) return "*.SF2";
    if (type == SFC_TYPE_SBK) return "*.SBK";
    return nullptr;
}

// Fills text with `needed` bytes: the text, its zero and zero padding.
SFConverterResult PutText(const char* value, std::uint32_t needed, SFConverterText* text)
{
    if (text == nullptr) return SFC_UNDEFINED;
    // needed is set before the capacity test, so a caller whose buffer is too small still learns
    // how much to allocate; a null record returns SFC_UNDEFINED and writes nothing.
    text->needed = needed;
    if (text->capacity < needed || text->buffer == nullptr) return SFC_BUFFER_TOO_SMALL;
    // Zeroing all needed bytes before the copy supplies the terminator and any padding: "*.SF2" is
    // 5 bytes, so 7 leaves the two zeros the filter format carries.
    std::memset(text->buffer, 0, needed);
    std::memcpy(text->buffer, value, std::strlen(value));
    return SFC_OK;
}

// The caller's path, copied within its stated size; false when the record is
// missing, its size is out of bounds or no zero ends the path within it.
bool CopyPath(const SFConverterPath* record, std::string& out)
{
    if (record == nullptr || record->path == nullptr || record->size == 0 || record->size > kMaxPathSize)
        return false;
    // The terminator must lie within size bytes: "a.sbk" needs a size of at least 6, and a size of
    // 5 is refused; an empty path is refused below.
    const void* zero = std::memchr(record->path, 0, record->size);
    if (zero == nullptr) return false;
    out.assign(record->path, static_cast<const char*>(zero));
    return !out.empty();
}

// The library's load and unload, reported on the debug channel.
__attribute__((constructor)) void OnProcessAttach()
{
    OutputDebugString("DLL_PROCESS_ATTACH");
}

__attribute__((destructor)) void OnProcessDetach()
{
    OutputDebugString("DLL_PROCESS_DETACH");
}

} // namespace

extern "C" {

SFConverterResult SFConverterGetVersion(int* major, int* minor)
{
    if (major) *major = 1;
    if (minor) *minor = 1;
    return SFC_OK;
}

SFConverterResult SFConverterGetTypes(std::uint32_t* sourceType, std::uint32_t* targetType)
{
    if (sourceType) *sourceType = SFC_TYPE_SBK;
    if (targetType) *targetType = SFC_TYPE_SF2;
    return SFC_OK;
}

SFConverterResult SFConverterSupportsType(std::uint32_t type, int asSource, int* supported)
{
    if (type != SFC_TYPE_SF2 && type != SFC_TYPE_SBK) return SFC_NOT_SUPPORTED;
    // SBK asked as source gives 1 and SF2 asked as target gives 1; SBK as target or SF2 as source
    // gives 0.
    if (supported) *supported = (type == SFC_TYPE_SBK) == (asSource != 0) ? 1 : 0;
    return SFC_OK;
}

SFConverterResult SFConverterGetDescription(std::uint32_t type, SFConverterText* text)
{
    const char* description = DescriptionOf(type);
    return description ? PutText(description, 19, text) : SFC_NOT_SUPPORTED;
}

SFConverterResult SFConverterGetFilter(std::uint32_t type, SFConverterText* text)
{
    const char* filter = FilterOf(type);
    return filter ? PutText(filter, 7, text) : SFC_NOT_SUPPORTED;
}

SFConverterResult SFConverterConvert(const SFConverterPath* source, const SFConverterPath* target,
                                     std::uint32_t targetType)
{
    try {
        std::string sourcePath, targetPath;
        // Paths are checked before the target type, so bad paths with a non-SF2 type still give
        // SFC_INVALID_PATH; the catch covers allocation failures in these copies and in the
        // conversion.
        if (!CopyPath(source, sourcePath) || !CopyPath(target, targetPath)) return SFC_INVALID_PATH;
        if (targetType != SFC_TYPE_SF2) return SFC_NOT_SUPPORTED;
        if (targetPath.size() > kMaxTargetLength) return SFC_INVALID_PATH;
        return ResultFromStatus(ConfirmAndConvert(sourcePath, targetPath, ProcessConsole()));
    } catch (const std::bad_alloc&) {
        return SFC_OUT_OF_MEMORY;
    }
}

SFConverterResult SFConverterQuery(int reserved, const SFConverterMethods** out)
{
    if (reserved != 0) return SFC_NOT_SUPPORTED;
    // out may be null; the pointer handed out refers into the constant SFConverter itself.
    if (out) *out = &SFConverter.methods;
    return SFC_OK;
}

const SFConverterExport SFConverter = {
    SFConverterQuery,
    0,
    {SFConverterGetVersion, SFConverterGetTypes, SFConverterSupportsType, SFConverterGetDescription,
     SFConverterGetFilter, SFConverterConvert},
};

} // extern "C"
