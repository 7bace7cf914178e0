// Strip settings on the linked engine: what each setter stores, which DSP
// mixer strip and parameter it puts, which card control it sets and which
// event it posts; refusals that change nothing; tags; the MIDI strip's sends
// scaled by its level and mute.

#include "engine/tests/engine_client_fixture.h"

#include "platform/card/card_types.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

// The mixer applet's strip list, as its "Strip Selection" choices number it.
enum MixerStrip : LONG {
    Midi = 0,
    GmReverb = 1,
    GmChorus = 2,
    Wave = 3,
};

using ParamSlot = IFxParam* MixerAppletBinding::*;

struct DspValue {
    LONG strip;
    ParamSlot param;
    double value;
};

struct SetterRow {
    const char* name;
    std::function<void()> call;
    std::optional<DspValue> dsp;                    // a value the DSP mixer now holds
    std::optional<std::pair<DWORD, DWORD>> control; // the card control written, and its value
    std::optional<std::pair<WPARAM, DWORD>> event;  // none: nothing reaches the DSP, card or client
};

std::pair<WPARAM, DWORD> Event(DWORD code, DWORD param)
{
    return {code, param};
}

std::pair<DWORD, DWORD> Control(DWORD control, DWORD value)
{
    return {control, value};
}

constexpr double kScale = 1.0 / 65535.0;

class StripParams : public EngineClientTest {
  protected:
    // The value the DSP mixer holds for one strip: selecting a strip shows its values.
    static double StripValue(LONG strip, ParamSlot param)
    {
        fxtest::Put(Engine().mixer.stripSelection, strip);
        return fxtest::Value(Engine().mixer.*param);
    }

    void Run(const std::vector<SetterRow>& rows)
    {
        for (const SetterRow& row : rows) {
            SCOPED_TRACE(row.name);
            TakeEvents();
            TakeControlWrites();
            dsp_->ClearCalls();
            row.call();
            if (!row.event) {
                EXPECT_TRUE(dsp_->Calls().empty());
                EXPECT_TRUE(TakeControlWrites().empty());
                EXPECT_TRUE(TakeEvents().empty());
                continue;
            }
            EXPECT_EQ(TakeEvents(), (EngineEvents{{row.event->first, row.event->second}}));
            const auto writes = TakeControlWrites();
            if (row.control)
                EXPECT_EQ(writes, (std::vector<std::pair<DWORD, DWORD>>{*row.control}));
            else
                EXPECT_TRUE(writes.empty());
            if (row.dsp) {
                EXPECT_DOUBLE_EQ(StripValue(row.dsp->strip, row.dsp->param), row.dsp->value);
            }
        }
    }
};

TEST_F(StripParams, WaveMidiAndCardSettingsReachTheDspTheCardAndTheClient)
{
    using B = MixerAppletBinding;
    Run({
        {"wave level",
         [] { ZarnSetStripLevel(StripWave, 0, 16384); },
         DspValue{Wave, &B::level, 16384 * kScale},
         {},
         Event(VarimixLevel, VarimixParamBytes(2, 0, 0, 0))},
        {"same wave level", [] { ZarnSetStripLevel(StripWave, 0, 16384); }, {}, {}, {}},
        {"wave pan",
         [] { ZarnSetStripPan(StripWave, 0, 49152); },
         DspValue{Wave, &B::balance, 0.5},
         {},
         Event(VarimixPan, VarimixParamBytes(2, 0, 1, 0))},
        {"same wave pan", [] { ZarnSetStripPan(StripWave, 0, 49152); }, {}, {}, {}},
        {"wave mute 256",
         [] { ZarnSetStripMute(StripWave, 0, 256); },
         DspValue{Wave, &B::mute, 1},
         {},
         Event(VarimixMute, VarimixParamBytes(2, 0, 2, 0))},
        {"wave mute 7 is still muted", [] { ZarnSetStripMute(StripWave, 0, 7); }, {}, {}, {}},
        {"wave send 1 to bus 3",
         [] { ZarnSetStripAuxBusSelect(StripWave, 0, 1, 3); },
         DspValue{Wave, &B::send2Assign, 3},
         {},
         Event(VarimixAuxBusSelect, VarimixParamBytes(2, 0, 3, 1))},
        {"wave send 1 amount",
         [] { ZarnSetStripAuxSendAmount(StripWave, 0, 1, 65535); },
         DspValue{Wave, &B::send2Level, 1.0},
         {},
         Event(VarimixAuxSendAmount, VarimixParamBytes(2, 0, 4, 1))},
        {"wave index 2 send", [] { ZarnSetStripAuxBusSelect(StripWave, 2, 0, 1); }, {}, {}, {}},
        {"wave index 2 amount", [] { ZarnSetStripAuxSendAmount(StripWave, 2, 0, 5); }, {}, {}, {}},
        {"bus 4", [] { ZarnSetStripAuxBusSelect(StripWave, 0, 0, 4); }, {}, {}, {}},
        {"send 2", [] { ZarnSetStripAuxSendAmount(StripMidi, 0, 2, 5); }, {}, {}, {}},
        {"type 6 level", [] { ZarnSetStripLevel(6, 0, 5); }, {}, {}, {}},
        {"mono strip 0 absent", [] { ZarnSetStripPan(StripMonoAnalog, 0, 5); }, {}, {}, {}},
        {"midi pan",
         [] { ZarnSetStripPan(StripMidi, 0, 0); },
         DspValue{Midi, &B::balance, -1.0},
         {},
         Event(VarimixPan, VarimixParamBytes(3, 0, 1, 0))},
        {"midi send 0 to bus 2",
         [] { ZarnSetStripAuxBusSelect(StripMidi, 0, 0, 2); },
         DspValue{GmReverb, &B::send1Assign, 2},
         {},
         Event(VarimixAuxBusSelect, VarimixParamBytes(3, 0, 3, 0))},
        {"midi send 1 to bus 1",
         [] { ZarnSetStripAuxBusSelect(StripMidi, 0, 1, 1); },
         DspValue{GmChorus, &B::send1Assign, 1},
         {},
         Event(VarimixAuxBusSelect, VarimixParamBytes(3, 0, 3, 1))},
        {"digital source pair 0, source 0", [] { ZarnAssignDigitalSource(0, 0); }, {}, {}, {}},
        {"digital source pair 2", [] { ZarnAssignDigitalSource(2, 1); }, {}, {}, {}},
        {"digital source 3", [] { ZarnAssignDigitalSource(1, 3); }, {}, {}, {}},
        {"digital source pair 1, source 0",
         [] { ZarnAssignDigitalSource(1, 0); },
         {},
         Control(CARD_CONTROL_DIGITAL_SOURCE_1, CARD_DIGITAL_SOURCE_INTERNAL),
         Event(VarimixDigitalSource, 1u)},
        {"digital source pair 0, source 1",
         [] { ZarnAssignDigitalSource(0, 1); },
         {},
         Control(CARD_CONTROL_DIGITAL_SOURCE_0, CARD_DIGITAL_SOURCE_COAXIAL),
         Event(VarimixDigitalSource, 0u)},
        {"digital source pair 0, source 2",
         [] { ZarnAssignDigitalSource(0, 2); },
         {},
         Control(CARD_CONTROL_DIGITAL_SOURCE_0, CARD_DIGITAL_SOURCE_FRONT_UNIT),
         Event(VarimixDigitalSource, 0u)},
        {"gain of input 1",
         [] { ZarnSetAnalogInputGain(1, 0xAB00); },
         {},
         Control(CARD_CONTROL_ANALOG_GAINS, 0xAB00u),
         Event(VarimixAnalogGain, 1u)},
        {"gain of input 0",
         [] { ZarnSetAnalogInputGain(0, 0x1234); },
         {},
         Control(CARD_CONTROL_ANALOG_GAINS, 0xAB12u),
         Event(VarimixAnalogGain, 0u)},
    });
    EXPECT_EQ(ZarnGetStripLevel(StripWave, 0), 16384);
    EXPECT_EQ(ZarnGetStripPan(StripWave, 0), 49152);
    EXPECT_EQ(ZarnGetStripMute(StripWave, 0), 1);
    EXPECT_EQ(ZarnGetStripAuxBusSelect(StripWave, 0, 1), 3);
    EXPECT_EQ(ZarnGetStripAuxSendAmount(StripWave, 0, 1), 65535);
    EXPECT_EQ(ZarnGetStripAuxBusSelect(StripWave, 2, 1), kNone);
    EXPECT_EQ(ZarnGetStripAuxSendAmount(StripMidi, 0, 2), kNone);
    EXPECT_EQ(ZarnGetAssignedDigitalSource(0), 2);
    EXPECT_EQ(ZarnGetAssignedDigitalSource(1), 0);
    EXPECT_EQ(ZarnGetAssignedDigitalSource(2), kNone);
    EXPECT_EQ(ZarnGetAnalogInputGain(0), 0x1234);
    EXPECT_EQ(ZarnGetAnalogInputGain(1), 0xAB00);
}

TEST_F(StripParams, WaveAndMidiPostAnUnchangedLevelOnceAndCountsAreByType)
{
    ZarnSetStripLevel(StripMidi, 0, 100);
    ZarnSetStripLevel(StripMidi, 0, 100);
    EXPECT_EQ(TakeEvents().size(), 1u);
    EXPECT_EQ(ZarnGetStripCount(StripMonoAnalog), 0);
    EXPECT_EQ(ZarnGetStripCount(StripWave), 1);
    EXPECT_EQ(ZarnGetStripCount(StripStereoMix), 1);
    EXPECT_EQ(ZarnGetStripCount(6), 0);
}

TEST_F(StripParams, MidiSendsFollowTheMidiLevelAndMute)
{
    using B = MixerAppletBinding;
    ZarnSetStripLevel(StripMidi, 0, 32768);
    ZarnSetStripAuxSendAmount(StripMidi, 0, 0, 65535);
    ZarnSetStripAuxSendAmount(StripMidi, 0, 1, 1000);
    EXPECT_DOUBLE_EQ(StripValue(GmReverb, &B::send1Level), 32768 * kScale);
    EXPECT_DOUBLE_EQ(StripValue(GmChorus, &B::send1Level), std::trunc(1000 * (32768 * kScale)) * kScale);

    ZarnSetStripMute(StripMidi, 0, 1);
    EXPECT_DOUBLE_EQ(StripValue(GmReverb, &B::send1Level), 0.0);
    EXPECT_DOUBLE_EQ(StripValue(GmChorus, &B::send1Level), 0.0);
    ZarnSetStripAuxSendAmount(StripMidi, 0, 0, 40000);
    EXPECT_DOUBLE_EQ(StripValue(GmReverb, &B::send1Level), 0.0) << "muted: the send stays silent";
    ZarnSetStripLevel(StripMidi, 0, 65535);
    EXPECT_DOUBLE_EQ(StripValue(GmReverb, &B::send1Level), 0.0);

    ZarnSetStripMute(StripMidi, 0, 0);
    EXPECT_DOUBLE_EQ(StripValue(GmReverb, &B::send1Level), 40000 * kScale);
    EXPECT_DOUBLE_EQ(StripValue(GmChorus, &B::send1Level), 1000 * kScale);
    EXPECT_EQ(ZarnGetStripAuxSendAmount(StripMidi, 0, 0), 40000) << "the model keeps the unscaled amount";
}

TEST_F(StripParams, TagsAreCutAtNineteenCharactersAndShortBuffersAreLeftAlone)
{
    const std::string thirty(30, 'x');
    struct Case {
        const char* text;
        std::string stored;
    };
    for (const Case& c : {Case{"Vocals", "Vocals"}, Case{thirty.c_str(), std::string(19, 'x')}, Case{"", ""},
                          Case{"\xE9t\xE9", "\xE9t\xE9"}}) {
        ZarnSetStripUserTag(StripMidi, 0, c.text);
        char buffer[40];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        ZarnGetStripUserTag(StripMidi, 0, buffer, 20);
        EXPECT_EQ(std::string(buffer), c.stored);
        EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixUserTag, VarimixParamWords(StripMidi, 0)}}));
    }
    char small[19];
    std::fill(std::begin(small), std::end(small), '#');
    ZarnGetStripUserTag(StripMidi, 0, small, sizeof small);
    EXPECT_EQ(std::string(small, sizeof small), std::string(19, '#'));

    ZarnSetStripUserTag(StripMidi, 0, nullptr);
    ZarnSetStripUserTag(StripStereoMix, 0, "x");
    ZarnSetStripUserTag(StripUser, 0, "x");
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(StripParams, StereoMixLevelAndPanCallsGoToTheStereoMix)
{
    EXPECT_EQ(ZarnGetStripPan(StripStereoMix, 0), kNone);
    ZarnSetStripPan(StripStereoMix, 0, 5);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(ZarnGetStripLevel(6, 0), 0);
    EXPECT_EQ(ZarnGetStripMute(6, 0), 0);
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripWave, 0, 1), 1);
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripMidi, 2, 0), kNone);
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripStereoMix, 0, 0), 0);
    EXPECT_EQ(ZarnAssignPhysicalInputToStrip(StripWave, 0, 0, 1), 0);
}

} // namespace
