#pragma once
// Puts a converted file in place once it is complete at its temporary name,
// with the input kept under a backup name when one is asked for. Called by
// the conversion job on its worker thread.
//
// Nothing is ever lost: the output waits at its temporary name beside its
// target until every step before it has succeeded, and then replaces the
// target by one rename, so the target (the input itself, when converting in
// place) holds its old content until the new one is complete and in place.
// The backup is a copy of the input made the same way (a temporary file
// beside the backup path, renamed over it once complete) with the input's
// mode and times; a backup file it replaces is kept under a second name
// until the output is in place. A failure or a stop at any step removes the
// temporary files, takes back the backup when the output could not follow
// it (removing a new one, bringing back the one it replaced), and leaves the
// input as it was.

#include "platform/os/replacing_file.h"

#include <filesystem>
#include <functional>
#include <string>

enum class PlacementResult {
    Done,
    Stopped,      // the stop request was seen before the output was in place
    BackupFailed, // the backup could not be made
    MoveFailed,   // the output could not be put in place
};

struct PlacementPlan {
    std::filesystem::path input;  // the file that was converted
    std::filesystem::path backup; // where a copy of the input goes; empty: no backup
};

// The bytes the backup copy moves between two looks at the stop request.
constexpr std::uint64_t kBackupCopyPiece = 1 << 20;

// Removes what conversions killed half-way left beside output: the
// temporary files of outputs and backups (files of output's extension) that
// no live conversion holds. The user's files are never taken, whatever
// their names.
void RemoveKilledConversionsLeftovers(const std::filesystem::path& output);

// output: begun at the output path and complete, not yet committed; it is
// committed or abandoned here. stopRequested is polled between the steps and
// between the pieces of the backup copy. *error (when not null) says what
// failed; after BackupFailed errno is the failure's error number (ENOSPC
// for a full disk).
PlacementResult PlaceOutput(ReplacingFile& output, const PlacementPlan& plan,
                            const std::function<bool()>& stopRequested, std::string* error);
