// Algolib's resources: the class descriptions in its string table under the
// ids the registration uses, and its version record as the credits' file
// listing reads it.

#include "effects/algolib/algolib_classes.h"
#include "platform/os/module.h"
#include "platform/resources/resources.h"
#include "platform/resources/version_info.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The library is loaded by the member initializer of module_, so the load happens when the fixture
// is constructed and SetUp only asserts that it succeeded, with the loader's error text on
// failure.
class AlgolibResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(nullptr, module_) << LastLoadErrorText(); }
    void TearDown() override { FreeLibrary(module_); }
    HMODULE module_ = LoadLibrary("Algolib.dll");
};

// Each row gives a key, its id and its text as literals, and they are compared with the table row
// by row, so reordering the table, renumbering an id or changing a string each fails here.
TEST_F(AlgolibResourcesTest, ClassDescriptionsComeFromTheStringTableById)
{
    struct Row {
        const char* key;
        UINT id;
        std::u16string description;
    } rows[] = {
        {"AutoWah", 13, u"Zarn Auto Wah"},
        {"Chorus", 3, u"Zarn Chorus"},
        {"Compressor", 14, u"Zarn Compressor"},
        {"Distortion", 9, u"Zarn Distortion"},
        {"Flanger", 6, u"Zarn Flanger"},
        {"Mixer", 2, u"Zarn Mixer"},
        {"ParametricEQ", 7, u"Zarn Parametric EQ"},
        {"PeakMeter", 10, u"Zarn Peak Meter"},
        {"PitchShifter", 4, u"Zarn Pitch Shifter"},
        {"Ports", 1, u"Zarn Ports"},
        {"Reverb", 15, u"Zarn Reverb"},
        {"RecordDither", 16, u"Zarn Host Record and Dither"},
        {"ShelvingEQ", 8, u"Zarn Shelving EQ"},
        {"StereoEcho", 5, u"Zarn Stereo Echo"},
        {"Wire", 11, u"Zarn Wire"},
    };
    ASSERT_EQ(std::size(rows), std::size(kAlgolibClasses));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_STREQ(rows[i].key, kAlgolibClasses[i].key);
        EXPECT_EQ(rows[i].id, kAlgolibClasses[i].descriptionId) << rows[i].key;
        // 64 WCHARs leave room for the longest expected description, "Zarn Host Record and Dither"
        // (27 characters); a longer text would be cut by LoadStringW and fail the comparison.
        WCHAR text[64];
        LoadStringW(module_, rows[i].id, text, 64);
        EXPECT_EQ(rows[i].description, WString(text)) << rows[i].key;
    }
}

TEST_F(AlgolibResourcesTest, VersionRecordReadsBackThroughTheVersionApi)
{
    std::string path = ModuleFileName(module_).string();
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_NE(0u, size) << LastResourceErrorText();
    // The buffer is counted in DWORDs, rounded up as (size + 3) / 4, so it is DWORD-aligned and at
    // least size bytes; a 1234-byte record gets 309 DWORDs, which is 1236 bytes.
    std::vector<DWORD> block((size + 3) / 4);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(MAKELONG(5, 1), fixed->dwFileVersionMS);
    EXPECT_EQ(MAKELONG(0, 0), fixed->dwFileVersionLS);
    EXPECT_EQ(MAKELONG(5, 1), fixed->dwProductVersionMS);
    EXPECT_EQ(MAKELONG(0, 0), fixed->dwProductVersionLS);

    // The string table is found the way the file-version listing finds it.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    // The first translation holds the language in its low word and the code page in its high word;
    // the sum swaps them so that "%08x" prints the language digits first, which is the order used
    // by the block names under StringFileInfo.
    DWORD translation = *static_cast<const DWORD*>(value);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", LOWORD(translation) * 65536u + HIWORD(translation));
    EXPECT_STREQ("040904b0", digits);
    const std::string table = std::string("\\StringFileInfo\\") + digits + "\\";
    struct Row {
        const char* name;
        const char* text;
    } rows[] = {
        {"FileDescription", "Qor Zarn Effects Algorithms"},
        {"ProductName", "Qor Zarn"},
        {"InternalName", "Algolib"},
        {"OriginalFilename", "Algolib.dll"},
        {"FileVersion", "1, 5, 0, 0"},
        {"ProductVersion", "1, 5, 0, 0"},
        {"Comments", "Auto Wah, Chorus, Compressor, Distortion, Flanger, Host Record and Dither, Mixer, "
                     "Parametric EQ, Peak Meter, Pitch Shifter, Ports, Shelving EQ, Stereo Echo, Wire"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(VerQueryValueA(block.data(), (table + row.name).c_str(), &value, &length)) << row.name;
        EXPECT_STREQ(row.text, static_cast<const char*>(value)) << row.name;
    }
    // CompanyName and LegalCopyright are not checked against any text; each only has to exist and
    // to report a length above 1.
    for (const char* maker : {"CompanyName", "LegalCopyright"}) {
        ASSERT_TRUE(VerQueryValueA(block.data(), (table + maker).c_str(), &value, &length)) << maker;
        EXPECT_GT(length, 1u) << maker;
    }
}

} // namespace
