/*
 * Serves the Win32 profile calls from INI files. Each call turns a profile name into a path with
 * ResolveFile, reads the whole file into an IniDocument through Load, and answers from that
 * document; reads take no lock. WritePrivateProfileString holds an exclusive lock on a hidden file
 * beside the profile across load, change and atomic replace, so writers that use the same lock
 * cannot drop each other's change. Failures set the thread's error text.
 */
#include "platform/registry/ini.h"

#include "platform/registry/hive.h"
#include "platform/registry/ini_text.h"
#include "platform/registry/last_error.h"

#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/os/safe_open.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

using namespace registry_detail;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxIniFileSize = 16u << 20;

// The file a profile name stands for; nothing (with the reason set) for a
// name that cannot be a file.
std::optional<fs::path> ResolveFile(const char* file)
{
    // A null name means win.ini; a name with a slash is used as a path unchanged, and any other
    // name is looked for in the windows home subfolder.
    std::string name = file ? file : "win.ini";
    if (name.find('/') != std::string::npos) return fs::path(name);
    if (name.empty() || name == "." || name == "..") {
        SetErrorText("'" + name + "' is not a profile file name");
        return std::nullopt;
    }
    // A refused Windows folder (said once by places) is the reason itself.
    std::string refused;
    const fs::path dir = places::HomeSubfolder("windows", &refused);
    if (!refused.empty()) {
        SetErrorText(refused);
        return std::nullopt;
    }
    UniqueFd folder = OpenFolder(dir, IfMissing::Fail, nullptr);
    struct stat st {};
    // An exact name that exists (a symlink counts and is not followed), or a folder that cannot be
    // opened, gives dir/name with no listing.
    if (!folder || ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return dir / name;
    // Names are matched case-insensitively, as the system's own were.
    const std::string folded = FoldName(name);
    // fdopendir takes over the descriptor it is given, so a duplicate is passed and folder keeps
    // its own.
    DIR* listing = ::fdopendir(::dup(folder.get())); // closedir closes the duplicate
    if (!listing) return dir / name;
    // The first match in listing order wins; with none the exact name is returned, so a write
    // creates that file.
    fs::path found = dir / name;
    while (dirent* entry = ::readdir(listing)) {
        if (FoldName(entry->d_name) == folded) {
            found = dir / entry->d_name;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

fs::path LockFileFor(const fs::path& file)
{
    // For /x/win.ini this gives /x/.win.ini.lock, a hidden file beside the profile.
    return file.parent_path() / ("." + file.filename().string() + ".lock");
}

// The document in the file (empty when there is none); nothing when it
// cannot be read, with the reason set.
std::optional<IniDocument> Load(const fs::path& file)
{
    std::string text, error;
    switch (ReadWholeFile(file, kMaxIniFileSize, &text, nullptr, &error)) {
    case ReadFileStatus::Ok:
        return IniDocument::Parse(text);
    case ReadFileStatus::Missing:
        // A missing file reads as an empty document, so reads fall back to defaults and a write
        // creates the file.
        return IniDocument();
    case ReadFileStatus::TooLarge:
    case ReadFileStatus::Failed:
        break;
    }
    SetFileErrorText(error);
    return std::nullopt;
}

// Copies a NUL-separated list by the Win32 rules for lists.
DWORD CopyList(const std::vector<std::string>& names, char* out, DWORD outSize)
{
    std::string list;
    for (const auto& n : names) {
        list += n;
        list += '\0';
    }
    // Names a and bc give "a\0bc\0" (5 bytes), which fits from outSize 6, the extra NUL ending the
    // list; an empty list writes two NULs when there is room and returns 0.
    if (list.size() + 1 <= outSize) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        if (list.empty() && outSize > 1) out[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (outSize < 2) {
        out[0] = '\0';
        return 0;
    }
    // A list that does not fit is cut and ends in two NULs: at outSize 5 the same list gives
    // "a\0b\0\0" and returns 3.
    std::memcpy(out, list.data(), outSize - 2);
    out[outSize - 2] = '\0';
    out[outSize - 1] = '\0';
    return outSize - 2;
}

DWORD CopyText(std::string_view text, char* out, DWORD outSize)
{
    // Callers reject outSize 0, so at least the NUL fits; longer text is cut to outSize - 1 bytes.
    std::size_t n = std::min<std::size_t>(text.size(), outSize - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

} // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* dflt, char* out,
                              DWORD outSize, const char* file)
{
    ClearErrorText();
    if (!out || outSize == 0) return 0;
    std::optional<fs::path> path = ResolveFile(file);
    std::optional<IniDocument> doc = path ? Load(*path) : std::nullopt;
    // A null section lists the section names and a null key lists the section's key names; with no
    // document either gives an empty list.
    if (doc && !section) return CopyList(doc->SectionNames(), out, outSize);
    if (doc && !key) return CopyList(doc->KeyNames(section), out, outSize);
    if (!section || !key) return CopyList({}, out, outSize);
    if (doc) {
        if (std::optional<std::string> value = doc->Get(section, key)) return CopyText(*value, out, outSize);
    }
    std::string_view fallback = dflt ? dflt : "";
    // Trailing spaces are stripped only from the default, never from a value found in the file.
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);
    return CopyText(fallback, out, outSize);
}

UINT GetPrivateProfileInt(const char* section, const char* key, INT dflt, const char* file)
{
    ClearErrorText();
    if (!section || !key) return static_cast<UINT>(dflt);
    std::optional<fs::path> path = ResolveFile(file);
    std::optional<IniDocument> doc = path ? Load(*path) : std::nullopt;
    std::optional<std::string> value = doc ? doc->Get(section, key) : std::nullopt;
    if (!value || value->empty()) return static_cast<UINT>(dflt);

    std::string_view s = *value;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        // Capping at 2^32 keeps n from overflowing on long digit runs while still beyond every
        // INT32 value; " -12abc" gives -12 and "99999999999" gives INT32_MAX.
        n = std::min<long long>(n * 10 + (c - '0'), 1LL << 32);
    }
    if (negative) n = -n;
    n = std::clamp<long long>(n, INT32_MIN, INT32_MAX);
    // The INT's bit pattern is returned as UINT, so -12 comes back as 4294967284.
    return static_cast<UINT>(static_cast<INT>(n));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file)
{
    ClearErrorText();
    if (!section) {
        // A null section with a key or value is refused.
        if (!key && !value) return TRUE; // Win32's "flush the cache": we write through
        SetErrorText("a profile write needs a section");
        return FALSE;
    }
    if (!IniDocument::IsWritableSection(section) || (key && !IniDocument::IsWritableKey(key)) ||
        (key && value && !IniDocument::IsWritableValue(value))) {
        SetErrorText("refused profile write: a section, key or value with a line break, or a name the file "
                     "could not hold ('[', ']', '=', ';' in the wrong place, or empty)");
        return FALSE;
    }
    std::optional<fs::path> path = ResolveFile(file);
    if (!path) return FALSE;

    // The lock is held until return, so load, change and replace form one step against other
    // writers.
    ExclusiveFileLock lock(LockFileFor(*path));
    if (!lock.ok()) {
        SetFileErrorText(lock.error());
        return FALSE;
    }
    RemoveStaleTemporariesOnce(*path); // under the file's lock
    std::optional<IniDocument> doc = Load(*path);
    if (!doc) return FALSE;
    // A null key deletes the section, a null value deletes the key, anything else sets the value.
    bool changed = !key     ? doc->DeleteSection(section)
                   : !value ? doc->DeleteKey(section, key)
                            : doc->Set(section, key, value);
    // A call that changes nothing writes nothing and leaves the file and its mode as they were.
    if (!changed) return TRUE;

    std::string text = doc->Serialize();
    if (text.size() > kMaxIniFileSize) {
        SetErrorText("profile file " + path->string() + " would grow beyond 16 MiB; the write is refused");
        return FALSE;
    }
    // A profile elsewhere keeps the mode its owner gave it; below the suite's
    // home every file is private.
    struct stat st {};
    // The existing file's own permission bits, or 0600 for a file that lstat cannot see, are
    // passed to FileModeFor.
    const mode_t mode =
        places::FileModeFor(*path, ::lstat(path->c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600);
    std::string error;
    if (!AtomicReplaceFile(*path, text, &error, mode)) {
        SetFileErrorText(error);
        return FALSE;
    }
    return TRUE;
}
