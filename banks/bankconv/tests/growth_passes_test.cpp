// The passes that multiply zones and generators: layer expansion in the
// order its walk takes, and each 16-bit index of the SoundFont 2 file as a
// bound that a growing bank meets exactly: at the bound it goes on, one past
// it is refused before it is built. And banks of instruments layering each
// other in a chain, refused whole by the converter.

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/generator_amounts.h"
#include "banks/bankconv/sf2_preset_data.h"
#include "banks/bankconv/sf_converter.h"
#include "banks/bankconv/testing/fluid_load.h"
#include "banks/bankconv/testing/sf1_fixture.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

ZoneNode Z(std::vector<GeneratorNode> gens = {})
{
    return ZoneNode{0, std::move(gens)};
}

std::vector<ZoneNode> Zones(std::size_t count, const ZoneNode& zone)
{
    return std::vector<ZoneNode>(count, zone);
}

// A model with the terminal preset and instrument, each with the one zone
// and generator the reader gives them.
Sf1BankModel Model(std::vector<InstrumentNode> instruments, std::vector<PresetNode> presets = {})
{
    Sf1BankModel bank;
    bank.instruments = std::move(instruments);
    bank.instruments.push_back({{'E', 'O', 'I'}, 0, {Z({{0, 0}})}});
    bank.presets = std::move(presets);
    bank.presets.push_back({{'E', 'O', 'P'}, 0, 0, 0, 0, 0, 0, {Z({{0, 0}})}});
    return bank;
}

InstrumentNode Instrument(std::vector<ZoneNode> zones)
{
    return InstrumentNode{{'I'}, 0, std::move(zones)};
}

PresetNode Preset(std::vector<ZoneNode> zones)
{
    return PresetNode{{'P'}, 0, 0, 0, 0, 0, 0, std::move(zones)};
}

std::string GeneratorText(const ZoneNode& zone)
{
    std::string out;
    for (const GeneratorNode& g : zone.generators)
        out += (out.empty() ? "" : " ") + std::to_string(g.oper) + ":" + std::to_string(g.amount);
    return out;
}

TEST(GrowthPassesTest, ExpandsLayersInTheOrderOfTheWalk)
{
    // Instrument 0 layers 1, whose second zone layers 2; keynum 64 skips 1's
    // third zone. The copies stand behind the zone they replace in the reverse
    // order of the named instrument's zones, and are expanded in turn.
    constexpr std::uint16_t kWhole = 0x7F00, kMid = 60 | (70 << 8), kLow = 0 | (10 << 8);
    Sf1BankModel bank = Model({
        Instrument({Z({{46, 64}, {17, 10}, {41, 1}}), Z({{53, 0}})}),
        Instrument({Z({{43, kWhole}, {53, 0}}), Z({{43, kMid}, {41, 2}}), Z({{43, kLow}, {53, 1}})}),
        Instrument({Z({{51, 1}, {53, 1}}), Z({{53, 0}})}),
    });
    ASSERT_EQ(ExpandInstrumentLayers(bank), CONVERT_OK);
    const auto listed = [&](std::size_t i) {
        std::vector<std::string> out;
        for (const ZoneNode& zone : bank.instruments[i].zones)
            out.push_back(GeneratorText(zone));
        return out;
    };
    EXPECT_EQ(listed(0),
              (std::vector<std::string>{"43:32512 46:64 17:10 53:0", "43:32512 46:64 17:10 51:1 53:1",
                                        "43:32512 46:64 17:10 53:0", "53:0"}));
    // Instrument 1's walk carries keynum 64 from instrument 0's.
    EXPECT_EQ(listed(1), (std::vector<std::string>{"43:32512 53:0", "43:17980 46:64 53:0",
                                                   "43:17980 46:64 51:1 53:1", "43:2560 53:1"}));
}

// One bound: a model `extra` records short of it (0) or past it (1), and the
// step that must refuse the one past it.
struct Bound {
    const char* what;
    std::function<Sf1BankModel(std::size_t extra)> model;
    std::function<ConvertStatus(Sf1BankModel&)> step;
};

ConvertStatus Write(Sf1BankModel& bank)
{
    std::string out;
    return BuildPresetData(bank, std::vector<BankName>(bank.samples.size()), 0xFFFFFFFFu, out);
}

TEST(GrowthPassesTest, MeetsEachSixteenBitBoundExactly)
{
    const ZoneNode sample = Z({{53, 0}}), empty = Z(), pan = Z({{17, 1}});
    const auto layered = [&](std::size_t copies, ZoneNode first, std::vector<InstrumentNode> filler) {
        std::vector<InstrumentNode> instruments = {Instrument({Z({{41, 1}})}),
                                                   Instrument(Zones(copies, first))};
        instruments[1].zones.front() = sample; // not a global zone: every zone is copied
        instruments.insert(instruments.end(), filler.begin(), filler.end());
        return Model(instruments);
    };
    const auto shared = [&](std::size_t references, ZoneNode zone, std::size_t zones,
                            std::size_t fillerZones) {
        std::vector<PresetNode> presets(references, Preset({Z({{41, 0}})}));
        return Model({Instrument(Zones(zones, zone)), Instrument(Zones(fillerZones, empty))}, presets);
    };
    // Instrument 0 covers 64 runs of one key, instrument 1 no key.
    std::vector<ZoneNode> runs;
    for (std::uint16_t k = 0; k < 128; k += 2)
        runs.push_back(Z({{43, static_cast<std::uint16_t>(k | (k << 8))}, {53, 0}}));
    const auto split = [&](std::size_t presets, std::vector<ZoneNode> filler) {
        std::vector<PresetNode> list(presets, Preset({Z({{41, 0}, {41, 1}})}));
        list.push_back(Preset(std::move(filler)));
        return Model({Instrument(runs), Instrument({sample})}, list);
    };
    const Bound bounds[] = {
        // 30000 copies (of 2 or 3 generators) beside their 30000 originals, the
        // filler's empty zones and the terminal's: 65535 zones.
        {"instrument zones, layering",
         [&](std::size_t extra) { return layered(30000, empty, {Instrument(Zones(5534 + extra, empty))}); },
         ExpandInstrumentLayers},
        // 16000 copies of 3 generators, their 16000 originals of one, the
        // terminal's one and the filler's: 65535 generators.
        {"instrument generators, layering",
         [&](std::size_t extra) {
             return layered(16000, sample,
                            {Instrument({Z(std::vector<GeneratorNode>(1534 + extra, {17, 1}))})});
         },
         ExpandInstrumentLayers},
        // 65 references to 1000 zones: 64 copies.
        {"instrument zones, shared copies",
         [&](std::size_t extra) { return shared(65, empty, 1000, 534 + extra); }, CopySharedInstruments},
        {"instrument generators, shared copies",
         [&](std::size_t extra) {
             Sf1BankModel bank = shared(65, pan, 1000, 0);
             bank.instruments[1].zones = {Z(std::vector<GeneratorNode>(534 + extra, {17, 1}))};
             return bank;
         },
         CopySharedInstruments},
        // The terminal at 1 and 65534 copies after it.
        {"instrument numbers, shared copies",
         [&](std::size_t extra) { return shared(65535 + extra, empty, 0, 0); },
         [](Sf1BankModel& bank) {
             bank.instruments.erase(bank.instruments.begin() + 1);
             return CopySharedInstruments(bank);
         }},
        // 500 zones split into 64 zones of 2 generators each; empty filler zones.
        {"preset zones, key splits",
         [&](std::size_t extra) { return split(500, Zones(33534 + extra, empty)); }, SplitLayeredPresetZones},
        {"preset generators, key splits",
         [&](std::size_t extra) {
             return split(511, {Z(std::vector<GeneratorNode>(126 + extra, {17, 1}))});
         },
         SplitLayeredPresetZones},
        // A global zone of one generator merged into 32766 zones.
        {"preset generators, global zone merges",
         [&](std::size_t extra) {
             std::vector<ZoneNode> zones = Zones(32766, Z({{41, 0}}));
             zones.insert(zones.begin(), pan);
             std::vector<GeneratorNode> filler(1 + extra, {17, 1});
             filler.push_back({41, 0});
             return Model({Instrument({sample})}, {Preset(zones), Preset({Z(filler)})});
         },
         MergePresetGlobalZones},
        {"instrument generators, writer",
         [&](std::size_t extra) {
             Sf1BankModel bank = Model({Instrument({Z(std::vector<GeneratorNode>(65534 + extra, {17, 1}))})});
             bank.samples.resize(1);
             return bank;
         },
         Write},
        {"samples, writer",
         [&](std::size_t extra) {
             Sf1BankModel bank = Model({Instrument({sample})});
             for (std::uint32_t i = 0; i < 65535 + extra; ++i)
                 bank.samples.push_back({i, i + 1, i, i + 1});
             return bank;
         },
         Write},
    };
    for (const Bound& b : bounds) {
        Sf1BankModel atBound = b.model(0), pastBound = b.model(1);
        EXPECT_EQ(b.step(atBound), CONVERT_OK) << b.what;
        EXPECT_EQ(b.step(pastBound), CONVERT_BAD_CHUNK) << b.what;
    }
}

TEST(GrowthPassesTest, RefusesChainsOfLayeredInstrumentsWhole)
{
    namespace fs = std::filesystem;
    const fs::path dir = testing_support::CurrentPlaces().root();
    const std::string target = (dir / "out.sf2").string();
    struct Case {
        const char* what;
        sf1_fixture::Bank bank;
        SFConverterResult expected;
    };
    const Case cases[] = {
        // 2^16 zones at the end of the chain, each carrying 16 global zones.
        {"a doubling chain with global zones", sf1_fixture::LayerChainBank(16, 2, 1100), SFC_INVALID_FORMAT},
        {"a doubling chain", sf1_fixture::LayerChainBank(17, 2, 0), SFC_INVALID_FORMAT},
        // 3000 links of one zone: small at every step, rebuilt at every link.
        {"a long chain", sf1_fixture::LayerChainBank(3000, 1, 0), SFC_INVALID_FORMAT},
        {"a short chain", sf1_fixture::LayerChainBank(8, 2, 4), SFC_OK},
    };
    for (const Case& c : cases) {
        const std::string source = (dir / "chain.sbk").string();
        sf1_fixture::WriteFile(source, sf1_fixture::Build(c.bank));
        const SFConverterPath from{std::uint32_t(source.size() + 1), source.c_str()},
            to{std::uint32_t(target.size() + 1), target.c_str()};
        EXPECT_EQ(SFConverterConvert(&from, &to, SFC_TYPE_SF2), c.expected) << c.what;
        EXPECT_EQ(fs::exists(target), c.expected == SFC_OK) << c.what;
        if (c.expected == SFC_OK) {
            EXPECT_EQ(FluidPresetCount(target), 1) << c.what;
        }
        fs::remove(target);
    }
}

} // namespace
