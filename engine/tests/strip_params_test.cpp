// Strip settings on the linked engine: what each setter stores, which DSP
// mixer strip and parameter it puts, which card control it sets and which
// event it posts; refusals that change nothing; tags; the MIDI strip's sends
// scaled by its level and mute.

#include "engine/tests/mixer_fixture.h"
#include "engine/tests/mixer_strip_choices.h"

#include "platform/card/card_types.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

using ParamSlot = IFxParam* MixerAppletBinding::*;

// Checks the strip setters and getters of the linked engine through a table of rows run in order
// on one engine. For each row, Run drains the earlier events and control writes and clears the
// recorded DSP calls, then makes the call. A row with no event must leave the DSP, the card and
// the client untouched. Otherwise it must post exactly that event, write only the given card
// control, and leave the given value on the DSP strip. Later tests cover pooled strips, input
// assignment and inserts, MIDI sends scaled by level and mute, tags, and strips that refuse a
// parameter.
struct DspValue {
    LONG strip;
    ParamSlot param;
    double value;
};

// One setter call and what it must do. Leaving the event empty makes the row a refusal or no-op,
// and then dsp and control are not read.
struct SetterRow {
    const char* name;
    std::function<void()> call;
    std::optional<DspValue> dsp;                    // a value the DSP mixer now holds
    std::optional<std::pair<DWORD, DWORD>> control; // the card control written, and its value
    std::optional<::Event> event;                   // none: nothing reaches the DSP, card or client
};

::Event Posted(DWORD code, DWORD param)
{
    return {code, param};
}

std::pair<DWORD, DWORD> Control(DWORD control, DWORD value)
{
    return {control, value};
}

// Levels and send amounts run from 0 to 65535 and reach the DSP divided by 65535, so level 16384
// becomes about 0.25.
constexpr double kScale = 1.0 / 65535.0;

class StripParams : public LinkedMixerTest {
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
            // Draining first means each row sees only what its own call produced, not creation
            // events or an earlier row's output.
            TakeEvents();
            TakeControlWrites();
            dsp_->ClearCalls();
            row.call();
            // A refused or unchanged call must make no DSP call, write no card control and post no
            // event.
            if (!row.event) {
                EXPECT_TRUE(dsp_->Calls().empty());
                EXPECT_TRUE(TakeControlWrites().empty());
                EXPECT_TRUE(TakeEvents().empty());
                continue;
            }
            // Each accepted call posts exactly one event, and at most one card control write.
            EXPECT_EQ(TakeEvents(), (EngineEvents{*row.event}));
            const auto writes = TakeControlWrites();
            if (row.control)
                EXPECT_EQ(writes, (std::vector<std::pair<DWORD, DWORD>>{*row.control}));
            else
                EXPECT_TRUE(writes.empty());
            // The DSP value is read last because StripValue puts a strip selection. That happens
            // after the quiet, control and event checks, and the next row's ClearCalls starts from
            // nothing again.
            if (row.dsp) {
                EXPECT_DOUBLE_EQ(StripValue(row.dsp->strip, row.dsp->param), row.dsp->value);
            }
        }
    }
};

// The rows share one engine, so each "same" row depends on the row before it. A repeated wave
// level or pan posts nothing, and so does mute 7 after mute 256, since any nonzero mute reads back
// as 1. Sends count from 0: wave send 1 sets send2Assign. MIDI sends 0 and 1 each set send1Assign,
// on the GmReverb and GmChorus strips.
TEST_F(StripParams, WaveMidiAndCardSettingsReachTheDspTheCardAndTheClient)
{
    using B = MixerAppletBinding;
    // VarimixParamBytes carries the strip type (0 mono, 1 digital, 2 wave, 3 MIDI, 4 user), the
    // index, the parameter (0 level, 1 pan, 2 mute, 3 bus, 4 amount) and the send. Pan 49152 gives
    // balance 0.5, and 0 gives -1.0. Refused: index 2, bus 4, send 2, type 6, a mono strip before
    // any exists, pair 2 and source 3. Sources 0, 1 and 2 write internal, coaxial and front unit
    // to the pair's control and post the pair number.
    Run({
        {"wave level",
         [] { ZarnSetStripLevel(StripWave, 0, 16384); },
         DspValue{Wave, &B::level, 16384 * kScale},
         {},
         Posted(VarimixLevel, VarimixParamBytes(2, 0, 0, 0))},
        {"same wave level", [] { ZarnSetStripLevel(StripWave, 0, 16384); }, {}, {}, {}},
        {"wave pan",
         [] { ZarnSetStripPan(StripWave, 0, 49152); },
         DspValue{Wave, &B::balance, 0.5},
         {},
         Posted(VarimixPan, VarimixParamBytes(2, 0, 1, 0))},
        {"same wave pan", [] { ZarnSetStripPan(StripWave, 0, 49152); }, {}, {}, {}},
        {"wave mute 256",
         [] { ZarnSetStripMute(StripWave, 0, 256); },
         DspValue{Wave, &B::mute, 1},
         {},
         Posted(VarimixMute, VarimixParamBytes(2, 0, 2, 0))},
        {"wave mute 7 is still muted", [] { ZarnSetStripMute(StripWave, 0, 7); }, {}, {}, {}},
        {"wave send 1 to bus 3",
         [] { ZarnSetStripAuxBusSelect(StripWave, 0, 1, 3); },
         DspValue{Wave, &B::send2Assign, 3},
         {},
         Posted(VarimixAuxBusSelect, VarimixParamBytes(2, 0, 3, 1))},
        {"wave send 1 amount",
         [] { ZarnSetStripAuxSendAmount(StripWave, 0, 1, 65535); },
         DspValue{Wave, &B::send2Level, 1.0},
         {},
         Posted(VarimixAuxSendAmount, VarimixParamBytes(2, 0, 4, 1))},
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
         Posted(VarimixPan, VarimixParamBytes(3, 0, 1, 0))},
        {"midi send 0 to bus 2",
         [] { ZarnSetStripAuxBusSelect(StripMidi, 0, 0, 2); },
         DspValue{GmReverb, &B::send1Assign, 2},
         {},
         Posted(VarimixAuxBusSelect, VarimixParamBytes(3, 0, 3, 0))},
        {"midi send 1 to bus 1",
         [] { ZarnSetStripAuxBusSelect(StripMidi, 0, 1, 1); },
         DspValue{GmChorus, &B::send1Assign, 1},
         {},
         Posted(VarimixAuxBusSelect, VarimixParamBytes(3, 0, 3, 1))},
        {"digital source pair 0, source 0", [] { ZarnAssignDigitalSource(0, 0); }, {}, {}, {}},
        {"digital source pair 2", [] { ZarnAssignDigitalSource(2, 1); }, {}, {}, {}},
        {"digital source 3", [] { ZarnAssignDigitalSource(1, 3); }, {}, {}, {}},
        {"digital source pair 1, source 0",
         [] { ZarnAssignDigitalSource(1, 0); },
         {},
         Control(CARD_CONTROL_DIGITAL_SOURCE_1, CARD_DIGITAL_SOURCE_INTERNAL),
         Posted(VarimixDigitalSource, 1u)},
        {"digital source pair 0, source 1",
         [] { ZarnAssignDigitalSource(0, 1); },
         {},
         Control(CARD_CONTROL_DIGITAL_SOURCE_0, CARD_DIGITAL_SOURCE_COAXIAL),
         Posted(VarimixDigitalSource, 0u)},
        {"digital source pair 0, source 2",
         [] { ZarnAssignDigitalSource(0, 2); },
         {},
         Control(CARD_CONTROL_DIGITAL_SOURCE_0, CARD_DIGITAL_SOURCE_FRONT_UNIT),
         Posted(VarimixDigitalSource, 0u)},
        {"gain of input 1",
         [] { ZarnSetAnalogInputGain(1, 0xAB00); },
         {},
         Control(CARD_CONTROL_ANALOG_GAINS, 0xAB00u),
         Posted(VarimixAnalogGain, 1u)},
        {"gain of input 0",
         [] { ZarnSetAnalogInputGain(0, 0x1234); },
         {},
         Control(CARD_CONTROL_ANALOG_GAINS, 0xAB12u),
         Posted(VarimixAnalogGain, 0u)},
    });
    EXPECT_EQ(ZarnGetStripLevel(StripWave, 0), 16384);
    EXPECT_EQ(ZarnGetStripPan(StripWave, 0), 49152);
    EXPECT_EQ(ZarnGetStripMute(StripWave, 0), 1);
    EXPECT_EQ(ZarnGetStripAuxBusSelect(StripWave, 0, 1), 3);
    EXPECT_EQ(ZarnGetStripAuxSendAmount(StripWave, 0, 1), 65535);
    // Getters for refused indices or sends answer kNone.
    EXPECT_EQ(ZarnGetStripAuxBusSelect(StripWave, 2, 1), kNone);
    EXPECT_EQ(ZarnGetStripAuxSendAmount(StripMidi, 0, 2), kNone);
    // Pair 0 ends on the last source set for it, 2. Pair 1 ends on 0, and pair 2 does not exist.
    EXPECT_EQ(ZarnGetAssignedDigitalSource(0), 2);
    EXPECT_EQ(ZarnGetAssignedDigitalSource(1), 0);
    EXPECT_EQ(ZarnGetAssignedDigitalSource(2), kNone);
    // Both inputs share CARD_CONTROL_ANALOG_GAINS, with input 1 in the high byte and input 0 in
    // the low byte. After 0xAB00 for input 1, gain 0x1234 for input 0 writes 0xAB12, using its
    // high byte 0x12. The getter still answers the full 0x1234.
    EXPECT_EQ(ZarnGetAnalogInputGain(0), 0x1234);
    EXPECT_EQ(ZarnGetAnalogInputGain(1), 0xAB00);
}

// Pooled strips reach DSP strips counted from Analog1, Digital1 and Fx1 by index. Unlike wave and
// MIDI, they write and post again when the value is unchanged.
TEST_F(StripParams, PooledStripsReachTheirOwnDspStripEvenWithAnUnchangedValue)
{
    using B = MixerAppletBinding;
    ASSERT_EQ(ZarnCreateMonoAnalogInputStrip(3), 0); // mixer slot 0
    ASSERT_EQ(ZarnCreateMonoAnalogInputStrip(2), 1); // mixer slot 1
    ASSERT_EQ(ZarnCreateStereoDigitalInputStrip(0, 1), 0);
    ASSERT_EQ(ZarnCreateStereoDigitalInputStrip(2, 3), 1); // digital strip number 1
    ASSERT_EQ(ZarnCreateUserInputStrip(4, 5), 0);
    // With two mono and two digital strips, index 2 of either is refused. With one user strip,
    // index 1 is refused. User send 0 goes to send1Level on Fx1.
    Run({
        {"mono level",
         [] { ZarnSetStripLevel(StripMonoAnalog, 1, 32768); },
         DspValue{Analog1 + 1, &B::level, 32768 * kScale},
         {},
         Posted(VarimixLevel, VarimixParamBytes(0, 1, 0, 0))},
        {"same mono level",
         [] { ZarnSetStripLevel(StripMonoAnalog, 1, 32768); },
         DspValue{Analog1 + 1, &B::level, 32768 * kScale},
         {},
         Posted(VarimixLevel, VarimixParamBytes(0, 1, 0, 0))},
        {"mono index 2", [] { ZarnSetStripLevel(StripMonoAnalog, 2, 5); }, {}, {}, {}},
        {"mono pan",
         [] { ZarnSetStripPan(StripMonoAnalog, 0, 0); },
         DspValue{Analog1, &B::balance, -1.0},
         {},
         Posted(VarimixPan, VarimixParamBytes(0, 0, 1, 0))},
        {"digital mute",
         [] { ZarnSetStripMute(StripStereoDigital, 1, 1); },
         DspValue{Digital1 + 1, &B::mute, 1},
         {},
         Posted(VarimixMute, VarimixParamBytes(1, 1, 2, 0))},
        {"digital send 1 to bus 3",
         [] { ZarnSetStripAuxBusSelect(StripStereoDigital, 1, 1, 3); },
         DspValue{Digital1 + 1, &B::send2Assign, 3},
         {},
         Posted(VarimixAuxBusSelect, VarimixParamBytes(1, 1, 3, 1))},
        {"digital index 2", [] { ZarnSetStripMute(StripStereoDigital, 2, 1); }, {}, {}, {}},
        {"user level",
         [] { ZarnSetStripLevel(StripUser, 0, 65535); },
         DspValue{Fx1, &B::level, 1.0},
         {},
         Posted(VarimixLevel, VarimixParamBytes(4, 0, 0, 0))},
        {"user send 0 amount",
         [] { ZarnSetStripAuxSendAmount(StripUser, 0, 0, 16384); },
         DspValue{Fx1, &B::send1Level, 16384 * kScale},
         {},
         Posted(VarimixAuxSendAmount, VarimixParamBytes(4, 0, 4, 0))},
        {"user index 1", [] { ZarnSetStripAuxSendAmount(StripUser, 1, 0, 5); }, {}, {}, {}},
    });
    EXPECT_EQ(ZarnGetStripCount(StripMonoAnalog), 2);
    // An uncreated mono index reads level 0. The user send getter below answers kNone for its
    // uncreated index.
    EXPECT_EQ(ZarnGetStripLevel(StripMonoAnalog, 2), 0);
    EXPECT_EQ(ZarnGetStripAuxBusSelect(StripStereoDigital, 1, 1), 3);
    EXPECT_EQ(ZarnGetStripAuxSendAmount(StripUser, 1, 0), kNone);
}

// Assignment returns 1 only when the strip moves, and then posts VarimixInputAssigned with type,
// index 0 and both inputs. A refusal returns 0, keeps the old connection and posts nothing. Mono
// strips ignore the second input.
TEST_F(StripParams, InputAssignmentMovesTheStripsConnectionAndRefusesInputsInUse)
{
    ASSERT_EQ(ZarnCreateMonoAnalogInputStrip(2), 0);       // Ports out 24 -> mixer in 6
    ASSERT_EQ(ZarnCreateStereoDigitalInputStrip(0, 1), 0); // Ports out 18, 19 -> mixer in 10, 11
    ASSERT_EQ(ZarnCreateUserInputStrip(0, 1), 0);          // Ports out 4, 5 -> mixer in 14, 15
    // Drop the creation events so each case sees only the event from its own assignment.
    TakeEvents();
    struct Case {
        const char* name;
        WORD type, in1, in2;
        int result;
        std::vector<std::pair<WORD, WORD>> connected; // Ports out -> mixer in, after the call
    };
    // Cases run in order: the mono strip moves from input 2 to 3, and digital moves to 3, 2 on
    // Ports 23, 22. The strip's own input, input 4, one input twice, the swapped pair, user source
    // 10 and the wave strip are refused.
    const Case cases[] = {
        {"mono to its own input", StripMonoAnalog, 2, 0, 0, {{24, 6}}},
        {"mono to input 4", StripMonoAnalog, 4, 0, 0, {{24, 6}}},
        {"mono to input 3", StripMonoAnalog, 3, 9, 1, {{25, 6}}},
        {"digital swapped", StripStereoDigital, 1, 0, 0, {{18, 10}, {19, 11}}},
        {"digital onto one input twice", StripStereoDigital, 2, 2, 0, {{18, 10}, {19, 11}}},
        {"digital to input 4", StripStereoDigital, 2, 4, 0, {{18, 10}, {19, 11}}},
        {"digital to 3, 2", StripStereoDigital, 3, 2, 1, {{23, 10}, {22, 11}}},
        {"user to 6, 7", StripUser, 6, 7, 1, {{10, 14}, {11, 15}}},
        {"user to source 10", StripUser, 8, 10, 0, {{10, 14}, {11, 15}}},
        {"wave", StripWave, 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZarnAssignPhysicalInputToStrip(c.type, 0, c.in1, c.in2), c.result);
        for (const auto& [from, to] : c.connected)
            EXPECT_TRUE(Connected(AppletPorts, from, AppletMixer, to)) << from << " -> " << to;
        const EngineEvents expected =
            c.result ? EngineEvents{{VarimixInputAssigned,
                                     VarimixParamBytes(static_cast<BYTE>(c.type), 0, static_cast<BYTE>(c.in1),
                                                       static_cast<BYTE>(c.in2))}}
                     : EngineEvents{};
        EXPECT_EQ(TakeEvents(), expected);
    }
    // Each moved strip leaves its old Ports output with no connection at all.
    EXPECT_EQ(ConnectionCount(AppletPorts, FxPortOutput, 24), 0u) << "the old inputs are disconnected";
    EXPECT_EQ(ConnectionCount(AppletPorts, FxPortOutput, 18), 0u);
    EXPECT_EQ(ConnectionCount(AppletPorts, FxPortOutput, 4), 0u);
    // Moving the mono strip frees input 2 and takes input 3.
    EXPECT_EQ(ZarnIsPhysicalMonoAnalogInputFree(2), 1);
    EXPECT_EQ(ZarnIsPhysicalMonoAnalogInputFree(3), 0);
    // A third argument of 0 reads the first input, and 7 reads the second. The digital strip now
    // reads 3 and 2, and the user strip 6 and 7.
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripStereoDigital, 0, 0), 3);
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripStereoDigital, 0, 7), 2);
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripUser, 0, 1), 7);
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripUser, 1, 0), kNone);
}

TEST_F(StripParams, AMovedSourceFeedsTheFirstInsertOfItsChannel)
{
    ASSERT_EQ(ZarnCreateUserInputStrip(0, 1), 0);
    // The chorus goes onto the user strip's channel 0, and the call returns 1.
    ASSERT_EQ(ZarnInsertStereoEffect(StripUser, 0, 0, EffectChorus), 1);
    TakeEvents();
    EXPECT_EQ(ZarnAssignPhysicalInputToStrip(StripUser, 0, 6, 7), 1);
    // User sources 6 and 7 are Ports outputs 10 and 11; the chorus takes them at its inputs 0 and 1.
    EXPECT_TRUE(Connected(AppletPorts, 10, AppletChorus, 0));
    EXPECT_TRUE(Connected(AppletPorts, 11, AppletChorus, 1));
    // The old source, Ports output 4, is left with no connection.
    EXPECT_EQ(ConnectionCount(AppletPorts, FxPortOutput, 4), 0u);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixInputAssigned, VarimixParamBytes(StripUser, 0, 6, 7)}}));
}

// MIDI level 100 set twice posts one event. Counts go by type: mono is 0 since none was created
// here, wave and stereo mix have one each, and type 6 has none.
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
    // Each MIDI send is its amount scaled by the MIDI level and cut to a whole number before
    // dividing. For reverb, 65535 × 32768/65535 gives 32768/65535. For chorus, 1000 × about
    // 0.50001 cuts to 500, so 500/65535.
    EXPECT_DOUBLE_EQ(StripValue(GmChorus, &B::send1Level), std::trunc(1000 * (32768 * kScale)) * kScale);

    // Muting zeroes both sends. Changing the amount or level while muted keeps them at zero.
    ZarnSetStripMute(StripMidi, 0, 1);
    EXPECT_DOUBLE_EQ(StripValue(GmReverb, &B::send1Level), 0.0);
    EXPECT_DOUBLE_EQ(StripValue(GmChorus, &B::send1Level), 0.0);
    ZarnSetStripAuxSendAmount(StripMidi, 0, 0, 40000);
    EXPECT_DOUBLE_EQ(StripValue(GmReverb, &B::send1Level), 0.0) << "muted: the send stays silent";
    ZarnSetStripLevel(StripMidi, 0, 65535);
    EXPECT_DOUBLE_EQ(StripValue(GmReverb, &B::send1Level), 0.0);

    // Unmuting recomputes the sends from the current level 65535 and the stored amounts, giving
    // 40000/65535 and 1000/65535.
    ZarnSetStripMute(StripMidi, 0, 0);
    EXPECT_DOUBLE_EQ(StripValue(GmReverb, &B::send1Level), 40000 * kScale);
    EXPECT_DOUBLE_EQ(StripValue(GmChorus, &B::send1Level), 1000 * kScale);
    EXPECT_EQ(ZarnGetStripAuxSendAmount(StripMidi, 0, 0), 40000) << "the model keeps the unscaled amount";
}

// Each accepted tag posts VarimixUserTag with the strip type and index as words. Thirty characters
// are stored as 19, an empty tag stays empty, and non-ASCII bytes are kept as given.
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
        // The '#' fill shows which bytes the getter wrote.
        std::fill(std::begin(buffer), std::end(buffer), '#');
        // A length of 20 leaves room for 19 characters and the terminator.
        ZarnGetStripUserTag(StripMidi, 0, buffer, 20);
        EXPECT_EQ(std::string(buffer), c.stored);
        EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixUserTag, VarimixParamWords(StripMidi, 0)}}));
    }
    // A 19-byte buffer is one short of that, so the getter writes nothing and every byte stays
    // '#'.
    char small[19];
    std::fill(std::begin(small), std::end(small), '#');
    ZarnGetStripUserTag(StripMidi, 0, small, sizeof small);
    EXPECT_EQ(std::string(small, sizeof small), std::string(19, '#'));

    // Null text, the stereo mix and a user strip that was never created each post nothing.
    ZarnSetStripUserTag(StripMidi, 0, nullptr);
    ZarnSetStripUserTag(StripStereoMix, 0, "x");
    ZarnSetStripUserTag(StripUser, 0, "x");
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(StripParams, TheStereoMixHasNoPanAndTheFixedStripsTakeNoInputs)
{
    // The stereo mix answers kNone for pan and refuses a pan setting.
    EXPECT_EQ(ZarnGetStripPan(StripStereoMix, 0), kNone);
    ZarnSetStripPan(StripStereoMix, 0, 5);
    EXPECT_TRUE(TakeEvents().empty());
    // An unknown type 6 reads level and mute as 0, not kNone.
    EXPECT_EQ(ZarnGetStripLevel(6, 0), 0);
    EXPECT_EQ(ZarnGetStripMute(6, 0), 0);
    // Fixed strips answer their channel as the input: wave channel 1 gives 1, and stereo mix gives
    // 0. MIDI index 2 does not exist, and wave refuses assignment.
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripWave, 0, 1), 1);
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripMidi, 2, 0), kNone);
    EXPECT_EQ(ZarnGetPhysicalInputToStrip(StripStereoMix, 0, 0), 0);
    EXPECT_EQ(ZarnAssignPhysicalInputToStrip(StripWave, 0, 0, 1), 0);
}

} // namespace
