// The mixer reset and the default mixer on the linked engine: a busy mixer
// goes back to the default with one event, the stereo mix levels stay, the
// backup is written once, and an effect on an aux bus stays fully wet.

#include "engine/tests/snapshot_test_support.h"

#include "engine/mixer/default_mixer.h"

#include "platform/os/files.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using DefaultMixer = LinkedSnapshotTest;

// Counts the times a file of the test's home is written: every write of a
// snapshot renames a complete temporary file over it. The temporaries'
// names are unique, so their moves are never folded into one event as
// repeated moves onto the same name may be.
class FileWrites {
  public:
    explicit FileWrites(const std::string& name) : name_(name)
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, places::Home().c_str(), IN_MOVED_FROM);
    }
    ~FileWrites() { close(fd_); }
    int Take()
    {
        int writes = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len && IsReplaceTemporaryOf(event->name, name_)) ++writes;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return writes;
    }

  private:
    std::string name_;
    int fd_ = -1;
};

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
