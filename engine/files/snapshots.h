#pragma once
// The mixer snapshot as bytes in memory, beside the file exports of
// mixcore.h: the engine's own image of the mixer and the load of such bytes
// (what ZarnLoadMixerSnapShot does once it has read the file). Main thread only.

#include <cstdint>
#include <span>
#include <vector>

// The mixer as a snapshot file holds it.
std::vector<std::uint8_t> MixerSnapshotImage();

// Resets the mixer and applies the snapshot with automatic backup off; true
// when every section applied (the backup then follows the new mixer once),
// false with the mixer from before the call restored. Posts nothing itself;
// the setters' own events go out unless the caller holds them back.
bool ApplyMixerSnapshot(std::span<const std::uint8_t> data);
