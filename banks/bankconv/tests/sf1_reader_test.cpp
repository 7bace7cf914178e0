// The SoundFont 1 reader over banks that the fixture builder writes: the
// model it builds, its version check, and its refusals of malformed banks.

#include "banks/bankconv/sf1_reader.h"
#include "banks/bankconv/testing/sf1_fixture.h"
#include "platform/testing/allocation_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace sf1_fixture;

// Runs the reader over bytes held in memory through a stdio stream, the way it reads a file.
// CONVERT_CANNOT_OPEN comes only from fmemopen failing, and the stream is closed whatever the
// reader returned.
ConvertStatus ReadBytes(const std::string& bytes, Sf1BankModel& model)
{
    // fmemopen wants a writable buffer that outlives the stream. The local copy is both, since
    // fclose runs before it goes out of scope.
    std::string copy = bytes;
    std::FILE* f = fmemopen(copy.data(), copy.size(), "rb");
    if (f == nullptr) return CONVERT_CANNOT_OPEN;
    const ConvertStatus status = ReadSf1Bank(f, model);
    std::fclose(f);
    return status;
}

// A name field need not hold a terminator. strnlen stops at the first zero byte or at the field's
// size, so a name that fills the field, like "Twenty characters!!!", comes back whole.
std::string NameOf(const BankName& name)
{
    return std::string(name.data(), strnlen(name.data(), name.size()));
}

// Tells a zone's generators as "oper:amount ..." for comparison.
std::string Gens(const ZoneNode& zone)
{
    // Two generators give, for example, "43:32512 41:1"; a zone without generators gives the empty
    // string.
    std::string out;
    for (const GeneratorNode& g : zone.generators) {
        if (!out.empty()) out += ' ';
        out += std::to_string(g.oper);
        out += ':';
        out += std::to_string(g.amount);
    }
    return out;
}

// The small bank with one more INFO sub-chunk.
std::string WithInfo(std::pair<std::string, std::string> subChunk)
{
    // The new sub-chunk goes behind all of the small bank's INFO entries.
    Bank b = SmallBank();
    b.info.push_back(std::move(subChunk));
    return Build(b);
}

TEST(Sf1ReaderTest, BuildsTheModelInFileOrderWithTerminalRecords)
{
    Bank bank = SmallBank();
    // A preset in bank 128 whose name is exactly twenty characters. The checks below find it at
    // index 2 and count it as a drum preset, while the preset at index 1 is not one.
    bank.presets.push_back({"Twenty characters!!!", 2, 128, {}});
    bank.info.insert(bank.info.begin(), {"INAM", std::string("First\0", 6)}); // ifil not first
    // Two pmod records; the model reports their number in pmodCount, while imodCount stays 0.
    bank.pmodCount = 2;
    Sf1BankModel model;
    ASSERT_EQ(ReadBytes(Build(bank), model), CONVERT_OK);

    // Four presets: the small bank's two, the one added here, and the terminal record, which the
    // reader keeps in the model.
    ASSERT_EQ(model.presets.size(), 4u);
    EXPECT_EQ(NameOf(model.presets[0].name), "Piano");
    EXPECT_EQ(NameOf(model.presets[2].name), "Twenty characters!!!");
    EXPECT_TRUE(IsDrumPreset(model.presets[2]));
    EXPECT_FALSE(IsDrumPreset(model.presets[1]));
    EXPECT_EQ(model.presets[1].preset, 1);
    EXPECT_TRUE(model.presets[2].zones.empty()); // its bag index equals the terminal's
    ASSERT_EQ(model.presets[1].zones.size(), 1u);
    EXPECT_EQ(Gens(model.presets[1].zones[0]), "43:32512 41:1");
    ASSERT_EQ(model.presets[3].zones.size(), 1u); // the terminal: one zone, one generator
    EXPECT_EQ(Gens(model.presets[3].zones[0]), "0:0");

    // Instruments keep their terminal record too, so the third is "EOI".
    ASSERT_EQ(model.instruments.size(), 3u);
    ASSERT_EQ(model.instruments[0].zones.size(), 2u);
    EXPECT_EQ(Gens(model.instruments[0].zones[1]), "43:32576 53:1");
    EXPECT_EQ(NameOf(model.instruments[2].name), "EOI");
    // InstrumentAt hands back a pointer into the vector for an index inside it, and nullptr for
    // one past the end (here 3 of 3).
    EXPECT_EQ(InstrumentAt(1, model.instruments), &model.instruments[1]);
    EXPECT_EQ(InstrumentAt(3, model.instruments), nullptr);

    ASSERT_EQ(model.samples.size(), 2u);
    EXPECT_EQ(model.samples[1].start, 1046u);
    EXPECT_EQ(model.samples[1].loopEnd, 2040u);
    EXPECT_EQ(model.pmodCount, 2u);
    EXPECT_EQ(model.imodCount, 0u);

    FreeBankModel(model);
    EXPECT_TRUE(model.presets.empty() && model.instruments.empty() && model.samples.empty());
}

TEST(Sf1ReaderTest, AssignsZonesAndGeneratorsByIndexDifferences)
{
    // Bag indices 0, 0, 3 and generator indices 0, 2, 2, 5: the first preset
    // takes no zone, the second three; the zones take two, none and three
    // generators, whatever their records hold.
    Bank bank;
    bank.instruments = {{"I", {{{{53, 0}}}}}};
    bank.samples = {{"S", 0, 100, 10, 90}};
    // "Three" has zones of two, zero and three generators; the middle one is written as an empty
    // zone.
    bank.presets = {{"Empty", 0, 0, {}},
                    {"Three", 1, 0, {{{{43, Range(0, 10)}, {41, 0}}}, {{}}, {{{17, 5}, {48, 3}, {41, 0}}}}}};
    Sf1BankModel model;
    ASSERT_EQ(ReadBytes(Build(bank), model), CONVERT_OK);
    ASSERT_EQ(model.presets[0].zones.size(), 0u);
    ASSERT_EQ(model.presets[1].zones.size(), 3u);
    // The amount built by Range(0, 10) comes back as 2560.
    EXPECT_EQ(Gens(model.presets[1].zones[0]), "43:2560 41:0");
    EXPECT_EQ(Gens(model.presets[1].zones[1]), "");
    EXPECT_EQ(Gens(model.presets[1].zones[2]), "17:5 48:3 41:0");
    // generatorIndex counts from the start of pgen. The zones ahead of this one took 2 and 0
    // generators, so the third starts at 2.
    EXPECT_EQ(model.presets[1].zones[2].generatorIndex, 2);
}

TEST(Sf1ReaderTest, RefusesWrongVersionsAndMalformedBanks)
{
    const std::string good = Build(SmallBank());
    // FindChunk gives the offset of a chunk's header. The patches below find its size at +4 and,
    // at +8, a list's type or a sub-chunk's first data.
    const auto at = [&](const char* id) { return FindChunk(good, id); };
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
        ConvertStatus expected;
    };
    // Each case builds its bytes only when it runs, and its `what` labels a failing expectation.
    const Case cases[] = {
        {"version 2.01",
         [] {
             Bank b = SmallBank();
             // ifil is the small bank's first INFO entry, so info[0] holds the version (erasing it
             // below removes ifil).
             b.info[0].second = Version(2, 1);
             return Build(b);
         },
         CONVERT_BAD_VERSION},
        {"version 1.01",
         [] {
             Bank b = SmallBank();
             b.info[0].second = Version(1, 1);
             return Build(b);
         },
         CONVERT_BAD_VERSION},
        {"no ifil",
         [] {
             Bank b = SmallBank();
             b.info.erase(b.info.begin());
             return Build(b);
         },
         CONVERT_OK},
        {"short ifil",
         [] {
             Bank b = SmallBank();
             b.info[0].second = "\1\0";
             return Build(b);
         },
         CONVERT_BAD_CHUNK},
        {"ifil of six bytes",
         [] {
             Bank b = SmallBank();
             b.info[0].second = Version(1, 0) + std::string(2, '\0');
             return Build(b);
         },
         CONVERT_BAD_CHUNK},
        {"INFO sub-chunks SoundFont 2 carries",
         [] {
             Bank b = SmallBank();
             // SoundFont 2 INFO sub-chunks that the reader accepts: a long comment, an iver, and
             // an ISFT of odd length.
             b.info.push_back({"ICMT", std::string(1000, 'c')});
             b.info.push_back({"iver", Version(1, 0)});
             b.info.push_back({"ISFT", std::string("odd", 3)}); // replaced by ours
             return Build(b);
         },
         CONVERT_OK},
        {"odd INFO text",
         [] {
             // An ICOP of odd length is refused, although the odd ISFT above is accepted.
             return WithInfo({"ICOP", std::string("odd", 3)});
         },
         CONVERT_BAD_CHUNK},
        {"INFO text past 256 bytes",
         [] {
             // Text of 258 bytes runs past the 256-byte limit on INFO text.
             return WithInfo({"INAM", std::string(258, 'n')});
         },
         CONVERT_BAD_CHUNK},
        {"INFO comment past 65536 bytes",
         [] {
             // A comment of 65538 bytes runs past its own, larger limit of 65536.
             return WithInfo({"ICMT", std::string(65538, 'c')});
         },
         CONVERT_BAD_CHUNK},
        {"iver of two bytes",
         [] {
             return WithInfo({"iver", std::string(2, '\1')});
         },
         CONVERT_BAD_CHUNK},
        {"unknown INFO sub-chunk",
         [] {
             // An INFO id that the reader does not know is refused, not skipped.
             return WithInfo({"ABCD", std::string(2, 'x')});
         },
         CONVERT_BAD_CHUNK},
        {"RIFF identifier", [&] { return std::string("RIFX") + good.substr(4); }, CONVERT_BAD_CHUNK},
        {"form type", [&] { return good.substr(0, 8) + "sfbx" + good.substr(12); }, CONVERT_BAD_CHUNK},
        {"two INFO lists",
         [&] {
             // WithLists rebuilds the file with the named lists in that order; here INFO appears
             // twice.
             return WithLists(good, {"INFO", "INFO", "sdta", "pdta"});
         },
         CONVERT_BAD_CHUNK},
        {"two sdta lists",
         [&] {
             return WithLists(good, {"INFO", "sdta", "sdta", "pdta"});
         },
         CONVERT_BAD_CHUNK},
        {"an empty INFO list ahead of INFO",
         [&] {
             return WithLists(good, {"", "INFO", "sdta", "pdta"});
         },
         CONVERT_BAD_CHUNK},
        {"lists out of order",
         [&] {
             // Swapping INFO and sdta is accepted, whereas a list behind pdta is refused, as the
             // last cases show.
             return WithLists(good, {"sdta", "INFO", "pdta"});
         },
         CONVERT_OK},
        {"unknown list type",
         [&] {
             std::string s = good;
             // Offset +8 is the list's type, so sdta becomes an unknown type.
             s.replace(at("sdta") + 8, 4, "xdta");
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"unknown pdta sub-chunk",
         [&] {
             std::string s = good;
             s.replace(at("imod"), 4, "xmod");
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"repeated sub-chunk",
         [&] {
             std::string s = good;
             // Renaming imod to pmod leaves two pmod sub-chunks.
             s.replace(at("imod"), 4, "pmod");
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"truncated file", [&] { return good.substr(0, at("pdta") + 40); }, CONVERT_BAD_CHUNK},
        {"no pdta", [&] { return good.substr(0, at("pdta")); }, CONVERT_BAD_CHUNK},
        {"shorter than a header", [] { return std::string("RIFF\4\0\0\0sf"); }, CONVERT_BAD_CHUNK},
        {"list size past the file",
         [&] {
             std::string s = good;
             // An sdta size that reaches far past the end of the file.
             WriteU32(s, at("sdta") + 4, 0x7FFFFFF0);
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"info sub-chunk past its list",
         [&] {
             std::string s = good;
             // An INAM size that runs beyond the INFO list holding it.
             WriteU32(s, at("INAM") + 4, 0x10000);
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"sub-chunk past pdta",
         [&] {
             std::string s = good;
             // A shdr size larger than what is left of pdta.
             WriteU32(s, at("shdr") + 4, 0x1000);
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"pdta sizes do not add up",
         [&] {
             std::string s = good;
             // pdta grows by four bytes and the file by "junk". The sizes then fit the file, but
             // pdta's sub-chunks fill four bytes less than pdta claims.
             WriteU32(s, at("pdta") + 4, ReadU32(s, at("pdta") + 4) + 4);
             return s + "junk";
         },
         CONVERT_BAD_CHUNK},
        {"partial record",
         [&] {
             std::string s = good;
             // Taking two bytes off shdr, pdta and the file keeps every size consistent, yet shdr
             // no longer holds a whole number of records.
             WriteU32(s, at("shdr") + 4, ReadU32(s, at("shdr") + 4) - 2);
             WriteU32(s, at("pdta") + 4, ReadU32(s, at("pdta") + 4) - 2);
             return s.substr(0, s.size() - 2);
         },
         CONVERT_BAD_CHUNK},
        {"bag index beyond pbag",
         [&] {
             std::string s = good;
             // Preset records are 38 bytes with the bag index at offset 24; this sets the second
             // record's index to 40.
             WriteU16(s, at("phdr") + 8 + 38 + 24, 40);
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"bag indices decrease",
         [&] {
             std::string s = good;
             // The first record's bag index becomes 2, so the next record's index falls below it.
             WriteU16(s, at("phdr") + 8 + 24, 2);
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"generator index beyond igen",
         [&] {
             std::string s = good;
             // Bag records are four bytes with the generator index first; this sets the second
             // bag's to 900.
             WriteU16(s, at("ibag") + 8 + 4, 900);
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"generator indices decrease",
         [&] {
             std::string s = good;
             // The third bag's generator index becomes 1, below the one before it.
             WriteU16(s, at("ibag") + 8 + 8, 1);
             return s;
         },
         CONVERT_BAD_CHUNK},
        {"no preset records",
         [&] {
             // WithPresetData rebuilds pdta from the named sub-chunks in that order; here the
             // preset ones are left out.
             return WithPresetData(good, {"inst", "ibag", "imod", "igen", "shdr"});
         },
         CONVERT_BAD_CHUNK},
        {"no instrument records",
         [&] {
             return WithPresetData(good, {"phdr", "pbag", "pmod", "pgen", "shdr"});
         },
         CONVERT_BAD_CHUNK},
        {"without the modulators",
         [&] {
             // Leaving out pmod and imod is accepted.
             return WithPresetData(good, {"phdr", "pbag", "pgen", "inst", "ibag", "igen", "shdr"});
         },
         CONVERT_OK},
        {"pbag before phdr",
         [&] {
             // Order within pdta matters: each swap below is refused.
             return WithPresetData(good,
                                   {"pbag", "phdr", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"});
         },
         CONVERT_BAD_CHUNK},
        {"igen before ibag",
         [&] {
             return WithPresetData(good,
                                   {"phdr", "pbag", "pmod", "pgen", "inst", "igen", "imod", "ibag", "shdr"});
         },
         CONVERT_BAD_CHUNK},
        {"shdr before the presets",
         [&] {
             return WithPresetData(good,
                                   {"shdr", "phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen"});
         },
         CONVERT_BAD_CHUNK},
        {"INFO behind pdta", [&] { return good + good.substr(at("INFO"), at("sdta") - at("INFO")); },
         CONVERT_BAD_CHUNK},
        {"sdta behind pdta",
         [&] {
             return good.substr(0, at("sdta")) + good.substr(at("pdta")) +
                    good.substr(at("sdta"), at("pdta") - at("sdta"));
         },
         CONVERT_BAD_CHUNK},
    };
    // Each case gets a fresh model and puts its label on a mismatch.
    for (const Case& c : cases) {
        Sf1BankModel model;
        EXPECT_EQ(ReadBytes(c.bytes(), model), c.expected) << c.what;
    }
}

TEST(Sf1ReaderTest, ReportsFailedAllocations)
{
    Bank bank = SmallBank();
    // Forty more presets give the reader more allocations to make than the guard lets through.
    for (int i = 0; i < 40; ++i)
        bank.presets.push_back({"More", std::uint16_t(i), 0, {{{{41, 1}}}}});
    const std::string bytes = Build(bank);
    Sf1BankModel model;
    ConvertStatus status;
    {
        // The guard is held only around the read, not around the expectation.
        test_allocations::FailAfter guard(5);
        status = ReadBytes(bytes, model);
    }
    EXPECT_EQ(status, CONVERT_NO_MEMORY);
}

} // namespace
