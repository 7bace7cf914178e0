#pragma once
// The snapshot tests' engine: a client's view of the engine (mixer_fixture.h)
// with the default mixer built, the backup snapshot in the test's home, and
// helpers that read and write snapshot files as bytes and count the writes
// of a file.

#include "engine/tests/mixer_fixture.h"

#include "platform/os/files.h"
#include "platform/os/places.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

using Bytes = std::vector<std::uint8_t>;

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

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// "" when equal, else where the two files first differ.
inline std::string Difference(const Bytes& a, const Bytes& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size()) return "";
    auto byte = [](const Bytes& v, std::size_t i) { return i < v.size() ? std::to_string(v[i]) : "end"; };
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at " + std::to_string(at) + ": " + byte(a, at) + " vs " + byte(b, at);
}

// A mixer with something of every section: strips of each kind with tags,
// inserts, aux buses of each kind, record select, meter, card settings, MIDI
// routing, effect values and the stereo mix on other outputs.
inline void BuildBusyMixer()
{
    ASSERT_EQ(ZarnCreateMonoAnalogInputStrip(1), 0);
    ASSERT_EQ(ZarnCreateMonoAnalogInputStrip(3), 1);
    ASSERT_EQ(ZarnCreateStereoDigitalInputStrip(2, 3), 0);
    ASSERT_EQ(ZarnCreateUserInputStrip(4, 5), 0);
    ASSERT_EQ(ZarnCreateUserInputStrip(8, 9), 1);
    ZarnSetStripUserTag(StripMonoAnalog, 0, "Kick");
    ZarnSetStripUserTag(StripMonoAnalog, 1, "\xE9l\xE8ve caf\xE9 \xFF");
    ZarnSetStripUserTag(StripStereoDigital, 0, "");
    ZarnSetStripUserTag(StripUser, 1, "nineteen characters");
    ZarnSetStripLevel(StripMonoAnalog, 1, 12345);
    ZarnSetStripPan(StripStereoDigital, 0, 100);
    ZarnSetStripMute(StripUser, 0, 1);
    ZarnSetStripAuxBusSelect(StripUser, 1, 0, 3);
    ZarnSetStripAuxSendAmount(StripUser, 1, 1, 4321);
    ZarnSetStripLevel(StripMidi, 0, 222);
    ASSERT_EQ(ZarnAddInsertEffect(StripMonoAnalog, 1, 0, 0, EffectDistortion, 0, 0), 1);
    ASSERT_EQ(ZarnAddInsertEffect(StripMonoAnalog, 1, 0, 1, EffectCompressor, 1, 1), 1);
    ASSERT_EQ(ZarnInsertStereoEffect(StripUser, 1, 0, EffectFlanger), 1);
    ASSERT_EQ(ZarnInsertStereoEffect(StripWave, 0, 0, EffectStereoEcho), 1);
    ASSERT_EQ(ZarnAddInsertEffect(StripMidi, 0, 1, 0, EffectShelvingEq1 + 1, 0, 0), 1);
    ZarnAssignAuxBusToStereoEffect(1, EffectPitchShifter);
    ZarnAssignAuxBusToPhysicalOutputPair(2, 0, 2, 3);
    ZarnAssignAuxBusReturnToPhysicalInputPair(2, 0, 0, 2);
    ZarnAssignAuxBusToPhysicalOutputPair(3, 1, 0, 1);
    ZarnAssignAuxBusReturnToPhysicalInputPair(3, 1, 0, 1);
    ZarnSetAuxBusReturnLevel(0, 1000);
    ZarnSetRecordSelectMode(20, 2, 3);
    ZarnSetRecordSelectMode(7, 1, 0);
    ZarnSetRecordLevel(100);
    ZarnAssignPeakMeterToStrip(StripUser, 1);
    ZarnAssignDigitalSource(0, 2);
    ZarnAssignDigitalSource(1, 0);
    ZarnSetAnalogInputGain(0, 0x1234);
    ZarnRouteMidiChannelToUserSource(0, 3, 1);
    ZarnRouteMidiChannelToUserSource(2, 15, 0);
    ZarnSetEffectParam(EffectReverb, 0, 15.5, 1);
    ZarnSetEffectParam(EffectParametricEq1 + 3, 2, -6.0, 1);
    ZarnRouteStereoMixPhysicalOutput(1, 3, 2);
}

template <class Base> class SnapshotFixture : public Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        Engine().backupPath = Path("backup.mxs");
        ASSERT_EQ(ZarnInitialiseToDefaultMixer(), 1);
        Engine().mixerBuilt = TRUE;
        this->TakeEvents();
    }

    static std::string Path(const char* name) { return (places::Home() / name).string(); }

    // The mixer as a snapshot file would hold it.
    static Bytes Image()
    {
        const std::string path = Path("image.mxs");
        EXPECT_EQ(ZarnSaveMixerSnapShot(path.c_str()), VarimixStatusOk);
        return ReadBytes(path);
    }

    // Loads bytes as a snapshot file; the load's status.
    static WORD Load(const Bytes& bytes, int restoreOnError = 0)
    {
        const std::string path = Path("load.mxs");
        WriteBytes(path, bytes);
        return ZarnLoadMixerSnapShot(path.c_str(), restoreOnError);
    }
};

using LinkedSnapshotTest = SnapshotFixture<LinkedMixerTest>;
using UnlinkedSnapshotTest = SnapshotFixture<UnlinkedMixerTest>;
