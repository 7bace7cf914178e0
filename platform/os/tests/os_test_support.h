#pragma once
// Shared bits of the platform/os tests: the helper program and its outputs.

#include "platform/os/process.h"
#include "platform/testing/patience.h"
#include "platform/testing/temp_places.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace os_test {

// The limit of waits that must succeed; a failure reports instead of hanging.
constexpr DWORD kPatienceMs = static_cast<DWORD>(testing_support::kPatience.count());

// The helper program's name as the system would write it.
inline const char* const kChild = "OsTestChild.exe";

// The permission bits of the file at p (links followed).
inline unsigned ModeOf(const std::filesystem::path& p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// A file in the test's private folder.
inline std::string TempFile(const char* name)
{
    return (testing_support::CurrentPlaces().root() / name).string();
}

// The NUL-terminated records the helper program wrote.
inline std::vector<std::string> ReadRecords(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> records;
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == '\0') {
            records.push_back(all.substr(start, i - start));
            start = i + 1;
        }
    }
    return records;
}

// Runs the helper program to its end; its exit code, or -1000 when it did not start.
inline int RunChild(std::vector<std::string> args, ProcessOptions options = {})
{
    args.insert(args.begin(), kChild);
    options.wait = true;
    ProcessResult r = StartProcess(args, options);
    return r.started ? r.exitCode : -1000;
}

} // namespace os_test
