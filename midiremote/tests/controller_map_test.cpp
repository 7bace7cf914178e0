// The controller map and its conversions: the printed constants' edge
// values, every row's engine call on the recording fake, and the connection
// that guards every call.
#include "midiremote/controller_map.h"
#include "midiremote/varimix_connection.h"

#include "server/testing/recording_varimix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using varimix_testing::CRecordingVarimix;

TEST(RemoteConversions, ControlToLevelKeepsThePrintedExponent)
{
    // Each pair is (control value, level). Inputs above 127 saturate at 65535 and negative ones at
    // 0, so the input is clamped first.
    const std::vector<std::pair<int, WORD>> cases = {{0, 0},      {1, 1},       {10, 2},       {50, 78},
                                                     {64, 267},   {80, 1081},   {100, 6201},   {126, 60054},
                                                     {127, 65535}, {128, 65535}, {500, 65535}, {-3, 0}};
    for (const auto& [v, level] : cases)
        EXPECT_EQ(ControlToLevel(v), level) << v;
}

TEST(RemoteConversions, LevelToControlLandsOnTheValueThatMadeTheLevel)
{
    // Both 65024 and 65532, the tops of the two linear conversions, read back as 127 when taken as
    // levels.
    const std::vector<std::pair<WORD, int>> cases = {{0, 0},       {1, 1},       {2, 8},      {78, 50},
                                                     {267, 64},    {1081, 80},   {6201, 100}, {60054, 126},
                                                     {65024, 127}, {65532, 127}, {65535, 127}};
    for (const auto& [level, v] : cases)
        EXPECT_EQ(LevelToControl(level), v) << level;
    // The round trip is checked only where the level steps up. Where two values share a level,
    // LevelToControl can return only one of them.
    for (int v = 1; v <= kControlMax; ++v)
        if (ControlToLevel(v) != ControlToLevel(v - 1)) {
            EXPECT_EQ(LevelToControl(ControlToLevel(v)), v) << v;
        }
}

TEST(RemoteConversions, LinearValuesDifferBetweenControlChangeAndSlider)
{
    // A control change steps by 512 (127 * 512 = 65024), while a slider steps by 516 (127 * 516 =
    // 65532, 63 * 516 = 32508, 64 * 516 = 33024).
    EXPECT_EQ(EngineValueOf(ControlKind::Linear, 127, false), 65024);
    EXPECT_EQ(EngineValueOf(ControlKind::Linear, 127, true), 65532);
    EXPECT_EQ(EngineValueOf(ControlKind::Linear, 63, true), 32508);
    EXPECT_EQ(EngineValueOf(ControlKind::Linear, 64, true), 33024);
    EXPECT_EQ(EngineValueOf(ControlKind::Level, 64, false), 267);
    // A data byte above 127 is clamped before it is converted: the linear
    // rows never wrap and the level rows never leave 16 bits.
    EXPECT_EQ(EngineValueOf(ControlKind::Linear, 255, false), 65024);
    EXPECT_EQ(EngineValueOf(ControlKind::Level, 255, true), 65535);
    // The reverse divides by 516: 515 gives 0, 516 gives 1, 32768 gives 63 and 65024 gives 126.
    // 0x10000 + 516 gives 1, so only the low 16 bits count.
    const std::vector<std::pair<DWORD, int>> back = {{32768, 63},  {65535, 127}, {516, 1},
                                                     {515, 0},     {65024, 126}, {0x10000 + 516, 1}};
    for (const auto& [value, v] : back)
        EXPECT_EQ(LinearToControl(value), v) << value;
}

TEST(RemoteConversions, NrpnDataStaysInItsRanges)
{
    // Value 0 gives 8192. 200 gives the same data as 127, so the input is clamped before the NRPN
    // conversion.
    EXPECT_EQ(NrpnDataOf(ControlTarget::NrpnCutoff, 0), 8192);
    EXPECT_EQ(NrpnDataOf(ControlTarget::NrpnCutoff, 127), 5652);
    EXPECT_EQ(NrpnDataOf(ControlTarget::NrpnResonance, 127), 9208);
    EXPECT_EQ(NrpnDataOf(ControlTarget::NrpnCutoff, 200), 5652);
    EXPECT_EQ(NrpnParameterOf(ControlTarget::NrpnCutoff), 8);
    EXPECT_EQ(NrpnParameterOf(ControlTarget::NrpnResonance), 9);
}

TEST(RemoteConversions, OnlyControllerNumbersOfAMidiByteAreLearned)
{
    // Only 0..127 count as learned; -1 and everything outside that range do not.
    EXPECT_FALSE(IsLearnedController(-1));
    EXPECT_TRUE(IsLearnedController(0));
    EXPECT_TRUE(IsLearnedController(127));
    EXPECT_FALSE(IsLearnedController(128));
    EXPECT_FALSE(IsLearnedController(500));
    EXPECT_FALSE(IsLearnedController(-7));
}

class RemoteEngineTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The factory shares the recording fake into the connection, so every engine call the code
        // makes is recorded.
        SetVarimixFactory([this](ComPtr<IZarnVarimix>* engine) {
            *engine = ComPtr<IZarnVarimix>::Share(fake.Get());
            return S_OK;
        });
        ASSERT_TRUE(connection.Connect());
    }
    // Clearing the factory keeps later tests from reaching this fixture's fake.
    void TearDown() override { SetVarimixFactory({}); }

    ComPtr<CRecordingVarimix> fake = CRecordingVarimix::Create();
    CVarimixConnection connection;
};

// Each row's page, key and engine call, set and read back.
TEST_F(RemoteEngineTest, EveryRowMovesItsEngineValueAndReadsItBack)
{
    struct Expected {
        int page;
        std::string key, set, get;
    };
    // Each entry holds the page, the settings key and the set and get calls as the fake records
    // them; "&" marks the out parameter.
    std::vector<Expected> expected = {
        {1, "Aux1CC", "ZarnSetAuxBusReturnLevel(0, 1000)", "ZarnGetAuxBusReturnLevel(0, &)"},
        {1, "Aux2CC", "ZarnSetAuxBusReturnLevel(1, 1000)", "ZarnGetAuxBusReturnLevel(1, &)"},
        {1, "Aux3CC", "ZarnSetAuxBusReturnLevel(2, 1000)", "ZarnGetAuxBusReturnLevel(2, &)"},
        {1, "Aux4CC", "ZarnSetAuxBusReturnLevel(3, 1000)", "ZarnGetAuxBusReturnLevel(3, &)"},
        {1, "VolLCC", "ZarnSetStereoMixLevel(0, 1000)", "ZarnGetStereoMixLevel(0, &)"},
        {1, "VolRCC", "ZarnSetStereoMixLevel(1, 1000)", "ZarnGetStereoMixLevel(1, &)"},
        {1, "RecGainCC", "ZarnSetRecordLevel(1000)", "ZarnGetRecordLevel(&0)"},
        {6, "A1GainCC", "ZarnSetAnalogInputGain(0, 1000)", "ZarnGetAnalogInputGain(0, &)"},
        {6, "A2GainCC", "ZarnSetAnalogInputGain(1, 1000)", "ZarnGetAnalogInputGain(1, &)"},
    };
    const struct {
        int page;
        const char* prefix;
        // type and index are the first two engine arguments of every strip call.
        int type, index;
    } strips[] = {{2, "A1", 0, 0}, {2, "A2", 0, 1}, {3, "A3", 0, 2}, {3, "A4", 0, 3},
                  {4, "D1", 1, 0}, {4, "D2", 1, 1}, {5, "Wave", 2, 0}, {5, "Midi", 3, 0}};
    for (const auto& s : strips) {
        const std::string ti = std::to_string(s.type) + ", " + std::to_string(s.index);
        // Each strip's rows run Aux 1, Aux 2, volume, pan, the order the strip pages map onto
        // columns.
        for (int send = 0; send < 2; ++send)
            expected.push_back({s.page, std::string(s.prefix) + "Aux" + std::to_string(send + 1) + "CC",
                                "ZarnSetStripAuxSendAmount(" + ti + ", " + std::to_string(send) + ", 1000)",
                                "ZarnGetStripAuxSendAmount(" + ti + ", " + std::to_string(send) + ", &)"});
        expected.push_back({s.page, std::string(s.prefix) + "VolCC", "ZarnSetStripLevel(" + ti + ", 1000)",
                            "ZarnGetStripLevel(" + ti + ", &)"});
        expected.push_back({s.page, std::string(s.prefix) + "PanCC", "ZarnSetStripPan(" + ti + ", 1000)",
                            "ZarnGetStripPan(" + ti + ", &)"});
    }
    // An empty call text marks the NRPN rows, which have no engine call.
    expected.push_back({6, "NRPN Cut", "", ""});
    expected.push_back({6, "NRPN Res", "", ""});
    // 7 page-1 rows, 2 gains, 8 strips of 4 and 2 NRPN rows make 43 entries, one per map row in
    // order.
    ASSERT_EQ(expected.size(), size_t(kControllerRowCount));

    for (int r = 0; r < kControllerRowCount; ++r) {
        const ControllerRow& row = ControllerMap()[r];
        const Expected& e = expected[r];
        SCOPED_TRACE("row " + std::to_string(r + 1) + " " + e.key);
        EXPECT_EQ(row.page, e.page);
        EXPECT_EQ(row.key, e.key);
        if (e.set.empty()) {
            EXPECT_EQ(KindOf(row.target), ControlKind::Nrpn);
            // NRPN rows refuse the set with E_INVALIDARG and read as 0 without touching the
            // engine.
            EXPECT_EQ(SetRowValue(connection, row, 1000), E_INVALIDARG);
            EXPECT_EQ(ReadRowControlValue(connection, row), 0);
            EXPECT_TRUE(fake->TakeCalls().empty());
            continue;
        }
        EXPECT_EQ(SetRowValue(connection, row, 1000), S_OK);
        const int shown = ReadRowControlValue(connection, row);
        // The fake reads back the 1000 just set: level rows show LevelToControl(1000), and linear
        // rows show 1000 / 516 = 1.
        EXPECT_EQ(shown, KindOf(row.target) == ControlKind::Level ? LevelToControl(1000) : 1000 / 516);
        EXPECT_THAT(fake->TakeCalls(), ElementsAre(e.set, e.get));
    }
}

TEST_F(RemoteEngineTest, WithoutAnEngineNothingIsCalledAndReadsShowZero)
{
    // A value is planted so that any read reaching the fake would return 30000, yet the
    // disconnected read must still show 0.
    fake->SetValue("ZarnGetStripLevel", {"2", "0"}, 30000);
    connection.Disconnect();
    EXPECT_FALSE(connection.IsConnected());
    // The Wave strip is the seventh, so its first row is 9 + 6 * 4 = 33 and its volume row is 35.
    const ControllerRow& waveVolume = ControllerMap()[34 + 2 - 1];
    ASSERT_STREQ(waveVolume.key, "WaveVolCC");
    EXPECT_EQ(SetRowValue(connection, waveVolume, 300), kNoEngine);
    EXPECT_EQ(ReadRowControlValue(connection, waveVolume), 0);
    // Calls() keeps every recorded call, so an empty list means neither the set nor the read
    // reached the fake.
    EXPECT_TRUE(fake->Calls().empty());
}

TEST_F(RemoteEngineTest, ATransportFailureDropsTheEngineAndIsToldOnce)
{
    int told = 0;
    connection.SetLostHandler([&] { ++told; });
    // A method's own refusal keeps the engine.
    fake->FailMethod("ZarnSetRecordLevel", E_FAIL);
    // A method's own error is returned without dropping the connection.
    EXPECT_EQ(SetRowValue(connection, ControllerMap()[6], 5), E_FAIL);
    EXPECT_TRUE(connection.IsConnected());
    fake->FailAll(RPC_E_DISCONNECTED);
    // RPC_E_DISCONNECTED counts as a transport failure: the connection drops and the lost handler
    // runs.
    EXPECT_EQ(SetRowValue(connection, ControllerMap()[0], 5), RPC_E_DISCONNECTED);
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(SetRowValue(connection, ControllerMap()[1], 5), kNoEngine);
    EXPECT_EQ(told, 1);
    // The later call returned kNoEngine without reaching the fake, so only one aux return call was
    // recorded and the handler ran once.
    EXPECT_EQ(fake->CountCalls("ZarnSetAuxBusReturnLevel"), 1);
}

TEST_F(RemoteEngineTest, AFailedCreationHoldsNothing)
{
    // When the factory fails, Connect returns false and no engine pointer is kept.
    SetVarimixFactory([](ComPtr<IZarnVarimix>*) { return REGDB_E_CLASSNOTREG; });
    EXPECT_FALSE(connection.Connect());
    EXPECT_EQ(connection.Engine(), nullptr);
}

} // namespace
