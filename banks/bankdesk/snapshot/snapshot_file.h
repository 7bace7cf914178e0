#pragma once
// Bank snapshot files on disk: telling one, reading one whole and checked,
// and saving one so that the old file stays whole until the new one is.
//
// Reading takes the whole file (at most the largest snapshot there can be)
// and decodes it before anything of it is used; a file that cannot be opened
// is a failure with a message, never an empty snapshot. Saving encodes
// first (a text too long for the format refuses the save, nothing written),
// then writes a temporary file beside the target, locked while it is
// written, and renames it over the target: a reader, or a kill at any
// moment, finds the old file or the new one, and a shorter snapshot never
// keeps the old file's tail. A read-only target, or anything but a regular
// file, is refused and left as it was; a target that is a link is written
// through it. Each save first removes the temporaries that killed saves of
// the same target left behind. Callable from any thread.

#include "banks/bankdesk/snapshot/snapshot_codec.h"

#include <filesystem>
#include <string>

// 1 when the file opens and starts with a bank snapshot's header (version
// 1.0); 0 otherwise, also when it cannot be opened. Reads only the header.
int IsBankSnapshotFile(const std::filesystem::path& path);

struct SnapshotFileRead {
    bool opened = false;
    std::string openError;        // !opened: why, for the user
    SnapshotDecodeResult decoded; // opened: the file's content, or why it is none
};

SnapshotFileRead ReadBankSnapshotFile(const std::filesystem::path& path);

// Saves the snapshot at path. False with a message for the user in *error
// (when not null) when the snapshot cannot be encoded or the file cannot be
// written; the file at path is then as it was.
bool WriteBankSnapshotFile(const std::filesystem::path& path, const BankSnapshot& snapshot,
                           std::string* error);
