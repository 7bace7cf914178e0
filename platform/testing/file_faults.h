#pragma once
// Makes the test program's own file calls fail on demand, to show what a
// writer does when the disk fills, a sync fails or a rename is refused at a
// chosen step. The program's write, pwrite, copy_file_range, fsync,
// fdatasync, rename, renameat, open and openat (in file_faults.cpp) stand in
// front of the C library's: while a FileFaults object arms a rule, the first
// call of that kind on a file whose path starts with the rule's prefix fails
// with the rule's error (or runs the rule's action first and then goes on),
// or every such call does, as on a disk whose inodes are all used; every
// other call passes unchanged. Calls the C library makes inside itself
// (stdio's buffered writes) are not seen.
//
// Linked into a test program only when it uses FileFaults; it cannot share a
// program with the sync recorder, which stands in front of the same calls.

#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

enum class FileCall {
    Write,  // write, pwrite, copy_file_range: by the file written
    Sync,   // fsync, fdatasync: by the file synced
    Rename, // rename, renameat: by the new name
    Create, // open, openat with O_CREAT: by the file; with O_TMPFILE: by "<folder>/."
};

class FileFaults {
  public:
    FileFaults();  // one at a time
    ~FileFaults(); // disarms
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    // The first matching call fails with err and does nothing.
    void Fail(FileCall call, const std::filesystem::path& prefix, int err);
    // Every matching call fails so, until the rule is disarmed.
    void FailEvery(FileCall call, const std::filesystem::path& prefix, int err);
    // The first matching call runs action on the calling thread, then goes on.
    void Before(FileCall call, const std::filesystem::path& prefix, std::function<void()> action);
    // Whether the armed rule has met its call.
    bool Triggered() const;
};

} // namespace testing_support
