#pragma once
// The one way the suite replaces a file: a new temporary file
// "<name>.tmp-XXXXXX" is made exclusively in the target's folder, filled,
// synced, and renamed over the target; the folder is synced after the
// rename. AtomicReplaceFile (whole contents) and ReplacingFile (a stream)
// both go through it.

#include "platform/os/files.h"
#include "platform/os/safe_open.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace os_detail {

// The length of the random part of a temporary name.
constexpr std::size_t kTempSuffixLength = 6;

class Replacement {
  public:
    Replacement() = default;
    ~Replacement() { Discard(); } // a replacement never committed leaves nothing behind
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Creates the temporary file for `name` in the open folder `folder` (kept
    // open by a descriptor of its own) with the given mode, whatever the
    // umask; `locked` takes an exclusive flock on it at once (see
    // ReplaceOptions::locked). `shownAs` names the target in errors. False
    // with *error set.
    bool Begin(int folder, const std::string& name, const std::filesystem::path& shownAs, mode_t mode,
               std::string* error, bool locked = false);
    // The temporary file, open for reading and writing.
    int fd() const { return fd_.get(); }
    bool Active() const { return static_cast<bool>(fd_); }
    // Syncs the file (options.durable), locks it (options.locked) unless Begin
    // did, renames it over the target and syncs the folder; fills options.identity
    // and options.keepFd. On failure the temporary file is removed, the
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
    bool locked_ = false; // Begin took the file's lock
};

} // namespace os_detail
