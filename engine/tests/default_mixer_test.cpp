// The mixer reset and the default mixer on the linked engine: a busy mixer
// goes back to the default with one event, the stereo mix levels stay, the
// backup is written once, and an effect on an aux bus stays fully wet.

#include "engine/tests/snapshot_test_support.h"

#include "engine/mixer/default_mixer.h"

namespace {

using DefaultMixer = LinkedSnapshotTest;

TEST_F(DefaultMixer, TheResetWritesNoBackupAndTheDefaultMixerAndALoadWriteItOnce)
{
    BuildBusyMixer();
    const Bytes busy = Image();
    FileWrites backup("backup.mxs");
    ResetMixer();
    EXPECT_EQ(ZarnGetStripCount(StripUser), 0);
    EXPECT_EQ(backup.Take(), 0) << "during the reset";
    ASSERT_EQ(ZarnCreateMonoAnalogInputStrip(0), 0);
    EXPECT_EQ(backup.Take(), 1) << "after the reset, changes write it again";

    ASSERT_EQ(ZarnInitialiseToDefaultMixer(), 1);
    EXPECT_EQ(backup.Take(), 1) << "the default mixer";
    EXPECT_EQ(Load(busy), VarimixStatusOk);
    EXPECT_EQ(backup.Take(), 1) << "a load";
    ASSERT_EQ(ZarnInitialiseToDefaultMixer(), 1);
    backup.Take();
    // The mixer before it comes back only when the load fails; a load that
    // succeeds leaves the backup on the loaded mixer, written once.
    EXPECT_EQ(Load(busy, 1), VarimixStatusOk);
    EXPECT_EQ(backup.Take(), 1) << "a load that keeps the mixer before it";
    EXPECT_EQ(ReadBytes(Path("backup.mxs")), busy);
    EXPECT_EQ(Load(Bytes(busy.begin(), busy.begin() + 100), 1), VarimixStatusBadFileOrCannotCreate);
    EXPECT_EQ(backup.Take(), 1) << "a failed load that keeps the mixer before it";
    EXPECT_EQ(ReadBytes(Path("backup.mxs")), busy);
}

TEST_F(DefaultMixer, ABusyMixerGoesBackToTheDefaultWithOneEvent)
{
    const Bytes defaults = Image();
    BuildBusyMixer();
    ZarnSetStereoMixLevel(0, 777);
    TakeEvents();
    std::filesystem::remove(Path("backup.mxs"));

    ASSERT_EQ(ZarnInitialiseToDefaultMixer(), 1);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixDefaultMixerSet, 0}}));
    for (WORD type : {StripMonoAnalog, StripStereoDigital, StripUser})
        EXPECT_EQ(ZarnGetStripCount(type), 0) << type;
    for (WORD type : {StripWave, StripMidi})
        for (WORD channel = 0; channel < 2; ++channel)
            EXPECT_EQ(ZarnGetStripInsertCount(type, 0, channel), 0) << type << "/" << channel;
    EXPECT_EQ(ZarnGetAuxBusEffect(0), EffectReverb);
    EXPECT_EQ(ZarnGetAuxBusEffect(1), EffectChorus);
    for (WORD bus : {2, 3}) {
        EXPECT_NE(ZarnIsAuxBusConnectedToNothing(bus), 0);
        EXPECT_NE(ZarnIsAuxBusReturnConnectedToNothing(bus), 0);
    }
    EXPECT_NE(ZarnIsPhysicalMonoAnalogInputFree(0), 0) << "the aux return's inputs are free again";
    EXPECT_NE(ZarnIsPhysicalMonoDigitalInputFree(1), 0);
    EXPECT_EQ(ZarnGetMidiChannelUserSource(0, 3), kNone);
    EXPECT_EQ(ZarnGetStereoMixLevel(0), 777) << "not part of the default mixer";

    const Bytes backup = ReadBytes(Path("backup.mxs"));
    ZarnSetStereoMixLevel(0, Engine().stereoMix->rightLevel);
    // Nothing of the busy mixer is left behind, not even in fields that mean
    // nothing in the default (buses 2 and 3 were sent to outputs and
    // returned from inputs, record select used an extra host pair).
    Bytes expected = defaults;
    EXPECT_EQ(Difference(Image(), expected), "");
    expected[917] = 777 & 0xFF; // the stereo mix's left level when the backup was written
    expected[918] = 777 >> 8;
    EXPECT_EQ(Difference(backup, expected), "") << "the backup follows the default mixer";
}

TEST_F(DefaultMixer, AnEffectOnAnAuxBusStaysFullyWetAfterDefaultsAndLoads)
{
    const double chorusDefault = Engine().effectParamCache[EffectChorus][6];
    EXPECT_NE(chorusDefault, 100.0);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectChorus, 6), 100.0) << "the DSP runs bus 1's chorus fully wet";

    ZarnSetEffectParam(EffectChorus, 6, 30.0, 1);
    const Bytes saved = Image();
    ZarnAssignAuxBusToNothing(1);
    ZarnSetEffectParam(EffectChorus, 6, 30.0, 1);
    ASSERT_EQ(Load(saved), VarimixStatusOk);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectChorus, 6), 100.0);
    EXPECT_DOUBLE_EQ(Engine().effectParamCache[EffectChorus][6], 30.0)
        << "the file's value stays the client's";

    // A client's wet mix for the bus's effect is kept for an insert, not put.
    TakeEvents();
    ZarnSetEffectParam(EffectChorus, 6, 45.0, 1);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectChorus, 6), 100.0);
    EXPECT_DOUBLE_EQ(Engine().effectParamCache[EffectChorus][6], 45.0);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixEffectParam, VarimixParamWords(EffectChorus, 6)}}));
    ZarnAssignAuxBusToNothing(1);
    ASSERT_EQ(ZarnInsertStereoEffect(StripWave, 0, 0, EffectChorus), 1);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectChorus, 6), 45.0);
}

} // namespace
