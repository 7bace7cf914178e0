#pragma once
// The sections of a mixer snapshot and the effect record, each one function
// for both directions of a SnapshotStream: writing, it takes its fields from
// the model; reading, it reads every field of the section, checks each count,
// index and value against the engine's ranges, and only then applies the
// section through the engine's exported setters (so a loaded file has the
// effects that the same client calls would have). A section answers false,
// having applied nothing of itself, when its data ends early or a value is
// out of range; also when a strip or insert the file describes cannot be
// created (the later strips' settings would land on the wrong index).
// Main thread only.

#include "engine/files/snapshot_stream.h"

#include <string_view>

inline constexpr std::string_view kMixerSnapshotSignature = "Qor Zarn Mixer Snapshot";
inline constexpr WORD kSnapshotMajorVersion = 0;
inline constexpr WORD kSnapshotMinorVersion = 2;

// Sections 1 to 15 in file order; stops at the first that fails.
bool MixerSnapshotSections(SnapshotStream& stream);

// One effect record (id, tag, count, values) for effect `effect`: its id and
// tag must match, at most 10 values, each a finite number.
bool EffectRecordSection(SnapshotStream& stream, WORD effect);
