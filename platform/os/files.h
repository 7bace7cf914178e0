#pragma once
// File helpers with the write discipline of the suite: a file is written to a
// temporary name and renamed over its target only when complete, so a reader
// (or a crash) sees the old content or the new one, never a mixture.

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

// Replaces target's content by bytes: writes a temporary file in the same
// folder (mode `mode`, 0600 unless told), fsyncs it, renames it over the target
// and fsyncs the folder. On failure returns false with the reason in *error
// (when not null), removes the temporary file and leaves the target as it was.
bool AtomicReplaceFile(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                       mode_t mode = 0600);

// Moves a file, replacing dst when it exists. A rename where possible; across
// file systems the content (and mode) is copied to a temporary name beside dst,
// fsynced and renamed into place, and only then is src removed. On failure
// returns false with *error set; dst is then either untouched or complete and
// src still exists. Directories are moved only by rename (same file system).
bool MoveFileAnywhere(const std::filesystem::path& src, const std::filesystem::path& dst, std::string* error);

namespace os_detail {
// The copy-then-delete half of MoveFileAnywhere, callable on its own so that
// it is tested on any machine.
bool MoveByCopy(const std::filesystem::path& src, const std::filesystem::path& dst, std::string* error);
}  // namespace os_detail
