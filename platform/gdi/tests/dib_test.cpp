// Packed DIBs from outside, DIB bits in and out, and PNG files.
#include "platform/gdi/dib_reader.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/testing/sync_recorder.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Three rows of four pixels, one character per pixel, in the helper's colour letters.
const std::vector<std::string> kPicture = {"rgb.", "yc#G", "mbSL"};

TEST(PackedDib, EveryDepthAndRowOrderShowsThePicture)
{
    // Each depth is tried in both row orders, eight DIBs in all, and the failure message names the
    // case.
    for (int depth : {4, 8, 24, 32})
        for (bool topDown : {false, true}) {
            std::vector<BYTE> dib = MakePackedDib(kPicture, depth, topDown);
            HBITMAP bitmap = CreateBitmapFromPackedDib(dib.data(), dib.size());
            ASSERT_NE(bitmap, nullptr) << depth;
            EXPECT_EQ(CompareWithPicture(bitmap, kPicture), "")
                << depth << (topDown ? " top-down" : " bottom-up");
            DeleteObject(bitmap);
        }
}

TEST(PackedDib, RejectsBlocksThatDoNotHoldWhatTheyClaim)
{
    // Views the block's first bytes as its header so each spoiler can edit one field in place.
    auto header = [](std::vector<BYTE>& dib) { return reinterpret_cast<BITMAPINFOHEADER*>(dib.data()); };
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> spoil;
    };
    // Each case breaks one thing in a valid 8-bit bottom-up DIB. Its colour table is 256 x 4
    // bytes, so cutting at header + 100 ends inside the table, and dropping one byte ends inside
    // the last row.
    const Case cases[] = {
        {"cut inside the header", [](std::vector<BYTE>& d) { d.resize(20); }},
        {"cut inside the colour table",
         [](std::vector<BYTE>& d) { d.resize(sizeof(BITMAPINFOHEADER) + 100); }},
        {"cut inside the rows", [](std::vector<BYTE>& d) { d.pop_back(); }},
        {"header size too small", [&](std::vector<BYTE>& d) { header(d)->biSize = 12; }},
        {"header size past the end", [&](std::vector<BYTE>& d) { header(d)->biSize = 1000; }},
        {"zero width", [&](std::vector<BYTE>& d) { header(d)->biWidth = 0; }},
        {"zero height", [&](std::vector<BYTE>& d) { header(d)->biHeight = 0; }},
        {"huge width", [&](std::vector<BYTE>& d) { header(d)->biWidth = 0x7FFFFFFF; }},
        {"two planes", [&](std::vector<BYTE>& d) { header(d)->biPlanes = 2; }},
        {"2 bits", [&](std::vector<BYTE>& d) { header(d)->biBitCount = 2; }},
        {"run-length compressed", [&](std::vector<BYTE>& d) { header(d)->biCompression = 1; }},
        {"more colours than 8 bits hold", [&](std::vector<BYTE>& d) { header(d)->biClrUsed = 257; }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> dib = MakePackedDib(kPicture, 8, false);
        c.spoil(dib);
        std::string why;
        // Every rejection must also give a reason, and building a bitmap from the same block must
        // fail too.
        EXPECT_FALSE(ReadPackedDib(dib.data(), dib.size(), &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(CreateBitmapFromPackedDib(dib.data(), dib.size()), nullptr) << c.name;
    }
}

// 16-bit pictures: 5-5-5 without bit fields, or with the 5-5-5 or 5-6-5
// masks; read into a bitmap and drawn from the caller's bits alike.
TEST(PackedDib, SixteenBitPicturesShowTheirColours)
{
    const std::vector<std::string> primaries = {"rgb.", "yc#m"};
    // The empty set means no bit fields; the other two are the 5-5-5 and 5-6-5 layouts.
    const std::vector<std::vector<DWORD>> maskSets = {{}, {0x7C00, 0x03E0, 0x001F}, {0xF800, 0x07E0, 0x001F}};
    for (const std::vector<DWORD>& masks : maskSets)
        for (bool topDown : {false, true}) {
            const std::vector<BYTE> dib = MakePackedDib16(primaries, topDown, masks);
            // The green mask tells the cases apart: 0, 0x03E0 or 0x07E0.
            const std::string which =
                std::to_string(masks.size() ? masks[1] : 0) + (topDown ? " top-down" : "");
            HBITMAP bitmap = CreateBitmapFromPackedDib(dib.data(), dib.size());
            ASSERT_NE(bitmap, nullptr) << which;
            EXPECT_EQ(CompareWithPicture(bitmap, primaries), "") << which;
            DeleteObject(bitmap);

            TestCanvas canvas(4, 2);
            const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
            // Sixteen-bit pixels have no colour table, so the bits start right after the header
            // plus 12 bytes of masks when masks are present.
            const BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER) + masks.size() * sizeof(DWORD);
            // StretchDIBits returns the number of scan lines copied, which is both rows here.
            EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 2, 0, 0, 4, 2, bits, info, DIB_RGB_COLORS, SRCCOPY),
                      2)
                << which;
            EXPECT_EQ(CompareWithPicture(canvas.bitmap(), primaries), "") << which;
        }
    // Other masks are not read (as only 8-8-8 is for 32 bits).
    for (const std::vector<DWORD>& masks : std::vector<std::vector<DWORD>>{
             {0x00FF0000, 0x0000FF00, 0x000000FF}, {0x001F, 0x03E0, 0x7C00}, {0x7C00, 0x07E0, 0x001F}}) {
        const std::vector<BYTE> dib = MakePackedDib16({"rg"}, false, masks);
        EXPECT_FALSE(ReadPackedDib(dib.data(), dib.size())) << masks[0];
    }
}

TEST(DibBits, GetDIBitsReadsRowsInTheOrderAsked)
{
    // An 8-bit canvas read back as 32 bits goes through its colour table.
    TestCanvas canvas(4, 3, 8);
    canvas.Paint(kPicture);
    for (bool topDown : {false, true}) {
        BITMAPINFO info{};
        info.bmiHeader.biWidth = 4;
        info.bmiHeader.biHeight = topDown ? -3 : 3;
        info.bmiHeader.biBitCount = 32;
        std::vector<std::uint32_t> px(12);
        ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 3, px.data(), &info, DIB_RGB_COLORS), 3);
        // Bottom-up output stores picture row 0 last, at index 2 x 4 = 8.
        std::size_t firstRow = topDown ? 0 : 8; // picture row 0
        // Pixels come back as 0x00RRGGBB.
        EXPECT_EQ(px[firstRow], 0xFF0000u);     // red
        EXPECT_EQ(px[firstRow + 1], 0x00FF00u); // green
    }
}

TEST(DibBits, SetDIBitsWritesABand)
{
    TestCanvas canvas(4, 3, 32, false);
    std::vector<BYTE> dib = MakePackedDib(kPicture, 24, false);
    auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER);
    // Four 24-bit pixels take 12 bytes, already a multiple of four, so there is no padding.
    std::size_t stride = 12;
    // Scans 1 and 2 of a bottom-up DIB are the picture's rows 1 and 0.
    EXPECT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 1, 2, bits + stride, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"rgb.", "yc#G", "...."}), "");
}

TEST(Png, RoundTripKeepsEveryPixel)
{
    TestCanvas canvas(4, 3, 8);
    canvas.Paint(kPicture);
    std::string path = (testing_support::CurrentPlaces().home() / "picture.png").string();
    ASSERT_TRUE(WriteBitmapPng(canvas.bitmap(), path));
    HBITMAP back = ReadBitmapPng(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(CompareWithPicture(back, kPicture), "");
    DeleteObject(back);
}

TEST(Png, AWrittenPictureReplacesItsFileWholeAndKeepsALinkToIt)
{
    // As every replaced file: written beside it, synced, renamed into place;
    // a link at the path leads the picture to the file it names.
    TestCanvas canvas(4, 3, 8);
    canvas.Paint(kPicture);
    const std::filesystem::path folder = testing_support::CurrentPlaces().root();
    std::filesystem::create_directories(folder / "shots");
    // The relative target resolves against the link's folder, to shots/real.png.
    std::filesystem::create_symlink("shots/real.png", folder / "shot.png");
    testing_support::FileSyncRecorder recorder;
    ASSERT_TRUE(WriteBitmapPng(canvas.bitmap(), (folder / "shot.png").string()));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "shot.png"));
    // The sync must come before the rename onto the link's target, not onto the link itself.
    EXPECT_TRUE(recorder.SyncedBeforeRenameOnto(folder / "shots" / "real.png"));
    HBITMAP back = ReadBitmapPng((folder / "shots" / "real.png").string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(CompareWithPicture(back, kPicture), "");
    DeleteObject(back);
    // Only real.png may be left in shots; no file written beside it remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "shots"), {}), 1);
}

TEST(Png, RefusesWhatIsNotAPng)
{
    std::string home = testing_support::CurrentPlaces().home().string();
    // Plain text, a missing file and half of a valid PNG must each yield null.
    std::ofstream(home + "/not.png") << "this is not a picture";
    EXPECT_EQ(ReadBitmapPng(home + "/not.png"), nullptr);
    EXPECT_EQ(ReadBitmapPng(home + "/missing.png"), nullptr);
    std::vector<BYTE> truncated;
    {
        TestCanvas canvas(4, 3);
        ASSERT_TRUE(WriteBitmapPng(canvas.bitmap(), home + "/whole.png"));
        std::ifstream in(home + "/whole.png", std::ios::binary);
        truncated.assign(std::istreambuf_iterator<char>(in), {});
    }
    truncated.resize(truncated.size() / 2);
    std::ofstream(home + "/half.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(truncated.data()),
               static_cast<std::streamsize>(truncated.size()));
    EXPECT_EQ(ReadBitmapPng(home + "/half.png"), nullptr);
    // Writing a null bitmap fails rather than creating a file.
    EXPECT_FALSE(WriteBitmapPng(nullptr, home + "/none.png"));
}

} // namespace
