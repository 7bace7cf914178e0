// The snapshot codec's bytes: an empty configuration and one with every
// section filled, byte for byte; round trips; the 255-byte limit of texts.

#include "banks/bankdesk/snapshot/snapshot_codec.h"

#include "banks/bankdesk/testing/snapshot_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace snapshot_fixtures;

// Bytes written out field by field, as the format lays them.
struct Expected {
    // Builds the expected bytes independently of the encoder; each call returns *this, so fields
    // chain in file order.
    std::string bytes;
    Expected& U8(unsigned v)
    {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    // Little-endian like the encoder: U16(8192) appends 0x00 then 0x20, and U32(16383) appends
    // 0xFF, 0x3F, 0x00, 0x00.
    Expected& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8); }
    Expected& U32(unsigned v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Expected& Text(const std::string& t)
    {
        U8(static_cast<unsigned>(t.size()));
        bytes += t;
        return *this;
    }
};

// 43 bytes: the zero byte, 0x21 as the length of the 33-character signature, then the eight
// version bytes, which the encoder writes without a length.
const std::string kHeader =
    std::string("\0\x21", 2) + "Qor Zarn SF Bank Manager SnapShot" + std::string("\0\0\0\0\0\0\xF0\x3F", 8);

TEST(SnapshotCodec, AnEmptyConfigurationIsTheHeaderZeroCountsAndTheFixedFields)
{
    Expected e{kHeader};
    e.U8(0).Text("").U32(1).U8(0).Text("").Text(""); // synthesizer: factory mode 0
    e.U8(0);                                         // no variation banks
    e.U8(0);                                         // no user instruments
    e.U8(0).U8(1).U8(0).U8(0);                       // no MIDI devices, channel 1, not single, sustain off
    // Fifteen controller words with no count before them, then four sliders, each a slot, a
    // controller and a position.
    for (unsigned v : {0, 0, 8192, 2, 100, 127, 64, 0, 0, 0, 1, 2, 3, 4, 0})
        e.U16(v);
    e.U8(0).U16(4).U32(100).U8(1).U16(5).U32(127).U8(2).U16(6).U32(64).U8(3).U16(2).U32(8192);
    e.U16(0).U16(1);

    const std::string bytes = Encoded(EmptySnapshot());
    EXPECT_EQ(bytes, e.bytes);
    // 43 header bytes; 9 for the synthesizer (mode 1, empty text 1, factory 4, user mode 1, two
    // empty texts 2); one byte per empty list count; 4 MIDI bytes; 62 for controllers (15 words
    // are 30, four 7-byte sliders are 28, preset and octave 4).
    EXPECT_EQ(bytes.size(), 43u + 9u + 1u + 1u + 4u + 62u);
    EXPECT_EQ(bytes.substr(0, 43), kHeader);
}

TEST(SnapshotCodec, EverySectionFilledIsWrittenFieldByFieldInFileOrder)
{
    BankSnapshot s = EmptySnapshot();
    s.synth = {4, "C:/a.sf2", 0, 1, "on.sf2", "off.sf2"};
    s.variationBanks = {{0, "v1.sf2"}, {126, "v127.sf2"}};
    // 0xFFFF checks that both bytes of a word are kept.
    s.userPresets = {{0, "p.sf2", 0, 128, 7}, {127, "s.wav", 1, 0xFFFF, 0xFFFF}};
    s.midiInput = {{3, 1, 0}, 16, 1, 1};
    s.controllers.values = {1, 2, 16383, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 127};
    s.controllers.sliders = {{{3, 13, 127}, {2, 0, 0}, {1, 2, 16383}, {0, 7, 1}}};
    s.controllers.preset = 1;
    s.controllers.octave = 3;

    Expected e{kHeader};
    e.U8(4).Text("C:/a.sf2").U32(0).U8(1).Text("on.sf2").Text("off.sf2");
    e.U8(2).U8(0).Text("v1.sf2").U8(126).Text("v127.sf2");
    e.U8(2).U8(0).Text("p.sf2").U32(0).U16(128).U16(7).U8(127).Text("s.wav").U32(1).U16(0xFFFF).U16(0xFFFF);
    e.U8(3).U8(3).U8(1).U8(0).U8(16).U8(1).U8(1);
    for (unsigned v : {1, 2, 16383, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 127})
        e.U16(v);
    e.U8(3).U16(13).U32(127).U8(2).U16(0).U32(0).U8(1).U16(2).U32(16383).U8(0).U16(7).U32(1);
    e.U16(1).U16(3);
    EXPECT_EQ(Encoded(s), e.bytes);
}

TEST(SnapshotCodec, EveryConfigurationComesBackAsItWasWritten)
{
    // Each snapshot is encoded and decoded back. Complete status, error code 0 and no skipped
    // entries show that nothing was dropped or altered.
    for (const BankSnapshot& s :
         {EmptySnapshot(), FilledSnapshot(), FilledSnapshot(127, 128), FilledSnapshot(0, 1)}) {
        const std::string bytes = Encoded(s);
        ASSERT_TRUE(IsBankSnapshotHeader(Bytes(bytes)));
        const SnapshotDecodeResult decoded = DecodeBankSnapshot(Bytes(bytes));
        EXPECT_EQ(decoded.status, SnapshotReadStatus::Complete) << decoded.fault;
        EXPECT_EQ(decoded.ErrorCode(), 0);
        EXPECT_TRUE(decoded.skipped.empty());
        EXPECT_EQ(decoded.snapshot, s);
    }
}

TEST(SnapshotCodec, TheLargestSnapshotFitsTheReadersLimit)
{
    // resize brings every path to exactly kSnapshotTextMax. With 255 MIDI devices, the largest
    // count the encoder allows, the encoding must equal kSnapshotMaxSize, the limit the reader
    // uses.
    const std::string longest(kSnapshotTextMax - 20, 'x');
    BankSnapshot s = FilledSnapshot(127, 128, longest);
    s.synth.bankFile = s.synth.userGmOnFile = s.synth.userGmOffFile = std::string(kSnapshotTextMax, 'y');
    for (auto& bank : s.variationBanks)
        bank.path.resize(kSnapshotTextMax, 'b');
    for (auto& preset : s.userPresets)
        preset.path.resize(kSnapshotTextMax, 'p');
    s.midiInput.devices.clear();
    for (int d = 0; d < 255; ++d)
        s.midiInput.devices.push_back(static_cast<BYTE>(d));
    EXPECT_EQ(Encoded(s).size(), kSnapshotMaxSize);
}

TEST(SnapshotCodec, ATextOf255BytesIsStoredAndOneOf256RefusesTheWholeSave)
{
    BankSnapshot s = FilledSnapshot();
    // 255 is the most one length byte holds, so such a text must be written and decoded unchanged.
    s.userPresets[1].path = std::string(255, 'a');
    s.synth.userGmOffFile = std::string(255, 'c');
    const SnapshotDecodeResult decoded = DecodeBankSnapshot(Bytes(Encoded(s)));
    EXPECT_EQ(decoded.snapshot, s);

    // Each case spoils a fresh FilledSnapshot in one way; says is a fragment the error must
    // contain.
    const struct {
        const char* name;
        void (*spoil)(BankSnapshot&);
        const char* says;
    } refused[] = {
        {"user instrument", [](BankSnapshot& b) { b.userPresets[2].path = std::string(256, 'a'); },
         "the file of user instrument 2"},
        {"variation bank", [](BankSnapshot& b) { b.variationBanks[0].path = std::string(300, 'v'); },
         "the file of variation bank 1"},
        {"synth bank", [](BankSnapshot& b) { b.synth.bankFile = std::string(256, 's'); },
         "synthesizer bank file"},
        {"user mode", [](BankSnapshot& b) { b.synth.userGmOnFile = std::string(256, 'o'); },
         "General MIDI on"},
        {"banks", [](BankSnapshot& b) { b.variationBanks.resize(128); }, "more than 127 variation banks"},
        {"presets", [](BankSnapshot& b) { b.userPresets.resize(129); }, "more than 128 user instruments"},
        {"devices", [](BankSnapshot& b) { b.midiInput.devices.resize(256); },
         "more than 255 MIDI input devices"},
    };
    for (const auto& c : refused) {
        BankSnapshot spoilt = FilledSnapshot();
        c.spoil(spoilt);
        // bytes starts non-empty to show that a refused encode clears it.
        std::string bytes = "old", error;
        EXPECT_FALSE(EncodeBankSnapshot(spoilt, bytes, &error)) << c.name;
        EXPECT_TRUE(bytes.empty()) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        // rfind from position 0 only matches at the start, so this checks that the message begins
        // with the phrase.
        EXPECT_EQ(error.rfind("Cannot save the snapshot", 0), 0u) << error;
    }
}

} // namespace
