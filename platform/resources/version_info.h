#pragma once
// Version records (RT_VERSION) and the version API that reads them from a
// module file without loading it: GetFileVersionInfoSize / GetFileVersionInfo
// copy the record into the caller's block, VerQueryValue finds a value in it:
//   "\"                                  the VS_FIXEDFILEINFO
//   "\VarFileInfo\Translation"           the translations, one DWORD each
//                                        (language low word, code page high word)
//   "\StringFileInfo\040904b0\FileVersion"  a string of that string table
// Names compare without regard to case. The functions are thread-safe.

#include "platform/base/wide.h"
#include "platform/resources/module_resources.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

struct VS_FIXEDFILEINFO {
    DWORD dwSignature; // kFixedFileInfoSignature
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
    bool operator==(const VS_FIXEDFILEINFO&) const = default;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

constexpr DWORD kFixedFileInfoSignature = 0xFEEF04BD;
constexpr DWORD kFixedFileInfoStrucVersion = 0x00010000;
constexpr DWORD VFT_APP = 1;
constexpr DWORD VFT_DLL = 2;
constexpr DWORD VOS_NT_WINDOWS32 = 0x00040004;

struct VersionStringTable {
    WString key{};                                     // language and code page in hexadecimal: "040904B0"
    std::vector<std::pair<WString, WString>> values{}; // name, text
    bool operator==(const VersionStringTable&) const = default;
};

struct VersionRecord {
    VS_FIXEDFILEINFO fixed{};
    std::vector<DWORD> translations{};
    std::vector<VersionStringTable> tables{};
    bool operator==(const VersionRecord&) const = default;
};

constexpr std::size_t kMaxVersionBlock = 1u << 20;

// The record as a version block (the RT_VERSION payload and the block that
// GetFileVersionInfo hands out).
std::vector<BYTE> EncodeVersionRecord(const VersionRecord& record);
// nullopt with *why for bytes that are not a well-formed version block.
std::optional<VersionRecord> DecodeVersionRecord(std::span<const BYTE> block, std::string* why);

// The size of the version block of the module file at `path` (UTF-8);
// 0 with the last error set: ERROR_FILE_NOT_FOUND, ERROR_RESOURCE_DATA_NOT_FOUND
// (no resources), ERROR_RESOURCE_TYPE_NOT_FOUND (no version record),
// ERROR_RESOURCE_FAILED (damaged). *handle, when given, is set to 0.
DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle);
// Copies the version block into data; FALSE with the errors above, or
// ERROR_INSUFFICIENT_BUFFER when `size` is below the block's size.
BOOL GetFileVersionInfoA(const char* path, DWORD handle, DWORD size, void* data);

// Finds a value in a block that GetFileVersionInfo filled: *buffer points
// into the block, *length is the value's size: bytes for "\" and the
// translations, characters including the NUL for strings (UTF-8 for the A
// form, UTF-16 for the W form). FALSE when the value does not exist or the
// block is damaged.
BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* length);
BOOL VerQueryValueW(const void* block, const WCHAR* subBlock, void** buffer, UINT* length);

// The names the programs call.
inline DWORD GetFileVersionInfoSize(const char* path, DWORD* handle)
{
    return GetFileVersionInfoSizeA(path, handle);
}
inline BOOL GetFileVersionInfo(const char* path, DWORD handle, DWORD size, void* data)
{
    return GetFileVersionInfoA(path, handle, size, data);
}
inline BOOL VerQueryValue(const void* block, const char* subBlock, void** buffer, UINT* length)
{
    return VerQueryValueA(block, subBlock, buffer, length);
}
inline BOOL VerQueryValue(const void* block, const WCHAR* subBlock, void** buffer, UINT* length)
{
    return VerQueryValueW(block, subBlock, buffer, length);
}

// The version record of a loaded module (nullptr: the program); nullopt with
// the last error set.
std::optional<VersionRecord> LoadVersionRecord(HINSTANCE module);
