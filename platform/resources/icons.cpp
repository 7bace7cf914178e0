/*
 * Converts icon and cursor images between the .ico/.cur file layout, the group and image resources
 * made from it, and the DIBs read back at run time. ReadIconFile splits a file into directory
 * entries and DIB slices, and checks each slice with CheckIconDib. BuildIconFile and
 * BuildCursorFile write such files through one shared writer, and BuildIconImage32 makes a DIB
 * they accept from ARGB pixels. EncodeIconGroup and DecodeIconGroup must keep the same field
 * order. LookupIconIdFromGroup picks an entry's imageId for LoadIconImage to open; a cursor image
 * resource carries the four hotspot bytes that EncodeCursorImage puts before the DIB.
 */
#include "platform/resources/icons.h"

#include "platform/resources/byte_io.h"
#include "platform/resources/dib.h"
#include "platform/resources/typed_resource.h"

#include <cstdlib>
#include <limits>

std::vector<BYTE> BuildIconImage32(int width, int height, std::span<const DWORD> argb)
{
    // The product is computed in size_t so a large width and height cannot overflow int before
    // being compared with the pixel count.
    if (width < 1 || height < 1 || argb.size() != std::size_t(width) * std::size_t(height)) return {};
    ByteWriter dib;
    dib.U32(sizeof(DibInfoHeader));
    dib.U32(DWORD(width));
    dib.U32(DWORD(height * 2)); // the colour rows and the mask
    dib.U16(1);
    dib.U16(32);
    for (int i = 0; i < 6; ++i)
        dib.U32(0); // uncompressed, sizes and colour counts left to the reader
    // Each mask row has one bit per pixel, padded to a whole DWORD: width 20 gives (20+31)/32*4 =
    // 4 bytes, and width 33 gives 8.
    const std::size_t maskStride = std::size_t((width + 31) / 32 * 4);
    std::vector<BYTE> mask(maskStride * std::size_t(height), 0);
    // Output row 0 takes the source's last row (y = height - 1), and the mask is indexed by the
    // same output row.
    for (int row = 0; row < height; ++row) { // bottom-up
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const DWORD p = argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            const bool opaque = (p >> 24) != 0;
            // Any nonzero alpha is written as 0xFF, fully opaque; a transparent pixel is written
            // as 0 and gets its mask bit set below.
            dib.U32(opaque ? (p | 0xFF000000u) : 0);
            // Bit 7 of each mask byte is the leftmost pixel: x = 10 lands in byte 1 with bit 0x80
            // >> 2 = 0x20.
            if (!opaque) mask[std::size_t(row) * maskStride + std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
        }
    }
    // The mask follows all the colour rows, which is why the header gives twice the height.
    dib.Bytes(mask);
    return dib.Take();
}

std::optional<std::vector<IconFileImage>> ReadIconFile(std::span<const BYTE> file, bool cursor,
                                                       std::string* why)
{
    ByteReader r(file);
    WORD reserved = r.U16();
    WORD kind = r.U16();
    WORD count = r.U16();
    // The 6-byte header holds a zero word, type 1 for icons or 2 for cursors, and the image count.
    if (!r.Ok() || reserved != 0 || kind != (cursor ? 2 : 1)) {
        *why = cursor ? "not a cursor file" : "not an icon file";
        return std::nullopt;
    }
    if (count == 0 || count > kMaxIconImages) {
        *why = "icon file with no or too many images";
        return std::nullopt;
    }
    std::vector<IconFileImage> images;
    for (WORD i = 0; i < count; ++i) {
        IconFileImage image;
        // Each 16-byte entry holds width, height, colour count, a reserved byte, two words that
        // are planes and bit count for icons but the hotspot for cursors, then the image's size
        // and file offset.
        BYTE width = r.U8();
        BYTE height = r.U8();
        image.entry.colorCount = r.U8();
        r.U8();
        WORD planesOrX = r.U16();
        WORD bitsOrY = r.U16();
        DWORD size = r.U32();
        DWORD offset = r.U32();
        // Testing offset first keeps file.size() - offset from wrapping, so an image whose end
        // runs past the file is refused without overflow.
        if (!r.Ok() || offset > file.size() || size > file.size() - offset) {
            *why = "icon file entry " + std::to_string(i) + " lies outside the file";
            return std::nullopt;
        }
        image.dib = file.subspan(offset, size);
        auto dib = CheckIconDib(image.dib, why);
        if (!dib) {
            // Only the message changes; an image that starts with the PNG signature still fails,
            // and size >= 4 keeps both reads inside the image.
            if (size >= 4 && image.dib[0] == 0x89 && image.dib[1] == 'P')
                *why = "PNG icon images are not supported";
            return std::nullopt;
        }
        // A width or height byte of 0 stands for 256 or more, so the DIB's own size is used
        // instead.
        image.entry.width = width ? width : static_cast<WORD>(dib->width);
        image.entry.height = height ? height : static_cast<WORD>(dib->height);
        image.entry.bitCount = dib->header.biBitCount;
        image.entry.bytesInRes = size;
        if (cursor) {
            image.hotspotX = planesOrX;
            image.hotspotY = bitsOrY;
        }
        images.push_back(image);
    }
    return images;
}

namespace {

// An icon (.ico) or cursor (.cur) file of the images; a cursor's entries
// carry each image's hotspot where an icon's carry planes and bit count.
std::optional<std::vector<BYTE>> BuildImageFile(const std::vector<std::vector<BYTE>>& images,
                                                const std::vector<POINT>* hotspots, std::string* why)
{
    // The count must fit the header word and stay within kMaxIconImages, the same cap that
    // ReadIconFile and DecodeIconGroup apply.
    if (images.empty() || images.size() > kMaxIconImages) {
        *why = "an icon file holds 1 to " + std::to_string(kMaxIconImages) + " images";
        return std::nullopt;
    }
    ByteWriter w;
    w.U16(0);
    w.U16(hotspots ? 2 : 1);
    w.U16(static_cast<WORD>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image, so two images
    // start at 38. Each later offset adds the size of the image before it.
    DWORD offset = static_cast<DWORD>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto dib = CheckIconDib(images[i], why);
        if (!dib) {
            *why = "image " + std::to_string(i) + ": " + *why;
            return std::nullopt;
        }
        // Sizes of 256 and more are written as 0, as the format has it.
        w.U8(static_cast<BYTE>(dib->width < 256 ? dib->width : 0));
        w.U8(static_cast<BYTE>(dib->height < 256 ? dib->height : 0));
        // The colour count is 2^bits below 8 bits, so 4 bits gives 16; from 8 bits up it is 0.
        w.U8(static_cast<BYTE>(dib->header.biBitCount < 8 ? 1u << dib->header.biBitCount : 0));
        w.U8(0);
        if (hotspots) {
            w.U16(static_cast<WORD>((*hotspots)[i].x));
            w.U16(static_cast<WORD>((*hotspots)[i].y));
        } else {
            w.U16(1); // planes
            w.U16(dib->header.biBitCount);
        }
        w.U32(static_cast<DWORD>(images[i].size()));
        w.U32(offset);
        offset += static_cast<DWORD>(images[i].size());
    }
    // Images are appended in entry order, which matches the offsets computed above.
    for (const std::vector<BYTE>& image : images)
        w.Bytes(image);
    return w.Bytes();
}

} // namespace

std::optional<std::vector<BYTE>> BuildIconFile(const std::vector<std::vector<BYTE>>& images, std::string* why)
{
    return BuildImageFile(images, nullptr, why);
}

std::optional<std::vector<BYTE>> BuildCursorFile(const std::vector<BYTE>& image, POINT hotspot, std::string* why)
{
    const std::vector<POINT> hotspots{hotspot};
    return BuildImageFile({image}, &hotspots, why);
}

std::vector<BYTE> EncodeIconGroup(const IconGroup& group)
{
    ByteWriter w;
    // Field order must match DecodeIconGroup exactly, since each entry is written field by field
    // with no reserved bytes.
    w.U16(group.cursor ? 2 : 1);
    w.U16(static_cast<WORD>(group.entries.size()));
    for (const IconGroupEntry& e : group.entries) {
        w.U16(e.width);
        w.U16(e.height);
        w.U8(e.colorCount);
        w.U16(e.bitCount);
        w.U32(e.bytesInRes);
        w.U32(e.imageId);
    }
    return w.Take();
}

std::optional<IconGroup> DecodeIconGroup(std::span<const BYTE> bytes, bool cursor, std::string* why)
{
    ByteReader r(bytes);
    IconGroup group;
    group.cursor = cursor;
    WORD kind = r.U16();
    WORD count = r.U16();
    // Only the count is capped here; the loop then reads that many entries.
    if (kind != (cursor ? 2 : 1) || count > kMaxIconImages) {
        *why = "not an icon group of the expected kind, or too many images";
        return std::nullopt;
    }
    for (WORD i = 0; i < count && r.Ok(); ++i) {
        IconGroupEntry e;
        e.width = r.U16();
        e.height = r.U16();
        e.colorCount = r.U8();
        e.bitCount = r.U16();
        e.bytesInRes = r.U32();
        e.imageId = r.U32();
        group.entries.push_back(e);
    }
    // A short read stops the loop, and this one check refuses both a short group and bytes left
    // after the last entry.
    if (!r.AtEnd()) {
        *why = "icon group truncated or with trailing bytes";
        return std::nullopt;
    }
    return group;
}

std::vector<BYTE> EncodeCursorImage(WORD hotspotX, WORD hotspotY, std::span<const BYTE> dib)
{
    ByteWriter w;
    w.U16(hotspotX);
    w.U16(hotspotY);
    w.Bytes(dib);
    return w.Take();
}

std::optional<IconGroup> LoadIconGroup(HINSTANCE module, UINT id)
{
    return resources_detail::LoadTyped(
        module, id, RT_GROUP_ICON, "icon group",
        [](std::span<const BYTE> b, std::string* why) { return DecodeIconGroup(b, false, why); });
}

std::optional<IconGroup> LoadCursorGroup(HINSTANCE module, UINT id)
{
    return resources_detail::LoadTyped(
        module, id, RT_GROUP_CURSOR, "cursor group",
        [](std::span<const BYTE> b, std::string* why) { return DecodeIconGroup(b, true, why); });
}

UINT LookupIconIdFromGroup(const IconGroup& group, int cx, int cy)
{
    const IconGroupEntry* best = nullptr;
    // Any real distance is below this starting maximum, so the first entry always becomes the
    // first best.
    long bestDistance = std::numeric_limits<long>::max();
    for (const IconGroupEntry& e : group.entries) {
        // The distance sums the width and height differences: for a 20x20 request, 16x16 and 24x24
        // both score 8.
        long distance = std::labs(long(e.width) - cx) + std::labs(long(e.height) - cy);
        // Ties at any distance go to the higher bit count. With equal bit counts the earlier entry
        // stays, so 16x16 wins in the example above.
        if (distance < bestDistance || (distance == bestDistance && best && e.bitCount > best->bitCount)) {
            best = &e;
            bestDistance = distance;
        }
    }
    // This is 0 only when the group has no entries.
    return best ? best->imageId : 0;
}

std::optional<IconImage> LoadIconImage(HINSTANCE module, UINT imageId, bool cursor)
{
    auto decode = [cursor](std::span<const BYTE> bytes, std::string* why) -> std::optional<IconImage> {
        IconImage image;
        if (cursor) {
            ByteReader r(bytes);
            image.hotspotX = r.U16();
            image.hotspotY = r.U16();
            if (!r.Ok()) {
                *why = "cursor image truncated";
                return std::nullopt;
            }
            // Skipping the hotspot words lets CheckIconDib see the DIB that EncodeCursorImage
            // appended.
            bytes = bytes.subspan(4);
        }
        auto dib = CheckIconDib(bytes, why);
        if (!dib) return std::nullopt;
        image.dib = *dib;
        return image;
    };
    return resources_detail::LoadTyped(module, imageId, cursor ? RT_CURSOR : RT_ICON,
                                       cursor ? "cursor" : "icon", decode);
}
