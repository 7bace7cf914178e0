/*
 * Lists a folder's entries for the file dialogs and matches file names against the dialogs' filter
 * patterns. ListFolder walks the directory once, skipping names that begin with '.', and collects
 * directories in one group. Unless foldersOnly is set, it collects files that pass MatchesFilter
 * in a second group. It sorts each group with NameLess and appends the files after the folders.
 * MatchesFilter splits a ';'-separated list, trims spaces from each pattern and hands each one to
 * Matches, a case-insensitive wildcard matcher.
 */
#include "platform/win/dialogs/folder_listing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace win_dialogs {
namespace {

char Lower(char c)
{
    // The cast through unsigned char keeps characters above 127 in the range std::tolower accepts.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Glob matching with backtracking over the last '*'.
bool Matches(std::string_view name, std::string_view pattern)
{
    // Short-circuits both spellings of "everything", so a name with no dot still matches "*.*".
    if (pattern == "*.*" || pattern == "*") return true;
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // starP remembers the last '*' seen and starN the name position it started at. On a
            // later mismatch, the star absorbs one more character and matching resumes just after
            // it. For "ab.fx" against "*.fx", the star takes "a" and then "ab" before ".fx"
            // matches.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name, so "a" matches "a*".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool NameLess(const FolderEntry& a, const FolderEntry& b)
{
    // Compares letter by letter ignoring case; when one name is a prefix of the other, the shorter
    // sorts first.
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

} // namespace

bool MatchesFilter(std::string_view name, std::string_view patterns)
{
    while (true) {
        std::size_t semicolon = patterns.find(';');
        std::string_view one = patterns.substr(0, semicolon);
        // Empty segments such as those in "*.fx;;" or " " are skipped, and an empty pattern list
        // matches nothing.
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        if (!one.empty() && Matches(name, one)) return true;
        if (semicolon == std::string_view::npos) return false;
        patterns.remove_prefix(semicolon + 1);
    }
}

std::vector<FolderEntry> ListFolder(const std::string& folder, std::string_view patterns, bool foldersOnly,
                                    std::error_code* error, std::size_t limit)
{
    std::vector<FolderEntry> folders, files;
    error->clear();
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, *error);
    if (*error) return {};
    for (; it != fs::directory_iterator(); it.increment(*error)) {
        // A failure while advancing drops everything gathered so far, so the caller gets an empty
        // list with *error set rather than a partial one.
        if (*error) return {};
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code ignored;
        // If an entry's type cannot be read, it counts as a file and is still subject to the
        // filter.
        if (it->is_directory(ignored))
            folders.push_back({name, true});
        else if (!foldersOnly && MatchesFilter(name, patterns))
            files.push_back({name, false});
        // The limit counts folders and files together and is hit in directory order, before
        // sorting. Which entries survive a cut therefore depends on the iteration order.
        if (folders.size() + files.size() >= limit) break;
    }
    std::sort(folders.begin(), folders.end(), NameLess);
    std::sort(files.begin(), files.end(), NameLess);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

} // namespace win_dialogs
