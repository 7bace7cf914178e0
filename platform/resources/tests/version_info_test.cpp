/*
 * Tests version resources in the built test library. VersionBlock fetches the raw block through
 * the size call followed by the fetch call. VerQueryValueA and VerQueryValueW then read the fixed
 * info, the translation and the string values, comparing A results as UTF-8. Files without version
 * data and damaged copies of the library must fail with a specific last-error code and reason
 * text. A final test round-trips EncodeVersionRecord and DecodeVersionRecord and refuses truncated
 * blocks.
 */
#include "platform/os/errors.h"
#include "platform/os/places.h"
#include "platform/resources/elf_section.h"
#include "platform/resources/version_info.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string TestModPath()
{
    // The built library lies in the install directory.
    return (places::InstallDir() / "librstestmod.so").string();
}

std::vector<BYTE> VersionBlock(const std::string& path)
{
    // Preset to 99 so the check proves that the size call writes 0 into handle.
    DWORD handle = 99;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<BYTE> block(size);
    // A size of 0 means failure; the fetch is skipped and the caller gets an empty block.
    if (size) {
        EXPECT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    }
    return block;
}

TEST(VersionInfo, FixedInfoTranslationAndStringsReadBack)
{
    std::vector<BYTE> block = VersionBlock(TestModPath());
    ASSERT_FALSE(block.empty()) << LastResourceErrorText();
    void* value = nullptr;
    UINT length = 0;
    // The query "\\" returns the fixed-size info block.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    auto* fixed = static_cast<VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, kFixedFileInfoSignature);
    // Each version word holds two parts in its high and low halves: 0x00010005 and 0x00000001 read
    // as 1, 5, 0, 1.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010005u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010005u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileOS, VOS_NT_WINDOWS32);
    EXPECT_EQ(fixed->dwFileType, VFT_DLL);

    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    DWORD translation = *static_cast<DWORD*>(value);
    // Language 0x0409 is in the low word and code page 1200 in the high word.
    EXPECT_EQ(LOWORD(translation), 0x0409);
    EXPECT_EQ(HIWORD(translation), 1200);

    struct Case {
        const char* query;
        const char* expected; // nullptr: no such value
    } cases[] = {
        {"\\StringFileInfo\\040904B0\\FileDescription", "Resource test library"},
        {"\\StringFileInfo\\040904b0\\OriginalFilename", "RsTestMod.dll"}, // as printed with %08x
        {"\\stringfileinfo\\040904B0\\fileversion", "1, 5, 0, 1"},
        {"\\StringFileInfo\\040904B0\\Comments", "Zarn \xe2\x80\x94 tests"},
        {"\\StringFileInfo\\040904B0\\ProductName", nullptr},
        {"\\StringFileInfo\\040704B0\\FileDescription", nullptr},
        {"\\VarFileInfo\\Nothing", nullptr},
    };
    for (const Case& c : cases) {
        BOOL found = VerQueryValueA(block.data(), c.query, &value, &length);
        EXPECT_EQ(found != FALSE, c.expected != nullptr) << c.query;
        if (!found || !c.expected) continue;
        EXPECT_STREQ(static_cast<const char*>(value), c.expected);
        // The length counts the terminator.
        EXPECT_EQ(length, std::strlen(c.expected) + 1);
    }
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\Comments", &value, &length));
    EXPECT_EQ(WString(static_cast<const WCHAR*>(value)), u"Zarn \u2014 tests");
    // "Zarn — tests" is 12 UTF-16 units plus the terminator.
    EXPECT_EQ(length, 13u);
}

TEST(VersionInfo, ShortBufferAndFilesWithoutVersionFail)
{
    std::string path = TestModPath();
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    std::vector<BYTE> small(size - 1);
    // A buffer one byte short fails with ERROR_INSUFFICIENT_BUFFER rather than filling part of the
    // block.
    EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size - 1, small.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    struct Case {
        std::string path;
        LONG error;
    } cases[] = {
        {(places::InstallDir() / "librstestext.so").string(), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {(places::InstallDir() / "libtestmod.so").string(), ERROR_RESOURCE_DATA_NOT_FOUND},
        {(places::InstallDir() / "no-such-file.so").string(), ERROR_FILE_NOT_FOUND},
        {std::string(RESOURCES_TEST_DIR) + "/data/server.rgs", ERROR_RESOURCE_FAILED}, // not an ELF file
    };
    for (const Case& c : cases) {
        // Each kind of file fails with its own error code: no version type, no resources, no file,
        // not an ELF file.
        EXPECT_EQ(GetFileVersionInfoSizeA(c.path.c_str(), nullptr), 0u) << c.path;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.path << ": " << LastResourceErrorText();
    }
}

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(VersionInfo, DamagedModuleFilesFailWithTheirReason)
{
    std::string original = TestModPath();
    std::string why;
    // Finds where the resource section lies in the file, so the damage below hits bytes inside it.
    auto place = FindElfSectionInFile(original, kResourceSectionName, &why, nullptr);
    ASSERT_TRUE(place) << why;
    const std::size_t at = place->fileOffset;
    struct Case {
        const char* name;
        std::function<void(std::vector<char>&)> damage;
        const char* reason;
    } cases[] = {
        {"flipped byte in the resources", [&](auto& f) { f[at + place->size - 40] ^= 1; }, "checksum"},
        {"image size beyond the section", [&](auto& f) { f[at + 15] = 0x7f; }, "does not fit its section"},
        {"entry larger than the image", [&](auto& f) { f[at + 32 + 28 + 3] = 0x40; }, "checksum"},
        {"file cut inside the resources", [&](auto& f) { f.resize(at + 64); }, "outside the file"},
        {"file cut inside the ELF header", [&](auto& f) { f.resize(20); }, "not an ELF file"},
        {"section table offset beyond the file",
         [&](auto& f) {
             // Byte 0x28 is where e_shoff starts in a 64-bit ELF header; 0x7f in byte 5 puts the
             // offset far beyond any file.
             f[0x28 + 5] = 0x7f; // e_shoff, high bytes
         },
         "section table"},
    };
    for (const Case& c : cases) {
        std::vector<char> bytes = ReadAll(original);
        c.damage(bytes);
        // Every case writes the same file, truncating what the previous case left there.
        fs::path copy = testing_support::CurrentPlaces().root() / "damaged.so";
        std::ofstream(copy, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
        EXPECT_EQ(GetFileVersionInfoSizeA(copy.c_str(), nullptr), 0u) << c.name;
        // All damage gives ERROR_RESOURCE_FAILED; only the reason text tells the cases apart.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_FAILED)) << c.name;
        EXPECT_NE(LastResourceErrorText().find(c.reason), std::string::npos)
            << c.name << ": " << LastResourceErrorText();
    }
}

TEST(VersionInfo, RecordEncodingRoundTripsAndRefusesDamage)
{
    VersionRecord record;
    record.fixed.dwSignature = kFixedFileInfoSignature;
    record.fixed.dwFileVersionMS = 0x00020003;
    record.translations = {MAKELONG(0x0409, 1200), MAKELONG(0x0407, 1252)};
    // Covers an empty value, a non-ASCII value and a second table with its own code page.
    record.tables = {{u"040904B0", {{u"A", u"x"}, {u"Empty", u""}}}, {u"040704E4", {{u"B", u"\u00fc"}}}};
    std::vector<BYTE> block = EncodeVersionRecord(record);
    std::string why;
    auto decoded = DecodeVersionRecord(block, &why);
    ASSERT_TRUE(decoded) << why;
    EXPECT_EQ(*decoded, record);
    // Cuts one byte short, at the middle and at byte 20.
    for (std::size_t cut : {block.size() - 1, block.size() / 2, std::size_t(20)}) {
        std::vector<BYTE> shorter(block.begin(), block.begin() + long(cut));
        // Rewrites the leading little-endian length to the cut size, so the decoder cannot refuse
        // on that total alone and must find the damage inside the block.
        shorter[0] = static_cast<BYTE>(cut);
        shorter[1] = static_cast<BYTE>(cut >> 8);
        EXPECT_FALSE(DecodeVersionRecord(shorter, &why)) << cut;
    }
}

} // namespace
