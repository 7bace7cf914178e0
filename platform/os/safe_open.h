#pragma once
// Opening the user's folders and files without following links. Everything
// the suite keeps lives below two roots, ZARN_HOME and ZARN_RUNTIME; below
// them every folder is opened component by component from the root's own
// descriptor (openat with O_NOFOLLOW), so a link planted anywhere on the way
// (a linked `registry` folder, a linked lock file) is refused instead of
// written through, and a folder swapped while we walk cannot send us
// elsewhere. Each root's folder is opened once and kept open; before each
// use one lstat checks that the root's path still names that folder (it is
// opened and checked afresh when it was removed, moved or replaced, as the
// places check a root: places::OpenPrivateRoot). Missing folders are made
// with mode 0700 whatever the umask.
// Files are opened only when they are regular files, and never block on the
// open itself (a FIFO planted in place of a file is refused at once).
//
// A path outside both roots by its text is the caller's own choice (a file
// the user named): its links, in its folders and at its last name, are
// followed as link_rules.h says: never another user's link in a shared
// sticky folder, another ordinary user's link only into that user's own
// folders and files, and no link into ZARN_HOME or ZARN_RUNTIME (a link to
// the home made elsewhere is refused, not taken as the home). A path with a
// ".." is walked so too, from "/", the ".." climbing from the folder the
// walk has reached (the roots' folders known by what they are). The file
// itself is still opened only when it is a regular file. Callable from any
// thread.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// A file descriptor with one owner, closed when the owner goes.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Gives the descriptor up to the caller, who closes it.
    int release();

  private:
    int fd_ = -1;
};

enum class IfMissing { Fail, Create };

// Opens the folder dir (O_DIRECTORY, read-only) as described above. With
// IfMissing::Create each missing folder is made with mode 0700. On failure
// the result is empty, errno tells why (ENOENT: a folder is missing; ELOOP: a
// link was refused) and *error (when not null) names the folder and reason.
UniqueFd OpenFolder(const std::filesystem::path& dir, IfMissing ifMissing, std::string* error);

// Makes the one folder dir, whose parent must exist, as mkdir makes it (mode
// 0777 less the umask: a folder the user asked for, such as an output
// folder), in its parent opened as OpenFolder opens it, so the links of its
// path are followed by the same rules. False with errno set (EEXIST:
// something of that name is there) and *error (when not null) saying why.
bool CreateFolder(const std::filesystem::path& dir, std::string* error);

// Opens the file `name` (one path component) in the open folder `folder`:
// flags as for open (O_RDONLY, O_RDWR, O_CREAT, O_EXCL, O_TRUNC ...) with
// `mode` for a file it creates. A link at name is refused; anything but a
// regular file is refused without blocking; the descriptor comes back
// blocking unless O_NONBLOCK was asked for. On failure errno tells why
// (ENOENT: no such file) and *error names `shownAs` and the reason.
UniqueFd OpenFileIn(int folder, const std::string& name, int flags, mode_t mode,
                    const std::filesystem::path& shownAs, std::string* error);

// The file at path, opened as editors open it (os_detail::OpenFolderOfName):
// outside the user's roots through the links at its name, by the rules of
// link_rules.h (with O_CREAT, a link that leads nowhere yet creates its
// target); below them a link at the name is refused. Then OpenFileIn.
UniqueFd OpenFile(const std::filesystem::path& path, int flags, mode_t mode, std::string* error);

// Whether the file layer would write a file at path (ReplacingFile,
// OpenFile with O_CREAT): its folders and the links at its name followed as
// OpenFolderOfName follows them, nothing opened for writing or made. False,
// with errno set and *error (when not null) saying why, when a rule refuses
// a link or a folder on the way cannot be opened.
bool MayWriteFileAt(const std::filesystem::path& path, std::string* error);

// OpenFile of path for reading.
UniqueFd OpenFileForReading(const std::filesystem::path& path, std::string* error);

// OpenFile of path for reading (update false) or reading and writing, as a
// stdio stream of streamMode ("rb", "r+b" ...); null with errno set when the
// file cannot be opened, or is not a regular file.
std::FILE* OpenFileStream(const std::filesystem::path& path, bool update, const char* streamMode);

// The absolute form of path as the file layer walks it: a relative path
// taken from the working folder, its "." parts and doubled separators
// dropped, and its ".." parts kept after a part it names. A ".." climbs from
// the folder the walk has reached, where a link before it may have led, so
// no named part before it is folded away by the text (a/link/../b need not
// be a/b); one that leads the path climbs the working folder (or "/"),
// whose text is what it really is. The first throws as
// std::filesystem::absolute does; the second sets error instead.
std::filesystem::path AbsoluteAsTyped(const std::filesystem::path& path);
std::filesystem::path AbsoluteAsTyped(const std::filesystem::path& path, std::error_code& error);

// Removes the entry `name` of the open folder (a file, or an empty folder when
// folder is true); a link is removed itself, never what it points to.
// False with errno set when that fails.
bool RemoveIn(int folder, const std::string& name, bool isFolder = false);

namespace os_detail {
// The folder a path names its file in ("." for a bare name).
inline std::filesystem::path FolderOf(const std::filesystem::path& p)
{
    return p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
}

// The user's roots as the places name them, absolute and normal:
// ZARN_RUNTIME, then ZARN_HOME (either left out when it is refused); `what`
// names it in a refusal ("runtime folder", "home folder").
struct UserRoot {
    std::filesystem::path path;
    const char* what;
};
std::vector<UserRoot> UserRoots();

// Where a folder lies in the user's roots: the root (as the places name it)
// and the folder's path below it; `what` names the root in a refusal.
struct RootPlace {
    std::filesystem::path root, relative;
    const char* what = "";
};
// The place of the folder dir in ZARN_HOME or ZARN_RUNTIME, or nullopt when
// it lies in neither. Decided on the folder as it really is: a path below a
// root by its text is in it (a link on its way is refused later, when it is
// opened), and so is one that reaches a root's folder through links (which
// the file layer refuses when it opens it), so every path to a place inside
// the roots gets the same answer.
std::optional<RootPlace> PlaceInUserRoots(const std::filesystem::path& dir);
// Whether the file at path lies in the user's roots, where links are never
// followed and every file is private: its folder's place (PlaceInUserRoots),
// or the path itself below or at a root by its text.
bool IsBelowUserRoots(const std::filesystem::path& path);

// Where the last name of a path leads: the folder that holds the file it
// names (after any links at that name), open and readable; the file's name
// there and its path as the links spell it; whether it exists, and then its
// status (of the entry itself, never followed).
struct NameEnd {
    UniqueFd folder;
    std::string name;
    std::filesystem::path path;
    bool exists = false;
    struct stat status {};
};
// Opens the folder of the file at path and finds where its name leads: below
// the user's roots (IsBelowUserRoots) the folder is opened as OpenFolder
// opens it and a link at the name is refused; elsewhere the folders and the
// links at the name are followed by the rules of link_rules.h. False, with
// errno set and *error (when not null) saying why, when the path has no file
// name, a folder cannot be opened, or a link is refused.
bool OpenFolderOfName(const std::filesystem::path& path, NameEnd* end, std::string* error);

// Opens the folder `part` of the open folder `above` with flags (O_NOFOLLOW
// among them where a link must not be followed); with IfMissing::Create a
// missing folder is made 0700 whatever the umask. `shown` names it in *error.
UniqueFd OpenFolderStep(int above, const std::string& part, int flags, IfMissing ifMissing,
                        const std::filesystem::path& shown, std::string* error);
// Opens dir walking from its first component: components before
// firstStrict are opened as given (links followed), the rest without
// following links; missing folders are created 0700 when asked. The places
// use it to open the roots themselves (firstStrict = the root's last component).
UniqueFd WalkToFolder(const std::filesystem::path& dir, std::size_t firstStrict, IfMissing ifMissing,
                      std::string* error);
// Opens the folder `relative` below the open folder `root` (named rootShown
// in *error), each folder from the one above it without following links, ".."
// refused; an empty relative opens root itself again. The result is readable.
// OpenFolder uses it below ZARN_HOME and ZARN_RUNTIME, modules below the
// install folder.
UniqueFd WalkBelow(int root, const std::filesystem::path& rootShown, const std::filesystem::path& relative,
                   IfMissing ifMissing, std::string* error);
} // namespace os_detail
