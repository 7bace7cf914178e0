#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/resources/resource_chain.h"

#include <gtest/gtest.h>

namespace {

// The chain is process-wide: each test leaves it as it found it.
class ResourceChainTest : public ::testing::Test {
  protected:
    void TearDown() override
    {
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
        HINSTANCE found = reinterpret_cast<HINSTANCE>(1);
        EXPECT_TRUE(AfxFindResourceHandle(c.id, RT_STRING, &found)) << c.chain << " " << c.id;
        EXPECT_EQ(found, c.inLibrary ? library_ : nullptr) << c.chain << " " << c.id;
        EXPECT_EQ(AfxLoadString(c.id), c.text) << c.chain << " " << c.id;
    }
    WString text = u"stale";
    EXPECT_FALSE(AfxLoadString(4, text));
    EXPECT_EQ(text, u"");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourceChainTest, FreeingTheSelectedLibraryFallsBackToTheProgram)
{
    library_ = LoadResourceLibrary("RsTestExt.dll");
    ASSERT_NE(library_, nullptr);
    AfxSetResourceHandle(library_);
    EXPECT_EQ(ResourceChain(), (std::vector<HINSTANCE>{library_, nullptr}));
    ASSERT_TRUE(FreeResourceLibrary(library_));
    library_ = nullptr;
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    EXPECT_EQ(ResourceChain(), std::vector<HINSTANCE>{nullptr});
    EXPECT_EQ(AfxLoadString(2), u"");
    EXPECT_FALSE(FreeResourceLibrary(reinterpret_cast<HMODULE>(&library_)));
}

TEST_F(ResourceChainTest, LibrariesComeOnlyFromTheInstallFolder)
{
    EXPECT_EQ(LoadResourceLibrary("/tmp/librstestext.so"), nullptr);
    EXPECT_EQ(LoadResourceLibrary("Missing.dll"), nullptr);
    EXPECT_EQ(ResourceChain(), std::vector<HINSTANCE>{nullptr});
}

} // namespace
