#pragma once
// Bankconv's published interface: the exported data symbol `SFConverter`, a
// table of entry points through which the sound-bank manager (and any client
// that builds its file dialogs from the converter) converts a SoundFont 1 bank
// (.sbk) into a SoundFont 2 bank (.sf2).
//
// A client loads libbankconv.so, takes the address of `SFConverter`, calls its
// query entry with 0 to obtain the method table and calls through that. Every
// entry returns an SFConverterResult. One conversion at a time per process:
// the entries are not meant to be called from two threads at once. Nothing is
// shown by the library apart from the console lines of a conversion.

#include <cstdint>

using SFConverterFileType = std::uint32_t;
using SFConverterResult = std::int32_t;

// Four ASCII characters read as a little-endian 32-bit value.
constexpr SFConverterFileType SFC_TYPE_SBK = 0x4B42532E; // ".SBK"
constexpr SFConverterFileType SFC_TYPE_SF2 = 0x3246532E; // ".SF2"
constexpr SFConverterFileType SFC_TYPE_WAV = 0x5641572E; // ".WAV"

constexpr SFConverterResult SFC_OK = 0;
constexpr SFConverterResult SFC_INVALID_PATH = 107;     // source unreadable, target refused
constexpr SFConverterResult SFC_INVALID_FORMAT = 108;   // unknown or malformed content
constexpr SFConverterResult SFC_ACCESS_DENIED = 111;    // write-protected target not confirmed
constexpr SFConverterResult SFC_INVALID_VERSION = 112;  // not version 1.00, empty layered instrument
constexpr SFConverterResult SFC_BUFFER_TOO_SMALL = 203; // text buffer smaller than `needed`
constexpr SFConverterResult SFC_OUT_OF_MEMORY = 204;
constexpr SFConverterResult SFC_NOT_SUPPORTED = 404; // type not handled, reserved argument not 0
constexpr SFConverterResult SFC_UNDEFINED = 901;     // any other internal status

// A path handed to the conversion entry: `size` is the number of bytes the
// converter copies it into (the path's length plus one); the path must end
// with a zero byte within them.
struct SFConverterPath {
    std::uint32_t size;
    const char* path;
};

// In/out record of the two text entries: the caller sets `capacity` and
// `buffer`; the converter writes `needed` (also when the buffer is too small).
struct SFConverterText {
    std::uint32_t capacity;
    char* buffer;
    std::uint32_t needed;
};

extern "C" {

// Writes the version of the converter: 1 and 1.
SFConverterResult SFConverterGetVersion(int* major, int* minor);
// Writes the source type (.SBK) and the target type (.SF2).
SFConverterResult SFConverterGetTypes(std::uint32_t* sourceType, std::uint32_t* targetType);
// Writes 1 into *supported when `type` is handled in the asked direction (SBK
// as source, SF2 as target), else 0. 404 for any other type, nothing written.
SFConverterResult SFConverterSupportsType(std::uint32_t type, int asSource, int* supported);
// The description of SBK or SF2 ("SoundFont 1.0 Bank", 19 bytes with the
// zero): sets `needed`, 203 when `capacity` is smaller, else fills `buffer`.
// 404 for any other type, the record untouched.
SFConverterResult SFConverterGetDescription(std::uint32_t type, SFConverterText* text);
// The file filter of SBK or SF2 ("*.SBK", a zero, a further zero: 7 bytes),
// with the same rules as the description.
SFConverterResult SFConverterGetFilter(std::uint32_t type, SFConverterText* text);
// Converts the SoundFont 1 bank at `source` into a SoundFont 2 bank at
// `target` (targetType SF2), asking on the console before replacing an
// existing target. 0 on success; 107 source unreadable, target path refused
// or replacement declined; 108 malformed bank; 111 write-protected target
// declined; 112 wrong version; 204 out of memory; 404 any target type but SF2.
SFConverterResult SFConverterConvert(const SFConverterPath* source, const SFConverterPath* target,
                                     std::uint32_t targetType);

} // extern "C"

// The method table, in the order of the export.
struct SFConverterMethods {
    SFConverterResult (*GetVersion)(int*, int*);
    SFConverterResult (*GetTypes)(std::uint32_t*, std::uint32_t*);
    SFConverterResult (*SupportsType)(std::uint32_t, int, int*);
    SFConverterResult (*GetDescription)(std::uint32_t, SFConverterText*);
    SFConverterResult (*GetFilter)(std::uint32_t, SFConverterText*);
    SFConverterResult (*Convert)(const SFConverterPath*, const SFConverterPath*, std::uint32_t);
};

// The exported table: the query entry, a reserved slot (0), then the methods
// in place. Slots are pointer-sized so that they hold function addresses.
struct SFConverterExport {
    SFConverterResult (*Query)(int reserved, const SFConverterMethods** out);
    std::uintptr_t reserved;
    SFConverterMethods methods;
};

extern "C" {
// reserved != 0: 404 and *out untouched; else *out = the method table, 0.
SFConverterResult SFConverterQuery(int reserved, const SFConverterMethods** out);

extern const SFConverterExport SFConverter;
}
