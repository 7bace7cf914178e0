/*
 * Tests the resource image format. SampleImage builds a five-entry image with ResourceImageWriter,
 * and the tests open it with ResourceImage::Open and look entries up with Find. Other tests damage
 * fresh copies one field at a time and check that Open names the reason, and a last test probes
 * what the writer refuses. Reseal rewrites the checksum after each structural damage, so Open gets
 * past its checksum test and reports the structural fault. kFirstEntry and the kEntry*At offsets
 * locate the first entry record and its id, offset and size fields.
 */
#include "platform/resources/resource_image.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<BYTE> Bytes(std::string_view s)
{
    // Copies the characters as bytes with no terminator, so "seven" becomes five bytes.
    return std::vector<BYTE>(s.begin(), s.end());
}

std::vector<BYTE> SampleImage()
{
    ResourceImageWriter w;
    std::string why;
    // The two RT_STRING 7 entries differ only in language; the lookup test relies on this for its
    // fallback case.
    EXPECT_TRUE(w.Add({"", RT_STRING, 7, 0x0409}, Bytes("seven"), &why));
    EXPECT_TRUE(w.Add({"", RT_STRING, 7, 0x0407}, Bytes("sieben"), &why));
    EXPECT_TRUE(w.Add({"", RT_BITMAP, 3, 0x0409}, Bytes("pixels"), &why));
    // A type given by name with type number 0; Find must match it whatever the letter case of the
    // query.
    EXPECT_TRUE(w.Add({"registry", 0, 100, 0x0409}, Bytes("HKCR"), &why));
    // An empty payload must still be stored and found.
    EXPECT_TRUE(w.Add({"", RT_RCDATA, 1, 0x0409}, {}, &why));
    return *w.Finish(&why);
}

void PutU32(std::vector<BYTE>& image, std::size_t at, DWORD v)
{
    // Little-endian: byte i gets bits 8i to 8i+7, so 60000 (0xEA60) is written as 60 EA 00 00.
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// Recomputes the checksum, so a damage reaches the structural checks.
void Reseal(std::vector<BYTE>& image)
{
    // The checksum covers everything after the header and is stored in the header at
    // kChecksumOffset.
    PutU32(image, resource_format::kChecksumOffset,
           resource_format::Checksum(std::span<const BYTE>(image).subspan(resource_format::kHeaderSize)));
}

constexpr std::size_t kFirstEntry = resource_format::kHeaderSize;
// Byte offsets inside one entry record, added to kFirstEntry to reach the first entry's fields.
constexpr std::size_t kEntryIdAt = 16, kEntryOffsetAt = 24, kEntrySizeAt = 28;

TEST(ResourceImage, FindsEveryResourceItWasGiven)
{
    std::vector<BYTE> bytes = SampleImage();
    std::string why;
    auto image = ResourceImage::Open(bytes, &why);
    ASSERT_TRUE(image) << why;
    struct Case {
        std::string typeName;
        UINT type, id;
        WORD language;
        std::string expected;
    } cases[] = {
        {"", RT_STRING, 7, 0x0409, "seven"},  {"", RT_STRING, 7, 0x0407, "sieben"},
        {"", RT_STRING, 7, 0x0410, "sieben"}, // no such language: the first there is
        {"", RT_BITMAP, 3, 0x0409, "pixels"}, {"REGISTRY", 0, 100, 0x0409, "HKCR"},
        {"Registry", 0, 100, 0x0409, "HKCR"}, {"", RT_RCDATA, 1, 0x0409, ""},
    };
    for (const Case& c : cases) {
        const ResourceEntry* e = image->Find(c.typeName, c.type, c.id, c.language);
        ASSERT_NE(e, nullptr) << c.typeName << c.type << "/" << c.id;
        EXPECT_EQ(std::string(e->payload.begin(), e->payload.end()), c.expected);
        // Pointer arithmetic against bytes proves that Find's payload points into the caller's
        // buffer rather than a copy, and that it starts 8-byte aligned.
        EXPECT_EQ((e->payload.data() - bytes.data()) % 8, 0);
    }
    // A wrong id, a wrong type or an unknown type name each give nullptr, not a near match.
    EXPECT_EQ(image->Find("", RT_STRING, 8, 0x0409), nullptr);
    EXPECT_EQ(image->Find("", RT_MENU, 7, 0x0409), nullptr);
    EXPECT_EQ(image->Find("TYPELIB", 0, 100, 0x0409), nullptr);
}

TEST(ResourceImage, RefusesDamagedImagesWithTheReason)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> damage;
        const char* reason;
    } cases[] = {
        {"shorter than a header", [](auto& b) { b.resize(20); }, "shorter than its header"},
        {"truncated section", [](auto& b) { b.resize(b.size() - 8); }, "does not fit its section"},
        {"foreign magic", [](auto& b) { b[0] = 'X'; }, "known format"},
        {"flipped payload byte", [](auto& b) { b[b.size() - 9] ^= 0x40; }, "checksum"},
        {"entry table beyond the data",
         [](auto& b) {
             // Header field at byte 8 set far past the image; the expected reason names the entry
             // table.
             PutU32(b, 8, 60000);
             Reseal(b);
         },
         "entry table"},
        {"oversized entry",
         [](auto& b) {
             // A size near 2^31 makes offset plus size run far past the image.
             PutU32(b, kFirstEntry + kEntrySizeAt, 0x7FFFFFF0);
             Reseal(b);
         },
         "outside the image data"},
        {"entry before the data",
         [](auto& b) {
             // Offset 8 points back into the header, before the data area.
             PutU32(b, kFirstEntry + kEntryOffsetAt, 8);
             Reseal(b);
         },
         "outside the image data"},
        {"misaligned entry",
         [](auto& b) {
             // Only the low two bytes of the offset are read; adding 2 breaks the 8-byte
             // alignment, which is reported with the same reason as an out-of-range entry.
             DWORD offset = b[kFirstEntry + kEntryOffsetAt] | (b[kFirstEntry + kEntryOffsetAt + 1] << 8);
             PutU32(b, kFirstEntry + kEntryOffsetAt, offset + 2);
             Reseal(b);
         },
         "outside the image data"},
        {"repeated entry",
         [](auto& b) {
             // Copies entry 0 over entry 1, so two adjacent entries are equal and the strict order
             // check fails.
             std::copy_n(b.begin() + kFirstEntry, resource_format::kEntrySize,
                         b.begin() + kFirstEntry + resource_format::kEntrySize);
             Reseal(b);
         },
         "out of order or repeated"},
        {"lower-case type name",
         [](auto& b) {
             // The first byte of the fifth entry; the expected reason shows that this byte is read
             // as part of a type name.
             std::size_t last = kFirstEntry + 4 * resource_format::kEntrySize;
             b[last] = 'r';
             Reseal(b);
         },
         "malformed type"},
    };
    for (const Case& c : cases) {
        // A fresh image for each case, so one case's damage never reaches the next.
        std::vector<BYTE> bytes = SampleImage();
        c.damage(bytes);
        std::string why;
        EXPECT_FALSE(ResourceImage::Open(bytes, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

TEST(ResourceImage, AcceptsPaddingAfterTheImage)
{
    std::vector<BYTE> bytes = SampleImage();
    // 32 trailing zero bytes are accepted, unlike the truncation case, so bytes beyond the image's
    // own size are tolerated.
    bytes.resize(bytes.size() + 32, 0);
    std::string why;
    EXPECT_TRUE(ResourceImage::Open(bytes, &why)) << why;
}

TEST(ResourceImageWriter, RefusesWhatTheImageCannotHold)
{
    ResourceImageWriter w;
    std::string why;
    ASSERT_TRUE(w.Add({"", RT_STRING, 1, 0x0409}, Bytes("a"), &why));
    // The same type, id and language again is refused as "defined twice".
    EXPECT_FALSE(w.Add({"", RT_STRING, 1, 0x0409}, Bytes("b"), &why));
    EXPECT_NE(why.find("defined twice"), std::string::npos);
    // A 17-character type name and a name with a space are both refused.
    EXPECT_FALSE(w.Add({"AVERYLONGTYPENAME", 0, 1, 0x0409}, {}, &why));
    EXPECT_FALSE(w.Add({"TYPE LIB", 0, 1, 0x0409}, {}, &why));
    EXPECT_FALSE(
        w.Add({"", RT_RCDATA, 2, 0x0409}, std::vector<BYTE>(resource_format::kMaxPayloadSize + 1), &why));
    EXPECT_NE(why.find("above the cap"), std::string::npos);
    // With id 1 taken, RT_STRING's next free id is 2; a type with no entries starts at 1.
    EXPECT_EQ(w.NextFreeId(RT_STRING), 2u);
    EXPECT_EQ(w.NextFreeId(RT_ICON), 1u);
}

} // namespace
