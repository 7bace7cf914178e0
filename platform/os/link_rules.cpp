#include "platform/os/link_rules.h"

#include "platform/os/user_names.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLinksFollowedAtMost = 40; // the kernel's own limit

// Whether a link (its status) in a folder (its status) may be followed: in a
// folder that other users can write and that has the sticky bit, only a link
// of the user's own or of the folder's owner, as the kernel's protected links
// have it.
bool MayFollowLink(const struct stat& link, const struct stat& folder)
{
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Whether the links of uid lead wherever the other rules let them: the
// user's own and the superuser's. Another ordinary user's link leads only
// into that user's own places.
bool LeadsAnywhere(uid_t uid)
{
    return uid == 0 || uid == ::geteuid();
}

// The text of the link open (O_PATH | O_NOFOLLOW) on fd.
bool ReadOpenLink(int fd, std::string* text)
{
    for (std::size_t room = 256; room <= 65536; room *= 4) {
        text->resize(room);
        const ssize_t n = ::readlinkat(fd, "", text->data(), room);
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < room) {
            text->resize(static_cast<std::size_t>(n));
            return true;
        }
    }
    errno = ENAMETOOLONG;
    return false;
}

// A root's folder, known by its device and inode.
struct RootFolder {
    const char* what;
    dev_t device;
    ino_t inode;
};

std::vector<RootFolder> RootFolders()
{
    std::vector<RootFolder> folders;
    for (const os_detail::UserRoot& root : os_detail::UserRoots()) {
        struct stat st {};
        if (::stat(root.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            folders.push_back({root.what, st.st_dev, st.st_ino});
    }
    return folders;
}

// One name still to open in the folder the walk has reached; `named` when
// the path itself names it (a missing folder may then be made), not a link.
struct PendingName {
    std::string name;
    bool named;
};

// One walk of a path, from "/": the folder reached, its path as the walk
// spells it (links replaced by what they say), the names still to open, and
// the links followed so far.
class LinkWalk {
  public:
    LinkWalk(const fs::path& start, std::string* error) : start_(start), error_(error) {}

    // Walks to the folder dir; with a name, then to the end of the links at
    // that name, which the walk leaves in *end.
    bool Run(const fs::path& dir, IfMissing ifMissing, const std::string* name, os_detail::NameEnd* end);
    UniqueFd TakeFolder() { return std::move(readable_); }

  private:
    bool Fail(const std::string& text, int err)
    {
        if (error_) *error_ = text;
        errno = err;
        return false;
    }
    bool FromRoot();
    bool Climb();
    bool EnterFolder(const PendingName& step, IfMissing ifMissing);
    bool TakeName(const PendingName& step, os_detail::NameEnd* end, bool* done);
    bool Follow(int link, const struct stat& st, const fs::path& shown, const char* kind);
    bool Arrived();
    bool KeepsToLeader(const struct stat& st, const fs::path& shown);
    bool RefuseLeaving(const fs::path& shown, const std::string& whose);
    bool FolderKeepsToLeader();

    const fs::path start_; // the path the walk was asked for, named in a refusal
    std::string* error_;
    std::vector<RootFolder> roots_ = RootFolders();
    std::deque<PendingName> pending_;
    UniqueFd current_, readable_;
    fs::path shown_;
    fs::path lastLink_; // the link followed last, as the walk spelled it
    int links_ = 0;
    bool inRoot_ = false; // a root's folder was entered without a link: no link is followed below it
    // Another ordinary user's link the walk followed last: from the first
    // such link on, every folder and file the walk reaches must be that
    // user's, as every step from one ordinary user's place into another's is
    // refused.
    struct Leader {
        fs::path link;
        std::string says;
        uid_t owner;
    };
    std::optional<Leader> leader_;
};

bool LinkWalk::FromRoot()
{
    current_ = UniqueFd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    shown_ = "/";
    if (!current_) return Fail(std::string("cannot open the folder /: ") + std::strerror(errno), errno);
    return true;
}

bool LinkWalk::RefuseLeaving(const fs::path& shown, const std::string& whose)
{
    return Fail("the link " + leader_->link.string() + " belongs to " +
                    os_detail::AnotherUserNamed(leader_->owner) + " and leads to " + leader_->says +
                    ", out of that user's own folders and files: " + shown.string() + " " + whose +
                    ", so the link is not followed",
                EACCES);
}

// After another ordinary user's link, what the walk reaches (its status st,
// named shown) must be that user's.
bool LinkWalk::KeepsToLeader(const struct stat& st, const fs::path& shown)
{
    if (!leader_ || st.st_uid == leader_->owner) return true;
    return RefuseLeaving(shown, "belongs to " + os_detail::UserNamed(st.st_uid));
}

// The same for the folder the walk has reached: where a file that is not
// there yet would be made, or where a folder walk ends.
bool LinkWalk::FolderKeepsToLeader()
{
    if (!leader_) return true;
    struct stat st {};
    if (::fstat(current_.get(), &st) != 0)
        return Fail("cannot read the status of folder " + shown_.string() + ": " + std::strerror(errno),
                    errno);
    return KeepsToLeader(st, shown_);
}

// The folder reached is checked against the roots: entered through a link,
// the walk is refused; entered without one, no link is followed from there.
// After another ordinary user's link it must be that user's.
bool LinkWalk::Arrived()
{
    struct stat st {};
    if (::fstat(current_.get(), &st) != 0)
        return Fail("cannot read the status of folder " + shown_.string() + ": " + std::strerror(errno),
                    errno);
    if (!KeepsToLeader(st, shown_)) return false;
    for (const RootFolder& root : roots_) {
        if (root.device != st.st_dev || root.inode != st.st_ino) continue;
        if (!lastLink_.empty())
            return Fail("the link " + lastLink_.string() + " leads into the suite's own folders (its " +
                            root.what + " " + shown_.string() + "), where no link is followed",
                        EACCES);
        inRoot_ = true;
    }
    return true;
}

bool LinkWalk::Climb()
{
    UniqueFd above(::openat(current_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!above)
        return Fail("cannot open the folder above " + shown_.string() + ": " + std::strerror(errno), errno);
    current_ = std::move(above);
    if (shown_.has_relative_path()) shown_ = shown_.parent_path();
    return Arrived();
}

// Takes the link open on `link` (its status st, named shown) by the rules:
// the names it says take the place of its own.
bool LinkWalk::Follow(int link, const struct stat& st, const fs::path& shown, const char* kind)
{
    if (inRoot_)
        return Fail(std::string(kind) + " " + shown.string() + " is a link, which is not followed", ELOOP);
    struct stat holder {};
    if (::fstat(current_.get(), &holder) != 0)
        return Fail("cannot read the status of folder " + shown_.string() + ": " + std::strerror(errno),
                    errno);
    if (!MayFollowLink(st, holder))
        return Fail("the link " + shown.string() + " belongs to " + os_detail::AnotherUserNamed(st.st_uid) +
                        " and lies in a folder that others can write (" + shown_.string() +
                        "), so it is not followed",
                    EACCES);
    if (++links_ > kLinksFollowedAtMost) return Fail("too many links lead from " + start_.string(), ELOOP);
    std::string text;
    if (!ReadOpenLink(link, &text))
        return Fail("cannot read the link " + shown.string() + ": " + std::strerror(errno), errno);
    if (text.empty()) return Fail("the link " + shown.string() + " is empty", ENOENT);
    lastLink_ = shown;
    if (!LeadsAnywhere(st.st_uid)) leader_ = Leader{shown, text, st.st_uid};
    const fs::path says(text);
    std::vector<PendingName> names;
    for (const fs::path& part : says.relative_path()) {
        std::string s = part.string();
        if (!s.empty() && s != ".") names.push_back({std::move(s), false});
    }
    pending_.insert(pending_.begin(), names.begin(), names.end());
    // A relative link counts from the folder that holds it: the walk is there.
    return says.is_absolute() ? FromRoot() && Arrived() : true;
}

bool LinkWalk::EnterFolder(const PendingName& step, IfMissing ifMissing)
{
    if (step.name == "..") return Climb();
    const fs::path here = shown_ / step.name;
    UniqueFd entry(::openat(current_.get(), step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry && errno == ENOENT && step.named && ifMissing == IfMissing::Create) {
        if (leader_) return RefuseLeaving(here, "is missing, and a folder made there would be the user's");
        entry =
            os_detail::OpenFolderStep(current_.get(), step.name,
                                      O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, ifMissing, here, error_);
        if (!entry) return false;
    }
    if (!entry) return Fail("cannot open folder " + here.string() + ": " + std::strerror(errno), errno);
    struct stat st {};
    if (::fstat(entry.get(), &st) != 0)
        return Fail("cannot read the status of " + here.string() + ": " + std::strerror(errno), errno);
    if (!KeepsToLeader(st, here)) return false;
    if (S_ISLNK(st.st_mode)) return Follow(entry.get(), st, here, "folder");
    if (!S_ISDIR(st.st_mode)) return Fail("folder " + here.string() + " is not a folder", ENOTDIR);
    current_ = std::move(entry);
    shown_ = here;
    return Arrived();
}

// The last name of the walk: a link there is followed (its names come next);
// anything else, or nothing, is the end.
bool LinkWalk::TakeName(const PendingName& step, os_detail::NameEnd* end, bool* done)
{
    const fs::path here = shown_ / step.name;
    if (step.name == "..") return Fail("no file name in " + here.string(), EINVAL);
    UniqueFd entry(::openat(current_.get(), step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!entry && errno != ENOENT)
        return Fail("cannot open file " + here.string() + ": " + std::strerror(errno), errno);
    if (entry && ::fstat(entry.get(), &st) != 0)
        return Fail("cannot read the status of " + here.string() + ": " + std::strerror(errno), errno);
    // A file that is not there yet would be made in the folder reached.
    if (entry ? !KeepsToLeader(st, here) : !FolderKeepsToLeader()) return false;
    if (entry && S_ISLNK(st.st_mode)) return Follow(entry.get(), st, here, "file");
    end->name = step.name;
    end->path = here;
    end->exists = static_cast<bool>(entry);
    end->status = st;
    *done = true;
    return true;
}

bool LinkWalk::Run(const fs::path& dir, IfMissing ifMissing, const std::string* name, os_detail::NameEnd* end)
{
    for (const fs::path& part : dir.relative_path()) {
        std::string s = part.string();
        if (!s.empty() && s != ".") pending_.push_back({std::move(s), true});
    }
    if (name) pending_.push_back({*name, true});
    if (!FromRoot() || !Arrived()) return false;
    bool done = false;
    while (!done && !pending_.empty()) {
        const PendingName step = std::move(pending_.front());
        pending_.pop_front();
        const bool ok = name && pending_.empty() ? TakeName(step, end, &done) : EnterFolder(step, ifMissing);
        if (!ok) return false;
    }
    // Only a link at the name that says "/" (or ".") ends the walk there.
    if (name && !done)
        return Fail("the link " + lastLink_.string() + " leads to a folder, not a file", EISDIR);
    if (!name && !FolderKeepsToLeader()) return false;
    readable_ = UniqueFd(::openat(current_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!readable_) return Fail("cannot open folder " + shown_.string() + ": " + std::strerror(errno), errno);
    return true;
}

} // namespace

namespace os_detail {

UniqueFd OpenFolderFollowingLinks(const fs::path& dir, IfMissing ifMissing, std::string* error)
{
    LinkWalk walk(dir, error);
    return walk.Run(dir, ifMissing, nullptr, nullptr) ? walk.TakeFolder() : UniqueFd();
}

bool OpenNameFollowingLinks(const fs::path& dir, const std::string& name, NameEnd* end, std::string* error)
{
    LinkWalk walk(dir / name, error);
    if (!walk.Run(dir, IfMissing::Fail, &name, end)) return false;
    end->folder = walk.TakeFolder();
    return true;
}

} // namespace os_detail
