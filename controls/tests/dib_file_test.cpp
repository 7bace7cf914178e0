// BMP files through CDib::Serialize: good files load (whatever header size,
// row order or gap before the rows) and store back as they were; every
// malformed header field is refused with its message, the DIB left empty,
// and nothing allocated beyond the file's own size whatever the fields claim.
#include "controls/dib.h"
#include "controls/testing/test_art.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/testing/allocation_hooks.h"
#include "platform/win/dialogs/ui_script.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace controls_test;
using Bytes = std::vector<BYTE>;

// Field offsets in a BMP file.
constexpr std::size_t kOffBits = 10, kBiSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26, kBitCount = 28,
                      kCompression = 30, kSizeImage = 34, kClrUsed = 46, kTable = 54;

// Copies the four bytes of v into the file at offset at, in the machine's byte order, over
// whatever field sits there; at + 4 must lie inside the vector, which memcpy does not check.
void Put32(Bytes& b, std::size_t at, DWORD v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// Two-byte form of Put32, for biPlanes and biBitCount.
void Put16(Bytes& b, std::size_t at, WORD v)
{
    std::memcpy(b.data() + at, &v, 2);
}

// Builds a new copy on each call, so one copy can be spoiled or compared while another stays as
// made, as when StoresTheFileItLoaded compares the stored bytes with a second call.
Bytes SkinFile()
{
    return BmpFileOf(SkinPicture(), SkinPalette());
}

class DibFile : public ::testing::Test {
  protected:
    // Both resets clear the recorded message boxes, so Messages() sees only the boxes asked by
    // this test.
    void SetUp() override { win_script::Reset(); }
    void TearDown() override { win_script::Reset(); }

    static BOOL Load(CDib& dib, const Bytes& file)
    {
        CArchive archive(CArchive::load, std::string(file.begin(), file.end()));
        return dib.Serialize(archive);
    }
    // The archive's bytes are returned even when Serialize fails, so a failed store shows both in
    // result, when given, and in an empty vector.
    static Bytes Store(CDib& dib, BOOL* result = nullptr)
    {
        CArchive archive(CArchive::store);
        BOOL stored = dib.Serialize(archive);
        if (result) *result = stored;
        return Bytes(archive.Bytes().begin(), archive.Bytes().end());
    }
    // Collects the text of every message box asked since the last reset, in order; tests compare
    // the whole vector, so one extra box fails them.
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& asked : win_script::MessageBoxesAsked())
            texts.push_back(asked.text);
        return texts;
    }
};

TEST_F(DibFile, LoadsAnEightBitFileWithItsPalette)
{
    CDib dib;
    ASSERT_TRUE(Load(dib, SkinFile()));
    EXPECT_EQ(dib.GetImageSize().cx, 16);
    EXPECT_EQ(dib.GetImageSize().cy, 8);
    // Loading leaves the DIB owning its bits rather than borrowing the archive's bytes.
    EXPECT_EQ(dib.GetOwnership(), DibAllocated);
    EXPECT_NE(dib.GetPalette(), nullptr);
    EXPECT_EQ(*dib.PixelAt(3, 3), IndexOfChar('#'));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DibFile, StoresTheFileItLoaded)
{
    CDib dib;
    ASSERT_TRUE(Load(dib, SkinFile()));
    BOOL stored = FALSE;
    EXPECT_EQ(Store(dib, &stored), SkinFile());
    EXPECT_TRUE(stored);
}

// Good files of other shapes: each loads, draws the skin picture's corner,
// and stores a file that loads to the same picture.
struct GoodCase {
    const char* name;
    std::function<Bytes()> make;
    // The bfOffBits the stored file must carry: 14 plus the header's own size plus the 1024-byte
    // table, whatever gap the loaded file had.
    std::size_t storedOffBits;
};

void PrintTo(const GoodCase& c, std::ostream* os)
{
    *os << c.name;
}

class DibFileGood : public DibFile, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(DibFileGood, LoadsAndStoresBack)
{
    CDib dib;
    ASSERT_TRUE(Load(dib, GetParam().make()));
    TestCanvas canvas(4, 2);
    // Draws 4 x 2 pixels from column 2, row 3 of the picture, counted from the top, at the canvas
    // corner; every case must give the same rows.
    dib.DrawRegion(canvas.dc(), 0, 0, 2, 3, 4, 2);
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"b##b", "b##b"}), "");
    Bytes stored = Store(dib);
    DWORD offBits;
    std::memcpy(&offBits, stored.data() + kOffBits, 4);
    EXPECT_EQ(offBits, GetParam().storedOffBits);
    CDib again;
    ASSERT_TRUE(Load(again, stored));
    // The reloaded packed DIB must equal the first, so the stored file carries the same header,
    // table and rows even where its layout differs from the loaded one.
    EXPECT_TRUE(std::equal(again.GetPackedDib().begin(), again.GetPackedDib().end(),
                           dib.GetPackedDib().begin(), dib.GetPackedDib().end()));
    EXPECT_TRUE(Messages().empty());
}

Bytes WithGapBeforeTheRows()
{
    Bytes f = SkinFile();
    // Sixteen 0xEE bytes go in after the table at 54 + 1024 = 1078, so the rows start at 1094 and
    // the loader must follow bfOffBits rather than assume the rows follow the table; the stored
    // file drops the gap and goes back to 1078.
    f.insert(f.begin() + kTable + 1024, 16, 0xEE);
    Put32(f, kOffBits, kTable + 1024 + 16);
    return f;
}

Bytes WithV5Header()
{
    Bytes f = SkinFile();
    // 84 zero bytes grow the header from 40 to 124 bytes, so the table starts at 138 and the rows
    // at 138 + 1024 = 1162; the stored file keeps the larger header.
    f.insert(f.begin() + kTable, 124 - 40, 0);
    Put32(f, kBiSize, 124);
    Put32(f, kOffBits, 14 + 124 + 1024);
    return f;
}

// A file of a packed DIB whose rows follow the header and colour table.
Bytes FileOf(const Bytes& packed, DWORD tableBytes)
{
    // The file is zero-filled and 14 bytes longer than the packed DIB, so bfSize stays 0;
    // tableBytes is 1024 for 256 four-byte entries, or 0 for pictures without a table.
    Bytes f(14 + packed.size(), 0);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, kOffBits, 14 + 40 + tableBytes);
    std::memcpy(f.data() + 14, packed.data(), packed.size());
    return f;
}

Bytes TopDown()
{
    return FileOf(PackedDibOf(SkinPicture(), SkinPalette(), true), 1024);
}

Bytes LargerImageSizeAndNoFileSize()
{
    Bytes f = SkinFile();
    Put32(f, 2, 0);                // bfSize is not relied on
    Put32(f, kSizeImage, 128 + 8); // rows of 16 x 8, and 8 spare bytes in the file
    // Eight bytes are appended so the claimed 136 bytes of image still fit inside the file.
    f.insert(f.end(), 8, 0);
    return f;
}

INSTANTIATE_TEST_SUITE_P(Shapes, DibFileGood,
                         ::testing::Values(GoodCase{"GapBeforeTheRows", WithGapBeforeTheRows, 14 + 40 + 1024},
                                           GoodCase{"V5Header", WithV5Header, 14 + 124 + 1024},
                                           GoodCase{"TopDownRows", TopDown, 14 + 40 + 1024},
                                           GoodCase{"LargerImageSize", LargerImageSizeAndNoFileSize,
                                                    14 + 40 + 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DibFile, TrueColourAndSixteenBitFilesHaveNoPalette)
{
    // A 2 x 2 picture at 24 bits and one at 16 bits, each wrapped with no table, so their rows
    // start at 14 + 40 = 54.
    for (const Bytes& packed :
         {MakePackedDib({"rg", "by"}, 24, false), MakePackedDib16({"rg", "by"}, false)}) {
        CDib dib;
        ASSERT_TRUE(Load(dib, FileOf(packed, 0)));
        EXPECT_EQ(dib.GetPalette(), nullptr);
        EXPECT_EQ(dib.GetColorCount(), 0u);
        TestCanvas canvas(2, 2);
        dib.DrawRegion(canvas.dc(), 0, 0, 0, 0, 2, 2);
        EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"rg", "by"}), "");
    }
}

TEST_F(DibFile, StoringAnEmptyDibIsAWriteError)
{
    CDib dib;
    BOOL stored = TRUE;
    EXPECT_TRUE(Store(dib, &stored).empty());
    EXPECT_FALSE(stored);
    EXPECT_EQ(Messages(), std::vector<std::string>{"write error"});
}

// Malformed files: one bad field each.
struct BadCase {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class DibFileMalformed : public DibFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DibFileMalformed, IsRefusedWithoutAllocatingFromTheBadField)
{
    Bytes file = SkinFile();
    GetParam().spoil(file);
    CDib dib;
    ASSERT_TRUE(Load(dib, SkinFile())); // a picture held before is released
    // Clears the box list after the good load, so only the spoiled load's message is compared.
    win_script::Reset();
    BOOL loaded = TRUE;
    std::size_t largest = 0;
    {
        // The watch records the largest allocation made while it is in scope, so only the spoiled
        // load is measured.
        test_allocations::LargestAllocation watch;
        loaded = Load(dib, file);
        largest = watch.Bytes();
    }
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().message});
    // The bound is the file's size or 4096, whichever is larger: a field claiming, say, 8000 x
    // 8000 pixels must be refused before anything of that size is allocated.
    EXPECT_LE(largest, std::max<std::size_t>(file.size(), 4096)) << "allocated from a field's claim";
}

// Shared by every header check; only reads that stop inside the 14-byte file header give "read
// error 1".
constexpr const char* kInvalid = "Invalid bitmap file";

void Truncate(Bytes& f, std::size_t size)
{
    // Cutting to 0 or 13 bytes stops inside the file header; cutting to 14, or dropping the last
    // row byte, lets the header checks run.
    f.resize(size);
}

// Each case changes one field of the skin file (16 x 8, 8 bits, rows at 1078): a 124-byte header
// ends the table at 14 + 124 + 1024 = 1162, past the rows; an offset of 54 + 512 = 566 falls
// inside the 1024-byte table; an image size of 100 is under the 16 x 8 = 128 row bytes; 257
// colours exceed the 256 that 8 bits index.
INSTANTIATE_TEST_SUITE_P(
    Fields, DibFileMalformed,
    ::testing::Values(
        BadCase{"EmptyFile", [](Bytes& f) { Truncate(f, 0); }, "read error 1"},
        BadCase{"ShorterThanTheFileHeader", [](Bytes& f) { Truncate(f, 13); }, "read error 1"},
        BadCase{"NotBM", [](Bytes& f) { f[1] = 'A'; }, kInvalid},
        BadCase{"OnlyTheFileHeader", [](Bytes& f) { Truncate(f, 14); }, kInvalid},
        BadCase{"RowOffsetInsideTheFileHeader", [](Bytes& f) { Put32(f, kOffBits, 20); }, kInvalid},
        BadCase{"RowOffsetPastTheEnd", [](Bytes& f) { Put32(f, kOffBits, 0xFFFFFFF0); }, kInvalid},
        BadCase{"CoreHeader", [](Bytes& f) { Put32(f, kBiSize, 12); }, kInvalid},
        BadCase{"HeaderSizeHuge", [](Bytes& f) { Put32(f, kBiSize, 0xFFFFFFFF); }, kInvalid},
        BadCase{"HeaderLeavesNoRoomForTheTable", [](Bytes& f) { Put32(f, kBiSize, 124); }, kInvalid},
        BadCase{"ZeroWidth", [](Bytes& f) { Put32(f, kWidth, 0); }, kInvalid},
        BadCase{"NegativeWidth", [](Bytes& f) { Put32(f, kWidth, DWORD(-16)); }, kInvalid},
        BadCase{"ZeroHeight", [](Bytes& f) { Put32(f, kHeight, 0); }, kInvalid},
        BadCase{"LowestHeight", [](Bytes& f) { Put32(f, kHeight, DWORD(INT_MIN)); }, kInvalid},
        BadCase{"WidthPastTheLargestBitmap", [](Bytes& f) { Put32(f, kWidth, 100000); }, kInvalid},
        BadCase{"TwoPlanes", [](Bytes& f) { Put16(f, kPlanes, 2); }, kInvalid},
        BadCase{"BitCount0", [](Bytes& f) { Put16(f, kBitCount, 0); }, kInvalid},
        BadCase{"BitCount7", [](Bytes& f) { Put16(f, kBitCount, 7); }, kInvalid},
        BadCase{"BitCount2", [](Bytes& f) { Put16(f, kBitCount, 2); }, kInvalid},
        BadCase{"RunLengthCompressed", [](Bytes& f) { Put32(f, kCompression, 1); }, kInvalid},
        BadCase{"BitFieldsOnEightBits", [](Bytes& f) { Put32(f, kCompression, 3); }, kInvalid},
        BadCase{"BitFieldsInAHeaderWithoutRoomForThem",
                [](Bytes& f) {
                    // The three masks need 12 bytes after byte 40, but a 48-byte header holds only
                    // 8 of them.
                    Put32(f, kBiSize, 48);
                    Put16(f, kBitCount, 32);
                    Put32(f, kCompression, 3);
                    Put32(f, kClrUsed, 0);
                },
                kInvalid},
        BadCase{"MoreColoursThanEightBitsHold", [](Bytes& f) { Put32(f, kClrUsed, 257); }, kInvalid},
        BadCase{"ColoursUsedHuge", [](Bytes& f) { Put32(f, kClrUsed, 0xFFFFFFFF); }, kInvalid},
        BadCase{"TableRunsPastTheRowOffset", [](Bytes& f) { Put32(f, kOffBits, kTable + 512); }, kInvalid},
        BadCase{"ImageSizeSmallerThanTheRows", [](Bytes& f) { Put32(f, kSizeImage, 100); }, kInvalid},
        BadCase{"ImageSizePastTheEnd", [](Bytes& f) { Put32(f, kSizeImage, 0x7FFFFFFF); }, kInvalid},
        BadCase{"RowsCutShort", [](Bytes& f) { Truncate(f, f.size() - 1); }, kInvalid},
        BadCase{"LargeImageInATinyFile",
                [](Bytes& f) {
                    // 8000 x 8000 at 8 bits is 64,000,000 bytes of rows in a 1206-byte file; with
                    // biSizeImage 0 the size must be worked out from width and height.
                    Put32(f, kWidth, 8000);
                    Put32(f, kHeight, 8000);
                    Put32(f, kSizeImage, 0);
                },
                kInvalid},
        BadCase{"ImageLargerThanAnyBitmap",
                [](Bytes& f) {
                    // 30000 x 30000 at 32 bits claims 30000 * 30000 * 4 = 3,600,000,000 bytes,
                    // more than INT_MAX.
                    Put32(f, kWidth, 30000);
                    Put32(f, kHeight, 30000);
                    Put16(f, kBitCount, 32);
                    Put32(f, kClrUsed, 0);
                },
                kInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
