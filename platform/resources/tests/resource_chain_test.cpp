/*
 * Tests the resource chain and how module resource images are read. The fixture resets the
 * process-wide chain and frees its library after each test. Its tests cover which module answers
 * each string id, with the program first or a library selected. They also cover the fall-back to
 * the program when the selected library is freed, and the rule that only libraries in the install
 * folder load. A second test loads a good module and a copy with a damaged resource section in
 * turn, checking that each is judged by its own bytes.
 */
#include "platform/os/errors.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/resources/elf_section.h"
#include "platform/resources/resource_chain.h"
#include "platform/resources/resource_image.h"
#include "platform/resources/resources.h"
#include "platform/resources/tests/testmod_ids.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

// The chain is process-wide: each test leaves it as it found it.
class ResourceChainTest : public ::testing::Test {
  protected:
    void TearDown() override
    {
        // Restores the program as the first module before freeing the library, so no test leaves
        // the chain pointing at a freed module.
        AfxSetResourceHandle(nullptr);
        if (library_) FreeResourceLibrary(library_);
    }
    HMODULE library_ = nullptr;
};

TEST_F(ResourceChainTest, FindsEachIdInTheRightModule)
{
    std::string path = (places::InstallDir() / "librstestext.so").string();
    library_ = LoadResourceLibrary(path.c_str());
    ASSERT_NE(library_, nullptr);
    // Id 1 exists in both modules, 2 only in the library and 3 only in the program, so each row
    // shows which module the chain reaches first.
    struct Case {
        const char* chain;
        bool libraryFirst;
        UINT id;
        std::u16string text;
        bool inLibrary;
    } cases[] = {
        {"program first", false, 1, u"from the program", false},
        {"program first", false, 2, u"only in the library", true},
        {"program first", false, 3, u"only in the program", false},
        {"library selected", true, 1, u"from the library", true},
        {"library selected", true, 2, u"only in the library", true},
        {"library selected", true, 3, u"only in the program", false},
    };
    for (const Case& c : cases) {
        AfxSetResourceHandle(c.libraryFirst ? library_ : nullptr);
        // Seeded with a value neither answer has, so the check sees AfxFindResourceHandle actually
        // write nullptr for the program.
        HINSTANCE found = reinterpret_cast<HINSTANCE>(1);
        EXPECT_TRUE(AfxFindResourceHandle(c.id, RT_STRING, &found)) << c.chain << " " << c.id;
        EXPECT_EQ(found, c.inLibrary ? library_ : nullptr) << c.chain << " " << c.id;
        EXPECT_EQ(AfxLoadString(c.id), c.text) << c.chain << " " << c.id;
    }
    WString text = u"stale";
    // Id 4 is in neither module, so the out-parameter form returns false and clears the stale
    // text.
    EXPECT_FALSE(AfxLoadString(4, text));
    EXPECT_EQ(text, u"");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourceChainTest, FreeingTheSelectedLibraryFallsBackToTheProgram)
{
    library_ = LoadResourceLibrary("RsTestExt.dll");
    ASSERT_NE(library_, nullptr);
    AfxSetResourceHandle(library_);
    // With a library selected, the chain lists it before the program (nullptr).
    EXPECT_EQ(ResourceChain(), (std::vector<HINSTANCE>{library_, nullptr}));
    ASSERT_TRUE(FreeResourceLibrary(library_));
    library_ = nullptr;
    // Freeing the selected library resets the selection to the program.
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    EXPECT_EQ(ResourceChain(), std::vector<HINSTANCE>{nullptr});
    // Id 2 was only in the library, so it is gone once the library is freed.
    EXPECT_EQ(AfxLoadString(2), u"");
    // An address that is no loaded library handle is refused.
    EXPECT_FALSE(FreeResourceLibrary(reinterpret_cast<HMODULE>(&library_)));
}

TEST_F(ResourceChainTest, LibrariesComeOnlyFromTheInstallFolder)
{
    // A path outside the install folder and a name with no file both fail, leaving the chain as
    // the program alone.
    EXPECT_EQ(LoadResourceLibrary("/tmp/librstestext.so"), nullptr);
    EXPECT_EQ(LoadResourceLibrary("Missing.dll"), nullptr);
    EXPECT_EQ(ResourceChain(), std::vector<HINSTANCE>{nullptr});
}

} // namespace

namespace {

// A module freed and another of the same size loaded after it come back at
// the same handle, load address and descriptor name; each must be read as
// itself: a good image after a damaged one, and above all a damaged image
// after a good one, never the freed module's checked image over the new
// one's bytes.
std::vector<char> ReadModuleFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ModuleImages, ALibraryLoadedWhereAFreedOneWasIsReadAsItself)
{
    const std::filesystem::path good = *ResolveModulePath("RsTestMod.dll");
    // Copies the test module's file so one byte of its resource section can be changed.
    std::vector<char> bytes = ReadModuleFile(good);
    std::string why;
    bool missing = false;
    auto place = FindElfSectionInFile(good, kResourceSectionName, &why, &missing);
    ASSERT_TRUE(place.has_value()) << why;
    // FindElfSectionInFile gives the section's place in the file, so this edits the resource bytes
    // and nothing else in the module.
    bytes[place->fileOffset + place->size - 1] ^= 0x21; // the checksum no longer holds
    // The process id keeps the copy's name apart from other test processes running at the same
    // time.
    const std::string stem = "rsdamaged" + std::to_string(::getpid());
    // The copy is written as lib<stem>.so in the install folder and loaded below under the name
    // <stem>.dll.
    const std::filesystem::path copy = places::InstallDir() / ("lib" + stem + ".so");
    {
        std::ofstream out(copy, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    // Repeated good-then-damaged loads give the freed module's slot several chances to be reused.
    for (int round = 0; round < 3; ++round) {
        HMODULE first = LoadLibrary("RsTestMod.dll");
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(LoadWideString(first, IDS_GREETING).has_value()) << round;
        ASSERT_TRUE(FreeLibrary(first));
        HMODULE damaged = LoadLibrary((stem + ".dll").c_str());
        ASSERT_NE(damaged, nullptr);
        // The damaged copy gets no image and ERROR_RESOURCE_FAILED as the last error, so its
        // strings cannot load.
        EXPECT_EQ(ModuleResourceImage(damaged), nullptr) << round;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_FAILED)) << round;
        EXPECT_FALSE(LoadWideString(damaged, IDS_GREETING).has_value()) << round;
        ASSERT_TRUE(FreeLibrary(damaged));
    }
    std::filesystem::remove(copy);
}

} // namespace
