#pragma once
// What the file dialogs show of a folder: its sub-folders and the files that
// match the chosen filter, each group sorted by name ignoring case. Names
// that begin with '.' are hidden, as the shell hides them.

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace win_dialogs {

struct FolderEntry {
    std::string name;
    bool folder = false;
    bool operator==(const FolderEntry&) const = default;
};

// Whether `name` matches one of the ';'-separated patterns ("*.fxs;*.fx2"),
// '*' standing for any run of characters and '?' for one, ignoring ASCII
// case. "*.*" matches every name, with or without a dot.
bool MatchesFilter(std::string_view name, std::string_view patterns);

// At most `limit` entries of `folder`: the sub-folders first, then (unless
// foldersOnly) the files matching `patterns`. An unreadable folder answers
// nothing with *error set.
std::vector<FolderEntry> ListFolder(const std::string& folder, std::string_view patterns, bool foldersOnly,
                                    std::error_code* error, std::size_t limit = 4096);

} // namespace win_dialogs
