#pragma once
// The user instruments' part of a bank snapshot, between the engine binding
// and the snapshot's records: what the user-instrument slot writes on saving
// and hands back to the synthesizer on loading.
//
// On saving every loaded slot becomes a record of its file: a WAVE sample is
// marked so; for a SoundFont bank the record takes the preset the user chose
// when the instrument was loaded through this binding (CBankEngine keeps
// it), and only for an instrument loaded elsewhere (another process, an
// earlier run) is the preset looked for in the file by the name the
// synthesizer gives it (the first preset header of that name; bank and
// preset 0xFFFF when none has it). A file of any other kind, or one that
// cannot be read, keeps bank and preset 0.
//
// On the main dialog's thread, as the binding.

#include "banks/bankdesk/snapshot/bank_snapshot.h"

#include <vector>

class CBankEngine;

// One record per slot the engine reports loaded, in slot order.
std::vector<SnapshotUserPreset> CollectUserPresetRecords(CBankEngine& engine);

// Loads each record whose file still has the recorded kind into its slot
// (CBankEngine::RestoreUserPresets); TRUE only when every record was loaded.
// The slots of other records are left as they are: the caller clears the
// user instruments first.
BOOL RestoreUserPresetRecords(CBankEngine& engine, const std::vector<SnapshotUserPreset>& records);
