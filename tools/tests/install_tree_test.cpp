// The install folder holds the product and nothing else: build/bin as the
// build leaves it, and the folder `cmake --install` fills under a prefix,
// whose programs then run from there and find their siblings beside them.

#include "platform/base/guid.h"
#include "platform/card/fxhost.h"
#include "platform/registry/registry.h"
#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

const fs::path kBuild = ZARN_BUILD_DIR;

// The file names listed one per line in a list the build writes.
std::set<std::string> BuildList(const char* name)
{
    std::istringstream lines(testing_support::ReadFileText(kBuild / name));
    std::set<std::string> names;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) names.insert(line);
    return names;
}

std::set<std::string> FileNamesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

std::set<std::string> Common(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::set<std::string> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.begin()));
    return both;
}

class InstallTree : public ::testing::Test {
  protected:
    const std::set<std::string> product_ = BuildList("zarn-product.txt");
    const std::set<std::string> notProduct_ = BuildList("zarn-not-product.txt");
};

TEST_F(InstallTree, TheBuildKnowsTheProductFromEverythingElse)
{
    EXPECT_TRUE(product_.count("mixcore"));
    EXPECT_TRUE(product_.count("libalgolib.so"));
    EXPECT_TRUE(notProduct_.count("tools_tests"));
    EXPECT_TRUE(notProduct_.count("zarn-rc"));
    EXPECT_EQ(Common(product_, notProduct_), std::set<std::string>{});
}

TEST_F(InstallTree, BuildBinHoldsOnlyTheProduct)
{
    EXPECT_EQ(FileNamesIn(kBuild / "bin"), product_);
}

TEST_F(InstallTree, CmakeInstallCopiesTheProductAloneAndItRunsFromThere)
{
    const fs::path prefix = testing_support::CurrentPlaces().root() / "prefix";
    ProgramRun install =
        RunProgram(ZARN_CMAKE_COMMAND, {"--install", kBuild.string(), "--prefix", prefix.string()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    EXPECT_EQ(FileNamesIn(prefix), std::set<std::string>{"bin"});
    EXPECT_EQ(FileNamesIn(prefix / "bin"), product_);

    // A program of the installed folder finds its siblings there: the host
    // registration names the installed library.
    ProgramRun reg = RunProgram(prefix / "bin" / "fxhostsvr", {"-RegServer"});
    ASSERT_EQ(reg.exitCode, 0) << reg.err;
    const std::string key = "CLSID\\" + GuidToString(CLSID_FxHost) + "\\InprocServer32";
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, key.c_str(), nullptr),
              std::optional<std::string>((prefix / "bin" / "libfxhostif.so").string()));
    ProgramRun card = RunProgram(prefix / "bin" / "zarn-card", {"plug"});
    EXPECT_EQ(card.exitCode, 0) << card.err;
}

} // namespace
