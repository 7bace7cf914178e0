/*
 * Turns character rows into palette-indexed pictures and encodes them as packed DIBs or BMP file
 * images. A character's index is its position in the legend string, which matches the order of the
 * colour table, so SkinPalette's entries 0-10 are the legend colours. The fixed pictures at the
 * end are the test module's inputs to these encoders.
 */
#include "controls/testing/test_art.h"

#include "platform/resources/dib.h"

#include <cstring>
#include <stdexcept>

namespace controls_test {
namespace {

constexpr char kLegendChars[] = ".#rgbymcGSL";
constexpr COLORREF kLegendColors[] = {
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(0, 0, 255),     RGB(255, 255, 0),   RGB(255, 0, 255),   RGB(0, 255, 255),
    RGB(128, 128, 128), RGB(192, 192, 192), RGB(223, 223, 223),
};

// Reorders a COLORREF into RGBQUAD's blue, green, red order.
RGBQUAD Quad(COLORREF c)
{
    return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
}

} // namespace

BYTE IndexOfChar(char c)
{
    if (c == 'K') return kKeyIndex;
    const char* at = std::strchr(kLegendChars, c);
    // strchr also matches the terminator when c is '\0', so the !c test rejects it; any other
    // unknown character throws as well.
    if (!at || !c) throw std::invalid_argument(std::string("not a picture character: ") + c);
    return static_cast<BYTE>(at - kLegendChars);
}

std::vector<RGBQUAD> SkinPalette()
{
    std::vector<RGBQUAD> palette(256);
    // Each filler entry differs from the others by its red value before the legend and key entries
    // overwrite theirs.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Quad(RGB(static_cast<BYTE>(i), 64, 200));
    for (std::size_t i = 0; i < std::size(kLegendColors); ++i)
        palette[i] = Quad(kLegendColors[i]);
    palette[kKeyIndex] = Quad(kKeyColor);
    return palette;
}

std::vector<RGBQUAD> MaskPalette()
{
    std::vector<RGBQUAD> palette = SkinPalette();
    palette[0] = Quad(RGB(250, 250, 250));
    palette[kKeyIndex] = Quad(RGB(0, 0, 0));
    return palette;
}

IndexedPicture Indexed(const PictureRows& rows)
{
    // The width is taken from the first row, so every row must be that long for the picture to
    // hold width * height pixels.
    IndexedPicture picture{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
        for (char c : row)
            picture.pixels.push_back(IndexOfChar(c));
    return picture;
}

namespace {

// The rows in DIB order, each padded to 4 bytes.
std::vector<BYTE> DibRows(const IndexedPicture& picture, bool topDown)
{
    // Each row is padded up to a multiple of 4 bytes: width 10 gives a stride of 12 and width 13
    // gives 16, and the padding stays 0.
    const std::size_t width = static_cast<std::size_t>(picture.width), stride = (width + 3) / 4 * 4;
    const std::size_t height = static_cast<std::size_t>(picture.height);
    std::vector<BYTE> bits(stride * height, 0);
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(&bits[stride * (topDown ? y : height - 1 - y)], &picture.pixels[y * width], width);
    return bits;
}

} // namespace

std::vector<BYTE> PackedDibOf(const IndexedPicture& picture, const std::vector<RGBQUAD>& palette,
                              bool topDown)
{
    std::vector<BYTE> bits = DibRows(picture, topDown);
    BITMAPINFOHEADER header;
    header.biWidth = picture.width;
    // A negative height marks the rows as top-down.
    header.biHeight = picture.height * (topDown ? -1 : 1);
    header.biBitCount = 8;
    header.biClrUsed = static_cast<DWORD>(palette.size());
    std::vector<BYTE> packed(sizeof header + palette.size() * sizeof(RGBQUAD) + bits.size());
    std::memcpy(packed.data(), &header, sizeof header);
    std::memcpy(packed.data() + sizeof header, palette.data(), palette.size() * sizeof(RGBQUAD));
    std::memcpy(packed.data() + sizeof header + palette.size() * sizeof(RGBQUAD), bits.data(), bits.size());
    return packed;
}

std::vector<BYTE> BmpFileOf(const IndexedPicture& picture, const std::vector<RGBQUAD>& palette)
{
    std::vector<DibColor> colors;
    for (const RGBQUAD& q : palette)
        colors.push_back(DibColor{q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
    std::string why;
    // Rows are always bottom-up here; on failure it throws with BuildBmpFile's reason.
    auto file = BuildBmpFile(picture.width, picture.height, 8, colors, DibRows(picture, false), &why);
    if (!file) throw std::runtime_error("test picture: " + why);
    return *file;
}

PictureRows SkinPicture()
{
    return {
        "rrrrrrrryyyyyyyy", "rbbbbbbryyyyyyyy", "rbbbbbbryyyyyyyy", "rbb##bbryyyyyyyy",
        "rbb##bbrgggggggg", "rbbbbbbrgggggggg", "rbbbbbbrgggggggg", "rrrrrrrrgggggggg",
    };
}

PictureRows MaskPicture()
{
    return {
        "..KK..",
        ".KKKK.",
        ".KKKK.",
        "..KK..",
    };
}

PictureRows BackgroundPicture()
{
    return {
        "GGGGcGGGGG", "GGGGcGGGGG", "GGGGcGGGGG", "GGGGcGGGGG", "GGGGcGGGGG", "GGGGcGGGGG",
    };
}

PictureRows FramesPicture()
{
    return {
        "rrrrrrbbbbbb",
        "rrrrrrbbbbbb",
        "rrrrrrbbbbbb",
        "rrrrrrbbbbbb",
    };
}

} // namespace controls_test
