#pragma once
// The resource image a module carries: the build-time compiler (tools/rc)
// writes it with ResourceImageWriter into the module's ".zarn_rsrc" section,
// and the loader reads it back through ResourceImage, which checks the whole
// image once when it is opened so that every later lookup stays inside it.
//
// Layout (little-endian, every payload 8-byte aligned from the image start):
//   header (32 bytes): "ZRSC", format version u16, header size u16,
//     entry count u32, total size u32, data offset u32, checksum u32
//     (FNV-1a over every byte after the header), two reserved u32 (0);
//   entries (32 bytes each), sorted by (type name, type, id, language) and
//     unique: type name char[12] (upper-case ASCII, NUL-padded, empty for a
//     numeric type), type u32, id u32, language u16, reserved u16,
//     payload offset u32, payload size u32;
//   payloads.

#include "platform/base/types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Resource types by number.
constexpr UINT RT_CURSOR = 1;
constexpr UINT RT_BITMAP = 2;
constexpr UINT RT_ICON = 3;
constexpr UINT RT_MENU = 4;
constexpr UINT RT_DIALOG = 5;
constexpr UINT RT_STRING = 6;
constexpr UINT RT_ACCELERATOR = 9;
constexpr UINT RT_RCDATA = 10;
constexpr UINT RT_GROUP_CURSOR = 12;
constexpr UINT RT_GROUP_ICON = 14;
constexpr UINT RT_VERSION = 16;

// The language of every resource the compiler writes unless told otherwise
// (US English).
constexpr WORD kDefaultResourceLanguage = 0x0409;

// The name of the ELF section that holds a module's resource image.
inline constexpr const char kResourceSectionName[] = ".zarn_rsrc";

namespace resource_format {
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kTypeNameSize = 12; // 11 characters and a NUL
constexpr std::size_t kPayloadAlignment = 8;
constexpr WORD kFormatVersion = 1;
// Caps that no real module comes near; beyond them the image is refused.
constexpr DWORD kMaxEntries = 1u << 16;
constexpr DWORD kMaxImageSize = 256u << 20;
constexpr DWORD kMaxPayloadSize = 64u << 20;
constexpr std::size_t kChecksumOffset = 20;

// FNV-1a (32 bits) of the bytes.
DWORD Checksum(std::span<const BYTE> bytes);
} // namespace resource_format

// Which resource: a numeric type (typeName empty) or a named one
// ("REGISTRY", "TYPELIB"; compared without regard to case).
struct ResourceKey {
    std::string typeName;
    UINT type = 0;
    UINT id = 0;
    WORD language = kDefaultResourceLanguage;
};

// One resource of an opened image: its key and its payload inside the image.
struct ResourceEntry {
    std::string typeName;
    UINT type = 0;
    UINT id = 0;
    WORD language = 0;
    std::span<const BYTE> payload;
};

// A checked, read-only view of a resource image. The bytes must outlive it.
class ResourceImage {
  public:
    // Checks the image; nullopt with *why set for anything malformed: a short
    // or mislabelled header, a size beyond the bytes (bytes after the image
    // are padding and ignored), a bad
    // checksum, unsorted or duplicate entries, a payload outside the data.
    static std::optional<ResourceImage> Open(std::span<const BYTE> image, std::string* why);

    // The resource of that type and id: the entry of the wanted language
    // when there is one, else the first of any language; nullptr when missing.
    const ResourceEntry* Find(std::string_view typeName, UINT type, UINT id, WORD language) const;
    const std::vector<ResourceEntry>& Entries() const { return entries_; }

  private:
    std::vector<ResourceEntry> entries_;
};

// Builds an image from resources added in any order.
class ResourceImageWriter {
  public:
    // Adds one resource; false with *why when the key is taken, the type name
    // is too long or not plain ASCII, or the payload exceeds the cap.
    bool Add(const ResourceKey& key, std::vector<BYTE> payload, std::string* why);
    // The id one above the highest numeric id of that type (1 when none):
    // the compiler numbers icon and cursor images with it.
    UINT NextFreeId(UINT type) const;
    // The finished image; nullopt with *why when it exceeds the caps.
    std::optional<std::vector<BYTE>> Finish(std::string* why) const;

  private:
    struct Pending {
        ResourceKey key;
        std::vector<BYTE> payload;
    };
    std::vector<Pending> resources_;
};

// The type name as stored: upper-case ASCII; nullopt when it does not fit.
std::optional<std::string> NormalizeResourceTypeName(std::string_view name);
