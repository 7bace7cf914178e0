// The drag record's bytes: what the writer puts where, and the reader's
// answer for every kind of block, well-formed or not.
#include "mixer/surface/inserts/effect_drag_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace inserts_tests {
namespace {

using Block = std::vector<BYTE>;

Block Written(const EffectDragRecord& record)
{
    const auto bytes = WriteEffectDragRecord(record);
    return {bytes.begin(), bytes.end()};
}

TEST(EffectDragRecordTest, TheWriterLaysTheFieldsOutLittleEndian)
{
    // Effect 0x0102 shows the byte order: its low byte 0x02 comes first at offset 0, then 0x01.
    // The inputs word 3 follows at offset 2, the strip words at 4 and 6 and the origin at 8 stay
    // zero in a list record, and the name starts at offset 10.
    const Block list = Written(MakeEffectsListDragRecord(0x0102, 3, "Reverb [Mono 1]"));
    ASSERT_EQ(list.size(), kEffectDragRecordSize);
    EXPECT_EQ((Block{list.begin(), list.begin() + 10}), (Block{0x02, 0x01, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(reinterpret_cast<const char*>(list.data() + 10), "Reverb [Mono 1]");

    const Block insert = Written(MakeInsertDragRecord(13, 2, 4, 0x0201));
    // Every word is set here: effect 13, position 2, strip type 4, and strip index 0x0201, which
    // is written as 0x01 then 0x02. Origin 1 marks an insert's record, where a list record has 0.
    EXPECT_EQ((Block{insert.begin(), insert.begin() + 10}), (Block{13, 0, 2, 0, 4, 0, 0x01, 0x02, 1, 0}));
    // An insert's record carries no name.
    EXPECT_EQ(std::count(insert.begin() + 10, insert.end(), 0), 260);
}

TEST(EffectDragRecordTest, WhatIsWrittenReadsBackTheSame)
{
    // One record of each origin makes the round trip, so each field and the name must come back
    // equal.
    for (const EffectDragRecord& record :
         {MakeEffectsListDragRecord(15, 1, "Parametric EQ 4"), MakeInsertDragRecord(0, 29, 1, 1)}) {
        const Block bytes = Written(record);
        EffectDragRecord read;
        ASSERT_EQ(ReadEffectDragRecord(bytes.data(), bytes.size(), &read), EffectDragCheck::Valid);
        EXPECT_EQ(read.effect, record.effect);
        EXPECT_EQ(read.detail, record.detail);
        EXPECT_EQ(read.stripType, record.stripType);
        EXPECT_EQ(read.stripIndex, record.stripIndex);
        EXPECT_EQ(read.origin, record.origin);
        EXPECT_STREQ(read.name, record.name);
    }
}

struct BlockCase {
    const char* what;
    std::function<void(Block&)> change;
    EffectDragCheck expected;
};

TEST(EffectDragRecordTest, EveryMalformedBlockIsRefusedAndLeavesTheRecordAlone)
{
    // Each case starts from the same good list record and changes only the bytes it names. Words
    // are little-endian, so setting b[9] or b[3] alters a high byte and gives origin 0x0100 or
    // inputs 0x0101. Among these, only origins 0 and 1, effects below 16, and the inputs word 3
    // pass.
    const std::vector<BlockCase> cases = {
        {"an effects-list record", [](Block&) {}, EffectDragCheck::Valid},
        {"a block one byte short", [](Block& b) { b.pop_back(); }, EffectDragCheck::WrongSize},
        {"a block one byte long", [](Block& b) { b.push_back(0); }, EffectDragCheck::WrongSize},
        {"an empty block", [](Block& b) { b.clear(); }, EffectDragCheck::WrongSize},
        {"a text of a few words",
         [](Block& b) {
             // Three bytes report WrongSize and not a field error, so the size is judged before
             // any field.
             b.assign({'h', 'i', '\0'});
         },
         EffectDragCheck::WrongSize},
        {"origin 2", [](Block& b) { b[8] = 2; }, EffectDragCheck::BadOrigin},
        {"origin 0x0100", [](Block& b) { b[9] = 1; }, EffectDragCheck::BadOrigin},
        {"effect 16", [](Block& b) { b[0] = 16; }, EffectDragCheck::BadEffect},
        {"effect 0xFF00",
         [](Block& b) {
             // Both bytes are written so that the effect word is exactly 0xFF00: low byte 0, high
             // byte 0xFF.
             b[0] = 0;
             b[1] = 0xFF;
         },
         EffectDragCheck::BadEffect},
        {"no free input", [](Block& b) { b[2] = 0; }, EffectDragCheck::BadInputs},
        {"inputs word 4", [](Block& b) { b[2] = 4; }, EffectDragCheck::BadInputs},
        {"inputs word 0x0101", [](Block& b) { b[3] = 1; }, EffectDragCheck::BadInputs},
        {"strip fields filled in an effects-list record", [](Block& b) { b[4] = b[6] = 0xEE; },
         EffectDragCheck::Valid},
    };
    const Block good = Written(MakeEffectsListDragRecord(5, 3, "Pitch Shifter"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Block block = good;
        c.change(block);
        // The record starts filled with 9s, so a refused read can be seen to leave it untouched
        // and a valid one to overwrite it.
        EffectDragRecord record = MakeInsertDragRecord(9, 9, 9, 9);
        const EffectDragCheck check = ReadEffectDragRecord(block.data(), block.size(), &record);
        EXPECT_EQ(check, c.expected) << DescribeEffectDragCheck(check);
        // Even in the last case, where bytes 4 and 6 hold 0xEE, the strip fields come out 0: a
        // list record's reader does not take them from the block.
        if (check == EffectDragCheck::Valid) {
            EXPECT_EQ(record.effect, 5);
            EXPECT_EQ(record.stripType, 0); // not part of an effects-list record
            EXPECT_EQ(record.stripIndex, 0);
        } else {
            EXPECT_EQ(record.effect, 9);
        }
    }
}

TEST(EffectDragRecordTest, AnInsertRecordTakesAnyPositionAndNoName)
{
    // Position 0xFFFF passes the reader, which judges no position against any chain.
    Block block = Written(MakeInsertDragRecord(3, 0xFFFF, 0, 1));
    std::memset(block.data() + 10, 'x', 260); // another program's bytes where the name would be
    EffectDragRecord record;
    ASSERT_EQ(ReadEffectDragRecord(block.data(), block.size(), &record), EffectDragCheck::Valid);
    EXPECT_EQ(record.detail, 0xFFFF); // the drop's check against the chain refuses it
    // The 'x' bytes are not read as a name for an insert's record, so the name comes back empty.
    EXPECT_STREQ(record.name, "");
}

TEST(EffectDragRecordTest, AnUnterminatedNameStopsAtTheEndOfItsField)
{
    Block block = Written(MakeEffectsListDragRecord(1, 1, ""));
    // The whole 260-byte name field is filled with no terminator. The read keeps at most 259
    // characters and ends the name there.
    std::memset(block.data() + 10, 'n', 260);
    EffectDragRecord record;
    ASSERT_EQ(ReadEffectDragRecord(block.data(), block.size(), &record), EffectDragCheck::Valid);
    EXPECT_EQ(std::strlen(record.name), 259u);

    // The maker cuts a 400-character name to the same 259 characters.
    const EffectDragRecord made = MakeEffectsListDragRecord(1, 1, std::string(400, 'n'));
    EXPECT_EQ(std::strlen(made.name), 259u);
}

TEST(EffectDragRecordTest, AGlobalBlockIsReadWithinItsSizeAndAnUnknownOneIsRefused)
{
    const Block bytes = Written(MakeInsertDragRecord(7, 1, 4, 2));
    // The insert record's bytes go into global blocks of the record's size, one byte less, and
    // only the 10-byte head. Only the first reads as Valid, so the handle form judges the block's
    // own size.
    for (std::size_t size : {kEffectDragRecordSize, kEffectDragRecordSize - 1, std::size_t{10}}) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(block), bytes.data(), size);
        GlobalUnlock(block);
        EffectDragRecord record;
        EXPECT_EQ(ReadEffectDragRecord(block, &record),
                  size == kEffectDragRecordSize ? EffectDragCheck::Valid : EffectDragCheck::WrongSize);
        GlobalFree(block);
    }
    int notABlock = 0;
    // A pointer that is no global block, and a null block of size zero, both stop at WrongSize
    // before touching the record, which is null here.
    EXPECT_EQ(ReadEffectDragRecord(static_cast<HGLOBAL>(&notABlock), nullptr), EffectDragCheck::WrongSize);
    EXPECT_EQ(ReadEffectDragRecord(nullptr, 0, nullptr), EffectDragCheck::WrongSize);
}

TEST(EffectDragRecordTest, TheFormatIsTheMixersOwnAndNotText)
{
    // Registered clipboard formats take values from 0xC000 up, so the record's format is a
    // registered one and not a standard one such as CF_TEXT. Asking twice gives the same number.
    EXPECT_GE(EffectDragRecordFormat(), 0xC000);
    EXPECT_EQ(EffectDragRecordFormat(), EffectDragRecordFormat());
    const FORMATETC format = EffectDragRecordFormatEtc();
    EXPECT_EQ(format.cfFormat, EffectDragRecordFormat());
    EXPECT_EQ(format.tymed, TYMED_HGLOBAL);
    // An lindex of -1 asks for all of the data.
    EXPECT_EQ(format.lindex, -1);
}

} // namespace
} // namespace inserts_tests
