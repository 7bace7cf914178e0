/*
 * Collects artwork through the Add calls and writes it out as BMP, icon and cursor files in one
 * pass. Palette builds one shared palette from the full-colour bitmaps and the 8-bit icon images.
 * Write quantizes every 8-bit picture and mask to that palette, while low-colour bitmaps and 4-bit
 * icons use the fixed colour table or black and white. Write goes through bitmaps, masks,
 * low-colour bitmaps and then icons and cursors, saving each through WriteWholeFile, optionally
 * with a PNG preview beside it. It stops at the first failure, and files written before that stay
 * in place.
 */
#include "tools/mixart/art_book.h"

#include "platform/gdi/gdi.h"
#include "platform/resources/dib.h"
#include "platform/resources/icons.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace {

std::vector<DibColor> DibColours(const ArtPalette& palette)
{
    std::vector<DibColor> out;
    for (const Rgb& c : palette.colours)
        out.push_back(DibColor{BYTE(c.b), BYTE(c.g), BYTE(c.r), 0});
    return out;
}

// Top-down indices to bottom-up rows of the depth (1, 4 or 8 bits, the
// leftmost pixel in a byte's high bits), each row padded to 4 bytes.
std::vector<BYTE> BottomUpRows(const std::vector<BYTE>& indices, int width, int height, int bits = 8)
{
    // Rows round up to whole 32-bit words: 10 pixels at 4 bits is 40 bits, (40+31)/32 = 2 words, 8
    // bytes a row.
    const std::size_t stride = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    const int perByte = 8 / bits;
    std::vector<BYTE> rows(stride * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE index = indices[static_cast<std::size_t>(y) * width + x];
            // At 4 bits an even x lands in the high nibble (shift 4) and an odd x in the low one
            // (shift 0); indices are not masked, so each must fit in `bits`.
            const int shift = 8 - bits * (x % perByte + 1);
            // Source row y goes to row height-1-y because BMP rows are stored bottom-up; the bits
            // are ORed into the zeroed buffer.
            rows[static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x / perByte)] |=
                BYTE(index << shift);
        }
    return rows;
}

// The colour table of a low-colour picture: the sixteen table colours in
// their ColorIndex order for 4 bits, black and white for 1 bit.
std::vector<DibColor> LowColourTable(int bits)
{
    if (bits == 1) return {DibColor{0, 0, 0, 0}, DibColor{255, 255, 255, 0}};
    std::vector<DibColor> out;
    for (const LayoutRgb& c : kColorTable)
        out.push_back(DibColor{c.blue, c.green, c.red, 0});
    return out;
}

// A picture as indices into LowColourTable(bits): the nearest table colour,
// or for 1 bit white where the picture is lighter than middle grey.
std::vector<BYTE> LowColourIndices(const Canvas& picture, int bits)
{
    const std::vector<DibColor> table = LowColourTable(bits);
    std::vector<BYTE> out;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb& c = picture.At(x, y);
            if (bits == 1) {
                // A plain average against middle grey: (200, 100, 90) averages 130 and becomes
                // white, index 1.
                out.push_back((c.r + c.g + c.b) / 3.0 >= 128.0 ? 1 : 0);
                continue;
            }
            BYTE best = 0;
            double bestDistance = 1e18;
            for (std::size_t i = 0; i < table.size(); ++i) {
                const double dr = c.r - table[i].rgbRed, dg = c.g - table[i].rgbGreen,
                             db = c.b - table[i].rgbBlue;
                // Squared distance weighted 0.30, 0.59 and 0.11, so green differences count most;
                // with the strict < a tie keeps the lower index.
                const double d = dr * dr * 0.30 + dg * dg * 0.59 + db * db * 0.11;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = BYTE(i);
                }
            }
            out.push_back(best);
        }
    return out;
}

// The colours of a low-colour picture as they come out of its table.
Canvas LowColourPreview(const Canvas& picture, int bits)
{
    const std::vector<DibColor> table = LowColourTable(bits);
    const std::vector<BYTE> indices = LowColourIndices(picture, bits);
    Canvas out(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const DibColor& c = table[indices[static_cast<std::size_t>(y) * picture.Width() + x]];
            out.Set(x, y, Rgb{double(c.rgbRed), double(c.rgbGreen), double(c.rgbBlue)});
        }
    return out;
}

bool WriteBmp(const std::filesystem::path& path, int width, int height, const std::vector<BYTE>& indices,
              const ArtPalette& palette, std::string* why)
{
    const std::vector<DibColor> colours = DibColours(palette);
    const std::vector<BYTE> rows = BottomUpRows(indices, width, height);
    // Always an 8-bit BMP with the shared palette; BuildBmpFile's message gets the path put in
    // front, while WriteWholeFile's message already names it.
    auto file = BuildBmpFile(width, height, 8, colours, rows, why);
    if (!file) {
        *why = path.string() + ": " + *why;
        return false;
    }
    return WriteWholeFile(path, *file, why);
}

// A PNG of the picture as it comes out of the palette.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<BYTE>& indices,
              const ArtPalette& palette, std::string* why)
{
    DWORD* pixels = nullptr;
    // The bitmap is top-down, so index i maps straight to pixel i; indices must hold width*height
    // entries.
    HBITMAP bitmap = MakeTrueColourBitmap(width, height, &pixels);
    if (!bitmap) {
        *why = path.string() + ": cannot make a bitmap of " + std::to_string(width) + " x " +
               std::to_string(height);
        return false;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const Rgb& c = palette.colours[indices[i]];
        // Packed as 0x00RRGGBB, the layout of a 32-bit DIB pixel.
        pixels[i] = DWORD(c.r) << 16 | DWORD(c.g) << 8 | DWORD(c.b);
    }
    const bool ok = WriteBitmapPng(bitmap, path.string());
    // Released whether or not the PNG was written.
    DeleteObject(bitmap);
    if (!ok) *why = path.string() + ": cannot write the PNG";
    return ok;
}

std::vector<BYTE> MaskIndices(const MaskPicture& mask, const ArtPalette& palette)
{
    // Set key pixels take SkinKeyIndex and the rest take the palette entry nearest black, so masks
    // need no colours of their own in Palette.
    const BYTE other = NearestIndex(palette, Rgb{0, 0, 0});
    std::vector<BYTE> out(mask.key.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = mask.key[i] ? BYTE(SkinKeyIndex) : other;
    return out;
}

void PutU16(std::vector<BYTE>& out, unsigned v)
{
    // Little-endian, as BMP and icon headers store numbers: PutU32 turns 40 into 28 00 00 00.
    out.push_back(BYTE(v));
    out.push_back(BYTE(v >> 8));
}

void PutU32(std::vector<BYTE>& out, DWORD v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// One icon image: its header (twice the height), the palette (the shared
// one at 8 bits, the sixteen table colours at 4), the colour rows
// bottom-up, then the AND mask (set bits transparent).
std::vector<BYTE> IconDib(const IconArt& image, const ArtPalette& palette, int bits)
{
    const int w = image.colour.Width(), h = image.colour.Height();
    const std::vector<DibColor> colours = bits == 8 ? DibColours(palette) : LowColourTable(bits);
    std::vector<BYTE> out;
    PutU32(out, 40);
    PutU32(out, DWORD(w));
    // An icon header gives twice the image height: the colour rows followed by an AND mask of
    // equal height.
    PutU32(out, DWORD(h * 2));
    PutU16(out, 1);
    PutU16(out, unsigned(bits));
    // Compression, image size and the two resolutions are zero; the colours-used field then gives
    // the table's size.
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, DWORD(colours.size()));
    PutU32(out, 0);
    for (const DibColor& c : colours) {
        out.push_back(c.rgbBlue);
        out.push_back(c.rgbGreen);
        out.push_back(c.rgbRed);
        out.push_back(0);
    }
    std::vector<BYTE> indices =
        bits == 8 ? Quantize(image.colour, palette) : LowColourIndices(image.colour, bits);
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (image.cover[i] < 0.5) indices[i] = 0;
    const std::vector<BYTE> rows = BottomUpRows(indices, w, h, bits);
    out.insert(out.end(), rows.begin(), rows.end());
    // Mask rows hold 1 bit a pixel, padded to 4 bytes: 48 pixels need (48+31)/32 = 2 words, 8
    // bytes.
    const std::size_t maskStride = static_cast<std::size_t>((w + 31) / 32 * 4);
    std::vector<BYTE> mask(maskStride * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.cover[static_cast<std::size_t>(y) * w + x] < 0.5)
                mask[static_cast<std::size_t>(h - 1 - y) * maskStride + static_cast<std::size_t>(x / 8)] |=
                    BYTE(0x80 >> (x % 8));
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

std::optional<std::vector<BYTE>> IconFile(const std::vector<IconArt>& images, const ArtPalette& palette,
                                          int bits, const POINT* cursorHotspot, std::string* why)
{
    std::vector<std::vector<BYTE>> dibs;
    for (const IconArt& image : images)
        dibs.push_back(IconDib(image, palette, bits));
    // A cursor is written from the first image only, together with its hotspot.
    if (cursorHotspot) return BuildCursorFile(dibs.front(), *cursorHotspot, why);
    return BuildIconFile(dibs, why);
}

} // namespace

void ArtBook::AddBitmap(std::string file, Canvas picture)
{
    bitmaps_.push_back({std::move(file), std::move(picture)});
}

void ArtBook::AddMask(std::string file, MaskPicture mask)
{
    masks_.push_back({std::move(file), std::move(mask)});
}

void ArtBook::AddIcon(std::string file, std::vector<IconArt> images, int bitsPerPixel)
{
    // Any depth other than 4 is treated as 8.
    icons_.push_back({std::move(file), std::move(images), false, POINT{}, bitsPerPixel == 4 ? 4 : 8});
}

void ArtBook::AddLowColourBitmap(std::string file, Canvas picture, int bitsPerPixel)
{
    // Any depth other than 1 becomes 4.
    lowColour_.push_back({std::move(file), std::move(picture), bitsPerPixel == 1 ? 1 : 4});
}

void ArtBook::AddCursor(std::string file, IconArt image, POINT hotspot)
{
    std::vector<IconArt> images;
    images.push_back(std::move(image));
    // Cursors share the icon list, marked true and carrying their hotspot.
    icons_.push_back({std::move(file), std::move(images), true, hotspot});
}

ArtPalette ArtBook::Palette() const
{
    // Masks and low-colour pictures are left out: masks use SkinKeyIndex and the entry nearest
    // black, and low-colour pictures use their fixed tables.
    std::vector<const Canvas*> pictures;
    for (const Bitmap& b : bitmaps_)
        pictures.push_back(&b.picture);
    for (const Icon& icon : icons_)
        if (icon.bits == 8)
            for (const IconArt& image : icon.images)
                pictures.push_back(&image.colour);
    return BuildPalette(pictures);
}

bool ArtBook::Write(const std::filesystem::path& folder, bool png, std::vector<std::string>* written,
                    std::string* why) const
{
    // Records each file as its name plus WxH; `written` must not be null.
    auto note = [written](const std::string& file, int w, int h) {
        written->push_back(file + " " + std::to_string(w) + "x" + std::to_string(h));
    };
    const ArtPalette palette = Palette();
    for (const Bitmap& b : bitmaps_) {
        const std::vector<BYTE> indices = Quantize(b.picture, palette);
        const int w = b.picture.Width(), h = b.picture.Height();
        if (!WriteBmp(folder / b.file, w, h, indices, palette, why)) return false;
        if (png && !WritePng(folder / (b.file + ".png"), w, h, indices, palette, why)) return false;
        note(b.file, w, h);
    }
    for (const Mask& m : masks_) {
        const std::vector<BYTE> indices = MaskIndices(m.mask, palette);
        if (!WriteBmp(folder / m.file, m.mask.width, m.mask.height, indices, palette, why)) return false;
        if (png && !WritePng(folder / (m.file + ".png"), m.mask.width, m.mask.height, indices, palette, why))
            return false;
        note(m.file, m.mask.width, m.mask.height);
    }
    for (const LowColour& b : lowColour_) {
        const int w = b.picture.Width(), h = b.picture.Height();
        const std::vector<DibColor> colours = LowColourTable(b.bits);
        // Low-colour bitmaps bypass the shared palette: the BMP carries its own black-and-white or
        // colour-table palette at 1 or 4 bits.
        auto file = BuildBmpFile(w, h, WORD(b.bits), colours,
                                 BottomUpRows(LowColourIndices(b.picture, b.bits), w, h, b.bits), why);
        if (!file) {
            *why = b.file + ": " + *why;
            return false;
        }
        if (!WriteWholeFile(folder / b.file, *file, why)) return false;
        if (png) {
            // Four times as large, to be seen.
            const Canvas preview = LowColourPreview(b.picture, b.bits);
            // Nearest-neighbour enlargement: pixel (x, y) copies (x/4, y/4), so each source pixel
            // becomes a 4x4 block.
            Canvas large(w * 4, h * 4);
            for (int y = 0; y < h * 4; ++y)
                for (int x = 0; x < w * 4; ++x)
                    large.Set(x, y, preview.At(x / 4, y / 4));
            // The preview is quantized to the shared palette, so its colours can differ from the
            // table's.
            if (!WritePng(folder / (b.file + ".png"), w * 4, h * 4, Quantize(large, palette), palette, why))
                return false;
        }
        note(b.file, w, h);
    }
    for (const Icon& icon : icons_) {
        auto file = IconFile(icon.images, palette, icon.bits, icon.cursor ? &icon.hotspot : nullptr, why);
        if (!file) {
            *why = icon.file + ": " + *why;
            return false;
        }
        if (!WriteWholeFile(folder / icon.file, *file, why)) return false;
        if (png) {
            // Each image as it shows on a grey ground, side by side.
            int width = 0, height = 0;
            for (const IconArt& image : icon.images) {
                // Each image is followed by a 2-pixel gap, and the sheet is as tall as the tallest
                // image.
                width += image.colour.Width() + 2;
                height = std::max(height, image.colour.Height());
            }
            Canvas sheet(width, height, Rgb{128, 128, 128});
            int x = 0;
            for (const IconArt& image : icon.images) {
                const Canvas shown =
                    icon.bits == 8 ? image.colour : LowColourPreview(image.colour, icon.bits);
                const std::vector<BYTE> indices = Quantize(shown, palette);
                for (int y = 0; y < image.colour.Height(); ++y)
                    for (int i = 0; i < image.colour.Width(); ++i) {
                        const std::size_t k = static_cast<std::size_t>(y) * image.colour.Width() + i;
                        // Only covered pixels are drawn; elsewhere the grey ground shows.
                        if (image.cover[k] >= 0.5) sheet.Set(x + i, y, palette.colours[indices[k]]);
                    }
                x += image.colour.Width() + 2;
            }
            // Quantizing the whole sheet maps the grey ground to its nearest palette colour as
            // well.
            const std::vector<BYTE> indices = Quantize(sheet, palette);
            if (!WritePng(folder / (icon.file + ".png"), width, height, indices, palette, why)) return false;
        }
        // The listed size is the first image's.
        note(icon.file, icon.images.front().colour.Width(), icon.images.front().colour.Height());
    }
    return true;
}

HBITMAP MakeTrueColourBitmap(int width, int height, DWORD** pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, with row 0 at the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    *pixels = static_cast<DWORD*>(bits);
    // The pixel pointer is stored either way, but the caller gets null unless the section has
    // pixel memory.
    return bits ? bitmap : nullptr;
}

bool WriteWholeFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes, std::string* why)
{
    std::filesystem::path temp = path;
    // The temporary name carries the process id, so concurrent runs writing the same path do not
    // share it.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A failed write leaves the stream failed, so flush reports it and the partial temporary
        // file is removed.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            *why = "cannot write " + path.string();
            return false;
        }
    }
    std::error_code ec;
    // The temporary file sits in the target's folder, so the rename replaces the target in one
    // step and readers never see a partly written file at the path.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        *why = "cannot write " + path.string();
        return false;
    }
    return true;
}
