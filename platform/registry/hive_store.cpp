#include "platform/registry/hive_store.h"

#include "platform/registry/hive_text.h"
#include "platform/registry/last_error.h"

#include "platform/base/hresult.h"
#include "platform/os/safe_open.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry_detail {

HiveStore::HiveStore(std::filesystem::path file, std::string title, std::vector<std::string> ensured)
    : file_(std::move(file)), title_(std::move(title)), ensured_(std::move(ensured))
{
    lockFile_ = file_;
    lockFile_.replace_extension(".lock");
    counterFile_ = file_;
    counterFile_.replace_extension(".gen");
}

HiveStore::~HiveStore()
{
    Hold(-1);
}

void HiveStore::Hold(int fd)
{
    if (heldFd_ >= 0) ::close(heldFd_);
    heldFd_ = fd;
}

bool HiveStore::Unchanged() const
{
    struct stat st {};
    if (::lstat(file_.c_str(), &st) != 0) return errno == ENOENT && !exists_;
    return exists_ && heldFd_ >= 0 && FileIdentityOf(st) == identity_;
}

bool HiveStore::Current(bool lookAtFile) const
{
    if (!loaded_) return false;
    // A damaged hive is looked at on every call, so that a repair by hand
    // (which does not count) is taken as soon as it is made.
    if (!lookAtFile && !damaged_ && counter_.IsOpen()) return counter_.Load() == seenCount_;
    return Unchanged();
}

LONG HiveStore::Refresh(std::uint64_t readScope)
{
    return Check(readScope, false);
}

LONG HiveStore::Check(std::uint64_t readScope, bool lookAtFile)
{
    // A batch holding the file lock: no other writer can have changed the
    // file since it was read under that lock, and the cached tree is the truth.
    if (batchLock_) return ERROR_SUCCESS;
    if (!counter_.IsOpen() && !counterTried_) {
        counterTried_ = true; // again after a load finds the hive (its folder is there then)
        counter_.Open(counterFile_);
    }
    // Read before the file: a writer counts after its rename, so a count
    // that has not moved since means the file read is still the file.
    const std::uint64_t count = counter_.Load();
    // Checked in this read scope already (see RegReadScope).
    const bool checked = readScope != 0 && readScope == checkedInScope_ && loaded_;
    if (checked || Current(lookAtFile)) {
        checkedInScope_ = readScope;
        if (!checked) seenCount_ = count;
        if (!damaged_) return ERROR_SUCCESS;
        SetErrorText(damage_);
        return ERROR_REGISTRY_CORRUPT;
    }
    const LONG result = Load();
    seenCount_ = count;
    checkedInScope_ = readScope;
    return result;
}

LONG HiveStore::Damaged(const std::string& reason)
{
    damaged_ = true;
    loaded_ = true;
    exists_ = true;
    root_ = HiveKey();
    damage_ = "registry hive " + title_ + " (" + file_.string() + ") " + reason +
              "; it is left as it is and not written until it is repaired or removed";
    ReportErrorOnce(damage_);
    return ERROR_REGISTRY_CORRUPT;
}

LONG HiveStore::Load()
{
    std::string text, error;
    FileIdentity identity;
    int fd = -1;
    const ReadFileStatus status = ReadWholeFile(file_, kMaxHiveFileSize, &text, &identity, &error, &fd);
    Hold(fd);
    switch (status) {
    case ReadFileStatus::Missing:
        root_ = HiveKey();
        generation_ = 0;
        exists_ = false;
        damaged_ = false;
        loaded_ = true;
        EnsureKeys();
        return ERROR_SUCCESS;
    case ReadFileStatus::TooLarge:
        identity_ = identity;
        return Damaged("is damaged: larger than a hive may be");
    case ReadFileStatus::Failed:
        loaded_ = false;
        SetFileErrorText(error);
        return ERROR_CANTREAD;
    case ReadFileStatus::Ok:
        break;
    }
    identity_ = identity;
    if (!counter_.IsOpen()) counterTried_ = false;
    HiveParseResult parsed = ParseHive(text);
    if (!parsed.ok) {
        std::string where = parsed.errorLine ? " at line " + std::to_string(parsed.errorLine) : std::string();
        return Damaged("is damaged" + where + ": " + parsed.error);
    }
    root_ = std::move(parsed.root);
    generation_ = parsed.generation;
    exists_ = true;
    damaged_ = false;
    loaded_ = true;
    EnsureKeys();
    return ERROR_SUCCESS;
}

bool HiveStore::IsEnsured(const std::vector<std::string>& path) const
{
    if (path.size() > ensured_.size()) return false;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (FoldName(path[i]) != FoldName(ensured_[i])) return false;
    return true;
}

void HiveStore::EnsureKeys()
{
    HiveKey* key = &root_;
    for (const auto& name : ensured_) {
        HiveKey* next = key->FindSubkey(name);
        key = next ? next : &key->AddSubkey(name);
    }
}

LONG HiveStore::Modify(const Change& change)
{
    if (batchLock_) {
        // The batch holds the lock: the copy is the truth.
        bool changed = false;
        const LONG result = change(root_, changed);
        if (result == ERROR_SUCCESS && changed) {
            EnsureKeys();
            dirty_ = true;
        }
        return result;
    }
    // While the copy is current, a change that changes nothing (a program
    // registering what is registered already) is known without the lock.
    const bool current = counter_.IsOpen() && !damaged_ && Current(false);
    if (current) {
        bool changed = false;
        const LONG result = change(root_, changed);
        if (result != ERROR_SUCCESS || !changed) return result;
    }
    return LockAndApply(change, current);
}

LONG HiveStore::LockAndApply(const Change& change, bool appliedToCurrentCopy)
{
    // Made again (private, as the places are) when it was removed while we ran.
    std::string why;
    if (!OpenFolder(file_.parent_path(), IfMissing::Create, &why)) {
        if (appliedToCurrentCopy) loaded_ = false; // holds a change the file does not
        SetFileErrorText("cannot open the registry folder: " + why);
        return ERROR_CANTWRITE;
    }
    auto lock = std::make_unique<ExclusiveFileLock>(lockFile_);
    if (!lock->ok()) {
        if (appliedToCurrentCopy) loaded_ = false;
        SetErrorText(lock->error());
        return ERROR_CANTWRITE;
    }
    if (!counter_.IsOpen()) counter_.Open(counterFile_);
    RemoveStaleTemporariesOnce(file_);
    // Under the lock the file itself is looked at, so that a hand edit is
    // never written over; a copy changed before the lock is kept only when
    // the file is still the one it was read from.
    const bool stillCurrent = appliedToCurrentCopy && counter_.Load() == seenCount_ && Unchanged();
    if (!stillCurrent) {
        if (appliedToCurrentCopy) loaded_ = false; // drop the early change: read anew
        LONG result = Check(0, true);
        if (result != ERROR_SUCCESS) return result;
        bool changed = false;
        result = change(root_, changed);
        if (result != ERROR_SUCCESS || !changed) return result;
    }
    EnsureKeys();
    if (batching_) {
        batchLock_ = std::move(lock);
        dirty_ = true;
        return ERROR_SUCCESS;
    }
    return Write();
}

LONG HiveStore::EndBatch(bool commit)
{
    LONG result = ERROR_SUCCESS;
    if (dirty_) {
        dirty_ = false;
        if (commit)
            result = Write();
        else
            loaded_ = false; // the cache holds changes the file does not: reload next time
    }
    batching_ = false;
    batchLock_.reset();
    return result;
}

LONG HiveStore::Write()
{
    std::string text = SerializeHive(root_, generation_ + 1, title_);
    std::string error;
    FileIdentity identity;
    int fd = -1;
    if (text.size() > kMaxHiveFileSize) {
        error = "registry hive " + title_ + " would grow beyond " + std::to_string(kMaxHiveFileSize) +
                " bytes; the change is refused";
    } else if (ReplaceOptions options{.identity = &identity, .keepFd = &fd};
               AtomicReplaceFile(file_, text, &error, options)) {
        Hold(fd);
        ++generation_;
        identity_ = identity;
        exists_ = true;
        // Counted after the rename (see Check); under the lock, so no other
        // writer's count comes between.
        seenCount_ = counter_.Increment();
        return ERROR_SUCCESS;
    }
    loaded_ = false; // the cache holds a change the file does not: reload next time
    SetErrorText(error);
    return ERROR_CANTWRITE;
}

} // namespace registry_detail
