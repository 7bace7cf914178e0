#pragma once
// The mixer snapshot as bytes in memory, beside the file exports of
// mixcore.h: the engine's own image of the mixer and the load of such bytes
// (what ZarnLoadMixerSnapShot does once it has read the file). Main thread only.

#include "platform/base/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The mixer as a snapshot file holds it.
std::vector<std::uint8_t> MixerSnapshotImage();

// An insert whose bypass flag is set, which a snapshot does not keep.
struct BypassedInsert {
    WORD type, index, channel, position;
    DWORD bypass;
};

// The whole mixer as it stands, to be brought back later: its snapshot image
// and the bypass flags the image leaves out.
struct KeptMixer {
    std::vector<std::uint8_t> image;
    std::vector<BypassedInsert> bypassed;
};
KeptMixer KeepMixer();

// Resets the mixer and brings back a kept one, stereo-mix levels, mute and
// bypass flags included, with automatic backup off and the card settings in
// one write. Posts nothing itself (the setters' own events go out unless the
// caller holds them back); false when the mixer did not come back whole.
bool BringBackMixer(const KeptMixer& kept);

// Resets the mixer and applies the snapshot with automatic backup off; true
// when every section applied (the backup then follows the new mixer once),
// false with the mixer from before the call restored. Posts nothing itself;
// the setters' own events go out unless the caller holds them back.
bool ApplyMixerSnapshot(std::span<const std::uint8_t> data);

// What made a write of a snapshot fail, apart from the words that tell it:
// the file the caller named, the step that failed and the system's error. A
// write that keeps failing for one reason has one cause, whichever
// temporary file each try made.
struct SnapshotWriteCause {
    std::string target;
    bool started = false; // the new version was made; filling it or putting it in place failed
    int error = 0;
    friend bool operator==(const SnapshotWriteCause&, const SnapshotWriteCause&) = default;
};

// Writes bytes as the snapshot file at path, through a locked temporary file
// renamed into place (a save killed half-way leaves the old file, and the
// next save removes its temporary); a link is written through to the file it
// leads to, anything but a regular file is refused, a file replaced keeps its
// mode, and a new one below the suite's home is private. False, the file as
// it was, with *error (when not null) saying why and *cause (when not null)
// what failed.
bool WriteSnapshotBytes(const char* path, const std::vector<std::uint8_t>& bytes, std::string* error,
                        SnapshotWriteCause* cause = nullptr);

// "mixcore: the snapshot <path> cannot be written: <error>" on standard error.
void ReportSnapshotNotWritten(const char* path, const std::string& error);

// WriteSnapshotBytes: VarimixStatusOk, or VarimixStatusBadFileOrCannotCreate
// with the reason on standard error.
WORD WriteSnapshotFile(const char* path, const std::vector<std::uint8_t>& bytes);
