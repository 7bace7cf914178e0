#pragma once
// A private temporary folder for a benchmark (below TMPDIR or /tmp, named
// after the benchmark), removed at its end. With places, it also holds fresh
// "home" and "run" folders made the process's ZARN_HOME and ZARN_RUNTIME.
// Header only.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench_support {

class PrivatePlaces {
  public:
    explicit PrivatePlaces(const std::string& name, bool places = true)
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root_ = tmpl;
        if (!places) return;
        for (const char* place : {"home", "run"}) {
            std::filesystem::create_directory(root_ / place);
            std::filesystem::permissions(root_ / place, std::filesystem::perms::owner_all);
        }
        ::setenv("ZARN_HOME", (root_ / "home").c_str(), 1);
        ::setenv("ZARN_RUNTIME", (root_ / "run").c_str(), 1);
    }
    ~PrivatePlaces()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    PrivatePlaces(const PrivatePlaces&) = delete;
    PrivatePlaces& operator=(const PrivatePlaces&) = delete;

    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

} // namespace bench_support
