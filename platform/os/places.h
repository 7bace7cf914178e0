#pragma once
// The per-user places of the suite. Every one can be moved by environment so
// that tests run isolated and in parallel:
//   ZARN_HOME     (default $XDG_DATA_HOME/zarn, else ~/.local/share/zarn)
//                 registry/  system/  windows/  temp/
//   ZARN_RUNTIME  (default $XDG_RUNTIME_DIR/zarn, else /tmp/zarn-<uid>)
//                 sockets, window table, the simulated card's state
// The environment is read on every call, so a test that changes it sees the
// new places at once. Each folder is made and checked the first time this
// process names it and taken as it is from then on (no system call); the
// file layer, which holds each root open, checks a root again whenever it
// opens it again (safe_open.h): one removed or replaced while the process
// runs.

#include "platform/os/safe_open.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace places {

// The user's own home folder: HOME, else the one the password database
// gives the user; empty when neither says.
std::filesystem::path UserHomeFolder();

// ZARN_HOME, created (mode 0700, each missing folder) when missing. Like the
// runtime folder it must be a real folder of this user closed to group and
// others, in folders no other user can write (OpenPrivateRoot); CheckedHome
// gives nullopt and the reason otherwise, or when neither
// ZARN_HOME, XDG_DATA_HOME, HOME nor the password database names a home.
// Home() then prints the reason once and gives a path below /dev/null, where
// nothing can be created or read, so every use fails loudly.
std::optional<std::filesystem::path> CheckedHome(std::string* error = nullptr);
std::filesystem::path Home();

// A subfolder of ZARN_HOME ("registry", "system", "windows", "temp"), created
// (0700) when missing; a link or a folder that is not private is refused as
// the home is: the reason printed once, given in *refused (left alone when
// the folder may be used), and a path below /dev/null returned.
std::filesystem::path HomeSubfolder(const char* name, std::string* refused = nullptr);
inline std::filesystem::path RegistryDir()
{
    return HomeSubfolder("registry");
}
inline std::filesystem::path SystemDir()
{
    return HomeSubfolder("system");
}
inline std::filesystem::path WindowsDir()
{
    return HomeSubfolder("windows");
}
inline std::filesystem::path TempDir()
{
    return HomeSubfolder("temp");
}

// ZARN_RUNTIME, created 0700 when missing. Refused (nullopt, with a reason in
// *error) when the folder belongs to another user or is open to group or
// others, or lies in a folder another user can write (see OpenPrivateRoot).
std::optional<std::filesystem::path> Runtime(std::string* error = nullptr);

// Opens the root folder dir of the user's data (ZARN_HOME or ZARN_RUNTIME;
// `what` names it in a refusal: "home folder", "runtime folder"), walking its
// path with links above its own last component followed, and making each
// missing folder (0700) when ifMissing says so. Empty, with errno set and
// *error saying why, unless it may hold the user's private data: a real
// folder (not a link) of this user's, closed to group and others, that lies
// only in folders no other user can write, since such a user could move it
// away and put a folder of theirs in its place while a program uses it. A
// folder with the sticky bit lets nobody but its owner move what is not
// theirs; a group that is the user's own login group alone is no other user.
// The places check a root with it the first time they name it, the file
// layer each time it opens one.
UniqueFd OpenPrivateRoot(const std::filesystem::path& dir, const char* what, IfMissing ifMissing,
                         std::string* error);

// Makes (when missing) and checks both of the user's folders, ZARN_HOME and
// then ZARN_RUNTIME: why the first of them that is refused may not be used
// (naming it, and the command that closes it when it is open to others);
// empty when both may be used. A program asks first thing, so that it
// refuses to start once, with the reason, instead of failing later in
// whatever first touches the folder.
std::string RefusedUserFolder();

// The mode of a new file the suite writes at path: 0600 below ZARN_HOME or
// ZARN_RUNTIME, where everything is the user's private state; `elsewhere`
// outside them (a document saved where the user chose). Decided as the file
// layer decides where links are refused (os_detail::IsBelowUserRoots): a
// path through an alias of the home is below it.
mode_t FileModeFor(const std::filesystem::path& path, mode_t elsewhere);

// The mode of a document the suite saves at path where the user chose (a
// mixer snapshot), as an editor gives it: 0600 below ZARN_HOME or
// ZARN_RUNTIME; elsewhere the permissions of the file it replaces (a private
// file stays private), or for a new file NewDocumentMode (files.h): 0666
// less the umask, never writable by other users.
mode_t DocumentModeFor(const std::filesystem::path& path);

// The install folder: the folder of this process's executable (/proc/self/exe),
// its real path (no links on the way), looked up once per process.
std::filesystem::path InstallDir();

// This process's executable: its file in InstallDir(). Empty when the kernel
// does not say (no /proc).
std::filesystem::path ProgramFile();

} // namespace places
