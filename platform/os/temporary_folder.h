#pragma once
// TemporaryFolder: a private folder of the system's temporary folder
// (TMPDIR, else /tmp) for a program's scratch work, removed with everything
// in it when the object goes. Made with a name no folder had ("<prefix>-"
// and six random characters) and mode 0700, so no other user can look in or
// plant anything there. Not shared between threads.

#include <filesystem>
#include <string>
#include <string_view>

class TemporaryFolder {
  public:
    TemporaryFolder() = default;
    ~TemporaryFolder() { Remove(); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Makes the folder (removing one this object made before). False with
    // *error (when not null) saying why; Path() is then empty.
    bool Create(std::string_view prefix, std::string* error);
    // Removes the folder and everything in it, now; Path() is empty afterwards.
    void Remove();
    // The folder; empty while there is none.
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};
