// Each typed decoder reads back what its encoder wrote and refuses every
// shortened or lengthened copy, so a damaged payload never yields a partial
// or misread resource.

#include "platform/resources/accelerators.h"
#include "platform/resources/dialog_template.h"
#include "platform/resources/icons.h"
#include "platform/resources/menu_template.h"
#include "platform/resources/version_info.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One resource kind: its encoded bytes and a decoder closure that holds its own copy of the
// original value.
struct Kind {
    const char* name;
    std::vector<BYTE> encoded;
    // nullopt when the decoder refuses the bytes, else whether it read the original.
    std::function<std::optional<bool>(std::span<const BYTE>)> decode;
};

// Three outcomes: nullopt when decoding was refused, false for a wrong value, true for an exact
// match.
template <typename T> std::optional<bool> Compare(const std::optional<T>& decoded, const T& original)
{
    if (!decoded) return std::nullopt;
    return *decoded == original;
}

std::vector<Kind> Kinds()
{
    MenuTemplate menu;
    menu.items = {{.text = u"&File", .children = {{.text = u"&Open", .id = 5}, {.separator = true}}},
                  {.text = u"&Help", .id = 9, .rightJustify = true}};
    DialogTemplate dialog{.style = 0x80C80000,
                          .cx = 100,
                          .cy = 50,
                          .caption = u"Title",
                          .fontPointSize = 8,
                          .fontFace = u"Face"};
    dialog.items = {{u"BUTTON", u"OK", 1, 0x50010001, 0, 5, 5, 40, 14}};
    std::vector<ACCEL> accelerators = {{FVIRTKEY | FCONTROL, 'O', 5}, {0, 'q', 6}};
    // The same two entries the module's panel icon lists.
    IconGroup group{.cursor = false, .entries = {{16, 16, 16, 4, 296, 1}, {32, 32, 0, 32, 4264, 2}}};
    VersionRecord version;
    version.fixed.dwSignature = kFixedFileInfoSignature;
    // The language goes in the low word and the code page 1200 in the high word.
    version.translations = {MAKELONG(0x0409, 1200)};
    version.tables = {{u"040904B0", {{u"FileVersion", u"1, 5, 0, 0"}}}};
    std::string why;
    // Each lambda captures its own copies by value and is mutable, because the decoders write into
    // its copy of why.
    return {
        {"menu", EncodeMenuTemplate(menu),
         [=](auto b) mutable { return Compare(DecodeMenuTemplate(b, &why), menu); }},
        {"dialog", EncodeDialogTemplate(dialog),
         [=](auto b) mutable { return Compare(DecodeDialogTemplate(b, &why), dialog); }},
        {"accelerators", EncodeAccelerators(accelerators),
         [=](auto b) mutable { return Compare(DecodeAccelerators(b, &why), accelerators); }},
        {"icon group", EncodeIconGroup(group),
         [=](auto b) mutable { return Compare(DecodeIconGroup(b, false, &why), group); }},
        {"version", EncodeVersionRecord(version),
         [=](auto b) mutable { return Compare(DecodeVersionRecord(b, &why), version); }},
    };
}

TEST(TypedDecoders, ReadBackWhatWasWrittenAndRefuseEveryCutOrExtraByte)
{
    for (Kind& kind : Kinds()) {
        // The whole buffer must decode to a value equal to the original.
        EXPECT_EQ(kind.decode(kind.encoded), std::optional(true)) << kind.name;
        // Every prefix, down to the empty one, must be refused rather than partly decoded.
        for (std::size_t cut = 0; cut < kind.encoded.size(); ++cut) {
            std::vector<BYTE> shorter(kind.encoded.begin(), kind.encoded.begin() + long(cut));
            EXPECT_EQ(kind.decode(shorter), std::nullopt) << kind.name << " cut at " << cut;
        }
        std::vector<BYTE> longer = kind.encoded;
        // A single trailing zero byte is also refused, so decoders require the exact length.
        longer.push_back(0);
        EXPECT_EQ(kind.decode(longer), std::nullopt) << kind.name;
    }
}

TEST(TypedDecoders, RefuseCountsBeyondTheirCaps)
{
    std::string why;
    // Two 0xFF bytes as the whole payload are refused with a reason about size.
    const BYTE manyAccelerators[] = {0xFF, 0xFF};
    EXPECT_FALSE(DecodeAccelerators(manyAccelerators, &why));
    EXPECT_NE(why.find("too large"), std::string::npos);
    // An empty dialog's encoding; the expected reason shows its last two bytes are read as the
    // control count, set here to 0xFFFF.
    std::vector<BYTE> manyControls = EncodeDialogTemplate({});
    manyControls[manyControls.size() - 2] = 0xFF;
    manyControls[manyControls.size() - 1] = 0xFF;
    EXPECT_FALSE(DecodeDialogTemplate(manyControls, &why));
    EXPECT_NE(why.find("too many controls"), std::string::npos);
    MenuTemplate deep;
    MenuTemplateItem* level = &deep.items.emplace_back(MenuTemplateItem{.text = u"0"});
    // Twelve levels below the top item, thirteen in all. The encoder accepts this, but the decoder
    // refuses it for its depth.
    for (int i = 0; i < 12; ++i)
        level = &level->children.emplace_back(MenuTemplateItem{.text = u"x"});
    EXPECT_FALSE(DecodeMenuTemplate(EncodeMenuTemplate(deep), &why));
    EXPECT_NE(why.find("nested too deeply"), std::string::npos);
}

} // namespace

namespace {

// A 4 x 2 icon image of 4 bits per pixel: header (twice the height), 16
// colours, the colour rows and the AND mask rows.
std::vector<BYTE> SmallIconDib(int width, int height)
{
    // Rows are padded to 32 bits. Width 4 at 4 bits gives (16+31)/32*4 = 4 bytes, and the 1-bit
    // mask row is also 4 bytes. Width 256 gives 128 and 32.
    const std::size_t colourStride = std::size_t((width * 4 + 31) / 32 * 4);
    const std::size_t maskStride = std::size_t((width + 31) / 32 * 4);
    // A 40-byte header plus 16 colours of 4 bytes puts the colour rows at byte 104.
    const std::size_t colours = 40 + 16 * 4, rows = colours + colourStride * std::size_t(height);
    // Everything starts as 0x0F, which is left only in the mask. The header is then zeroed, the
    // palette set to 0x40 and the colour rows to 0x12.
    std::vector<BYTE> dib(rows + maskStride * std::size_t(height), 0x0F);
    std::fill(dib.begin(), dib.begin() + 40, BYTE(0));
    std::fill(dib.begin() + 40, dib.begin() + std::ptrdiff_t(colours), BYTE(0x40));
    std::fill(dib.begin() + std::ptrdiff_t(colours), dib.begin() + std::ptrdiff_t(rows), BYTE(0x12));
    auto put32 = [&](std::size_t at, DWORD v) {
        for (int k = 0; k < 4; ++k)
            dib[at + k] = BYTE(v >> (8 * k));
    };
    put32(0, 40);
    put32(4, DWORD(width));
    // The header height is doubled to cover the colour rows and the mask. Byte 12 is the plane
    // count and byte 14 the bit count.
    put32(8, DWORD(height * 2));
    dib[12] = 1;
    dib[14] = 4;
    return dib;
}

TEST(IconFiles, WhatBuildIconFileWritesReadsBackImageByImage)
{
    const std::vector<std::vector<BYTE>> images = {SmallIconDib(4, 2), SmallIconDib(8, 8),
                                                   SmallIconDib(256, 1)};
    std::string why;
    auto file = BuildIconFile(images, &why);
    ASSERT_TRUE(file.has_value()) << why;
    auto read = ReadIconFile(*file, false, &why);
    ASSERT_TRUE(read.has_value()) << why;
    ASSERT_EQ(read->size(), images.size());
    // Width 256 must come back as 256 even though an icon directory entry holds width in one byte.
    const WORD widths[3] = {4, 8, 256}, heights[3] = {2, 8, 1};
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ((*read)[i].entry.width, widths[i]) << i;
        EXPECT_EQ((*read)[i].entry.height, heights[i]) << i;
        EXPECT_EQ((*read)[i].entry.bitCount, 4) << i;
        EXPECT_EQ((*read)[i].entry.colorCount, 16) << i;
        EXPECT_TRUE(
            std::equal((*read)[i].dib.begin(), (*read)[i].dib.end(), images[i].begin(), images[i].end()))
            << i;
    }
}

TEST(IconFiles, BuildIconFileRefusesWhatIsNoIconImage)
{
    std::string why;
    EXPECT_FALSE(BuildIconFile({}, &why).has_value());
    std::vector<BYTE> cut = SmallIconDib(4, 2);
    cut.resize(cut.size() - 1); // the AND mask's last byte missing
    EXPECT_FALSE(BuildIconFile({SmallIconDib(4, 2), cut}, &why).has_value());
    // The reason names the failing image by its index from 0.
    EXPECT_NE(why.find("image 1"), std::string::npos) << why;
}

TEST(IconFiles, ThirtyTwoBitImagesKeepTheirPixelsAndMaskTheTransparentOnes)
{
    // Pixels are given top-down: index 0 is the top left and 31*32+31 the bottom right.
    std::vector<DWORD> argb(32 * 32, 0);
    argb[0] = 0xFFFF0000u;            // top left: opaque red
    argb[31 * 32 + 31] = 0x8000FF00u; // bottom right: any alpha but 0 is opaque
    // Fewer than 32*32 pixels yields an empty image.
    EXPECT_TRUE(BuildIconImage32(32, 32, std::span<const DWORD>(argb).first(100)).empty());
    std::string why;
    const auto file = BuildIconFile({BuildIconImage32(32, 32, argb)}, &why);
    ASSERT_TRUE(file) << why;
    const auto images = ReadIconFile(*file, false, &why);
    ASSERT_TRUE(images) << why;
    ASSERT_EQ(images->size(), 1u);
    const auto dib = CheckIconDib((*images)[0].dib, &why);
    ASSERT_TRUE(dib) << why;
    // Rows bottom-up: the top left pixel is the first of the last row.
    EXPECT_EQ(dib->bits[31 * 32 * 4 + 2], 0xFF); // red
    EXPECT_EQ(dib->bits[31 * 32 * 4 + 3], 0xFF);
    // The bottom-right pixel is last in the first stored row, at byte 31*4. Byte 1 is green, and
    // its alpha of 0x80 is raised to 0xFF.
    EXPECT_EQ(dib->bits[31 * 4 + 1], 0xFF); // green, made fully opaque
    EXPECT_EQ(dib->bits[31 * 4 + 3], 0xFF);
    // The AND mask: transparent everywhere but those two pixels.
    EXPECT_EQ(dib->mask[0], 0xFF);
    EXPECT_EQ(dib->mask[3], 0xFE);
    EXPECT_EQ(dib->mask[31 * 4], 0x7F);
}

} // namespace
