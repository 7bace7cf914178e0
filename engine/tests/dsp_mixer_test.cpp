// The DSP mixer binding and its setters: each setter selects the strip it
// addresses and puts one value, which the mixer applet turns into its gain,
// send-level and master registers and its aux-send program words.

#include "engine/tests/fxlink_fixture.h"
#include "engine/tests/mixer_strip_choices.h"

#include "engine/dsp/dsp_mixer.h"
#include "engine/mixcore.h"

#include <cmath>
#include <functional>
#include <string>

namespace {


// The 1.31 register value of a gain 0..1.
DWORD Fraction(double x)
{
    // Scales by 2^31 - 1 and truncates toward zero. Fraction(1.0) is 0x7FFFFFFF, Fraction(0.5) is
    // 0x3FFFFFFF, and Fraction(0) is 0.
    return static_cast<DWORD>(std::trunc(x * 2147483647.0));
}

// Each test starts from the linked engine; the mixer program's handle is cached for the register
// and instruction readers.
class DspMixerTest : public LinkedEngineTest {
  protected:
    void SetUp() override
    {
        LinkedEngineTest::SetUp();
        // Returns if the base set-up failed fatally, so Handle is not asked for an applet of an
        // engine that was never built.
        if (HasFatalFailure()) return;
        mixer_ = Handle(AppletMixer);
    }

    // A null parameter reads as NaN, which never compares equal, so an unbound parameter fails the
    // check instead of being dereferenced.
    static double Value(IFxParam* param) { return param ? fxtest::Value(param) : NAN; }
    // The strip selection's value is the choice index the next per-strip put is addressed to.
    static double Selection() { return Value(Engine().mixer.stripSelection); }

    DWORD Register(DWORD reg) const { return dsp_->Register(mixer_, reg); }

    // Operand 1 and operand 4 of a mixer program instruction.
    WORD Operand1(DWORD index) const
    {
        // An instruction index that doesn't exist reads as a default FxInstruction instead of
        // throwing, so the test fails on the compare.
        return dsp_->Instruction(mixer_, index).value_or(FxInstruction{}).operand1;
    }
    WORD Operand4(DWORD index) const
    {
        return dsp_->Instruction(mixer_, index).value_or(FxInstruction{}).operand4;
    }

    FxProgramHandle mixer_ = 0;
};

TEST_F(DspMixerTest, BindsTheElevenParametersAndTheBaseChoices)
{
    const MixerAppletBinding& m = Engine().mixer;
    EXPECT_EQ(Instance(AppletMixer), m.applet);
    const std::pair<IFxParam*, const char16_t*> params[] = {
        {m.masterVolumeLeft, u"Master Volume Left"},
        {m.masterVolumeRight, u"Master Volume Right"},
        {m.masterMute, u"Master Mute"},
        {m.stripSelection, u"Strip Selection"},
        {m.mute, u"Mute"},
        {m.level, u"Level"},
        {m.balance, u"Balance"},
        {m.send1Assign, u"Send 1 Assign"},
        {m.send2Assign, u"Send 2 Assign"},
        {m.send1Level, u"Send 1 Level"},
        {m.send2Level, u"Send 2 Level"},
    };
    for (const auto& [param, name] : params) {
        // ASSERT stops at the first unbound parameter; the UTF-16 name is converted only for the
        // failure message.
        ASSERT_NE(nullptr, param) << WideToUtf8(name);
        EXPECT_EQ(name, fxtest::Name(param));
    }
    // The per-kind setters add the strip number to these base choices. For example, analog strip 2
    // selects Analog1 + 2.
    EXPECT_EQ(Analog1, m.choices.analog1);
    EXPECT_EQ(Digital1, m.choices.digital1);
    EXPECT_EQ(Wave, m.choices.wave);
    EXPECT_EQ(Midi, m.choices.midi);
    EXPECT_EQ(Fx1, m.choices.fx1);
    EXPECT_EQ(GmReverb, m.choices.gmReverb);
    EXPECT_EQ(GmChorus, m.choices.gmChorus);
    EXPECT_EQ(AuxReturn1, m.choices.auxReturn1);
}

// One setter call and what it must leave: the selected strip, the value of
// the parameter it puts, and the mixer registers that value reaches (every
// strip starts at level 1, centre balance, unmuted; the rows run in order,
// so a row sees the level an earlier row put on its strip).
struct SetterCase {
    const char* name;
    std::function<void()> call;
    LONG selection;
    // A pointer to the binding member that the setter puts, read through Engine().mixer.*param.
    IFxParam* MixerAppletBinding::*param;
    double value;
    std::vector<std::pair<DWORD, DWORD>> registers;
};

// 32768 on the 0..65535 scale, a little above one half; the setters divide by 65535 in this way.
constexpr double kHalf = 32768.0 / 65535.0;

// Balance maps b to (b - 32768) / 32768: 0 gives -1, 16384 gives -0.5, 49152 gives 0.5, and 65535
// gives 32767/32768. A positive balance scales the left register by 1 - balance and a negative one
// scales the right. The analog and digital strip levels appear shifted right by 2; the wave, MIDI
// and user strip levels do not.
const SetterCase kSetterCases[] = {
    {"AnalogLevel",
     [] { SetDspAnalogStripLevel(2, 32768); },
     Analog1 + 2,
     &MixerAppletBinding::level,
     kHalf,
     {{0x8030, Fraction(kHalf) >> 2}, {0x8032, Fraction(kHalf) >> 2}}},
    {"AnalogBalanceLeft",
     [] { SetDspAnalogStripBalance(2, 0); },
     Analog1 + 2,
     &MixerAppletBinding::balance,
     -1.0,
     {{0x8030, Fraction(kHalf) >> 2}, {0x8032, 0}}}, // the level of the row before
    {"AnalogMute",
     [] { SetDspAnalogStripMute(3, 1); },
     Analog1 + 3,
     &MixerAppletBinding::mute,
     1,
     {{0x8038, 0}, {0x803A, 0}}},
    {"DigitalLevel",
     [] { SetDspDigitalStripLevel(1, 0); },
     Digital1 + 1,
     &MixerAppletBinding::level,
     0.0,
     {{0x8048, 0}, {0x804A, 0}}},
    {"DigitalBalanceRight",
     [] { SetDspDigitalStripBalance(0, 65535); },
     Digital1,
     &MixerAppletBinding::balance,
     0.999969482421875,
     {{0x8040, Fraction(1.0 - 0.999969482421875) >> 2}, {0x8042, Fraction(1.0) >> 2}}},
    {"DigitalMute",
     [] { SetDspDigitalStripMute(0, 1); },
     Digital1,
     &MixerAppletBinding::mute,
     1,
     {{0x8040, 0}, {0x8042, 0}}},
    {"WaveLevel",
     [] { SetDspWaveStripLevel(16384); },
     Wave,
     &MixerAppletBinding::level,
     16384.0 / 65535.0,
     {{0x8018, Fraction(16384.0 / 65535.0)}, {0x801A, Fraction(16384.0 / 65535.0)}}},
    {"WaveBalance",
     [] { SetDspWaveStripBalance(49152); },
     Wave,
     &MixerAppletBinding::balance,
     0.5,
     {{0x8018, Fraction(0.5 * 16384.0 / 65535.0)}, {0x801A, Fraction(16384.0 / 65535.0)}}},
    {"WaveMute",
     [] { SetDspWaveStripMute(1); },
     Wave,
     &MixerAppletBinding::mute,
     1,
     {{0x8018, 0}, {0x801A, 0}}},
    {"MidiLevel",
     [] { SetDspMidiStripLevel(65535); },
     Midi,
     &MixerAppletBinding::level,
     1.0,
     {{0x8010, Fraction(1.0)}, {0x8012, Fraction(1.0)}}},
    {"MidiBalance",
     [] { SetDspMidiStripBalance(16384); },
     Midi,
     &MixerAppletBinding::balance,
     -0.5,
     {{0x8010, Fraction(1.0)}, {0x8012, Fraction(0.5)}}},
    {"MidiMute",
     [] { SetDspMidiStripMute(1); },
     Midi,
     &MixerAppletBinding::mute,
     1,
     {{0x8010, 0}, {0x8012, 0}}},
    {"UserLevel",
     [] { SetDspUserStripLevel(4, 32768); },
     Fx1 + 4,
     &MixerAppletBinding::level,
     kHalf,
     {{0x8070, Fraction(kHalf)}, {0x8072, Fraction(kHalf)}}},
    {"UserBalance",
     [] { SetDspUserStripBalance(0, 0); },
     Fx1,
     &MixerAppletBinding::balance,
     -1.0,
     {{0x8050, Fraction(1.0)}, {0x8052, 0}}},
    {"UserMute",
     [] { SetDspUserStripMute(2, 1); },
     Fx1 + 2,
     &MixerAppletBinding::mute,
     1,
     {{0x8060, 0}, {0x8062, 0}}},
    {"MidiSecondSendLevel",
     [] { SetDspStripSendLevel(StripMidi, 0, 1, 65535); },
     GmChorus,
     &MixerAppletBinding::send1Level,
     1.0,
     {{0x8016, Fraction(1.0)}}},
    {"MidiFirstSendLevel",
     [] { SetDspStripSendLevel(StripMidi, 0, 0, 32768); },
     GmReverb,
     &MixerAppletBinding::send1Level,
     kHalf,
     {{0x8014, Fraction(kHalf)}}},
    {"AnalogSecondSendLevel",
     [] { SetDspStripSendLevel(StripMonoAnalog, 1, 1, 65535); },
     Analog1 + 1,
     &MixerAppletBinding::send2Level,
     1.0,
     {{0x802E, Fraction(1.0)}}},
    {"DigitalFirstSendLevel",
     [] { SetDspStripSendLevel(StripStereoDigital, 1, 0, 32768); },
     Digital1 + 1,
     &MixerAppletBinding::send1Level,
     kHalf,
     {{0x804C, Fraction(kHalf)}}},
    {"WaveSecondSendLevel",
     [] { SetDspStripSendLevel(StripWave, 0, 1, 65535); },
     Wave,
     &MixerAppletBinding::send2Level,
     1.0,
     {{0x801E, Fraction(1.0)}}},
    {"UserFirstSendLevel",
     [] { SetDspStripSendLevel(StripUser, 3, 0, 65535); },
     Fx1 + 3,
     &MixerAppletBinding::send1Level,
     1.0,
     {{0x806C, Fraction(1.0)}}},
    {"AuxReturnLevel",
     [] { SetDspAuxReturnLevel(3, 32768); },
     AuxReturn1 + 3,
     &MixerAppletBinding::level,
     kHalf,
     {{0x807E, Fraction(kHalf)}}},
};

TEST_F(DspMixerTest, StripSettersSelectThenPut)
{
    for (const SetterCase& c : kSetterCases) {
        SCOPED_TRACE(c.name);
        // The rows share the engine's state, so each row sees what the rows before it left.
        c.call();
        EXPECT_EQ(c.selection, Selection());
        EXPECT_DOUBLE_EQ(c.value, Value(Engine().mixer.*c.param));
        for (const auto& [reg, value] : c.registers) {
            // The engine's level/65535 may differ from value/65535 in the last bit.
            EXPECT_NEAR(value, Register(reg), 1.0) << std::hex << "register 0x" << reg;
        }
    }
}

TEST_F(DspMixerTest, MasterSettersLeaveTheSelectionAlone)
{
    // Selects Fx1 + 1 first, so the checks can show the master setters leave that selection alone.
    SetDspUserStripLevel(1, 0);
    SetDspMasterVolumeLeft(32768);
    SetDspMasterVolumeRight(0);
    EXPECT_EQ(Fx1 + 1, Selection());
    EXPECT_DOUBLE_EQ(kHalf, Value(Engine().mixer.masterVolumeLeft));
    EXPECT_NEAR(Fraction(kHalf), Register(0x800C), 1.0);
    EXPECT_EQ(0u, Register(0x800E));

    // Mute zeroes 0x800C; unmuting brings back the half volume, so the volume is kept apart from
    // the register.
    SetDspMasterMute(1);
    EXPECT_EQ(1.0, Value(Engine().mixer.masterMute));
    EXPECT_EQ(0u, Register(0x800C));
    SetDspMasterMute(0);
    EXPECT_NEAR(Fraction(kHalf), Register(0x800C), 1.0);
    EXPECT_EQ(Fx1 + 1, Selection());
}

// A send joins bus n: its two send instructions write the bus's sum word,
// which the bus's two output instructions (120 + 2n, 121 + 2n) read.
TEST_F(DspMixerTest, SendAssignsJoinTheBus)
{
    // sendLeft is the index of the strip's left send instruction; the right send is the
    // instruction after it.
    struct AssignCase {
        const char* name;
        std::function<void()> call;
        LONG selection;
        IFxParam* MixerAppletBinding::*param;
        WORD bus;
        DWORD sendLeft;
    } cases[] = {
        {"DigitalSecondSend", [] { SetDspStripSendAssign(StripStereoDigital, 1, 1, 3); }, Digital1 + 1,
         &MixerAppletBinding::send2Assign, 3, 66},
        {"MidiSecondSend", [] { SetDspStripSendAssign(StripMidi, 0, 1, 2); }, GmChorus,
         &MixerAppletBinding::send1Assign, 2, 6},
        {"AnalogFirstSend", [] { SetDspStripSendAssign(StripMonoAnalog, 0, 0, 3); }, Analog1,
         &MixerAppletBinding::send1Assign, 3, 21},
        {"UserSecondSend", [] { SetDspStripSendAssign(StripUser, 4, 1, 0); }, Fx1 + 4,
         &MixerAppletBinding::send2Assign, 0, 106},
    };
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(c.selection, Selection());
        EXPECT_EQ(c.bus, Value(Engine().mixer.*c.param));
        // The bus's output instructions are 120 + 2 * bus; for bus 3 they are 126 and 127.
        const DWORD out = 120 + 2u * c.bus;
        // The output reads the word that the send writes, which is how the send joins the bus.
        EXPECT_EQ(Operand1(out), Operand4(c.sendLeft));
        EXPECT_EQ(Operand1(out + 1), Operand4(c.sendLeft + 1));
        EXPECT_NE(0x0040, Operand1(out)); // the bus has a member: its output reads the sum
    }
}

TEST_F(DspMixerTest, NothingReachesTheDspWithoutTheCardOrTheEffects)
{
    // Sets a known selection, Analog1, before the DSP is cut off.
    SetDspAnalogStripLevel(0, 0);
    const double selection = Selection();
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "card disabled" : "effects not loaded");
        // Pass 0 disables only the card and pass 1 unloads only the effects, so each condition is
        // shown to block on its own.
        Engine().cardEnabled = which != 0;
        Engine().effectsLoaded = which == 0;
        // Clears the log so only the calls made in this pass are checked.
        dsp_->ClearCalls();
        for (const SetterCase& c : kSetterCases)
            c.call();
        SetDspMasterVolumeLeft(0);
        SetDspMasterMute(1);
        SetDspStripSendAssign(StripMonoAnalog, 0, 0, 3);
        EXPECT_TRUE(dsp_->Calls().empty());
        EXPECT_EQ(selection, Selection());
    }
    // Turns both flags back on so the engine is left as the fixture built it.
    Engine().cardEnabled = TRUE;
    Engine().effectsLoaded = TRUE;
}

TEST_F(DspMixerTest, NumbersOutsideAKindReachNoOtherStrip)
{
    SetDspAnalogStripLevel(0, 0);
    dsp_->ClearCalls();
    // Each number is one past its kind. Added to the base, it would land on the next kind's first
    // choice; instead, no DSP call is made and the selection stays on Analog1.
    SetDspAnalogStripLevel(4, 65535);                  // would be "Digital 1"
    SetDspDigitalStripMute(2, 1);                      // would be "Fx 1"
    SetDspUserStripBalance(5, 0);                      // would be "Aux Return 1"
    SetDspAuxReturnLevel(4, 65535);                    // past the list
    SetDspStripSendLevel(StripWave, 1, 0, 65535);      // would be "Analog 1"
    SetDspStripSendAssign(StripMonoAnalog, 0, 2, 1);   // no third send
    SetDspStripSendLevel(StripStereoMix, 0, 0, 65535); // the stereo mix has no sends
    EXPECT_TRUE(dsp_->Calls().empty());
    EXPECT_EQ(Analog1, Selection());
}

TEST_F(DspMixerTest, MissingBaseChoiceSelectsNothing)
{
    // As after a binding that did not find "Fx 1": the user strips are not
    // put onto whatever choice 0 is.
    Engine().mixer.choices.fx1 = -1;
    SetDspAnalogStripLevel(0, 0);
    dsp_->ClearCalls();
    SetDspUserStripLevel(0, 65535);
    EXPECT_TRUE(dsp_->Calls().empty());
    EXPECT_EQ(Analog1, Selection());
}

} // namespace
