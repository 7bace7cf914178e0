#pragma once
// A private folder for the fuzz targets that must go through files: made once
// per process in memory (/dev/shm, where a file's fsync costs nothing) or,
// without it, in the temporary folder; removed with everything in it when the
// fuzzer exits, so that a run leaves nothing behind.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fuzz_support {

inline const std::filesystem::path& FuzzTempFolder()
{
    // Never destroyed: the removal at exit still needs it.
    static const std::filesystem::path* folder = [] {
        struct stat st {};
        const bool shm =
            ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0;
        const std::filesystem::path base =
            shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string name = (base / "zarn-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzTempFolder(), ignored);
        });
        return new std::filesystem::path(name);
    }();
    return *folder;
}

} // namespace fuzz_support
