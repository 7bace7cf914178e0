// Mixer and effect snapshot files: the default mixer's exact bytes, loading
// what was saved, the file errors, malformed files refused with the mixer and
// the backup unchanged, minor version 1, effect snapshots, a save killed
// half-way and the temporary it leaves, and the files' modes (private below
// the home, elsewhere the replaced file's or the umask's).

#include "engine/tests/snapshot_test_support.h"

#include "platform/os/files.h"
#include "platform/registry/ini.h"
#include "platform/registry/registry.h"
#include "platform/testing/file_text.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// The file format spelled out field by field, independent of the engine's writer.
struct FileBuilder {
    // Writes the file format field by field, independently of the engine's writer.
    Bytes bytes;
    FileBuilder& Byte(unsigned v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Little-endian: U16(0x1234) writes 0x34 then 0x12, and U32 writes its low half first.
    FileBuilder& U16(unsigned v) { return Byte(v & 0xFF).Byte(v >> 8); }
    FileBuilder& U32(unsigned v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // Copies the double's bit pattern into an integer and writes it least significant byte first,
    // matching the U16 and U32 byte order.
    FileBuilder& Double(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<unsigned>(bits >> (8 * i)) & 0xFF);
        return *this;
    }
    FileBuilder& Text(const std::string& text)
    {
        // Writes a one-byte length, then the characters without a terminator; lengths up to 255
        // fit that byte.
        Byte(static_cast<unsigned>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Writes no length and no terminator. The 23-character signature is written this way, which is
    // why the version starts at offset 23.
    FileBuilder& Chars(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

constexpr char kSignature[] = "Qor Zarn Mixer Snapshot";

// The default mixer's file with the effects not linked (every effect record empty).
Bytes DefaultMixerWithoutEffects()
{
    FileBuilder f;
    // The two version bytes follow the signature: major first, then minor. The malformed cases
    // change each of them alone.
    f.Chars(kSignature).Byte(0).Byte(2);
    // Each channel strip takes 16 bytes plus two insert counts, 18 in all, which puts Wave at 25
    // and MIDI at 43.
    for (const char* tag : {"Wave", "MIDI"}) {
        f.U16(30000).U16(32768).Byte(0).Text(tag).Byte(0).U16(65535).Byte(1).U16(65535);
        f.Byte(0).Byte(0); // no inserts on either channel
    }
    f.Byte(0).Byte(0).Byte(0); // no mono, digital or user strips
    // Bus 0 on the reverb, bus 1 on the chorus, buses 2 and 3 on nothing.
    f.Byte(1).U16(0).Byte(0).Byte(1).Byte(1).Byte(0).Byte(1).U16(65535);
    f.Byte(1).U16(1).Byte(0).Byte(1).Byte(1).Byte(0).Byte(1).U16(65535);
    // Each aux bus record is 10 bytes, so the four buses span 64 to 104.
    for (int bus = 2; bus < 4; ++bus) // never assigned: the fields keep their 0xFFFF
        f.Byte(0).U16(0xFFFF).Byte(255).Byte(255).Byte(0).Byte(255).Byte(255).U16(65535);
    f.Byte(11).Byte(0).Byte(0).Byte(0).Byte(0).U16(49152); // record mix to the host record inputs
    f.Byte(5).Byte(0);                                     // peak meter on the stereo mix
    f.Byte(1).Byte(2);                                     // digital sources
    f.U16(49152).U16(49152);                               // analog gains
    // Three devices of 16 channels at two bytes each make 96 bytes, from 119 to 215.
    for (int entry = 0; entry < 3 * 16; ++entry)
        f.U16(0xFFFF); // every MIDI channel on the submix
    f.U16(16);
    // Each empty record is 8 bytes (id, 32-bit tag, value count), so the count plus 16 records
    // make 130 bytes. The stereo mix then starts at 345 and the file ends at 354.
    for (unsigned effect = 0; effect < 16; ++effect)
        f.U16(effect).U32(0).U16(0);
    f.Byte(1).Byte(0).Byte(0).Byte(1).U16(0).U16(0).Byte(0); // stereo mix on analog 0 and 1
    return f.bytes;
}

// Where each section of a default mixer file starts (no strips); the stereo
// mix is the last 9 bytes.
constexpr std::size_t kVersionAt = 23, kWaveAt = 25, kMidiAt = 43, kPoolsAt = 61, kAuxAt = 64,
                      kRecordAt = 104, kMeterAt = 111, kSourcesAt = 113, kGainsAt = 115, kMidiRoutingAt = 119,
                      kEffectsAt = 215;

TEST_F(LinkedSnapshotTest, TheDefaultMixerWithEffectsSavesReloadsAndSavesTheSameBytes)
{
    const Bytes saved = Image();
    ASSERT_EQ(saved.size(), 922u);
    // The reverb's record: id 0, tag 0, seven values, Decay Time 8 s first.
    const Bytes reverb = FileBuilder{}.U16(0).U32(0).U16(7).Double(8.0).bytes;
    // The reverb's record is the first one, just after the two-byte effect count.
    EXPECT_TRUE(std::equal(reverb.begin(), reverb.end(), saved.begin() + kEffectsAt + 2));

    EXPECT_EQ(Load(saved), VarimixStatusOk);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixMixerSnapshotLoaded, 0}}));
    EXPECT_EQ(Difference(Image(), saved), "");
    // The second file name is the system backup, which the load is expected to rewrite to match.
    EXPECT_EQ(Difference(ReadBytes(Path("backup.mxs")), saved), "")
        << "a load leaves the backup on the loaded mixer";
}

TEST_F(UnlinkedSnapshotTest, TheDefaultMixerWithoutEffectsSavesToItsExactBytes)
{
    const Bytes saved = Image();
    EXPECT_EQ(saved.size(), 354u);
    Bytes expected = DefaultMixerWithoutEffects();
    // The stereo mix levels are not the default mixer's: they keep their values.
    std::copy(saved.end() - 5, saved.end() - 1, expected.end() - 5);
    EXPECT_EQ(Difference(saved, expected), "");
}

TEST_F(LinkedSnapshotTest, ABusyMixerSavesResetsLoadsAndSavesTheSameBytes)
{
    BuildBusyMixer();
    ZarnSetInsertBypassState(StripUser, 1, 0, 0, 1);
    const Bytes saved = Image();
    ASSERT_EQ(ZarnInitialiseToDefaultMixer(), 1);
    // Checks that the reset really changed the mixer, so the reload that follows proves something.
    ASSERT_NE(Image(), saved);
    TakeEvents();

    EXPECT_EQ(Load(saved), VarimixStatusOk);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixMixerSnapshotLoaded, 0}}));
    EXPECT_EQ(Difference(Image(), saved), "");
    char tag[20] = {};
    ZarnGetStripUserTag(StripMonoAnalog, 1, tag, sizeof tag);
    EXPECT_STREQ(tag, "\xE9l\xE8ve caf\xE9 \xFF") << "tags are raw bytes";
    EXPECT_EQ(ZarnGetInsertBypassState(StripUser, 1, 0, 0), 0) << "bypass is not saved";

    // A refused file brings back what was there, bypass included as it was set.
    ZarnSetInsertBypassState(StripUser, 1, 0, 0, 7);
    Bytes truncated = saved;
    // Cutting 3 bytes ends the file inside the stereo mix, the last section read.
    truncated.resize(saved.size() - 3);
    EXPECT_EQ(Load(truncated), VarimixStatusBadFileOrCannotCreate);
    EXPECT_EQ(Difference(Image(), saved), "");
    EXPECT_EQ(ZarnGetInsertBypassState(StripUser, 1, 0, 0), 7);
}

TEST_F(LinkedSnapshotTest, TheBackupLoadTellsItsStatusAndBringsBackBothStereoMixLevels)
{
    ZarnSetStereoMixLevel(0, 1111);
    ZarnSetStereoMixLevel(1, 2222);
    ZarnSetStereoMixMute(1);
    ZarnSaveMixerSnapShotSystemBackup();
    const Bytes backup = ReadBytes(Path("backup.mxs"));
    ZarnSetStereoMixLevel(0, 5);
    ZarnSetStereoMixLevel(1, 6);
    ZarnSetStereoMixMute(0);
    TakeEvents();

    // Only the backup load restores both stereo-mix levels and the mute. The ordinary Load of the
    // same bytes below leaves the current levels in place.
    EXPECT_EQ(ZarnLoadMixerSnapShotSystemBackup(0), VarimixStatusOk);
    EXPECT_EQ(ZarnGetStereoMixLevel(0), 1111);
    EXPECT_EQ(ZarnGetStereoMixLevel(1), 2222);
    EXPECT_EQ(ZarnGetStereoMixMute(), 1);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixMixerSnapshotLoaded, 0}}));

    // Any other load keeps the levels the mixer has.
    ZarnSetStereoMixLevel(0, 7);
    ZarnSetStereoMixLevel(1, 8);
    ASSERT_EQ(Load(backup), VarimixStatusOk);
    EXPECT_EQ(ZarnGetStereoMixLevel(0), 7);
    EXPECT_EQ(ZarnGetStereoMixLevel(1), 8);

    Bytes bad = backup;
    // A wrong first signature byte makes the backup unreadable, while a missing file or an empty
    // backup path is reported as unopenable.
    bad[0] = 'q';
    WriteBytes(Path("backup.mxs"), bad);
    EXPECT_EQ(ZarnLoadMixerSnapShotSystemBackup(0), VarimixStatusBadFileOrCannotCreate);
    std::filesystem::remove(Path("backup.mxs"));
    EXPECT_EQ(ZarnLoadMixerSnapShotSystemBackup(0), VarimixStatusCannotOpen);
    Engine().backupPath.clear();
    EXPECT_EQ(ZarnLoadMixerSnapShotSystemBackup(0), VarimixStatusCannotOpen) << "no backup path";
    // The flag must be clear after a failed load as well.
    EXPECT_FALSE(Engine().loadingBackup);
}

TEST_F(LinkedSnapshotTest, FileErrorsAreReportedAndChangeNothing)
{
    const Bytes before = Image();
    EXPECT_EQ(ZarnLoadMixerSnapShot(nullptr, 1), VarimixStatusNoPath);
    EXPECT_EQ(ZarnSaveMixerSnapShot(nullptr), VarimixStatusNoPath);
    EXPECT_EQ(ZarnLoadMixerSnapShot(Path("missing.mxs").c_str(), 0), VarimixStatusCannotOpen);
    EXPECT_EQ(ZarnSaveMixerSnapShot(Path("no/such/folder.mxs").c_str()), VarimixStatusBadFileOrCannotCreate);
    // A file one byte over 64 KiB is refused as bad, whatever its contents.
    EXPECT_EQ(Load(Bytes(64 * 1024 + 1, 0)), VarimixStatusBadFileOrCannotCreate);
    EXPECT_EQ(ZarnLoadEffectSnapshot(0, Path("missing.fxs").c_str()), VarimixStatusCannotOpen);
    // The default file holds effects 0 to 15, so effect 16 has nothing to save.
    EXPECT_EQ(ZarnSaveEffectSnapshot(16, Path("e.fxs").c_str()), VarimixStatusBadFileOrCannotCreate);
    // A failed call must not leave notifications held back, or later notifications would not reach
    // clients.
    EXPECT_FALSE(Engine().notificationsHeldBack);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Difference(Image(), before), "");
}

// One malformed file: the default mixer's bytes with a change.
struct Malformed {
    const char* name;
    std::function<void(Bytes&)> change;
};

// Writes a 16-bit value low byte first; at() throws rather than writing past the end.
void Put16(Bytes& b, std::size_t at, unsigned v)
{
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

// Keeps only the first `at` bytes; 0 gives an empty file.
Malformed Truncated(const char* name, std::size_t at)
{
    return {name, [at](Bytes& b) { b.resize(at); }};
}

TEST_F(LinkedSnapshotTest, MalformedFilesAreRefusedWithTheMixerAndTheBackupUnchanged)
{
    // good is taken before the changes below, so each case differs from a valid default file by
    // one fault.
    const Bytes good = Image(); // the default mixer: every change below is one fault
    // A mixer the default is not, so that a file leaking through shows.
    ZarnSetStripLevel(StripWave, 0, 1234);
    ZarnSetStripUserTag(StripMidi, 0, "Synth");
    ZarnSetEffectParam(EffectReverb, 0, 20.0, 1);
    ZarnSetAnalogInputGain(1, 777);
    TakeEvents();
    const Bytes before = Image();
    const Bytes backup = ReadBytes(Path("backup.mxs"));
    ASSERT_FALSE(backup.empty());
    // The stereo mix is the last 9 bytes, as in DefaultMixerWithoutEffects.
    const std::size_t mixAt = good.size() - 9;

    // Offsets count from the section starts; e.g. kWaveAt + 5 is the Wave tag's length byte after
    // 2 + 2 + 1 bytes, and kWaveAt + 10 is the byte after the 5-byte tag.
    const Malformed cases[] = {
        Truncated("empty", 0),
        Truncated("in the signature", 10),
        Truncated("in the version", kVersionAt + 1),
        Truncated("in the Wave strip", kWaveAt + 7),
        Truncated("in the MIDI strip's inserts", kMidiAt + 17),
        Truncated("in the strip pools", kPoolsAt + 2),
        Truncated("in the aux buses", kAuxAt + 15),
        Truncated("in record select", kRecordAt + 5),
        Truncated("in the peak meter", kMeterAt + 1),
        Truncated("in the digital sources", kSourcesAt + 1),
        Truncated("in the gains", kGainsAt + 3),
        Truncated("in the MIDI routing", kMidiRoutingAt + 50),
        Truncated("in an effect record", kEffectsAt + 30),
        Truncated("in the stereo mix", mixAt + 8),
        {"signature", [](Bytes& b) { b[0] = 'q'; }},
        {"major version 1", [](Bytes& b) { b[kVersionAt] = 1; }},
        {"minor version 3", [](Bytes& b) { b[kVersionAt + 1] = 3; }},
        {"tag of 20 characters", [](Bytes& b) { b[kWaveAt + 5] = 20; }},
        {"mute 2", [](Bytes& b) { b[kWaveAt + 4] = 2; }},
        {"send to bus 4", [](Bytes& b) { b[kWaveAt + 10] = 4; }},
        {"31 inserts", [](Bytes& b) { b[kWaveAt + 16] = 31; }},
        {"insert of effect 16",
         [](Bytes& b) {
             // Sets the first insert count to 1 and adds one 4-byte insert right after it, so the
             // file stays the right length apart from the effect id.
             b[kWaveAt + 16] = 1;
             const Bytes insert = FileBuilder{}.U16(16).Byte(0).Byte(0).bytes;
             b.insert(b.begin() + kWaveAt + 17, insert.begin(), insert.end());
         }},
        {"five mono strips", [](Bytes& b) { b[kPoolsAt] = 5; }},
        {"three digital strips", [](Bytes& b) { b[kPoolsAt + 1] = 3; }},
        {"mono strip on input 4",
         [](Bytes& b) {
             b[kPoolsAt] = 1;
             const Bytes strip = FileBuilder{}
                                     .Byte(4)
                                     .U16(1)
                                     .U16(2)
                                     .Byte(0)
                                     .Text("")
                                     .Byte(0)
                                     .U16(0)
                                     .Byte(1)
                                     .U16(0)
                                     .Byte(0)
                                     .bytes;
             b.insert(b.begin() + kPoolsAt + 1, strip.begin(), strip.end());
         }},
        {"digital strip on one input twice",
         [](Bytes& b) {
             b[kPoolsAt + 1] = 1;
             const Bytes strip = FileBuilder{}
                                     .Byte(2)
                                     .Byte(2)
                                     .U16(1)
                                     .U16(2)
                                     .Byte(0)
                                     .Text("")
                                     .Byte(0)
                                     .U16(0)
                                     .Byte(1)
                                     .U16(0)
                                     .Byte(0)
                                     .Byte(0)
                                     .bytes;
             b.insert(b.begin() + kPoolsAt + 2, strip.begin(), strip.end());
         }},
        {"aux send kind 4", [](Bytes& b) { b[kAuxAt] = 4; }},
        {"aux bus on effect 16", [](Bytes& b) { Put16(b, kAuxAt + 1, 16); }},
        {"aux send to analog outputs 6, 7",
         [](Bytes& b) {
             // Bus 2's record starts at kAuxAt + 20, since each bus is 10 bytes.
             b[kAuxAt + 20] = 2;
             b[kAuxAt + 23] = 6;
             b[kAuxAt + 24] = 7;
         }},
        {"stereo mix on analog 0 and 0", [](Bytes& b) { b[b.size() - 6] = 0; }},
        {"stereo mix on digital 4 and 5",
         [](Bytes& b) {
             // At the stereo mix's end, size-8 holds the output kind and size-7 and size-6 the two
             // outputs. In the default file these are analog 0 and 1.
             b[b.size() - 8] = 1;
             b[b.size() - 7] = 4;
             b[b.size() - 6] = 5;
         }},
        {"bus 3 sent to digital outputs, then a bad peak meter",
         [](Bytes& b) {
             // These cases put an earlier change before a fault in a later section, so they show
             // that nothing of the earlier part is applied when the file is refused late.
             b[kAuxAt + 30] = 3;
             b[kAuxAt + 33] = 0;
             b[kAuxAt + 34] = 1;
             b[kMeterAt] = 6;
         }},
        {"record select to host channels 4 and 5, then a bad digital source",
         [](Bytes& b) {
             b[kRecordAt] = 21;
             b[kRecordAt + 3] = 4;
             b[kRecordAt + 4] = 5;
             b[kSourcesAt] = 7;
         }},
        {"record from analog inputs 0 and 4",
         [](Bytes& b) {
             b[kRecordAt] = 15;
             b[kRecordAt + 2] = 4;
         }},
        {"record to host channels 3 and 3",
         [](Bytes& b) {
             b[kRecordAt] = 21;
             b[kRecordAt + 3] = 3;
             b[kRecordAt + 4] = 3;
         }},
        {"record mode 30", [](Bytes& b) { b[kRecordAt] = 30; }},
        {"peak meter on mono strip 0", [](Bytes& b) { b[kMeterAt] = 0; }},
        {"peak meter type 6", [](Bytes& b) { b[kMeterAt] = 6; }},
        {"digital source 3", [](Bytes& b) { b[kSourcesAt + 1] = 3; }},
        {"MIDI channel to user strip 5", [](Bytes& b) { Put16(b, kMidiRoutingAt + 10, 5); }},
        {"17 effects", [](Bytes& b) { Put16(b, kEffectsAt, 17); }},
        {"record of effect 1 first", [](Bytes& b) { Put16(b, kEffectsAt + 2, 1); }},
        {"record tag 1", [](Bytes& b) { b[kEffectsAt + 4] = 1; }},
        {"11 values", [](Bytes& b) { Put16(b, kEffectsAt + 8, 11); }},
        {"a NaN value",
         [](Bytes& b) {
             // kEffectsAt + 10 is the reverb's first value: 2 bytes of count and the record's
             // 8-byte header come before it.
             const Bytes nan = FileBuilder{}.Double(std::nan("")).bytes;
             std::copy(nan.begin(), nan.end(), b.begin() + kEffectsAt + 10);
         }},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = good;
        c.change(file);
        // Both values of the restore flag must refuse the file and leave the mixer as it was. With
        // the flag set, the backup is expected to hold the current mixer; without it, the file as
        // it was.
        for (int restoreOnError : {0, 1}) {
            EXPECT_EQ(Load(file, restoreOnError), VarimixStatusBadFileOrCannotCreate);
            EXPECT_EQ(Difference(Image(), before), "");
            EXPECT_EQ(Difference(ReadBytes(Path("backup.mxs")), restoreOnError ? before : backup), "");
            EXPECT_TRUE(TakeEvents().empty());
            EXPECT_FALSE(Engine().notificationsHeldBack);
        }
        // The backup is put back so that every case starts from the same file.
        WriteBytes(Path("backup.mxs"), backup);
    }
}

TEST_F(LinkedSnapshotTest, AMinorVersionOneFileLoadsWithMidiDeviceTwoOnTheSubmix)
{
    ASSERT_EQ(ZarnCreateUserInputStrip(0, 1), 0);
    ZarnRouteMidiChannelToUserSource(2, 5, 0);
    ASSERT_EQ(ZarnGetMidiChannelUserSource(2, 5), 0);
    Bytes file = Image();
    ZarnRemoveUserInputStrip(0);
    // Minor 1: no host pair bytes in record select, MIDI routing for devices 0 and 1 only.
    const std::size_t user =
        2 + 16 + 2; // the user strip's sources, strip block (tag "USER") and empty inserts
    file[kVersionAt + 1] = 1;
    const std::size_t record = kRecordAt + user;
    file.erase(file.begin() + record + 3, file.begin() + record + 5);
    // The -2 accounts for the two record bytes just erased. 2*2*16 skips devices 0 and 1 (16
    // two-byte entries each), so device 2's 32 bytes start at 119 + 20 - 2 + 64 = 201.
    const std::size_t device2 = kMidiRoutingAt + user - 2 + 2 * 2 * 16;
    file.erase(file.begin() + device2, file.begin() + device2 + 2 * 16);

    EXPECT_EQ(Load(file), VarimixStatusOk);
    EXPECT_EQ(ZarnGetStripCount(StripUser), 1);
    // Device 2 is missing from a minor 1 file, so its channel is no longer routed to the user
    // strip.
    EXPECT_EQ(ZarnGetMidiChannelUserSource(2, 5), kNone);
    WORD a = 0, b = 0;
    EXPECT_EQ(ZarnGetRecordSelectMode(&a, &b), 11);
}

TEST_F(LinkedSnapshotTest, EffectSnapshotsCarryOneEffectsValues)
{
    const std::string path = Path("chorus.fxs");
    ZarnSetEffectParam(EffectChorus, 0, 77.0, 1);
    ASSERT_EQ(ZarnSaveEffectSnapshot(EffectChorus, path.c_str()), VarimixStatusOk);
    const Bytes file = ReadBytes(path);
    // The file is 31 bytes before the values, then seven 8-byte doubles.
    EXPECT_EQ(file.size(), 31u + 8 * 7);
    // std::end minus one leaves out the signature's terminating NUL, which the file does not hold.
    EXPECT_TRUE(std::equal(std::begin(kSignature), std::end(kSignature) - 1, file.begin()));

    ZarnSetEffectParam(EffectChorus, 0, 10.0, 1);
    TakeEvents();
    EXPECT_EQ(ZarnLoadEffectSnapshot(EffectChorus, path.c_str()), VarimixStatusOk);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectChorus, 0), 77.0);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixEffectParam, VarimixParamWords(EffectChorus, 0)},
                                          {VarimixEffectSnapshotLoaded, EffectChorus}}));

    // A chorus snapshot loaded into the flanger is refused.
    EXPECT_EQ(ZarnLoadEffectSnapshot(EffectFlanger, path.c_str()), VarimixStatusBadFileOrCannotCreate);
    Bytes truncated = file;
    truncated.resize(file.size() - 1);
    // Byte 31 is the first value's first byte. The record is still short, so the test checks that
    // even a complete first value is not applied.
    truncated[31] = 0x40; // a first value that would change the chorus
    WriteBytes(path, truncated);
    ZarnSetEffectParam(EffectChorus, 0, 10.0, 1);
    TakeEvents();
    EXPECT_EQ(ZarnLoadEffectSnapshot(EffectChorus, path.c_str()), VarimixStatusBadFileOrCannotCreate);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectChorus, 0), 10.0) << "nothing of a bad record is set";
    EXPECT_TRUE(TakeEvents().empty());
}

// A child process saves the mixer to path over and over, telling each save
// it finishes; once it has finished `saves` of them it is killed (SIGKILL, as
// a user's kill -9 would), in the middle of the next one.
void KillASaverAfter(const std::string& path, int saves)
{
    // The child writes one byte to the pipe after each finished save, and the parent counts those
    // bytes.
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never returns into the test; it saves until it is killed.
    if (child == 0) {
        ::close(told[0]);
        const char saved = 1;
        for (;;) {
            ZarnSaveMixerSnapShot(path.c_str());
            // If the parent has closed its end, the write fails and the child leaves at once.
            if (::write(told[1], &saved, 1) != 1) ::_exit(1);
        }
    }
    ::close(told[1]);
    char saved = 0;
    // A failed read, meaning the child has died, stops the count early. With saves at 0 the child
    // is killed without waiting.
    for (int n = 0; n < saves && ::read(told[0], &saved, 1) == 1; ++n) {
    }
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child so it does not stay a zombie.
    waitpid(child, &status, 0);
    ::close(told[0]);
}

TEST_F(UnlinkedSnapshotTest, AKilledSaveLeavesTheOldFileOrTheNewOneNeverATornOne)
{
    const std::string path = Path("killed.mxs");
    ASSERT_EQ(ZarnSaveMixerSnapShot(path.c_str()), VarimixStatusOk);
    const Bytes old = ReadBytes(path);
    ZarnSetStripUserTag(StripWave, 0, "a longer tag here");
    // The forked child inherits this changed mixer, so a finished save writes exactly these bytes.
    const Bytes next = Image();
    for (int round = 0; round < 5; ++round) {
        // Each round starts from the old file, so whatever is found was left by this round's
        // killed saver.
        WriteBytes(path, old);
        KillASaverAfter(path, round);
        const Bytes now = ReadBytes(path);
        EXPECT_TRUE(now == old || now == next) << "round " << round << ": " << now.size() << " bytes";
    }
}

// The temporary files of saves of path that are still there.
std::vector<std::string> TemporariesOf(const std::string& path)
{
    std::vector<std::string> found;
    const std::filesystem::path target(path);
    // Looks only in the target's own folder, and the name test decides which entries are
    // temporaries of this path.
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
        if (IsReplaceTemporaryOf(entry.path().filename().string(), target.filename().string()))
            found.push_back(entry.path().filename().string());
    return found;
}

TEST_F(UnlinkedSnapshotTest, ASaveRemovesTheTemporaryOfAKilledSaveButNotOneBeingWritten)
{
    const std::string path = Path("swept.mxs");
    // Saves killed in the middle, by another process, as a user's kill -9 would.
    int killedWithATemporary = 0;
    // Tries up to 20 kills until two of them left a temporary; the count is not asserted.
    for (int round = 0; round < 20 && killedWithATemporary < 2; ++round) {
        KillASaverAfter(path, round + 1);
        if (!TemporariesOf(path).empty()) ++killedWithATemporary;
    }
    // And two planted by hand: one a dead writer left, one a live writer holds.
    testing_support::PlantDeadTemporaryOf(path, "\1\2\3");
    const std::filesystem::path writing = testing_support::PlantDeadTemporaryOf(path, "\4\5");
    const int live = ::open(writing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    // The locked temporary stands for one a live writer holds. The save must sweep the unlocked
    // ones and keep this one.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_EQ(ZarnSaveMixerSnapShot(path.c_str()), VarimixStatusOk);
    // Everything else, including temporaries from the killed saves, must be gone after one save.
    EXPECT_EQ(TemporariesOf(path), std::vector<std::string>{writing.filename().string()});
    EXPECT_EQ(ReadBytes(path), Image());
    ::close(live);
}

// Mode bits of a file or folder.
unsigned ModeOf(const std::filesystem::path& p)
{
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    // lstat reads a symlink's own mode. The mask keeps permission, setuid, setgid and sticky bits
    // and drops the file type.
    return st.st_mode & 07777;
}

TEST_F(UnlinkedSnapshotTest, EveryFileBelowTheHomeIsPrivateAndADocumentElsewhereIsNot)
{
    ZarnSetStripLevel(StripWave, 0, 1234); // the backup follows the change
    ASSERT_EQ(ZarnSaveMixerSnapShot((places::SystemDir() / "VirUrevMixerConfig.mxs").c_str()),
              VarimixStatusOk);
    ASSERT_EQ(ZarnSaveEffectSnapshot(EffectReverb, Path("reverb.fxs").c_str()), VarimixStatusOk);
    ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, "Software\\Modes", "v", 1), ERROR_SUCCESS);
    ASSERT_TRUE(WritePrivateProfileString("Section", "Key", "1", "modes.ini"));

    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(places::Home())) {
        SCOPED_TRACE(entry.path().string());
        if (entry.is_directory()) {
            EXPECT_EQ(ModeOf(entry.path()), 0700u);
        } else {
            EXPECT_EQ(ModeOf(entry.path()), 0600u);
            ++files;
        }
    }
    // The files are the backup, system snapshot, effect snapshot, registry hive and profile, so
    // there are at least five.
    EXPECT_GE(files, 5u); // backup, system snapshot, effect snapshot, hive, profile
}

TEST_F(UnlinkedSnapshotTest, ADocumentSavedElsewhereKeepsTheModeOfTheFileItReplacesOrFollowsTheUmask)
{
    // Saved where the user chose, outside the suite's folders: a new file gets
    // what creating it gives (0666 less the umask), a replaced one keeps its
    // mode, a private one included.
    const std::filesystem::path document = places::Home().parent_path() / "shared.mxs";
    // With umask 027, a new file created as 0666 gets 0666 & ~027 = 0640. The umask is restored
    // right after the save.
    const mode_t mask = ::umask(027);
    const WORD created = ZarnSaveMixerSnapShot(document.c_str());
    ::umask(mask);
    ASSERT_EQ(created, VarimixStatusOk);
    EXPECT_EQ(ModeOf(document), 0640u);
    // Each mode is set by chmod, then both a mixer save and an effect save replace the file and
    // must keep that mode.
    for (const mode_t kept : {0600u, 0664u, 0604u}) {
        SCOPED_TRACE(kept);
        ASSERT_EQ(::chmod(document.c_str(), kept), 0);
        ASSERT_EQ(ZarnSaveMixerSnapShot(document.c_str()), VarimixStatusOk);
        EXPECT_EQ(ModeOf(document), kept);
        ASSERT_EQ(ZarnSaveEffectSnapshot(EffectReverb, document.c_str()), VarimixStatusOk);
        EXPECT_EQ(ModeOf(document), kept);
    }
}

} // namespace
