// Whole conversions: SoundFont 1 fixture banks that together go through every
// pass, converted and compared byte for byte with the SoundFont 2 file the
// conversion rules give (written by hand below), checked by the strict
// structure checker and loaded by FluidSynth; and malformed banks, which give
// an error and leave no file behind.

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/convert_bank_file.h"
#include "banks/bankconv/sf1_reader.h"
#include "banks/bankconv/sf2_writer.h"
#include "banks/bankconv/testing/fluid_load.h"
#include "banks/bankconv/testing/sf1_fixture.h"
#include "banks/bankconv/testing/sf2_checker.h"
#include "banks/bankconv/tests/sf2_fixture.h"
#include "platform/testing/allocation_hooks.h"
#include "platform/testing/sync_recorder.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using sf1_fixture::Gen;
using sf1_fixture::Range;

// Stores a signed amount the way the 16-bit field holds it: A(-725) is 64811.
constexpr std::uint16_t A(int amount)
{
    return static_cast<std::uint16_t>(amount);
}

// The SoundFont 1 defaults as SoundFont 2 amounts, in the order given.
std::vector<Gen> Defaults(std::initializer_list<std::uint16_t> order)
{
    // map::at throws for an operator missing from this table, so callers list only these ten.
    const std::map<std::uint16_t, int> converted = {{16, 109},    {22, -725},   {24, -15600}, {29, 1000},
                                                    {35, -12000}, {36, -12000}, {37, 1000},   {26, -8800},
                                                    {34, -8800},  {48, 127}};
    std::vector<Gen> out;
    for (std::uint16_t oper : order)
        out.push_back({oper, A(converted.at(oper))});
    return out;
}

std::vector<Gen> Join(std::vector<std::vector<Gen>> parts)
{
    std::vector<Gen> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The order in which the expected files place all ten defaults.
const auto kAllDefaults = {std::uint16_t(48), std::uint16_t(34), std::uint16_t(26), std::uint16_t(37),
                           std::uint16_t(36), std::uint16_t(35), std::uint16_t(29), std::uint16_t(24),
                           std::uint16_t(22), std::uint16_t(16)};

// Shared instruments, layered preset zones, a preset global zone, instrument
// layering, preset settings pushed down, a blank instrument name, repeated
// preset names.
std::pair<sf1_fixture::Bank, sf2_fixture::Bank> StructureBanks()
{
    sf1_fixture::Bank in;
    in.samples = {{"Wave", 0, 1000, 100, 990}};
    in.instruments = {
        {"Shared", {{{{17, 64}}}, {{{43, Range(0, 127)}, {53, 0}}}}},
        {"   ", {{{{17, 64}}}, {{{43, Range(0, 59)}, {53, 0}}}}},
        {"High", {{{{17, 64}}}, {{{43, Range(60, 71)}, {53, 0}}}, {{{43, Range(72, 127)}, {53, 0}}}}},
        {"Layer", {{{{43, Range(0, 127)}, {46, 64}, {41, 2}}}}},
    };
    in.presets = {
        {"Alpha", 0, 0, {{{{48, 80}}}, {{{43, Range(0, 63)}, {41, 0}}}, {{{43, Range(64, 127)}, {41, 0}}}}},
        {"Beta", 1, 0, {{{{48, 100}, {41, 0}}}}},
        {"Gamma", 2, 0, {{{{43, Range(0, 127)}, {44, Range(0, 127)}, {17, 20}, {41, 1}, {41, 2}}}}},
        {"Drums", 0, 128, {{{{41, 3}}}}},
        {"Drums", 1, 128, {{{{41, 3}}}}},
    };

    sf2_fixture::Bank out;
    // The expected loop points are 101 and 992, where the source has 100 and 990.
    out.samples = {{"Wave", 0, 1000, 101, 992, 1}};
    // The global zone for instruments pushed down from a preset: pan first, then every default.
    const std::vector<Gen> pushedGlobal = Join({{{17, 4}}, Defaults(kAllDefaults)});
    // Each copy of "Shared" ends with its preset's attenuation, 202 or 352, behind the other nine
    // defaults.
    const auto sharedGlobal = [](int attenuation) {
        return Join({{{17, 4}}, Defaults({34, 26, 37, 36, 35, 29, 24, 22, 16}), {{48, A(attenuation)}}});
    };
    const sf1_fixture::Zone wholeKeys{{{43, Range(0, 127)}, {53, 0}}};
    // "Shared" is named by Beta and by both of Alpha's zones, so it appears three times: as
    // "Shared", "Shared #02" and "Shared #03". The blank name "   " takes the name of Gamma, the
    // preset that uses it.
    out.instruments = {
        {"Shared", {{sharedGlobal(202)}, wholeKeys}},
        {"Gamma", {{pushedGlobal}, {{{43, Range(0, 59)}, {53, 0}}}}},
        {"High", {{pushedGlobal}, {{{43, Range(60, 71)}, {53, 0}}}, {{{43, Range(72, 127)}, {53, 0}}}}},
        {"Layer", {{Join({{{43, Range(0, 127)}}, Defaults(kAllDefaults), {{46, 64}, {17, 4}, {53, 0}}})}}},
        {"Shared #02", {{sharedGlobal(352)}, wholeKeys}},
        {"Shared #03", {{sharedGlobal(352)}, wholeKeys}},
    };
    // Alpha's zones point at the copies 4 and 5, Gamma's two layered instruments become separate
    // key-ranged zones, and the second "Drums" becomes "Drums #02".
    out.presets = {
        {"Alpha", 0, 0, {{{{43, Range(0, 63)}, {41, 4}}}, {{{43, Range(64, 127)}, {41, 5}}}}},
        {"Beta", 1, 0, {{{{41, 0}}}}},
        {"Gamma",
         2,
         0,
         {{{{43, Range(0, 59)}, {41, 1}}},
          {{{43, Range(60, 60)}, {41, 2}}},
          {{{43, Range(72, 72)}, {41, 2}}}}},
        {"Drums", 0, 128, {{{{41, 3}}}}},
        {"Drums #02", 1, 128, {{{{41, 3}}}}},
    };
    return {in, out};
}

// Pitch, defaults behind a keyRange/velRange pair and in front of a leading
// sampleID, loop tails, amount conversion and default dropping, generators
// behind a sampleID, ROM samples, a dropped sample, repeated sample and
// instrument names, and a source ISFT.
std::pair<sf1_fixture::Bank, sf2_fixture::Bank> GeneratorBanks()
{
    sf1_fixture::Bank in;
    in.info = {{"ifil", sf1_fixture::Version(1, 0)},
               {"ISFT", std::string("Old tool\0\0", 10)},
               {"INAM", std::string("Fixture\0", 8)}};
    // No zone names "Unused", so it is dropped and "Other" moves from index 4 to 3.
    in.samples = {{"Rom", 500, 900, 600, 880},
                  {"Tone", 0, 1000, 100, 960},
                  {"Tone", 1046, 2046, 1100, 2076},
                  {"Unused", 500, 600, 510, 590},
                  {"Other", 2092, 2500, 2100, 2490}};
    in.instruments = {
        {"Keys",
         {{{{43, Range(0, 63)}, {44, Range(0, 100)}, {55, 6060}, {54, 1}, {53, 1}}},
          {{{53, 2}, {55, 6000}, {17, 10}}}}},
        {"Pads",
         {{{{8, 127}, {27, 500}, {31, 100}}},
          {{{43, Range(0, 127)},
            {21, 0},
            {23, 1000},
            {9, 3},
            {39, 2},
            {17, 25},
            {1, 20},
            {54, 1},
            {53, 4},
            {17, 1}}}}},
        {"Keys", {{{{53, 0}}}}},
    };
    in.presets = {
        {"Keys", 0, 0, {{{{41, 0}}}}}, {"Pads", 1, 0, {{{{41, 1}}}}}, {"Keys2", 2, 0, {{{{41, 2}}}}}};

    sf2_fixture::Bank out;
    // Rom keeps type 0x8001. A loop end past the sample end is cut to end + 16: Tone #02 ends at
    // 2046, so 2076 becomes 2062.
    out.samples = {{"Rom", 500, 900, 601, 882, 0x8001},
                   {"Tone", 0, 1000, 101, 962, 1},
                   {"Tone #02", 1046, 2046, 1101, 2062, 1},
                   {"Other", 2092, 2500, 2101, 2492, 1}};
    // Pads' sampleID 4 becomes 3 after the drop. The pan behind the leading sampleID of Keys'
    // second zone does not appear in the expected zone.
    out.instruments = {
        {"Keys",
         {{Join({{{43, Range(0, 63)}, {44, Range(0, 100)}},
                 Defaults(kAllDefaults),
                 {{52, 40}, {58, 61}, {54, 3}, {53, 1}}})},
          {Join({{{58, 60}}, Defaults(kAllDefaults), {{52, 0}, {53, 2}}})}}},
        {"Pads",
         {{Join({{{8, 14400}}, Defaults(kAllDefaults), {{27, A(-1199)}, {31, 460}}})},
          {{{43, Range(0, 127)}, {23, 0}, {9, 4}, {39, 4600}, {17, A(-302)}, {1, 20}, {54, 3}, {53, 3}}}}},
        {"Keys #02", {{Join({{{16, 109}}, Defaults({48, 34, 26, 37, 36, 35, 29, 24, 22}), {{53, 0}}})}}},
    };
    out.presets = {
        {"Keys", 0, 0, {{{{41, 0}}}}}, {"Pads", 1, 0, {{{{41, 1}}}}}, {"Keys2", 2, 0, {{{{41, 2}}}}}};
    return {in, out};
}

// Generator numbers SoundFont 2 does not define (far beyond the table, its
// reserved and unused slots, its end marker) in an instrument zone and in a
// preset zone whose settings move into the instrument: none reaches the file.
std::pair<sf1_fixture::Bank, sf2_fixture::Bank> UndefinedGeneratorBanks()
{
    sf1_fixture::Bank in;
    in.samples = {{"Wave", 0, 1000, 100, 990}};
    in.instruments = {{"Odd",
                       {{{{43, Range(0, 127)},
                          {65535, 7},
                          {14, 1},
                          {18, 1},
                          {42, 1},
                          {49, 1},
                          {59, 2},
                          {60, 3},
                          {17, 64},
                          {53, 0}}}}}};
    in.presets = {{"Odd", 0, 0, {{{{273, 5}, {41, 0}}}}}};

    sf2_fixture::Bank out;
    out.samples = {{"Wave", 0, 1000, 101, 992, 1}};
    // The instrument gains a global zone of defaults, and of its ten zone generators only
    // keyRange, pan and sampleID remain.
    out.instruments = {{"Odd", {{Defaults(kAllDefaults)}, {{{43, Range(0, 127)}, {17, 4}, {53, 0}}}}}};
    // The preset's generator 273 does not appear.
    out.presets = {{"Odd", 0, 0, {{{{41, 0}}}}}};
    return {in, out};
}

// Tells the first difference of two SoundFont 2 files through their parsed form.
std::string Difference(const std::string& got, const std::string& want)
{
    // Check's results are ignored. A file that fails leaves its File empty, and its entries print
    // as "-".
    sf2_check::File g, w;
    sf2_check::Check(got, &g);
    sf2_check::Check(want, &w);
    const auto zones = [](const std::vector<sf2_check::Zone>& zs) {
        std::string s;
        for (const auto& z : zs) {
            s += "[";
            for (const auto& [o, a] : z.gens)
                s += std::to_string(o) + ":" + std::to_string(std::int16_t(a)) + " ";
            s += "]";
        }
        return s;
    };
    std::string out;
    for (std::size_t i = 0; i < std::max(g.instruments.size(), w.instruments.size()); ++i) {
        const std::string a =
            i < g.instruments.size() ? g.instruments[i].name + zones(g.instruments[i].zones) : "-";
        const std::string b =
            i < w.instruments.size() ? w.instruments[i].name + zones(w.instruments[i].zones) : "-";
        if (a != b) out += "\n got " + a + "\nwant " + b;
    }
    for (std::size_t i = 0; i < std::max(g.presets.size(), w.presets.size()); ++i) {
        const std::string a = i < g.presets.size() ? g.presets[i].name + zones(g.presets[i].zones) : "-";
        const std::string b = i < w.presets.size() ? w.presets[i].name + zones(w.presets[i].zones) : "-";
        if (a != b) out += "\n got " + a + "\nwant " + b;
    }
    // When every instrument and preset matches, the difference must lie in the headers, INFO or
    // sample data.
    return out.empty() ? "(headers, INFO or sample data differ)" : out;
}

TEST(ConversionTest, ConvertsFixtureBanksIntoTheExpectedFiles)
{
    const fs::path dir = testing_support::CurrentPlaces().root();
    // Each maker returns the source bank and the hand-written result the conversion must produce.
    const std::pair<const char*, std::function<std::pair<sf1_fixture::Bank, sf2_fixture::Bank>()>> banks[] = {
        {"structure", StructureBanks},
        {"generators", GeneratorBanks},
        {"undefined", UndefinedGeneratorBanks}};
    for (const auto& [name, make] : banks) {
        const auto [in, want] = make();
        const fs::path source = dir / (std::string(name) + ".sbk"),
                       target = dir / (std::string(name) + ".sf2");
        sf1_fixture::WriteFile(source, sf1_fixture::Build(in));
        ASSERT_EQ(ConvertBankFile(source.string(), target.string()), CONVERT_OK) << name;
        const std::string got = sf1_fixture::ReadFile(target);
        const std::string expected = sf2_fixture::Build(want);
        // The expected file is checked first, so a mistake in it stops the case before any
        // comparison.
        ASSERT_EQ(sf2_check::Check(expected, nullptr), "") << name << " (expected file)";
        EXPECT_EQ(sf2_check::Check(got, nullptr), "") << name;
        EXPECT_TRUE(got == expected) << name << Difference(got, expected);
        EXPECT_EQ(FluidPresetCount(target.string()), static_cast<int>(want.presets.size())) << name;
    }
}

// The bank with bytes appended to its sdta list, the sizes following.
std::string WithSampleDataTail(const std::string& bytes, const std::string& tail)
{
    std::string out = bytes;
    const std::size_t sdta = sf1_fixture::FindChunk(out, "sdta");
    // The end of the sdta list is its header offset + 8 + its declared size.
    const std::size_t end = sdta + 8 + sf1_fixture::ReadU32(out, sdta + 4);
    out.insert(end, tail);
    // Both the list size and the RIFF size grow by the tail's length, so the sizes still add up.
    sf1_fixture::WriteU32(out, sdta + 4, sf1_fixture::ReadU32(out, sdta + 4) + std::uint32_t(tail.size()));
    sf1_fixture::WriteU32(out, 4, std::uint32_t(out.size() - 8));
    return out;
}

// The bank with one byte more of sample data, an odd count.
std::string OddSampleData(const std::string& bytes)
{
    std::string out = WithSampleDataTail(bytes, std::string(1, '\0'));
    const std::size_t smpl = sf1_fixture::FindChunk(out, "smpl");
    // smpl's size grows by the same byte, giving it an odd byte count.
    sf1_fixture::WriteU32(out, smpl + 4, sf1_fixture::ReadU32(out, smpl + 4) + 1);
    return out;
}

TEST(ConversionTest, MalformedBanksGiveAnErrorAndLeaveNoFile)
{
    const fs::path dir = testing_support::CurrentPlaces().root();
    using sf1_fixture::Bank;
    const auto small = [](std::function<void(Bank&)> change) {
        // Each case starts from a fresh SmallBank and changes a single thing.
        Bank b = sf1_fixture::SmallBank();
        change(b);
        return sf1_fixture::Build(b);
    };
    const std::string good = sf1_fixture::Build(sf1_fixture::SmallBank());
    struct Case {
        const char* what;
        std::string bytes;
        ConvertStatus expected;
    };
    // SmallBank has two instruments and two samples, so an index of 2 is one past the last real
    // record.
    const Case cases[] = {
        {"instrument index out of range", small([](Bank& b) { b.presets[0].zones[0].gens[0].amount = 9; }),
         CONVERT_BAD_CHUNK},
        {"preset names the terminal instrument",
         small([](Bank& b) { b.presets[0].zones[0].gens[0].amount = 2; }), CONVERT_BAD_CHUNK},
        {"sampleID out of range", small([](Bank& b) { b.instruments[1].zones[0].gens[1].amount = 2; }),
         CONVERT_BAD_CHUNK},
        {"key range above 127",
         small([](Bank& b) { b.instruments[0].zones[0].gens[0].amount = Range(0, 200); }), CONVERT_BAD_CHUNK},
        {"preset key range above 127",
         small([](Bank& b) { b.presets[1].zones[0].gens[0].amount = Range(130, 127); }), CONVERT_BAD_CHUNK},
        {"instrument layers itself", small([](Bank& b) {
             b.instruments[1].zones[0].gens = {{41, 1}};
         }),
         CONVERT_BAD_CHUNK},
        {"layering cycle", small([](Bank& b) {
             b.instruments[0].zones[1].gens = {{41, 1}};
             b.instruments[1].zones[0].gens = {{41, 0}};
         }),
         CONVERT_BAD_CHUNK},
        {"layered instrument without zones", small([](Bank& b) {
             b.instruments.push_back({"Empty", {}});
             b.instruments[1].zones[0].gens = {{41, 2}};
         }),
         CONVERT_BAD_VERSION},
        {"dropped sample in use", small([](Bank& b) {
             b.samples.push_back({"Late", 10, 20, 11, 19});
             b.instruments[1].zones[0].gens[1].amount = 2;
         }),
         CONVERT_BAD_SAMPLE_ADDRESS},
        {"no snam",
         [&] {
             std::string s = good;
             s.replace(sf1_fixture::FindChunk(s, "snam"), 4, "xnam");
             return s;
         }(),
         CONVERT_BAD_CHUNK},
        {"snam short of the samples",
         [&] {
             std::string s = good;
             const auto at = sf1_fixture::FindChunk(s, "snam");
             // snam is cut to one 20-byte name, and the bytes right behind it become a smpl header
             // of size 0. The list still adds up, but it names fewer samples than shdr holds.
             sf1_fixture::WriteU32(s, at + 4, 20);
             s.replace(at + 28, 20, "smpl" + std::string(16, '\0'));
             return s;
         }(),
         CONVERT_BAD_CHUNK},
        {"sdta without sample data",
         [&] {
             std::string s = good;
             // Renaming smpl leaves sdta with two snam sub-chunks and no sample data.
             s.replace(sf1_fixture::FindChunk(s, "smpl"), 4, "snam");
             return s;
         }(),
         CONVERT_BAD_CHUNK},
        {"RIFF identifier", "RIFX" + good.substr(4), CONVERT_BAD_CHUNK},
        {"two INFO lists", sf1_fixture::WithLists(good, {"INFO", "sdta", "INFO", "pdta"}), CONVERT_BAD_CHUNK},
        {"two sdta lists", sf1_fixture::WithLists(good, {"sdta", "INFO", "sdta", "pdta"}), CONVERT_BAD_CHUNK},
        {"an empty INFO list ahead of INFO", sf1_fixture::WithLists(good, {"", "INFO", "sdta", "pdta"}),
         CONVERT_BAD_CHUNK},
        {"odd INFO sub-chunk", small([](Bank& b) {
             b.info.push_back({"ICMT", "odd"});
         }),
         CONVERT_BAD_CHUNK},
        {"pbag before phdr",
         sf1_fixture::WithPresetData(
             good, {"pbag", "phdr", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"}),
         CONVERT_BAD_CHUNK},
        {"igen before ibag",
         sf1_fixture::WithPresetData(
             good, {"phdr", "pbag", "pmod", "pgen", "inst", "igen", "imod", "ibag", "shdr"}),
         CONVERT_BAD_CHUNK},
        {"sample end past the sample data", small([](Bank& b) { b.samplePoints = 2045; }), CONVERT_BAD_CHUNK},
        {"sample start after its end", small([](Bank& b) { b.samples[1].start = 2047; }), CONVERT_BAD_CHUNK},
        {"sample data not smpl",
         [&] {
             std::string s = good;
             s.replace(sf1_fixture::FindChunk(s, "smpl"), 4, "xmpl");
             return s;
         }(),
         CONVERT_BAD_CHUNK},
        {"odd sample data", OddSampleData(good), CONVERT_BAD_CHUNK},
        {"a sub-chunk behind the sample data", WithSampleDataTail(good, "junk" + std::string(4, '\0')),
         CONVERT_BAD_CHUNK},
    };
    // Every case reuses the same names. Afterwards the root may hold only the source and its
    // standing home and run entries: no target and no temporary file.
    for (const Case& c : cases) {
        const fs::path source = dir / "bad.sbk", target = dir / "out.sf2";
        sf1_fixture::WriteFile(source, c.bytes);
        EXPECT_EQ(ConvertBankFile(source.string(), target.string()), c.expected) << c.what;
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir))
            left.insert(entry.path().filename().string());
        EXPECT_EQ(left, (std::set<std::string>{"bad.sbk", "home", "run"})) << c.what;
        fs::remove(target);
    }

    // A failed conversion leaves an existing target as it was; a target in a
    // missing folder cannot be created.
    const fs::path target = dir / "kept.sf2";
    sf1_fixture::WriteFile(target, "old content");
    // bad.sbk still holds the last case's bytes.
    EXPECT_EQ(ConvertBankFile((dir / "bad.sbk").string(), target.string()), CONVERT_BAD_CHUNK);
    EXPECT_EQ(sf1_fixture::ReadFile(target), "old content");
    sf1_fixture::WriteFile(dir / "good.sbk", good);
    // The folder "none" does not exist.
    EXPECT_EQ(ConvertBankFile((dir / "good.sbk").string(), (dir / "none" / "out.sf2").string()),
              CONVERT_CANNOT_OPEN);
    EXPECT_EQ(ConvertBankFile((dir / "good.sbk").string(), target.string()), CONVERT_OK);
    EXPECT_EQ(sf2_check::Check(sf1_fixture::ReadFile(target), nullptr), "");
    EXPECT_EQ(FluidPresetCount(target.string()), 2);
}

TEST(ConversionTest, ATargetThatIsALinkStaysALinkToTheConvertedBank)
{
    // The bank goes where the link leads, synced before it takes that file's
    // name; the link itself is never replaced by a regular file.
    const fs::path dir = testing_support::CurrentPlaces().root();
    fs::create_directories(dir / "banks");
    sf1_fixture::WriteFile(dir / "banks" / "real.sf2", "old content");
    // A relative link inside the root, pointing into banks.
    fs::create_symlink("banks/real.sf2", dir / "linked.sf2");
    sf1_fixture::WriteFile(dir / "in.sbk", sf1_fixture::Build(sf1_fixture::SmallBank()));
    testing_support::FileSyncRecorder recorder;
    ASSERT_EQ(ConvertBankFile((dir / "in.sbk").string(), (dir / "linked.sf2").string()), CONVERT_OK);
    EXPECT_TRUE(fs::is_symlink(dir / "linked.sf2"));
    EXPECT_EQ(fs::read_symlink(dir / "linked.sf2"), "banks/real.sf2");
    EXPECT_EQ(sf2_check::Check(sf1_fixture::ReadFile(dir / "banks" / "real.sf2"), nullptr), "");
    EXPECT_EQ(FluidPresetCount((dir / "linked.sf2").string()), 2);
    // The new data must have been synced before the rename that puts it at the link's destination.
    EXPECT_TRUE(recorder.SyncedBeforeRenameOnto(dir / "banks" / "real.sf2"));
}

TEST(ConversionTest, GivesEveryOutputAVersion)
{
    // A source INFO list without "ifil", an empty one or none at all: the
    // output still opens with INFO and its "ifil" 2.00.
    const fs::path dir = testing_support::CurrentPlaces().root();
    sf1_fixture::Bank withoutVersion = sf1_fixture::SmallBank();
    // ifil is the first entry of SmallBank's INFO list.
    withoutVersion.info.erase(withoutVersion.info.begin());
    std::string withoutInfo = sf1_fixture::Build(sf1_fixture::SmallBank());
    const std::size_t info = sf1_fixture::FindChunk(withoutInfo, "INFO");
    // The whole list is its header plus its declared size; the RIFF size shrinks by the same
    // amount.
    const std::uint32_t infoSize = 8 + sf1_fixture::ReadU32(withoutInfo, info + 4);
    withoutInfo.erase(info, infoSize);
    sf1_fixture::WriteU32(withoutInfo, 4, sf1_fixture::ReadU32(withoutInfo, 4) - infoSize);
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {sf1_fixture::Build(withoutVersion), {"ifil", "INAM", "ISFT"}},
        {withoutInfo, {"ifil", "ISFT"}},
        {sf1_fixture::WithLists(sf1_fixture::Build(sf1_fixture::SmallBank()), {"", "sdta", "pdta"}),
         {"ifil", "ISFT"}},
    };
    for (const auto& [bytes, ids] : cases) {
        sf1_fixture::WriteFile(dir / "in.sbk", bytes);
        ASSERT_EQ(ConvertBankFile((dir / "in.sbk").string(), (dir / "out.sf2").string()), CONVERT_OK);
        sf2_check::File file;
        EXPECT_EQ(sf2_check::Check(sf1_fixture::ReadFile(dir / "out.sf2"), &file), "");
        EXPECT_EQ(file.infoIds, ids);
        EXPECT_EQ(FluidPresetCount((dir / "out.sf2").string()), 2);
    }
}

TEST(ConversionTest, PutsListsAndTheVersionWhereSoundFont2WantsThem)
{
    // However the source orders its lists and its INFO sub-chunks, the output
    // is the one the canonical order gives: INFO with "ifil" first, sdta, pdta.
    const fs::path dir = testing_support::CurrentPlaces().root();
    const std::string good = sf1_fixture::Build(sf1_fixture::SmallBank());
    sf1_fixture::WriteFile(dir / "good.sbk", good);
    ASSERT_EQ(ConvertBankFile((dir / "good.sbk").string(), (dir / "good.sf2").string()), CONVERT_OK);
    const std::string expected = sf1_fixture::ReadFile(dir / "good.sf2");
    sf1_fixture::Bank versionLast = sf1_fixture::SmallBank(), versionTwice = sf1_fixture::SmallBank();
    // Moves ifil from first place to last.
    std::rotate(versionLast.info.begin(), versionLast.info.begin() + 1, versionLast.info.end());
    // A second copy of ifil at the end of INFO.
    versionTwice.info.push_back(versionTwice.info.front());
    const std::pair<const char*, std::string> cases[] = {
        {"sdta, INFO, pdta", sf1_fixture::WithLists(good, {"sdta", "INFO", "pdta"})},
        {"ifil last", sf1_fixture::Build(versionLast)},
        {"ifil twice", sf1_fixture::Build(versionTwice)},
    };
    for (const auto& [what, bytes] : cases) {
        sf1_fixture::WriteFile(dir / "in.sbk", bytes);
        ASSERT_EQ(ConvertBankFile((dir / "in.sbk").string(), (dir / "out.sf2").string()), CONVERT_OK) << what;
        const std::string got = sf1_fixture::ReadFile(dir / "out.sf2");
        // Every reordered source must give exactly the bytes of the canonical one.
        EXPECT_TRUE(got == expected) << what << Difference(got, expected);
        EXPECT_EQ(sf2_check::Check(got, nullptr), "") << what;
        EXPECT_EQ(FluidPresetCount((dir / "out.sf2").string()), 2) << what;
    }
}

TEST(ConversionTest, WritesEachZonesRangesInFront)
{
    // Layering puts the copied zone's velRange, and the one the layering zone
    // carries, behind the keynum it adds, where SoundFont 2 readers skip them.
    // The output holds one velRange in front, the part both cover; the copy
    // whose two velocity ranges do not meet can never sound and is left out.
    const fs::path dir = testing_support::CurrentPlaces().root();
    sf1_fixture::Bank bank;
    bank.samples = {{"Wave", 0, 1000, 100, 990}};
    // Layer's zone has velRange 0-63 and layers Velocity, whose zones cover 0-100 and 64-127. The
    // first meets it in 0-63; the second does not meet it at all.
    bank.instruments = {
        {"Layer", {{{{43, Range(0, 127)}, {44, Range(0, 63)}, {41, 1}}}}},
        {"Velocity",
         {{{{43, Range(0, 127)}, {44, Range(0, 100)}, {53, 0}}},
          {{{43, Range(0, 127)}, {44, Range(64, 127)}, {53, 0}}}}},
    };
    bank.presets = {{"Layered", 0, 0, {{{{41, 0}}}}}};
    sf1_fixture::WriteFile(dir / "in.sbk", sf1_fixture::Build(bank));
    ASSERT_EQ(ConvertBankFile((dir / "in.sbk").string(), (dir / "out.sf2").string()), CONVERT_OK);
    sf2_check::File file;
    ASSERT_EQ(sf2_check::Check(sf1_fixture::ReadFile(dir / "out.sf2"), &file), "");
    // The first two generators of each zone that has at least two: the keyRange and velRange
    // written in front.
    const auto ranges = [&](std::size_t instrument) {
        std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
        for (const sf2_check::Zone& zone : file.instruments.at(instrument).zones)
            if (zone.gens.size() >= 2) out.push_back({zone.gens[0].second, zone.gens[1].second});
        return out;
    };
    using Ranges = std::vector<std::pair<std::uint16_t, std::uint16_t>>;
    // Layer keeps one zone, with 0-100 intersected with 0-63 giving 0-63.
    EXPECT_EQ(ranges(0), (Ranges{{Range(0, 127), Range(0, 63)}}));
    EXPECT_EQ(ranges(1), (Ranges{{Range(0, 127), Range(0, 100)}, {Range(0, 127), Range(64, 127)}}));
    EXPECT_EQ(FluidPresetCount((dir / "out.sf2").string()), 1);
}

TEST(ConversionTest, CopiesSampleDataFromAFileAndFromAStreamAlike)
{
    // A source file's sample data is copied inside the kernel; a stream over
    // memory has no file under it and is copied block by block.
    const fs::path dir = testing_support::CurrentPlaces().root();
    std::string bytes = sf1_fixture::Build(GeneratorBanks().first);
    sf1_fixture::WriteFile(dir / "in.sbk", bytes);
    ASSERT_EQ(ConvertBankFile((dir / "in.sbk").string(), (dir / "from-file.sf2").string()), CONVERT_OK);
    // fmemopen gives a stream over the bytes with no file under it.
    std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(stream, nullptr);
    Sf1BankModel bank;
    // Read, passes, then write; the writer takes its sample data from the same stream.
    ASSERT_EQ(ReadSf1Bank(stream, bank), CONVERT_OK);
    ASSERT_EQ(RunConversionPasses(bank), CONVERT_OK);
    EXPECT_EQ(WriteSf2Bank(stream, (dir / "from-stream.sf2").string(), bank), CONVERT_OK);
    std::fclose(stream);
    const std::string fromFile = sf1_fixture::ReadFile(dir / "from-file.sf2");
    EXPECT_TRUE(fromFile == sf1_fixture::ReadFile(dir / "from-stream.sf2"));
    EXPECT_EQ(sf2_check::Check(fromFile, nullptr), "");
}

TEST(ConversionTest, RunsOutOfMemoryCleanly)
{
    // Allocation failing at every point of a conversion in turn: each attempt
    // ends with CONVERT_NO_MEMORY and no file, until one has enough and succeeds.
    const fs::path dir = testing_support::CurrentPlaces().root();
    const fs::path source = dir / "in.sbk", target = dir / "out.sf2";
    sf1_fixture::WriteFile(source, sf1_fixture::Build(StructureBanks().first));
    const std::string sourcePath = source.string(), targetPath = target.string();
    ConvertStatus status = CONVERT_NO_MEMORY;
    long budget = 0;
    // Budget 0 fails the first allocation, and each round allows one more, up to 100000 attempts.
    for (; status == CONVERT_NO_MEMORY && budget < 100000; ++budget) {
        {
            // The guard's scope ends before the directory check, so that check's own allocations
            // are not limited.
            test_allocations::FailAfter guard(budget);
            status = ConvertBankFile(sourcePath, targetPath);
        }
        if (status == CONVERT_NO_MEMORY) {
            // Three entries: the source and the root's home and run, with no target or temporary
            // file.
            ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << budget;
        }
    }
    EXPECT_EQ(status, CONVERT_OK) << budget;
    // The loop's increment runs after the successful round as well, so a budget above 100 means
    // the successful run needed at least 100 allocations, each of which was made to fail in turn.
    EXPECT_GT(budget, 100);
    EXPECT_EQ(sf2_check::Check(sf1_fixture::ReadFile(target), nullptr), "");
}

} // namespace
