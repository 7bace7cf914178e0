#pragma once
// The four file dialogs of the mixer's snapshot and effect-settings
// commands. Each starts in its remembered folder, which is made the
// process's current folder for the time of the dialog (and named to the
// dialog as its first folder); the previous current folder comes back
// afterwards, confirmed or not. A confirmed dialog's folder becomes the
// chosen path's folder. Each opens with an empty file name, owned by the
// main window, which takes no input while it runs. UI thread.
//
// | dialog              | kind | ext  | flags                                              | filter |
// |---------------------|------|------|----------------------------------------------------|--------|
// | SnapshotOpen        | open | mxs  | explorer, file and path must exist, no read-only   | 57605  |
// | SnapshotSaveAs      | save | mxs  | explorer, path must exist, no read-only, overwrite? | 57605  |
// | EffectSettingsSave  | save | FXS  | no read-only, overwrite?                           | 4106   |
// | EffectSettingsOpen  | open | FXS  | no read-only                                       | 4106   |
//
// "overwrite?": the dialog asks before an existing file is replaced.

#include "platform/base/types.h"

#include <string>

enum class FileCommandDialog { SnapshotOpen, SnapshotSaveAs, EffectSettingsSave, EffectSettingsOpen };

// TRUE with the chosen path in *path and `folder` updated; FALSE (both
// untouched) when cancelled.
BOOL AskForCommandFile(FileCommandDialog which, std::string& folder, std::string* path);

// The folder part of a path: everything before its last '/', or "/" for a
// file in the root; empty for a path without one.
std::string FolderOfPath(const std::string& path);
