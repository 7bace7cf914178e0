// Mixer and effect snapshot files and the backup snapshot.

#include "engine/files/snapshots.h"

#include "engine/clients/notifications.h"
#include "engine/files/backup_schedule.h"
#include "engine/files/snapshot_sections.h"
#include "engine/lifecycle/card_settings_batch.h"
#include "engine/mixcore.h"
#include "engine/mixer/default_mixer.h"
#include "engine/mixer/strip_access.h"
#include "engine/model/engine_state.h"

#include "platform/os/files.h"
#include "platform/os/replacing_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxSnapshotSize = 64 * 1024;

// The file's bytes; CannotOpen when it cannot be read, BadFile beyond 64 KiB.
WORD ReadSnapshot(const char* path, std::string& data)
{
    std::string error;
    switch (ReadWholeFile(path, kMaxSnapshotSize, &data, nullptr, &error)) {
    case ReadFileStatus::Ok:
        return VarimixStatusOk;
    case ReadFileStatus::TooLarge:
        return VarimixStatusBadFileOrCannotCreate;
    default:
        return VarimixStatusCannotOpen;
    }
}

std::span<const std::uint8_t> BytesOf(const std::string& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

// Whether path names the backup snapshot's file.
bool IsBackupFile(const char* path)
{
    const std::string& backup = Engine().backupPath;
    if (backup.empty()) return false;
    std::error_code error;
    return backup == path || std::filesystem::equivalent(backup, path, error);
}

// The bypassed inserts with their flags as set.
std::vector<BypassedInsert> BypassedInserts()
{
    const EngineSharedState& engine = Engine();
    std::vector<BypassedInsert> found;
    for (WORD i = 0; i < engine.monoStripCount; ++i) {
        const MonoStripRecord& strip = *engine.monoStrips[i];
        for (WORD p = 0; p < strip.insertCount && p < kMaxInserts; ++p)
            if (strip.insertBypass[p]) found.push_back({StripMonoAnalog, i, 0, p, strip.insertBypass[p]});
    }
    for (WORD type : {StripStereoDigital, StripWave, StripMidi, StripUser}) {
        for (WORD i = 0; i < ZarnGetStripCount(type); ++i) {
            const StereoStripRecord* strip = FindStereoStrip(type, i);
            for (WORD c = 0; strip && c < 2; ++c)
                for (WORD p = 0; p < strip->insertCount[c] && p < kMaxInserts; ++p)
                    if (strip->insertBypass[p][c])
                        found.push_back({type, i, c, p, strip->insertBypass[p][c]});
        }
    }
    return found;
}

// Brings back a kept mixer in place of the one there (automatic backup is
// the caller's), stereo-mix levels and bypass included.
bool RestoreMixer(const KeptMixer& kept)
{
    EngineSharedState& engine = Engine();
    ResetMixer();
    const BOOL loadingBackup = engine.loadingBackup;
    engine.loadingBackup = TRUE;
    SnapshotStream stream = SnapshotStream::Reader(kept.image);
    const bool whole = MixerSnapshotSections(stream);
    engine.loadingBackup = loadingBackup;
    for (const BypassedInsert& insert : kept.bypassed)
        ZarnSetInsertBypassState(insert.type, insert.index, insert.channel, insert.position,
                                 static_cast<int>(insert.bypass));
    return whole;
}

} // namespace

bool WriteSnapshotBytes(const char* path, const std::vector<std::uint8_t>& bytes, std::string* error,
                        SnapshotWriteCause* cause)
{
    // A snapshot saved where the user chose is a document, written as editors
    // write one: through a link to the file it leads to, keeping the mode of
    // the file it replaces, and never in place of a FIFO or a folder. The
    // backup, below the suite's home, stays private and is no link.
    ReplacingFile file;
    if (!file.Begin(path, error)) {
        if (cause) *cause = SnapshotWriteCause{path, false, errno};
        return false;
    }
    // A save killed half-way left its temporary unlocked; ours is locked.
    RemoveUnlockedTemporaries(file.Target());
    file.Write(bytes.data(), bytes.size()); // a failure here makes the commit refuse
    if (file.Commit(error)) return true;
    if (cause) *cause = SnapshotWriteCause{path, true, errno};
    return false;
}

void ReportSnapshotNotWritten(const char* path, const std::string& error)
{
    std::fprintf(stderr, "mixcore: the snapshot %s cannot be written: %s\n", path, error.c_str());
}

WORD WriteSnapshotFile(const char* path, const std::vector<std::uint8_t>& bytes)
{
    std::string error;
    if (WriteSnapshotBytes(path, bytes, &error)) return VarimixStatusOk;
    ReportSnapshotNotWritten(path, error);
    return VarimixStatusBadFileOrCannotCreate;
}

std::vector<std::uint8_t> MixerSnapshotImage()
{
    SnapshotStream stream = SnapshotStream::Writer();
    MixerSnapshotSections(stream);
    return stream.Bytes();
}

KeptMixer KeepMixer()
{
    return {MixerSnapshotImage(), BypassedInserts()};
}

bool BringBackMixer(const KeptMixer& kept)
{
    CardSettingsBatch cardSettings("the return of a kept mixer");
    EngineSharedState& engine = Engine();
    const BOOL automaticBackup = engine.automaticBackup;
    engine.automaticBackup = FALSE;
    const bool whole = RestoreMixer(kept);
    engine.automaticBackup = automaticBackup;
    return whole;
}

bool ApplyMixerSnapshot(std::span<const std::uint8_t> data)
{
    CardSettingsBatch cardSettings("the snapshot load");
    EngineSharedState& engine = Engine();
    const BOOL automaticBackup = engine.automaticBackup;
    engine.automaticBackup = FALSE;
    const KeptMixer before = KeepMixer();
    ResetMixer();
    SnapshotStream stream = SnapshotStream::Reader(data);
    const bool loaded = MixerSnapshotSections(stream);
    if (!loaded && !RestoreMixer(before))
        std::fprintf(stderr,
                     "mixcore: the mixer from before a failed snapshot load did not come back whole\n");
    engine.automaticBackup = automaticBackup;
    // The load's changes went unrecorded; the backup follows them once.
    if (loaded) ZarnSaveMixerSnapShotSystemBackup();
    return loaded;
}

WORD ZarnLoadMixerSnapShot(const char* path, int restoreOnError)
{
    if (!path) return VarimixStatusNoPath;
    {
        NotificationHoldBack hold;
        // With restoreOnError the mixer as it was becomes the backup. A load
        // that fails leaves that mixer (ApplyMixerSnapshot brings it back),
        // so the backup is written once the load has ended either way: with
        // the mixer as it was after a failure, with the loaded one after a
        // success, as the loaded mixer's own changes would rewrite it. Only
        // a load of the backup file itself writes first, since that write
        // is what it then loads.
        const bool backupFirst = restoreOnError && IsBackupFile(path);
        if (backupFirst) ZarnSaveMixerSnapShotSystemBackup();
        std::string data;
        WORD status = ReadSnapshot(path, data);
        if (status == VarimixStatusOk && (!Engine().modelBuilt || !ApplyMixerSnapshot(BytesOf(data))))
            status = VarimixStatusBadFileOrCannotCreate;
        if (status != VarimixStatusOk) {
            if (restoreOnError && !backupFirst) ZarnSaveMixerSnapShotSystemBackup();
            return status;
        }
    }
    PostVarimixNotification(VarimixMixerSnapshotLoaded, 0);
    return VarimixStatusOk;
}

WORD ZarnSaveMixerSnapShot(const char* path)
{
    if (!path) return VarimixStatusNoPath;
    if (!Engine().modelBuilt) return VarimixStatusBadFileOrCannotCreate;
    return WriteSnapshotFile(path, MixerSnapshotImage());
}

void ZarnSaveMixerSnapShotSystemBackup()
{
    WriteSystemBackup();
}

WORD ZarnLoadMixerSnapShotSystemBackup(int restoreOnError)
{
    EngineSharedState& engine = Engine();
    if (engine.backupPath.empty()) return VarimixStatusCannotOpen;
    engine.loadingBackup = TRUE;
    const WORD status = ZarnLoadMixerSnapShot(engine.backupPath.c_str(), restoreOnError);
    engine.loadingBackup = FALSE;
    return status;
}

WORD ZarnLoadEffectSnapshot(WORD effectId, const char* path)
{
    if (!path) return VarimixStatusNoPath;
    if (effectId >= kEffectCount) return VarimixStatusBadFileOrCannotCreate;
    std::string data;
    const WORD status = ReadSnapshot(path, data);
    if (status != VarimixStatusOk) return status;
    SnapshotStream stream = SnapshotStream::Reader(BytesOf(data));
    stream.Literal(kMixerSnapshotSignature);
    if (!stream.Ok() || !EffectRecordSection(stream, effectId)) return VarimixStatusBadFileOrCannotCreate;
    PostVarimixNotification(VarimixEffectSnapshotLoaded, effectId);
    return VarimixStatusOk;
}

WORD ZarnSaveEffectSnapshot(WORD effectId, const char* path)
{
    if (!path) return VarimixStatusNoPath;
    if (effectId >= kEffectCount) return VarimixStatusBadFileOrCannotCreate;
    SnapshotStream stream = SnapshotStream::Writer();
    stream.Literal(kMixerSnapshotSignature);
    EffectRecordSection(stream, effectId);
    return WriteSnapshotFile(path, stream.Bytes());
}
