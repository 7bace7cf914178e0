#pragma once
// The one way the suite replaces a file: a new temporary file is made
// exclusively in the target's folder, locked, filled, synced, and renamed
// over the target; the folder is synced after the rename. AtomicReplaceFile
// (whole contents) and ReplacingFile (a stream) both go through it.
//
// A temporary file's name is the suite's own: "<name>.tmp-zarn-" followed by
// a random part and a check computed from the target's name and the random
// part. The sweeps for what killed writers left behind take only names whose
// check holds, so a file of the user's that merely looks like a temporary
// one ("song.mxs.tmp-backup", or a temporary's name changed by a character)
// is never taken for one.

#include "platform/os/files.h"
#include "platform/os/safe_open.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace os_detail {

// A new random temporary name for the file `name` in *tmp; false (errno set)
// when the kernel gives no random bytes.
bool RandomTemporaryName(const std::string& name, std::string* tmp);

// Whether entry is a temporary name that RandomTemporaryName gave (its check
// holds); the name of its target then goes to *target.
bool IsTemporaryName(std::string_view entry, std::string_view* target);

class Replacement {
  public:
    Replacement() = default;
    ~Replacement() { Discard(); } // a replacement never committed leaves nothing behind
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Creates the temporary file for `name` in the open folder `folder` (kept
    // open by a descriptor of its own) with the given mode, whatever the
    // umask, and takes an exclusive flock on it at once: a sweep for what
    // dead writers left passes it by. `shownAs` names the target in errors.
    // False with *error set.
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
    // "<folder of the target>/<temporary name>", for error texts.
    std::filesystem::path TempShown() const;

  private:
    UniqueFd folder_;
    std::string name_, tmp_;
    std::filesystem::path shownAs_;
    UniqueFd fd_;
};

} // namespace os_detail
