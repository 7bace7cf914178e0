// The user instruments' part of a bank snapshot: see user_preset_snapshot.h.

#include "banks/bankdesk/slots/user_preset_snapshot.h"

#include "banks/bankdesk/engine/bank_engine.h"
#include "banks/bankdesk/soundfont/preset_headers.h"
#include "banks/bankdesk/soundfont/riff_probe.h"

#include <algorithm>
#include <cstring>

namespace {

// Marks a source bank and preset that the record does not know.
constexpr WORD kNotFound = 0xFFFF;

// The first preset header of the bank whose name is the instrument's name.
void FindPresetByName(const std::string& path, const std::string& name, SnapshotUserPreset& record)
{
    CPresetHeaderArray presets;
    CSoundFontFile file;
    file.SetPath(path);
    file.ReadPresetHeaders(presets);
    const auto found = std::find_if(presets.begin(), presets.end(),
                                    [&](const PresetHeaderEntry& entry) { return entry.Name() == name; });
    // With no header of that name the record keeps the values its caller set.
    if (found == presets.end()) return;
    record.sourceBank = found->bank;
    record.sourcePreset = found->preset;
}

SnapshotUserPreset RecordOf(CBankEngine& engine, BYTE slot)
{
    SnapshotUserPreset record{slot, {}, 0, 0, 0};
    engine.GetUserPresetNameOrEmpty(slot, record.path);
    const RiffFileKind kind = ProbeRiffFile(record.path);
    // A file that is neither wave nor bank keeps isWave 0 and source 0/0.
    if (kind == RiffOther) return record;
    record.isWave = kind == RiffWave ? 1 : 0;
    // Wave records end here with both sources marked unknown; a bank goes on to find its preset.
    record.sourceBank = record.sourcePreset = kNotFound;
    if (kind == RiffWave) return record;

    UserPresetSource source;
    // The engine's own source is preferred; only when it has none for a bank file is the
    // instrument's name looked up among the bank's presets.
    if (engine.GetUserPresetSource(slot, source) && !source.isWave) {
        record.sourceBank = source.sourceBank;
        record.sourcePreset = source.sourcePreset;
        return record;
    }
    std::string name;
    engine.GetUserPresetName(slot, name);
    FindPresetByName(record.path, name, record);
    return record;
}

} // namespace

std::vector<SnapshotUserPreset> CollectUserPresetRecords(CBankEngine& engine)
{
    std::vector<SnapshotUserPreset> records;
    // One record per loaded slot, in slot order.
    for (int slot = 0; slot < static_cast<int>(kSnapshotUserPresetsMax); ++slot)
        if (engine.IsUserPresetLoaded(static_cast<BYTE>(slot)) != 0)
            records.push_back(RecordOf(engine, static_cast<BYTE>(slot)));
    return records;
}

BOOL RestoreUserPresetRecords(CBankEngine& engine, const std::vector<SnapshotUserPreset>& records)
{
    std::vector<UserPresetRecord> engineRecords;
    BOOL all = TRUE;
    for (const SnapshotUserPreset& record : records) {
        // A path the engine's record cannot hold whole would name another file.
        if (record.path.size() >= sizeof UserPresetRecord::path) {
            // The record is skipped but the others are still passed on, so the answer becomes
            // FALSE.
            all = FALSE;
            continue;
        }
        UserPresetRecord r;
        r.slot = record.slot;
        std::memcpy(r.path, record.path.data(), record.path.size());
        r.isWave = record.isWave;
        r.sourceBank = record.sourceBank;
        r.sourcePreset = record.sourcePreset;
        engineRecords.push_back(r);
    }
    // TRUE only when the engine accepts the batch and no record was skipped.
    return engine.RestoreUserPresets(engineRecords) && all;
}
