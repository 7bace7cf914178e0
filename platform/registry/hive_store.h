#pragma once
// One hive file and this process's cached copy of it. The registry asks the
// store to Refresh() before reading and to Modify() for every change
// (exclusive file lock, reload if changed, apply, atomic replace).
//
// Outside edits are told by a change counter shared by the user's processes
// (SharedCounter, "<hive>.gen" beside the hive): every writer counts it up
// when it replaces the hive, and a copy taken at a count is current while the
// counter shows it, so a read costs no system call. A hive edited by hand,
// which does not count, is seen by processes started after the edit and by
// this process's next write: every write looks at the file under the lock
// and reads it again when it changed, so nothing written over it is lost and
// a damaged file is still found before anything is written. A hive found
// damaged, and every hive without a counter (none could be made), is looked
// at (a stat) on every read, so a repair is seen at once.
//
// Not thread-safe by itself: the registry calls it under its mutex.

#include "platform/os/files.h"
#include "platform/os/shared_counter.h"
#include "platform/registry/hive.h"

#include "platform/base/types.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace registry_detail {

class HiveStore {
  public:
    // `title` names the hive in messages and in the file's comment; every key
    // in `ensured` exists in the tree at all times (HKEY_CLASSES_ROOT's home).
    HiveStore(std::filesystem::path file, std::string title, std::vector<std::string> ensured = {});
    ~HiveStore();
    HiveStore(const HiveStore&) = delete;
    HiveStore& operator=(const HiveStore&) = delete;

    // Brings the cached tree up to date. ERROR_SUCCESS, ERROR_REGISTRY_CORRUPT
    // (the file does not parse) or ERROR_CANTREAD; the reason of a failure is
    // set as the thread's registry error text. Within one read scope (a
    // non-zero number, see RegReadScope) the file is looked at once.
    LONG Refresh(std::uint64_t readScope = 0);

    // The cached tree; valid after a successful Refresh or Modify.
    const HiveKey& Root() const { return root_; }

    // Applies `change` to the current tree and writes the result. The change
    // returns its Win32 result and sets `changed` when it altered anything; it
    // must leave the tree untouched when it fails. Nothing is written when the
    // change fails or changes nothing, and while the copy is current such a
    // change takes no lock either. The change may be applied twice (again to
    // a tree read anew under the lock), so it must not use up its inputs.
    using Change = std::function<LONG(HiveKey& root, bool& changed)>;
    LONG Modify(const Change& change);

    // A batch (see RegBatch): from BeginBatch on, Modify applies changes to
    // the cached tree only, taking the file lock at the first change and
    // keeping it; EndBatch writes them with one replace (commit) or drops
    // them and rereads the file later, and releases the lock.
    void BeginBatch() { batching_ = true; }
    LONG EndBatch(bool commit);

    const std::filesystem::path& File() const { return file_; }

    // True when `path` is one of the keys that always exist (a prefix of the
    // ensured path): such keys are the homes of predefined roots and cannot
    // be deleted.
    bool IsEnsured(const std::vector<std::string>& path) const;

  private:
    bool Unchanged() const;
    // No process has written the hive since the copy was taken: by the
    // counter, or by the file's identity when lookAtFile is set or there is
    // no counter.
    bool Current(bool lookAtFile) const;
    LONG Check(std::uint64_t readScope, bool lookAtFile);
    LONG LockAndApply(const Change& change, bool appliedToCurrentCopy);
    LONG Load();
    void EnsureKeys();
    LONG Damaged(const std::string& reason);
    void Hold(int fd);
    LONG Write();

    std::filesystem::path file_;
    std::filesystem::path lockFile_;
    std::filesystem::path counterFile_;
    SharedCounter counter_;
    std::uint64_t seenCount_ = 0; // the count the copy is current at
    bool counterTried_ = false;   // an Open of the counter failed since the last load
    std::string title_;
    std::vector<std::string> ensured_;

    bool loaded_ = false;
    bool exists_ = false; // the file existed at the last load
    FileIdentity identity_;
    int heldFd_ = -1; // the file of identity_, kept open
    std::uint64_t generation_ = 0;
    std::uint64_t checkedInScope_ = 0; // the read scope the file was last looked at in
    HiveKey root_;

    bool damaged_ = false;
    std::string damage_;

    bool batching_ = false;
    bool dirty_ = false; // the batch changed the cached tree
    std::unique_ptr<ExclusiveFileLock> batchLock_;
};

} // namespace registry_detail
