#pragma once
// How the file layer follows the links of a path the user names outside
// ZARN_HOME and ZARN_RUNTIME (a snapshot saved in a shared folder, a
// converted file, a screenshot). The kernel is never left to follow them:
// each component is opened from the folder above it without following a
// link (openat, O_NOFOLLOW), and a link met on the way is read and followed
// here, so the answer is the same whatever the kernel's protected_symlinks
// says. Three rules hold at every step, for the folders of the path, for
// its last name, and for every link a link leads to:
//   - in a folder that other users can write and that has the sticky bit (a
//     shared temporary folder) a link is followed only when it is the user's
//     own or the folder owner's: anyone may plant a link there, and
//     following it would send the user's file wherever that link says;
//   - a link of another ordinary user (neither the user nor root), wherever
//     it lies, leads only into that user's own folders and files: from it
//     on, every folder the walk enters (by a name, a ".." or the "/" of an
//     absolute link), every link it follows and the file at the end (or,
//     for a file not made yet, the folder it would be made in) must be that
//     user's, as systemd's safe path resolution refuses each step from one
//     ordinary user's place into another's. A folder of such a user's below
//     a shared folder (made by mkdir -p before the user's script ran) could
//     otherwise hold a link that sends the user's save over her own files;
//   - no link leads into ZARN_HOME or ZARN_RUNTIME (their folders or
//     anything below them), where the suite keeps its private state.
// A refusal names the link, its owner and why. A relative link counts from
// the folder that holds it, and a ".." climbs from the folder the walk has
// reached, in the path as in what a link says, as the kernel resolves them:
// nothing of the path is folded by its text. A path that reaches a root's
// folder without passing a link (the root spelled through its real folders)
// enters it, and below it no link is followed at all.
// At most 40 links are followed on one path, as the kernel's own limit.
// Callable from any thread.

#include "platform/os/safe_open.h"

#include <filesystem>
#include <string>

namespace os_detail {

// Opens the folder dir (absolute) by the rules above, making
// each missing folder the path itself names (mode 0700) when ifMissing says
// so; a folder that only a link names is never made. Readable on success;
// empty otherwise, with errno set and *error (when not null) saying why.
UniqueFd OpenFolderFollowingLinks(const std::filesystem::path& dir, IfMissing ifMissing, std::string* error);

// Opens the folder of the file `name` in the folder dir (absolute) by the
// rules above, and follows the links at the name itself (a
// chain of them) by the same rules, to the file they end at, which need not
// exist. False, with errno set and *error (when not null) saying why, when
// a rule refuses a link or a folder cannot be opened.
bool OpenNameFollowingLinks(const std::filesystem::path& dir, const std::string& name, NameEnd* end,
                            std::string* error);

} // namespace os_detail
