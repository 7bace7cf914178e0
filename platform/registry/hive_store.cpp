#include "platform/registry/hive_store.h"

#include "platform/registry/hive_text.h"
#include "platform/registry/last_error.h"

#include "platform/base/hresult.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry_detail {
namespace {

// Enough of the file's start to hold the magic line and the generation.
constexpr std::size_t kHeaderPeek = 128;

}  // namespace

HiveStore::HiveStore(std::filesystem::path file, std::string title, std::vector<std::string> ensured)
    : file_(std::move(file)), title_(std::move(title)), ensured_(std::move(ensured))
{
    lockFile_ = file_;
    lockFile_.replace_extension(".lock");
}

bool HiveStore::Unchanged() const
{
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT && !exists_;
    struct stat st {};
    bool same = exists_ && ::fstat(fd, &st) == 0 && IdentityOf(st) == identity_;
    if (same) {
        // The identity alone can repeat (inode reused within one timestamp
        // tick); the generation that every write bumps cannot.
        char head[kHeaderPeek];
        ssize_t n = ::pread(fd, head, sizeof head, 0);
        same = n >= 0 && PeekGeneration(std::string_view(head, static_cast<std::size_t>(n))) == headerGeneration_;
    }
    ::close(fd);
    return same;
}

LONG HiveStore::Refresh()
{
    if (loaded_ && Unchanged()) {
        if (!damaged_) return ERROR_SUCCESS;
        SetErrorText(damage_);
        return ERROR_REGISTRY_CORRUPT;
    }
    return Load();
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
    switch (ReadWholeFile(file_, kMaxHiveFileSize, &text, &identity, &error)) {
    case ReadStatus::Missing:
        root_ = HiveKey();
        generation_ = 0;
        headerGeneration_.reset();
        exists_ = false;
        damaged_ = false;
        loaded_ = true;
        EnsureKeys();
        return ERROR_SUCCESS;
    case ReadStatus::TooLarge:
        identity_ = identity;
        headerGeneration_.reset();
        return Damaged("is damaged: larger than a hive may be");
    case ReadStatus::Failed:
        loaded_ = false;
        SetErrorText(error);
        return ERROR_CANTREAD;
    case ReadStatus::Ok:
        break;
    }
    identity_ = identity;
    headerGeneration_ = PeekGeneration(std::string_view(text).substr(0, kHeaderPeek));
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
    ExclusiveFileLock lock(lockFile_);
    if (!lock.ok()) {
        SetErrorText(lock.error());
        return ERROR_CANTWRITE;
    }
    if (!swept_) {
        RemoveStaleTemporaries(file_);
        swept_ = true;
    }
    LONG result = Refresh();
    if (result != ERROR_SUCCESS) return result;

    bool changed = false;
    result = change(root_, changed);
    if (result != ERROR_SUCCESS || !changed) return result;
    EnsureKeys();

    std::string text = SerializeHive(root_, generation_ + 1, title_);
    std::string error;
    FileIdentity identity;
    if (text.size() > kMaxHiveFileSize) {
        error = "registry hive " + title_ + " would grow beyond " + std::to_string(kMaxHiveFileSize) +
                " bytes; the change is refused";
    } else if (ReplaceFileAtomically(file_, text, 0600, &identity, &error)) {
        ++generation_;
        identity_ = identity;
        headerGeneration_ = generation_;
        exists_ = true;
        return ERROR_SUCCESS;
    }
    loaded_ = false;  // the cache holds a change the file does not: reload next time
    SetErrorText(error);
    return ERROR_CANTWRITE;
}

}  // namespace registry_detail
