// The record select state machine, the record level and the peak meter
// read-out on the linked engine: each call's new mode, the dither's
// connections on the host, the event and its lParam.

#include "engine/tests/mixer_fixture.h"

#include "engine/mixcore.h"

#include <functional>

namespace {

using RecordSelectTest = LinkedMixerTest;

constexpr WORD kDither = AppletRecordDither;

// Patches are written as source applet, source port, destination applet, destination port; here a
// ports output feeds a dither input.
Patch IoToDither(WORD portsOut, WORD input)
{
    return {AppletPorts, portsOut, kDither, input};
}
Patch MixerToDither(WORD mixerOut, WORD input)
{
    return {AppletMixer, mixerOut, kDither, input};
}
Patch DitherToIo(WORD output, WORD portsIn)
{
    return {kDither, output, AppletPorts, portsIn};
}
// The mode is split into its low and high bytes, followed by a and b, so a and b are cut to a byte
// each in the event's lParam.
Event RecordEvent(WORD mode, BYTE a, BYTE b)
{
    return {VarimixRecordSelect,
            VarimixParamBytes(static_cast<BYTE>(mode), static_cast<BYTE>(mode >> 8), a, b)};
}

// The dither's host record connections of the start-up graph.
const std::vector<Patch> kHostRecord = {DitherToIo(0, 10), DitherToIo(1, 11)};

// The expected modes trace the getter's encoding. Once mode 10 is set, a source s reads back as
// 10+s (5 gives 15). While the extra host pair is chosen, it reads back as 20+s: mode 20 after
// source 5 gives 25, and mode 20 after source 1 gives 21. A call that leaves the mode unchanged
// posts no event, as in the rows for 12 after 11 and 12 after 15.
TEST_F(RecordSelectTest, TheStateMachineStepByStep)
{
    // Each row starts where the one before it left off.
    struct Step {
        WORD mode, a, b;
        WORD newMode;
        std::vector<Patch> added, removed; // against the start-up graph
        std::vector<Event> events;
    };
    // The host pair maps channel n to ports input 16+n: pair 2,3 gives 18,19 and pair 4,5 gives
    // 22,23.
    const Step steps[] = {
        {1, 0, 0, 1, {MixerToDither(10, 0), MixerToDither(11, 1)}, {}, {RecordEvent(1, 0, 0)}},
        {10, 0, 0, 11, {MixerToDither(10, 0), MixerToDither(11, 1)}, {}, {RecordEvent(10, 0, 0)}},
        {12, 0, 0, 11, {MixerToDither(10, 0), MixerToDither(11, 1)}, {}, {}},
        {5, 0, 1, 15, {IoToDither(16, 0), IoToDither(17, 1)}, {}, {RecordEvent(5, 0, 1)}},
        {20,
         2,
         3,
         25,
         {IoToDither(16, 0), IoToDither(17, 1), DitherToIo(0, 18), DitherToIo(1, 19)},
         kHostRecord,
         {RecordEvent(20, 2, 3)}},
        {12, 0, 0, 15, {IoToDither(16, 0), IoToDither(17, 1)}, {}, {RecordEvent(12, 0, 0)}},
        {12, 0, 0, 15, {IoToDither(16, 0), IoToDither(17, 1)}, {}, {}},
        {1, 0, 0, 11, {MixerToDither(10, 0), MixerToDither(11, 1)}, {}, {RecordEvent(1, 0, 0)}},
        {20,
         4,
         5,
         21,
         {MixerToDither(10, 0), MixerToDither(11, 1), DitherToIo(0, 22), DitherToIo(1, 23)},
         kHostRecord,
         {RecordEvent(20, 4, 5)}},
        // Nothing recorded with the extra host pair: the dither is left unconnected.
        {0, 0, 0, 20, {}, kHostRecord, {RecordEvent(0, 0, 0)}},
        // Mode 20 is source 0 on the extra host pair: choosing the pair again
        // keeps it so, and keeps the dither unconnected.
        {20, 4, 5, 20, {}, kHostRecord, {RecordEvent(20, 4, 5)}},
        {7,
         4,
         0,
         27,
         {IoToDither(12, 0), IoToDither(13, 1), DitherToIo(0, 22), DitherToIo(1, 23)},
         kHostRecord,
         {RecordEvent(7, 4, 0)}},
        {6,
         1,
         0,
         26,
         {IoToDither(22, 0), IoToDither(23, 1), DitherToIo(0, 22), DitherToIo(1, 23)},
         kHostRecord,
         {RecordEvent(6, 1, 0)}},
        {2,
         0,
         0,
         22,
         {IoToDither(0, 0), IoToDither(1, 1), DitherToIo(0, 22), DitherToIo(1, 23)},
         kHostRecord,
         {RecordEvent(2, 0, 0)}},
        {13, 0, 0, 12, {IoToDither(0, 0), IoToDither(1, 1)}, {}, {RecordEvent(13, 0, 0)}},
        {3, 0, 0, 13, {IoToDither(2, 0), IoToDither(3, 1)}, {}, {RecordEvent(3, 0, 0)}},
        {4, 3, 0, 14, {MixerToDither(8, 0), MixerToDither(9, 1)}, {}, {RecordEvent(4, 3, 0)}},
        {0, 0, 0, 10, {}, {}, {RecordEvent(0, 0, 0)}},
    };
    // Added() and Removed() are compared against the start-up graph, not the previous row; only
    // the expected added list is sorted, and removed lists are compared as written.
    for (const Step& s : steps) {
        // Names the row's mode change in any failure, because rows depend on each other and an
        // index alone would not locate it.
        SCOPED_TRACE("mode " + std::to_string(s.mode) + " -> " + std::to_string(s.newMode));
        ZarnSetRecordSelectMode(s.mode, s.a, s.b);
        // The getter reads *a on entry; starting it at 0 picks what this table expects.
        WORD a = 0, b = 0;
        EXPECT_EQ(s.newMode, ZarnGetRecordSelectMode(&a, &b));
        std::vector<Patch> added = s.added;
        std::sort(added.begin(), added.end());
        EXPECT_EQ(added, Added());
        EXPECT_EQ(s.removed, Removed());
        EXPECT_EQ(s.events, TakeEvents());
    }
}

TEST_F(RecordSelectTest, AnExtraHostPairWithItsChannelsSwappedConnectsBoth)
{
    ZarnSetRecordSelectMode(10, 0, 0);
    ZarnSetRecordSelectMode(5, 0, 1);
    ZarnSetRecordSelectMode(20, 2, 3);
    // The swap reaches the patches: a=3 sends dither channel 0 to ports 16+3 = 19, and b=2 sends
    // channel 1 to 18.
    ZarnSetRecordSelectMode(20, 3, 2);
    std::vector<Patch> expected = {IoToDither(16, 0), IoToDither(17, 1), DitherToIo(0, 19),
                                   DitherToIo(1, 18)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Added());
}

TEST_F(RecordSelectTest, TheGetterTellsTheSourcePairOrTheHostPair)
{
    ZarnSetRecordSelectMode(5, 0, 1);
    ZarnSetRecordSelectMode(20, 2, 3);
    // The value of *a going in chooses the report: 10 returns the source pair 0,1, and 0 returns
    // the host pair 2,3. The mode is 25 either way.
    WORD a = 10, b = 0;
    EXPECT_EQ(25, ZarnGetRecordSelectMode(&a, &b));
    EXPECT_EQ(0, a);
    EXPECT_EQ(1, b);
    a = 0;
    EXPECT_EQ(25, ZarnGetRecordSelectMode(&a, &b));
    EXPECT_EQ(2, a);
    EXPECT_EQ(3, b);
}

TEST_F(RecordSelectTest, OutOfRangePairsAreRefusedWithNothingChanged)
{
    ZarnSetRecordSelectMode(1, 0, 0);
    ZarnSetRecordSelectMode(10, 0, 0);
    TakeEvents();
    // Modes 1 then 10 leave the getter at 11; each refused call must keep that 11, the same patch
    // list and an empty event queue.
    const std::vector<Patch> before = Patches();
    // Pairs beyond their tables, one host channel twice, and values beyond the
    // byte a snapshot keeps them in (where the source does not read them).
    const WORD refused[][3] = {{5, 4, 0},  {5, 0, 4},  {6, 2, 0},  {7, 5, 0},   {4, 4, 0},
                               {20, 8, 0}, {20, 0, 8}, {20, 3, 3}, {1, 256, 0}, {2, 0, 0xFFFF}};
    // Each refused call starts from the same state, because none is meant to change anything.
    for (const auto& call : refused) {
        SCOPED_TRACE(std::to_string(call[0]) + " " + std::to_string(call[1]) + " " + std::to_string(call[2]));
        ZarnSetRecordSelectMode(call[0], call[1], call[2]);
        WORD a = 0, b = 0;
        EXPECT_EQ(11, ZarnGetRecordSelectMode(&a, &b));
        EXPECT_EQ(before, Patches());
        EXPECT_TRUE(TakeEvents().empty());
    }
}

TEST_F(RecordSelectTest, RecordingABusFreesItFromItsEffectAndReroutingItEndsTheRecording)
{
    ZarnSetRecordSelectMode(10, 0, 0);
    ASSERT_EQ(1, ZarnAssignAuxBusToStereoEffect(2, EffectReverb));
    TakeEvents();
    // Mode 4 with a=2 records aux bus 2 from mixer outputs 6 and 7; the table's mode 4 with a=3
    // uses 8 and 9.
    ZarnSetRecordSelectMode(4, 2, 0);
    // Recording the bus first posts two routing events for bus 2, then the record select event.
    EXPECT_EQ((std::vector<Event>{{VarimixAuxBusRouting, VarimixParamWords(2, 0)},
                                  {VarimixAuxBusRouting, VarimixParamWords(2, 1)},
                                  RecordEvent(4, 2, 0)}),
              TakeEvents());
    EXPECT_EQ((std::vector<Patch>{MixerToDither(6, 0), MixerToDither(7, 1)}), Added());
    EXPECT_EQ(1, ZarnIsAuxBusConnectedToNothing(2));

    // Sending the bus to outputs ends its recording (mode 14 counts as the bus).
    ASSERT_EQ(1, ZarnAssignAuxBusToPhysicalOutputPair(2, 0, 4, 5));
    WORD a = 0, b = 0;
    // Falls back to 10, the value the table's last row gives for mode 0.
    EXPECT_EQ(10, ZarnGetRecordSelectMode(&a, &b));
    EXPECT_EQ((std::vector<Patch>{{AppletMixer, 6, AppletAnalogOutputWire0 + 4, 0},
                                  {AppletMixer, 7, AppletAnalogOutputWire0 + 5, 0}}),
              Added());
}

TEST_F(RecordSelectTest, StripRemovalAndAFreedReturnKeepTheRecordSourceOnTheirInputs)
{
    ZarnSetRecordSelectMode(10, 0, 0);
    ASSERT_EQ(0, ZarnCreateMonoAnalogInputStrip(0));
    ZarnSetRecordSelectMode(5, 0, 1);
    ASSERT_EQ(1, ZarnRemoveMonoAnalogInputStrip(0));
    // The dither still reads ports 16 and 17 after the strip on input 0 is removed.
    EXPECT_EQ((std::vector<Patch>{IoToDither(16, 0), IoToDither(17, 1)}), Added());

    ASSERT_EQ(1, ZarnAssignAuxBusReturnToPhysicalInputPair(0, 0, 0, 1));
    ZarnAssignAuxBusReturnToNothing(0);
    // The same list after the return is assigned and freed again: the record source was not moved.
    EXPECT_EQ((std::vector<Patch>{IoToDither(16, 0), IoToDither(17, 1)}), Added());
}

TEST_F(RecordSelectTest, RecordLevelGoesToTheDither)
{
    ZarnSetRecordLevel(49152);
    EXPECT_EQ(49152, ZarnGetRecordLevel());
    // The level is stored on the dither as a fraction of 65535, here 49152/65535 = 0.75, while the
    // event carries the raw word.
    EXPECT_DOUBLE_EQ(49152 / 65535.0, fxtest::Value(Engine().recordDitherLevel));
    EXPECT_EQ((std::vector<Event>{{VarimixRecordLevel, 49152}}), TakeEvents());
}

using PeakMeterReadTest = LinkedMixerTest;

TEST_F(PeakMeterReadTest, PeaksAreTheMetersDecibelsWithoutTheirSign)
{
    constexpr FxRegisterId kHold = 0x8001;
    // The hold register is written directly on the simulated DSP to set what the next read-out
    // sees.
    ASSERT_TRUE(dsp_->SetRegister(Handle(AppletPeakMeterLeft), kHold, 0x7FFFFFFF)); // full scale
    ASSERT_TRUE(dsp_->SetRegister(Handle(AppletPeakMeterRight), kHold, 0x40000000));
    WORD left = 999, right = 999;
    ZarnTriggerAndGetPeakMeterValues(&left, &right);
    EXPECT_EQ(0, left);
    EXPECT_EQ(92, right); // half scale: 93 dB down, cut towards zero
    // Fetched and reset: silence now.
    ZarnTriggerAndGetPeakMeterValues(&left, &right);
    // Reading resets the hold, so the next read returns 186 on both sides.
    EXPECT_EQ(186, left);
    EXPECT_EQ(186, right);

    // Without the effects (no card, or a card disabled) the meters read
    // silence, not full scale, and the DSP is not asked.
    Engine().effectsLoaded = FALSE;
    ASSERT_TRUE(dsp_->SetRegister(Handle(AppletPeakMeterLeft), kHold, 0x7FFFFFFF));
    left = right = 0;
    ZarnTriggerAndGetPeakMeterValues(&left, &right);
    EXPECT_EQ(186, left);
    EXPECT_EQ(186, right);
    EXPECT_EQ(0x7FFFFFFFu, dsp_->Register(Handle(AppletPeakMeterLeft), kHold)); // untouched
    Engine().effectsLoaded = TRUE;
}

TEST_F(PeakMeterReadTest, TheTapWatchesAStripTheMixOrNothing)
{
    ASSERT_EQ(0, ZarnCreateMonoAnalogInputStrip(3));
    // Strip 0 on input 3 taps ports output 25, which also feeds mixer input 6.
    ZarnAssignPeakMeterToStrip(StripMonoAnalog, 0);
    std::vector<Patch> input3 = {{AppletPorts, 25, AppletPeakMeterLeft, 0},
                                 {AppletPorts, 25, AppletPeakMeterRight, 0},
                                 IoToMixer(25, 6)};
    std::sort(input3.begin(), input3.end());
    EXPECT_EQ(input3, Added());
    ASSERT_EQ(1, ZarnAddInsertEffect(StripMonoAnalog, 0, 0, 0, EffectDistortion, 1, 0));
    // Once an insert is added, the meters follow it and read the distortion output instead of the
    // raw input.
    EXPECT_TRUE(Connected(AppletDistortion, 0, AppletPeakMeterLeft, 0));
    EXPECT_TRUE(Connected(AppletDistortion, 0, AppletPeakMeterRight, 0));

    ZarnAssignPeakMeterToStrip(StripStereoMix, 0);
    EXPECT_TRUE(Connected(AppletMixer, 0, AppletPeakMeterLeft, 0));
    EXPECT_TRUE(Connected(AppletMixer, 1, AppletPeakMeterRight, 0));
    // Moving the tap to the mix leaves the distortion with a single output connection; its meter
    // links are gone.
    EXPECT_EQ(1u, ConnectionCount(AppletDistortion, FxPortOutput, 0));

    ZarnAssignPeakMeterToStrip(kNone, 0);
    EXPECT_EQ(0u, ConnectionCount(AppletPeakMeterLeft, FxPortInput, 0));
    EXPECT_EQ(0u, ConnectionCount(AppletPeakMeterRight, FxPortInput, 0));
    WORD index = 9;
    // Clearing the tap disconnects both meters but the getter still reports the last strip
    // assigned, the stereo mix at index 0.
    EXPECT_EQ(StripStereoMix, ZarnGetStripPeakMeterAssignedTo(&index));
    EXPECT_EQ(0, index);

    // A strip that does not exist would tap nothing: refused, nothing changes.
    for (const auto& [type, strip] : {std::pair<WORD, WORD>{StripUser, 2},
                                      {StripMonoAnalog, 1},
                                      {StripStereoMix, 1},
                                      {StripWave, 1},
                                      {6, 0},
                                      {0xFFFE, 0}}) {
        ZarnAssignPeakMeterToStrip(type, strip);
        EXPECT_EQ(0u, ConnectionCount(AppletPeakMeterLeft, FxPortInput, 0)) << type << "/" << strip;
        EXPECT_EQ(StripStereoMix, ZarnGetStripPeakMeterAssignedTo(&index)) << type << "/" << strip;
        EXPECT_EQ(0, index);
    }
    // The tap itself announces nothing: only the strip and its insert were posted.
    EXPECT_EQ((std::vector<Event>{{VarimixStripCreated, VarimixParamWords(StripMonoAnalog, 0)},
                                  {VarimixInsertAdded, VarimixParamBytes(StripMonoAnalog, 0, 0, 0)}}),
              TakeEvents());
}

} // namespace
