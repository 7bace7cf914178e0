#include "wavrate/job/output_placement.h"

#include "platform/os/files.h"
#include "platform/os/safe_open.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

enum class Copy { Done, Stopped, Failed };

std::string Why(const std::string& what, int err)
{
    return what + ": " + std::strerror(err);
}

// Copies the input to the backup path as a replacement of whatever is there;
// *err is the error number of a failure.
Copy CopyToBackup(const PlacementPlan& plan, const std::function<bool()>& stopRequested, std::string* error,
                  int* err)
{
    ReplacingFile copy;
    const auto failed = [err](int number) {
        *err = number;
        return Copy::Failed;
    };
    if (!copy.Begin(plan.backup, error)) return failed(copy.Error());
    UniqueFd in = OpenFileForReading(plan.input, error);
    const std::optional<FileIdentity> input = in ? IdentityOfOpenFile(in.get()) : std::nullopt;
    if (!input) {
        const int number = errno;
        if (error && in) *error = Why("cannot read the status of " + plan.input.string(), number);
        return failed(number);
    }
    const std::uint64_t size = input->size;
    for (std::uint64_t at = 0; at < size; at += kBackupCopyPiece) {
        if (stopRequested()) return Copy::Stopped; // copy's destructor removes its file
        if (!copy.CopyFrom(in.get(), at, std::min(kBackupCopyPiece, size - at))) {
            if (error)
                *error =
                    Why("cannot copy " + plan.input.string() + " to " + plan.backup.string(), copy.Error());
            return failed(copy.Error());
        }
    }
    if (stopRequested()) return Copy::Stopped;
    // The backup is the input under another name: it keeps the input's mode
    // (a private recording stays private) and its times, set once the last
    // byte is written.
    if (!copy.Flush() || !CopyModeAndTimes(in.get(), copy.Descriptor())) {
        const int number = errno;
        if (error)
            *error =
                Why("cannot give " + plan.backup.string() + " the mode and times of its original", number);
        return failed(number);
    }
    return copy.Commit(error) ? Copy::Done : failed(copy.Error());
}

bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Removes the file (a link itself, never what it leads to); a failure leaves
// a stray file at worst.
void RemoveQuietly(const fs::path& p)
{
    std::error_code ignored;
    fs::remove(p, ignored);
}

// A second name for an existing backup file, so that it can come back should
// the output fail to follow the new backup: a hard link beside it under a
// temporary name, held (locked) while the placement runs so that another
// conversion's sweep leaves it. No path when there is nothing to keep, or the
// file system has no hard links (the old backup is then replaced without
// that safety net).
struct Aside {
    fs::path path;
    UniqueFd held;
};
Aside KeepAside(const fs::path& backup)
{
    Aside aside;
    if (Exists(backup))
        aside.path = LinkUnderTemporaryName(backup, nullptr, &aside.held).value_or(fs::path());
    return aside;
}

} // namespace

void RemoveKilledConversionsLeftovers(const fs::path& output)
{
    RemoveUnlockedTemporariesIn(output.has_parent_path() ? output.parent_path() : fs::path("."),
                                output.extension().string());
}

PlacementResult PlaceOutput(ReplacingFile& output, const PlacementPlan& plan,
                            const std::function<bool()>& stopRequested, std::string* error)
{
    if (stopRequested()) {
        output.Abandon();
        return PlacementResult::Stopped;
    }
    bool madeBackup = false; // a backup file that was not there before
    Aside aside;             // a second name of the backup file it replaced
    const fs::path& oldBackup = aside.path;
    if (!plan.backup.empty()) {
        madeBackup = !Exists(plan.backup);
        aside = KeepAside(plan.backup);
        int err = 0;
        const Copy copied = CopyToBackup(plan, stopRequested, error, &err);
        if (copied != Copy::Done) {
            if (!oldBackup.empty()) RemoveQuietly(oldBackup);
            output.Abandon();
            errno = err;
            return copied == Copy::Stopped ? PlacementResult::Stopped : PlacementResult::BackupFailed;
        }
    }
    // Past this point the backup is complete; a stop or a failure takes it
    // away again (or brings back the file it replaced), so the folders look
    // as before.
    const auto undoBackup = [&] {
        if (madeBackup) RemoveQuietly(plan.backup);
        std::error_code renamed;
        if (!oldBackup.empty()) fs::rename(oldBackup, plan.backup, renamed);
        if (renamed) RemoveQuietly(oldBackup);
    };
    if (stopRequested()) {
        output.Abandon();
        undoBackup();
        return PlacementResult::Stopped;
    }
    if (!output.Commit(error)) { // a failed commit removes the temporary file
        undoBackup();
        return PlacementResult::MoveFailed;
    }
    if (!oldBackup.empty()) RemoveQuietly(oldBackup);
    return PlacementResult::Done;
}
