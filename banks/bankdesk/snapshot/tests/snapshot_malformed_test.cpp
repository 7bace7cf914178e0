// Malformed snapshots: a wrong header, a file cut at any byte, bad lengths
// and counts (all refused whole, error 996), trailing bytes (ignored), and
// every value out of its range (skipped with error 995, the rest kept).

#include "banks/bankdesk/snapshot/snapshot_codec.h"

#include "banks/bankdesk/testing/snapshot_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace snapshot_fixtures;

// Requires a BadStructure status, error 996, a fault text containing `fault` and a
// default-constructed snapshot, so nothing decoded before the failure escapes.
void ExpectRefused(const std::string& bytes, const std::string& fault, const std::string& name)
{
    const SnapshotDecodeResult decoded = DecodeBankSnapshot(Bytes(bytes));
    EXPECT_EQ(decoded.status, SnapshotReadStatus::BadStructure) << name;
    EXPECT_EQ(decoded.ErrorCode(), 996) << name;
    EXPECT_NE(decoded.fault.find(fault), std::string::npos) << name << ": " << decoded.fault;
    EXPECT_EQ(decoded.snapshot, BankSnapshot()) << name << ": nothing of a refused file is handed on";
}

// Each case changes one byte of a good encoding; both the header check and the decode must reject
// it.
TEST(SnapshotMalformed, AWrongHeaderIsNoSnapshot)
{
    const std::string good = Encoded(FilledSnapshot());
    const struct {
        const char* name;
        std::size_t at;
        char value;
        const char* fault;
    } cases[] = {
        {"first byte not 0", 0, 1, "does not start as a bank snapshot"},
        {"signature length 32", 1, 32, "signature's length"},
        {"signature length 34", 1, 34, "signature's length"},
        {"signature in another case", 2, 'q', "signature is not"},
        {"last signature byte", 34, 's', "signature is not"},
        {"version 2.0", 42, 0x40, "version is not 1.0"},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        bytes[c.at] = c.value;
        EXPECT_FALSE(IsBankSnapshotHeader(Bytes(bytes))) << c.name;
        ExpectRefused(bytes, c.fault, c.name);
    }
    // 1.0000001 itself, as a double.
    const double version = 1.0000001;
    std::string bytes = good;
    // Overwrites the eight bytes from offset 35 with a double near 1.0 in the host's byte order,
    // so only an exact 1.0 is accepted.
    std::memcpy(bytes.data() + 35, &version, sizeof version);
    EXPECT_FALSE(IsBankSnapshotHeader(Bytes(bytes)));
    ExpectRefused(bytes, "version is not 1.0", "1.0000001");
}

// Every prefix shorter than the whole encoding is refused. For example, size 0 fails on "the
// header", while a prefix of at least kSnapshotHeaderSize passes the header check and fails on
// "the file ends inside".
TEST(SnapshotMalformed, AFileCutAtAnyByteIsRefused)
{
    for (const BankSnapshot& s : {EmptySnapshot(), FilledSnapshot()}) {
        const std::string good = Encoded(s);
        for (std::size_t size = 0; size < good.size(); ++size) {
            const std::string cut = good.substr(0, size);
            EXPECT_EQ(IsBankSnapshotHeader(Bytes(cut)), size >= kSnapshotHeaderSize) << size;
            ExpectRefused(cut, size < kSnapshotHeaderSize ? "the header" : "the file ends inside",
                          "cut to " + std::to_string(size));
        }
    }
}

// A save writes over the old file without shortening it, so a smaller
// configuration saved over a larger one leaves the larger one's tail behind
// its controller section: the snapshot is what comes before it.
TEST(SnapshotMalformed, BytesAfterTheControllerSectionAreIgnored)
{
    // The larger encoding supplies the tail that a larger save leaves behind a smaller one.
    const std::string large = Encoded(FilledSnapshot(20, 30));
    for (const BankSnapshot& s : {EmptySnapshot(), FilledSnapshot()}) {
        const std::string good = Encoded(s);
        // The tail slice below needs `good` to be shorter than `large`.
        ASSERT_LT(good.size(), large.size());
        // Three tails: one zero byte, a second whole copy, and the rest of the larger encoding
        // past good's length.
        for (const std::string& bytes : {good + '\0', good + good, good + large.substr(good.size())}) {
            const SnapshotDecodeResult decoded = DecodeBankSnapshot(Bytes(bytes));
            EXPECT_EQ(decoded.status, SnapshotReadStatus::Complete) << decoded.fault;
            EXPECT_EQ(decoded.snapshot, s);
        }
    }
}

TEST(SnapshotMalformed, ACountOrLengthBeyondTheFileOrTheFormatIsRefused)
{
    const std::string empty = Encoded(EmptySnapshot());
    // The one-byte counts in the empty snapshot's encoding sit at offsets 52, 53 and 54.
    constexpr std::size_t kBanksCount = 43 + 9, kPresetsCount = kBanksCount + 1,
                          kDevicesCount = kPresetsCount + 1;
    const struct {
        const char* name;
        std::function<void(std::string&)> spoil;
        const char* fault;
    } cases[] = {
        {"128 variation banks", [](std::string& b) { b[kBanksCount] = char(128); },
         "more than 127 variation banks"},
        {"255 variation banks", [](std::string& b) { b[kBanksCount] = char(255); },
         "more than 127 variation banks"},
        {"129 user instruments", [](std::string& b) { b[kPresetsCount] = char(129); },
         "more than 128 user instruments"},
        {"a bank more than written", [](std::string& b) { b[kBanksCount] = 1; }, "the file ends inside"},
        {"an instrument more than written", [](std::string& b) { b[kPresetsCount] = 1; },
         "the file ends inside"},
        {"200 devices in a short file", [](std::string& b) { b[kDevicesCount] = char(200); },
         "ends inside the MIDI-input section"},
        {"a text longer than the file", [](std::string& b) { b[43 + 1] = char(255); },
         "ends inside the synthesizer section"},
    };
    // Each case spoils a fresh copy, so only one change is tested at a time.
    for (const auto& c : cases) {
        std::string bytes = empty;
        c.spoil(bytes);
        ExpectRefused(bytes, c.fault, c.name);
    }
    // A text one byte longer than written shifts every later field: still refused.
    std::string longer = Encoded(FilledSnapshot());
    longer[43 + 1] = static_cast<char>(longer[43 + 1] + 1);
    EXPECT_EQ(DecodeBankSnapshot(Bytes(longer)).status, SnapshotReadStatus::BadStructure);
}

// Each case spoils one value of the filled snapshot before encoding it. The decoder must then
// report error 995 with exactly the one expected skip, and keep everything else.
TEST(SnapshotMalformed, AValueOutOfItsRangeIsSkippedAndTheRestKept)
{
    // The explicit length of 12 keeps the embedded zero byte; built from the pointer alone, the
    // string would end at "bad".
    const std::string badPath = std::string("bad\0path.sf2", 12);
    const struct {
        const char* name;
        std::function<void(BankSnapshot&)> spoil;
        SnapshotSkip skip;
        std::function<void(BankSnapshot&)> kept; // what the decoded snapshot holds besides
    } cases[] = {
        {"mode index 6",
         [](BankSnapshot& s) { s.synth.modeIndex = 6; },
         {SnapshotValue::SynthModeIndex, 0, 6},
         {}},
        {"factory flag 2",
         [](BankSnapshot& s) { s.synth.factory = 2; },
         {SnapshotValue::FactoryFlag, 0, 2},
         {}},
        {"user mode 2", [](BankSnapshot& s) { s.synth.userMode = 2; }, {SnapshotValue::UserMode, 0, 2}, {}},
        {"zero byte in a user file",
         [&](BankSnapshot& s) { s.synth.userGmOffFile = badPath; },
         {SnapshotValue::UserModeFile, 1, 0},
         {}},
        {"bank index 127",
         [](BankSnapshot& s) { s.variationBanks[1].bank = 127; },
         {SnapshotValue::VariationBank, 1, 127},
         [](BankSnapshot& s) { s.variationBanks.erase(s.variationBanks.begin() + 1); }},
        {"a bank twice",
         [](BankSnapshot& s) { s.variationBanks[2].bank = 0; },
         {SnapshotValue::VariationBank, 2, 0},
         [](BankSnapshot& s) { s.variationBanks.pop_back(); }},
        {"zero byte in a bank's path",
         [&](BankSnapshot& s) { s.variationBanks[0].path = badPath; },
         {SnapshotValue::VariationBank, 0, 0},
         [](BankSnapshot& s) { s.variationBanks.erase(s.variationBanks.begin()); }},
        {"slot 128",
         [](BankSnapshot& s) { s.userPresets[0].slot = 128; },
         {SnapshotValue::UserPreset, 0, 128},
         [](BankSnapshot& s) { s.userPresets.erase(s.userPresets.begin()); }},
        {"a slot twice",
         [](BankSnapshot& s) { s.userPresets[2].slot = 1; },
         {SnapshotValue::UserPreset, 2, 1},
         [](BankSnapshot& s) { s.userPresets.pop_back(); }},
        {"isWave 2",
         [](BankSnapshot& s) { s.userPresets[1].isWave = 2; },
         {SnapshotValue::UserPreset, 1, 1},
         [](BankSnapshot& s) { s.userPresets.erase(s.userPresets.begin() + 1); }},
        {"a device twice",
         [](BankSnapshot& s) {
             s.midiInput.devices = {2, 0, 2};
         },
         {SnapshotValue::MidiDevice, 2, 2},
         [](BankSnapshot& s) {
             // The expected device list is set whole; only the repeated device at index 2 is
             // dropped.
             s.midiInput.devices = {2, 0};
         }},
        {"channel 0",
         [](BankSnapshot& s) { s.midiInput.channel = 0; },
         {SnapshotValue::MidiChannel, 0, 0},
         {}},
        {"channel 17",
         [](BankSnapshot& s) { s.midiInput.channel = 17; },
         {SnapshotValue::MidiChannel, 0, 17},
         {}},
        {"single channel 2",
         [](BankSnapshot& s) { s.midiInput.singleChannel = 2; },
         {SnapshotValue::SingleChannel, 0, 2},
         {}},
        {"sustain 127",
         [](BankSnapshot& s) { s.midiInput.sustain = 127; },
         {SnapshotValue::Sustain, 0, 127},
         {}},
        {"volume 128",
         [](BankSnapshot& s) { s.controllers.values[4] = 128; },
         {SnapshotValue::ControllerValue, 4, 128},
         {}},
        {"pitch wheel 16384",
         [](BankSnapshot& s) { s.controllers.values[2] = 16384; },
         {SnapshotValue::ControllerValue, 2, 16384},
         {}},
        {"slider slot 4",
         [](BankSnapshot& s) { s.controllers.sliders[0].slot = 4; },
         {SnapshotValue::SliderSlot, 0, 4},
         {}},
        {"a slider slot twice",
         [](BankSnapshot& s) { s.controllers.sliders[3].slot = 1; },
         {SnapshotValue::SliderSlot, 3, 1},
         {}},
        {"slider on controller 14",
         [](BankSnapshot& s) { s.controllers.sliders[2].controller = 14; },
         {SnapshotValue::SliderSlot, 2, 2},
         {}},
        {"slider beyond its controller",
         [](BankSnapshot& s) { s.controllers.sliders[0].position = 128; },
         {SnapshotValue::SliderSlot, 0, 0},
         {}},
        {"controller preset 3",
         [](BankSnapshot& s) { s.controllers.preset = 3; },
         {SnapshotValue::ControllerPreset, 0, 3},
         {}},
        {"octave 4", [](BankSnapshot& s) { s.controllers.octave = 4; }, {SnapshotValue::Octave, 0, 4}, {}},
    };
    for (const auto& c : cases) {
        BankSnapshot spoilt = FilledSnapshot();
        c.spoil(spoilt);
        // Encoding the spoilt snapshot relies on the encoder writing out-of-range values as given,
        // so the range checks tested are the decoder's.
        const SnapshotDecodeResult decoded = DecodeBankSnapshot(Bytes(Encoded(spoilt)));
        EXPECT_EQ(decoded.status, SnapshotReadStatus::ValuesSkipped) << c.name;
        EXPECT_EQ(decoded.ErrorCode(), 995) << c.name;
        // Exactly one skip: the spoil touched one value, and nothing else may be reported.
        EXPECT_EQ(decoded.skipped, std::vector<SnapshotSkip>{c.skip}) << c.name;
        EXPECT_TRUE(decoded.Skips(c.skip.what, c.skip.index)) << c.name;
        // A bad record is left out; a bad field stays as read, marked skipped.
        BankSnapshot expected = spoilt;
        // An empty `kept` means the bad field stays as read, so the expected snapshot is the
        // spoilt one itself.
        if (c.kept) {
            expected = FilledSnapshot();
            c.kept(expected);
        }
        EXPECT_EQ(decoded.snapshot, expected) << c.name;
    }
}

// These values decode as complete: source bank and preset numbers are not range-checked, an empty
// bank path is allowed, and mode index 0xFF is accepted although 6 is skipped.
TEST(SnapshotMalformed, SourcePresetsOfAnyNumberAndEmptyPathsAreValues)
{
    BankSnapshot s = FilledSnapshot();
    s.userPresets[0].sourceBank = 0x3FFF; // as a SoundFont's header may say
    s.userPresets[0].sourcePreset = 0xFFFF;
    s.variationBanks[0].path.clear();
    s.synth.modeIndex = 0xFF; // no mode was selected
    const SnapshotDecodeResult decoded = DecodeBankSnapshot(Bytes(Encoded(s)));
    EXPECT_EQ(decoded.status, SnapshotReadStatus::Complete);
    EXPECT_EQ(decoded.snapshot, s);
}

} // namespace
