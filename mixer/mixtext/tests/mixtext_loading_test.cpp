// Loading the resource library as the mixer's start-up does: the library
// found and checked loads without a word; a missing library, a copy whose
// resources are damaged, a file that is no library and a library without
// the mixer's pictures each give the program's literal message, leave
// nothing loaded and never crash.

#include "mixer/mixtext/mixtext_library.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/resources/elf_section.h"
#include "platform/resources/resource_image.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/ui_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<char> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A module file of this test process in the install folder (the only place
// the loader looks), removed again at the end of the test.
class InstalledFile {
  public:
    InstalledFile(const std::string& stem, const std::vector<char>& bytes)
        : name_(stem + std::to_string(::getpid()) + ".dll"),
          path_(places::InstallDir() / ("lib" + stem + std::to_string(::getpid()) + ".so"))
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    }
    ~InstalledFile()
    {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    InstalledFile(const InstalledFile&) = delete;
    InstalledFile& operator=(const InstalledFile&) = delete;
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
    fs::path path_;
};

fs::path MixtextFile()
{
    return *ResolveModulePath(kMixtextModuleName);
}

// The library's file with one byte of its resource image flipped.
std::vector<char> DamagedCopy()
{
    std::vector<char> bytes = ReadBytes(MixtextFile());
    std::string why;
    bool missing = false;
    auto place = FindElfSectionInFile(MixtextFile(), kResourceSectionName, &why, &missing);
    EXPECT_TRUE(place.has_value()) << why;
    if (place) bytes[place->fileOffset + place->size / 2] ^= 0x5A;
    return bytes;
}

void ExpectTheLiteralMessage()
{
    const auto asked = win_script::MessageBoxesAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].owner, nullptr);
    EXPECT_EQ(asked[0].text, "Please ensure that Mixtext.DLL has been installed properly.");
    EXPECT_EQ(asked[0].caption, "Qor Zarn Mixer Application");
    EXPECT_EQ(asked[0].type & MB_ICONMASK, MB_ICONERROR);
}

// Each case starts with no message box recorded.
class MixtextLoading : public ::testing::Test {
  protected:
    void SetUp() override { win_script::Reset(); }
};

TEST_F(MixtextLoading, TheInstalledLibraryLoadsWithoutAWord)
{
    HMODULE module = LoadMixtextLibrary();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
    EXPECT_EQ(ModuleFileName(module), MixtextFile());
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(MixtextLoading, AMissingLibraryGivesTheLiteralMessage)
{
    EXPECT_EQ(LoadMixtextLibrary("MixtextGone.dll"), nullptr);
    ExpectTheLiteralMessage();
}

TEST_F(MixtextLoading, DamagedResourcesGiveTheLiteralMessageAndLeaveNothingLoaded)
{
    InstalledFile damaged("mixtextdamaged", DamagedCopy());
    std::string why;
    EXPECT_EQ(OpenMixtextLibrary(damaged.Name().c_str(), &why), nullptr);
    EXPECT_NE(why.find("checksum"), std::string::npos) << why;
    EXPECT_EQ(LoadMixtextLibrary(damaged.Name().c_str()), nullptr);
    ExpectTheLiteralMessage();
    // Refused and freed: a later load of the name is a fresh load that
    // fails again, never a handle left over.
    EXPECT_EQ(OpenMixtextLibrary(damaged.Name().c_str(), &why), nullptr);
}

TEST_F(MixtextLoading, AFileThatIsNoLibraryGivesTheLiteralMessage)
{
    std::vector<char> bytes = ReadBytes(MixtextFile());
    bytes.resize(bytes.size() / 3); // cut short: no loadable library
    InstalledFile cut("mixtextcut", bytes);
    EXPECT_EQ(LoadMixtextLibrary(cut.Name().c_str()), nullptr);
    ExpectTheLiteralMessage();
}

TEST_F(MixtextLoading, ALibraryWithoutTheMixersPicturesIsRefused)
{
    // The controls' test module carries texts of the mixer but no skin.
    std::string why;
    EXPECT_EQ(OpenMixtextLibrary("ControlsTestMod.dll", &why), nullptr);
    EXPECT_NE(why.find("no skin picture"), std::string::npos) << why;
}

} // namespace
