#pragma once
// Fresh, private ZARN_HOME and ZARN_RUNTIME folders for one test case. The
// shared test main installs one around every test, so no test ever touches the
// real home folder and tests run in parallel without sharing state.

#include <filesystem>
#include <string>

namespace testing_support {

class TempPlaces {
  public:
    TempPlaces();
    ~TempPlaces();
    TempPlaces(const TempPlaces&) = delete;
    TempPlaces& operator=(const TempPlaces&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path runtime() const { return root_ / "run"; }

  private:
    std::filesystem::path root_;
    std::string oldHome_, oldRuntime_;
    bool hadHome_ = false, hadRuntime_ = false;
};

// The places of the test case that runs now (set by the shared test main).
const TempPlaces& CurrentPlaces();

} // namespace testing_support
