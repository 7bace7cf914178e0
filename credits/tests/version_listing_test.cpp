// The file-version listing read from our own modules' version records.

#include "credits/version_listing.h"

#include "platform/os/places.h"
#include "platform/resources/version_info.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each heading and label is a distinct literal, so the expected listings show exactly where each
// one lands.
VersionListingTexts Texts()
{
    VersionListingTexts t;
    t.fileNameLabel = "File Name  :  ";
    t.fileVersionLabel = "File Version  :  ";
    t.productVersionLabel = "Product Version  :  ";
    t.productHeading = "^Zarn\n \n";
    t.filesHeading = "^File Versions\n \n";
    t.driversHeading = "^Zarn Drivers\n \n";
    t.applicationsHeading = "\n \n^Zarn Applications\n \n";
    t.copyright = "(C) us";
    return t;
}

// An install folder holding only the credits library.
fs::path FolderWithTheLibraryAlone()
{
    // The folder lies under the test's own root, so every listed module other than the credits
    // library is missing from it.
    const fs::path folder = testing_support::CurrentPlaces().root() / "install";
    fs::create_directories(folder);
    fs::copy_file(places::InstallDir() / "libcreditroll.so", folder / "libcreditroll.so");
    return folder;
}

TEST(VersionListing, WithOnlyTheLibraryTheListingHoldsItAndTheHeadings)
{
    const fs::path folder = FolderWithTheLibraryAlone();
    EXPECT_EQ(BuildVersionListing(folder, Texts()),
              "^Zarn\n \n^File Versions\n \n^Zarn Drivers\n \n"
              "\n \n^Zarn Applications\n \n"
              "File Name  :  Creditroll.DLL\nFile Version  :  1, 0, 0, 1\nProduct Version  :  1, 0, 0, 0\n \n"
              "\n \n \n(C) us\n \n");
}

TEST(VersionListing, InstalledNamesAreFoundWhateverTheirBlanksAndCase)
{
    const fs::path folder = FolderWithTheLibraryAlone();
    // Leading backslashes and blanks, trailing blanks and letter case all map to the same library
    // file.
    for (const char* name : {"Creditroll.DLL", "Creditroll.DLL ", "\\CREDITROLL.dll ", "creditroll"})
        EXPECT_EQ(FindListedModule(folder, name), folder / "libcreditroll.so") << name;
    // These yield the empty path: drivers absent from the folder, the empty name, and a relative
    // path out of the folder.
    for (const char* name : {"\\VIRUREV.VXD", "Mixdesk.EXE ", "", "../libcreditroll.so"})
        EXPECT_EQ(FindListedModule(folder, name), fs::path{}) << name;
}

TEST(VersionListing, StringsAreReadUnderTheFirstTranslationsBlock)
{
    FileVersionStrings strings;
    ASSERT_TRUE(ReadFileVersion(places::InstallDir() / "libcreditroll.so", &strings));
    EXPECT_EQ(strings.originalFilename, "Creditroll.DLL");
    EXPECT_EQ(strings.internalName, "Creditroll");
    EXPECT_EQ(strings.companyName, "The Zarn developers");

    // The block path is built from language 0x0409 and code page 1200 as 040904b0.
    const fs::path path = places::InstallDir() / "libcreditroll.so";
    DWORD handle = 0;
    // GetFileVersionInfoSize gives the buffer size and the handle that GetFileVersionInfo takes
    // back.
    std::vector<BYTE> block(GetFileVersionInfoSize(path.c_str(), &handle));
    ASSERT_TRUE(GetFileVersionInfo(path.c_str(), handle, static_cast<DWORD>(block.size()), block.data()));
    std::string value;
    EXPECT_TRUE(QueryVersionString(block.data(), "\\StringFileInfo\\040904b0\\", "ProductName", &value));
    EXPECT_EQ(value, "Zarn");
    // The record has no Comments value, so the query fails.
    EXPECT_FALSE(QueryVersionString(block.data(), "\\StringFileInfo\\040904b0\\", "Comments", &value));
}

TEST(VersionListing, AFileWithoutAVersionRecordAddsNothing)
{
    FileVersionStrings strings;
    // An empty path fails without touching the file system, and a missing file fails because its
    // size query returns 0.
    EXPECT_FALSE(ReadFileVersion({}, &strings));
    EXPECT_FALSE(ReadFileVersion(places::InstallDir() / "no-such-module.so", &strings));
    const fs::path plain = testing_support::CurrentPlaces().root() / "plain.so";
    { std::ofstream(plain) << "not a module"; }
    // A file with no version record formats to nothing, which is how absent modules drop out of
    // the listing.
    EXPECT_EQ(FormatFileVersion(plain, Texts()), "");
}

} // namespace
