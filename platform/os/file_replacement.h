#pragma once
// The one way the suite replaces a file: a new temporary file is made
// exclusively in the target's folder, locked, filled, synced, and renamed
// over the target; the folder is synced after the rename. AtomicReplaceFile
// (whole contents) and ReplacingFile (a stream) both go through it.
//
// A temporary file's name is the suite's own: "<name>.tmp-zarn-" followed by
// a random part and a check computed from the target's name and the random
// part. A name too long for that within the file system's limit on a name
// gets "<shortened>.tmp-zarn~", random part and check: the shortened form is
// the name's first 24 bytes, "~", a hash of the whole name and its last 16
// bytes (each cut moved to fall between UTF-8 letters). The sweeps for what
// killed writers left behind take only names whose check holds, so a file of
// the user's that merely looks like a temporary one ("song.mxs.tmp-backup",
// or a temporary's name changed by a character) is never taken for one.
//
// A temporary file is locked from before it has its name (made unnamed,
// locked, then linked under its name), so a sweep never finds a live
// writer's file unlocked; where the file system has no unnamed files, a
// writer whose file a sweep took in the moment between its making and its
// lock finds its name gone and makes another.

#include "platform/os/files.h"
#include "platform/os/safe_open.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace os_detail {

// The longest name most file systems take, for a folder whose own limit is unknown.
constexpr std::size_t kDefaultNameMax = 255;

// A new random temporary name for the file `name` in *tmp, no longer than
// nameMax bytes (the limit of the folder it goes in): of the shortened form
// when name is too long for the whole of it. False (errno set) when the
// kernel gives no random bytes, or ENAMETOOLONG when no form fits.
bool RandomTemporaryName(const std::string& name, std::string* tmp, std::size_t nameMax = kDefaultNameMax);

// Whether entry is a temporary name that RandomTemporaryName gave for `name`
// (its check holds), of either form.
bool IsTemporaryNameOf(std::string_view entry, std::string_view name);
// Whether entry is a temporary name that RandomTemporaryName gave for a name
// ending with suffix. A shortened form keeps only the last few bytes of the
// name: a suffix longer than they is never found in it.
bool IsTemporaryNameEndingWith(std::string_view entry, std::string_view suffix);

// Test seams: `named` is called with a temporary file's path the moment it
// has its name; `withoutUnnamedFiles` makes temporaries as on a file system
// that has no unnamed files. Only tests set them; {} sets them back.
struct TemporarySeams {
    std::function<void(const std::filesystem::path&)> named;
    bool withoutUnnamedFiles = false;
};
void SetTemporarySeamsForTesting(TemporarySeams seams);

class Replacement {
  public:
    Replacement() = default;
    ~Replacement() { Discard(); } // a replacement never committed leaves nothing behind
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Creates the temporary file for `name` in the open folder `folder` (kept
    // open by a descriptor of its own) with the given mode, whatever the
    // umask, locked (an exclusive flock) before it has its name: a sweep for
    // what dead writers left passes it by. `shownAs` names the target in
    // errors, which never name the temporary. False with *error set.
    bool Begin(int folder, const std::string& name, const std::filesystem::path& shownAs, mode_t mode,
               std::string* error);
    // The temporary file, open for reading and writing.
    int fd() const { return fd_.get(); }
    bool Active() const { return static_cast<bool>(fd_); }
    // Syncs the file (options.durable), renames it over the target and syncs
    // the folder; fills options.identity and options.keepFd. The lock is kept
    // (with keepFd) only for options.locked. On failure the temporary file is removed, the
    // target left as it was, and *error says why.
    bool Commit(const ReplaceOptions& options, std::string* error);
    // Removes the temporary file, if one is still pending.
    void Discard();

  private:
    UniqueFd folder_;
    std::string name_, tmp_;
    std::filesystem::path shownAs_;
    UniqueFd fd_;
};

} // namespace os_detail
