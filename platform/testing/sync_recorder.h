#pragma once
// Watches the file syncs and renames of the test program. The program's own
// fsync, fdatasync, rename and renameat (in sync_recorder.cpp) stand in front
// of the C library's: each call is passed on unchanged and, while a recorder
// exists, noted with the real path of the file it concerns. Linked into a
// test program only when the program uses a recorder.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class FileSyncRecorder {
  public:
    struct Event {
        enum Kind { Sync, Rename } kind;
        std::string path; // the file synced, or the file renamed
        std::string to;   // for a rename: its new name
    };

    FileSyncRecorder();  // starts noting (one recorder at a time)
    ~FileSyncRecorder(); // stops
    FileSyncRecorder(const FileSyncRecorder&) = delete;
    FileSyncRecorder& operator=(const FileSyncRecorder&) = delete;

    std::vector<Event> Events() const;
    // Whether target got its content by the rename of a file that was synced
    // between its creation under that temporary name and the rename.
    bool SyncedBeforeRenameOnto(const std::filesystem::path& target) const;
};

} // namespace testing_support
