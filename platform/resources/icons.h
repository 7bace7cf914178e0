#pragma once
// Icons and cursors. A script's icon or cursor file becomes one image
// resource per size (RT_ICON / RT_CURSOR, numbered by the compiler) and a
// group (RT_GROUP_ICON / RT_GROUP_CURSOR) under the script's id that lists
// them. The window layer picks the image that suits a size from the group.

#include "platform/base/geometry.h"
#include "platform/resources/dib.h"

#include <optional>
#include <span>
#include <vector>

struct IconGroupEntry {
    WORD width = 0;
    WORD height = 0;
    BYTE colorCount = 0; // 0 for 256 colours and more
    WORD bitCount = 0;
    DWORD bytesInRes = 0;
    UINT imageId = 0; // the RT_ICON / RT_CURSOR resource holding the image
    bool operator==(const IconGroupEntry&) const = default;
};

struct IconGroup {
    bool cursor = false;
    std::vector<IconGroupEntry> entries{};
    bool operator==(const IconGroup&) const = default;
};

// An icon or cursor image, in place.
struct IconImage {
    PackedDib dib;                   // colour rows and AND mask
    WORD hotspotX = 0, hotspotY = 0; // cursors
};

constexpr std::size_t kMaxIconImages = 64;

// One image of an icon or cursor file (.ico / .cur), as the compiler reads it.
struct IconFileImage {
    IconGroupEntry entry; // imageId not yet set
    WORD hotspotX = 0, hotspotY = 0;
    std::span<const BYTE> dib;
};
// The images of an icon (.ico) or cursor (.cur) file with uncompressed DIB
// images; nullopt with *why otherwise (PNG images included).
std::optional<std::vector<IconFileImage>> ReadIconFile(std::span<const BYTE> file, bool cursor,
                                                       std::string* why);

// An icon file (.ico) holding the images in order, each an icon image as
// CheckIconDib reads it (a header of twice the image's height, the colours,
// the AND mask). nullopt with *why for no or too many images or an image
// that is not such a DIB. Build tools write the icons of resource scripts
// with it.
std::optional<std::vector<BYTE>> BuildIconFile(const std::vector<std::vector<BYTE>>& images,
                                               std::string* why);
// A cursor file (.cur) of one such image with its hotspot.
std::optional<std::vector<BYTE>> BuildCursorFile(const std::vector<BYTE>& image, POINT hotspot,
                                                 std::string* why);
// One such icon image of 32-bit pixels: width x height of them, top row
// first, each 0xAARRGGBB; alpha 0 is transparent (its AND mask bit set),
// anything else opaque. Empty when the pixel count is not width x height.
std::vector<BYTE> BuildIconImage32(int width, int height, std::span<const DWORD> argb);

std::vector<BYTE> EncodeIconGroup(const IconGroup& group);
std::optional<IconGroup> DecodeIconGroup(std::span<const BYTE> bytes, bool cursor, std::string* why);
// A cursor image resource: its hotspot, then the image.
std::vector<BYTE> EncodeCursorImage(WORD hotspotX, WORD hotspotY, std::span<const BYTE> dib);

// Icon / cursor group `id` of the module; nullopt with the last error set.
std::optional<IconGroup> LoadIconGroup(HINSTANCE module, UINT id);
std::optional<IconGroup> LoadCursorGroup(HINSTANCE module, UINT id);

// The image id of the group's entry that best suits a cx x cy image: the
// exact size with the most colours, else the nearest size. 0 for an empty group.
UINT LookupIconIdFromGroup(const IconGroup& group, int cx, int cy);

// Image `imageId` of the module (RT_ICON, or RT_CURSOR when cursor is set),
// checked, in place.
std::optional<IconImage> LoadIconImage(HINSTANCE module, UINT imageId, bool cursor);
