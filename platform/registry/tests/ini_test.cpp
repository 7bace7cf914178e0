// The private-profile functions: Win32 reading rules, edits that keep the
// rest of the file, and the write discipline.

#include "platform/registry/ini.h"
#include "platform/registry/ini_text.h"
#include "platform/registry/registry.h"

#include "platform/os/places.h"
#include "platform/testing/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileText;
using testing_support::WriteFileText;

// Returns exactly the count the call reports, so any NULs inside that count are kept. A bare file
// name like the default is looked up in the Windows folder.
std::string Get(const char* section, const char* key, const char* dflt = "",
                const char* file = "Midiremote.INI")
{
    char buf[256];
    DWORD n = GetPrivateProfileString(section, key, dflt, buf, sizeof buf, file);
    return std::string(buf, n);
}

TEST(Ini, WritesAndReadsInTheWindowsFolder)
{
    ASSERT_TRUE(WritePrivateProfileString("Program Options", "ActivePage", "3", "Midiremote.INI"));
    ASSERT_TRUE(WritePrivateProfileString("Midi Options", "DefaultMidiIn", "-1", "Midiremote.INI"));
    // A new file uses LF line ends and a blank line between sections.
    EXPECT_EQ(ReadFileText(places::WindowsDir() / "Midiremote.INI"),
              "[Program Options]\nActivePage=3\n\n[Midi Options]\nDefaultMidiIn=-1\n");
    EXPECT_EQ(Get("program options", "ACTIVEPAGE"), "3");
    // "-1" wraps to 0xFFFFFFFF as a UINT. The file name is given in another case here and still
    // reaches the same file.
    EXPECT_EQ(GetPrivateProfileInt("Midi Options", "DefaultMidiIn", 7, "midiremote.ini"), 0xFFFFFFFFu);
}

TEST(Ini, FindsAnExistingFileWhateverTheCaseOfItsName)
{
    // The file on disk has a lower-case name. The write below under an upper-case name edits it in
    // place and creates no second file.
    WriteFileText(places::WindowsDir() / "midiremote.ini", "[Midi Options]\nDefaultMidiOut=2\n");
    EXPECT_EQ(Get("Midi Options", "DefaultMidiOut"), "2");
    ASSERT_TRUE(WritePrivateProfileString("Midi Options", "DefaultMidiOut", "4", "MIDIREMOTE.INI"));
    EXPECT_EQ(ReadFileText(places::WindowsDir() / "midiremote.ini"), "[Midi Options]\nDefaultMidiOut=4\n");
    EXPECT_FALSE(fs::exists(places::WindowsDir() / "MIDIREMOTE.INI"));
}

TEST(Ini, MissingKeysGiveTheDefaultWithoutTrailingBlanks)
{
    // Trailing blanks of the default are stripped, and a null default gives "".
    EXPECT_EQ(Get("Nowhere", "Nothing", "fallback  "), "fallback");
    EXPECT_EQ(Get("Nowhere", "Nothing", nullptr), "");
    EXPECT_EQ(GetPrivateProfileInt("Nowhere", "Nothing", -5, "Midiremote.INI"), static_cast<UINT>(-5));
}

TEST(Ini, ValuesAreTrimmedAndUnquoted)
{
    // A comment line holding '=' is no key, and a key before any section belongs to none. Section
    // names and values are trimmed. A matching pair of double or single quotes is removed, keeping
    // the spaces inside, and a lone quote stays. For duplicates the first entry wins.
    WriteFileText(places::WindowsDir() / "Midiremote.INI", "; comment=not a key\n"
                                                           "orphan=before any section\n"
                                                           "[ Spaced ]  \n"
                                                           "  Key  =  value with spaces  \n"
                                                           "Quoted=\"  kept  \"\n"
                                                           "Single='x'\n"
                                                           "Half=\"x\n"
                                                           "Bare\n"
                                                           "Empty=\n"
                                                           "Dup=first\n"
                                                           "Dup=second\n");
    EXPECT_EQ(Get("Spaced", "key"), "value with spaces");
    EXPECT_EQ(Get("spaced", "Quoted"), "  kept  ");
    EXPECT_EQ(Get("Spaced", "Single"), "x");
    EXPECT_EQ(Get("Spaced", "Half"), "\"x");
    // A line without '=' is a key with an empty value, so the default "d" is not used.
    EXPECT_EQ(Get("Spaced", "Bare", "d"), "");
    EXPECT_EQ(Get("Spaced", "Empty", "d"), "");
    EXPECT_EQ(Get("Spaced", "Dup"), "first");
    EXPECT_EQ(Get("Spaced", "orphan", "none"), "none");
    // An empty value is no number, so the integer read gives its default.
    EXPECT_EQ(GetPrivateProfileInt("Spaced", "Empty", 9, "Midiremote.INI"), 9u);
}

TEST(Ini, TruncatesByTheWin32Rules)
{
    ASSERT_TRUE(WritePrivateProfileString("S", "Key", "0123456789", "t.ini"));
    ASSERT_TRUE(WritePrivateProfileString("S", "Other", "x", "t.ini"));
    ASSERT_TRUE(WritePrivateProfileString("T", "k", "v", "t.ini"));
    char buf[16];
    // Buffer size 5 holds four characters and the NUL, and 4 is returned. Size 0 or a null buffer
    // returns 0, and the default is cut the same way ("def").
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", buf, 5, "t.ini"), 4u);
    EXPECT_STREQ(buf, "0123");
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", buf, 11, "t.ini"), 10u);
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", buf, 0, "t.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileString("S", "Key", "", nullptr, 5, "t.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileString("S", "Missing", "defaultvalue", buf, 4, "t.ini"), 3u);
    EXPECT_STREQ(buf, "def");

    // Lists: names NUL-separated with a final extra NUL; cut lists end in two NULs.
    EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buf, sizeof buf, "t.ini"), 10u);
    EXPECT_EQ(std::string(buf, 11), std::string("Key\0Other\0\0", 11));
    EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buf, 7, "t.ini"), 5u);
    EXPECT_EQ(std::string(buf, 7), std::string("Key\0O\0\0", 7));
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, "t.ini"), 4u);
    EXPECT_EQ(std::string(buf, 5), std::string("S\0T\0\0", 5));
    // A missing section gives count 0 and a buffer of two NULs.
    EXPECT_EQ(GetPrivateProfileString("None", nullptr, "", buf, sizeof buf, "t.ini"), 0u);
    EXPECT_EQ(std::string(buf, 2), std::string("\0\0", 2));
}

TEST(Ini, IntegersReadLikeAtoi)
{
    // Like atoi: leading blanks skipped, a sign allowed, reading stops at the first non-digit, and
    // a non-number gives 0 rather than the default. Overflow clamps to INT32_MAX or INT32_MIN, and
    // "007" is decimal 7.
    WriteFileText(places::WindowsDir() / "n.ini",
                  "[N]\na=42\nb=  -17\nc=+8x\nd=x8\ne=99999999999\nf=-99999999999\ng=007\n");
    const struct {
        const char* key;
        UINT expected;
    } cases[] = {
        {"a", 42},         {"b", static_cast<UINT>(-17)},       {"c", 8}, {"d", 0},
        {"e", 2147483647}, {"f", static_cast<UINT>(INT32_MIN)}, {"g", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("N", c.key, 5, "n.ini"), c.expected) << c.key;
}

TEST(Ini, EditsKeepTheRestOfTheFile)
{
    const fs::path file = places::WindowsDir() / "keep.ini";
    // CRLF, comments, blank lines and untouched lines survive. "A = 1" is rewritten as "A=10".
    // New=x lands after "; note" but before the blank line, and a new section is appended after a
    // blank line.
    WriteFileText(file, "; settings\r\n[One]\r\nA = 1\r\n; note\r\n\r\n[Two]\r\nB=2\r\n");
    ASSERT_TRUE(WritePrivateProfileString("one", "a", "10", "keep.ini"));
    ASSERT_TRUE(WritePrivateProfileString("One", "New", "x", "keep.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Three", "C", "3", "keep.ini"));
    EXPECT_EQ(ReadFileText(file),
              "; settings\r\n[One]\r\nA=10\r\n; note\r\nNew=x\r\n\r\n[Two]\r\nB=2\r\n\r\n[Three]\r\nC=3\r\n");

    // A null value deletes one key, and a null key deletes the whole section.
    ASSERT_TRUE(WritePrivateProfileString("ONE", "new", nullptr, "keep.ini"));   // delete a key
    ASSERT_TRUE(WritePrivateProfileString("two", nullptr, nullptr, "keep.ini")); // delete a section
    // Section Two went together with the blank line that followed it.
    EXPECT_EQ(ReadFileText(file), "; settings\r\n[One]\r\nA=10\r\n; note\r\n\r\n[Three]\r\nC=3\r\n");
    EXPECT_EQ(Get("Two", "B", "gone", "keep.ini"), "gone");

    // Deleting what does not exist succeeds, and so does a call with every argument null.
    ASSERT_TRUE(WritePrivateProfileString("One", "Missing", nullptr, "keep.ini")); // nothing to delete
    ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "keep.ini"));
}

TEST(Ini, RefusesWritesThatWouldChangeTheFilesStructure)
{
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "k", "two\nlines"}, {"S", "k", "cr\rhere"}, {"S", "a=b", "v"},    {"S", "[k]", "v"},
        {"S", ";k", "v"},         {"S]x", "k", "v"},      {"S\n[T]", "k", "v"}, {"", "k", "v"},
        {"S", "  ", "v"},         {nullptr, "k", "v"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "r.ini")) << c.key;
        EXPECT_STRNE(RegLastErrorText(), "");
    }
    EXPECT_FALSE(fs::exists(places::WindowsDir() / "r.ini"));
    // ".." as a file name is refused too.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", ".."));
}

TEST(Ini, AbsolutePathsAreUsedAsGiven)
{
    const fs::path file = places::TempDir() / "abs.ini";
    // An absolute path is used as given, not placed in the Windows folder.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", file.c_str()));
    EXPECT_EQ(ReadFileText(file), "[S]\nk=v\n");
    EXPECT_EQ(Get("S", "k", "", file.c_str()), "v");
}

TEST(IniDocument, ParsesAnyBytesAndRoundTripsThem)
{
    // 22 bytes with NULs, a lone CR, 0xFF and stray brackets serialize back byte for byte. Only
    // "[[x]]" counts as a section; its outer brackets are removed, giving "[x]".
    const std::string odd = std::string("\0[\xFF\n=\n[[x]]\r\n\0k\0=\0v\r\r\n;\n", 22);
    registry_detail::IniDocument doc = registry_detail::IniDocument::Parse(odd);
    EXPECT_EQ(doc.Serialize(), odd);
    EXPECT_EQ(doc.SectionNames(), std::vector<std::string>{"[x]"});
    // A last line without a newline stays without one.
    const std::string unterminated = "[a]\nk=v";
    EXPECT_EQ(registry_detail::IniDocument::Parse(unterminated).Serialize(), unterminated);
}

} // namespace

namespace {

TEST(Ini, LeftoversOfAWriterKilledMidWriteAreSweptAway)
{
    const std::filesystem::path file = places::WindowsDir() / "crashed.ini";
    // The helper leaves a temporary of the profile holding "[Half". The next write must remove it
    // and write its own content only.
    const std::filesystem::path stale = testing_support::PlantDeadTemporaryOf(file, "[Half");
    ASSERT_TRUE(WritePrivateProfileString("Section", "Key", "1", "crashed.ini"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(ReadFileText(file), "[Section]\nKey=1\n");
}

} // namespace

namespace {

// A link planted where a profile write goes, pointing into a folder outside.
struct PlantedIniLink {
    // Used as the suffix of the instantiated test's name.
    const char* name;
    void (*plant)(const fs::path& windows, const fs::path& outside);
};

const PlantedIniLink kIniLinks[] = {
    {"WindowsFolder",
     [](const fs::path& windows, const fs::path& outside) {
         // The whole Windows folder becomes a link to the outside folder.
         fs::remove_all(windows);
         fs::create_directory_symlink(outside, windows);
     }},
    {"ProfileLock",
     [](const fs::path& windows, const fs::path& outside) {
         // The lock file the write takes sits next to the profile under this dotted name; here it
         // is a link to the outside file.
         fs::create_symlink(outside / "linked.ini", windows / ".linked.ini.lock");
     }},
    {"ProfileFile",
     [](const fs::path& windows, const fs::path& outside) {
         fs::create_symlink(outside / "linked.ini", windows / "linked.ini");
     }},
};

class IniLink : public ::testing::TestWithParam<PlantedIniLink> {};

TEST_P(IniLink, IsRefusedWithAClearErrorAndItsTargetIsUntouched)
{
    const fs::path windows = places::WindowsDir(), outside = places::Home().parent_path() / "outside";
    fs::create_directory(outside);
    ::chmod(outside.c_str(), 0755);
    WriteFileText(outside / "linked.ini", "[Outside]\nKey=1\n");
    GetParam().plant(windows, outside);

    EXPECT_FALSE(WritePrivateProfileString("Section", "Key", "2", "linked.ini"));
    const std::string error = RegLastErrorText();
    EXPECT_NE(error.find("is a link, which is not followed"), std::string::npos) << error;
    EXPECT_EQ(ReadFileText(outside / "linked.ini"), "[Outside]\nKey=1\n");
    // The outside folder still holds only linked.ini: no temporary or lock file was created
    // through the link.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    struct stat st {};
    ASSERT_EQ(::stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

INSTANTIATE_TEST_SUITE_P(Planted, IniLink, ::testing::ValuesIn(kIniLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// A Windows folder open to other users is refused (the process says so
// once): reads give the default and writes fail, both with that reason,
// which names the folder and its fix, never a place the refusal stands in for.
TEST(Ini, AWindowsFolderOpenToOthersGivesItsReasonToReadsAndWrites)
{
    const fs::path windows = places::Home() / "windows";
    fs::create_directory(windows);
    // Mode 0755: group and others may read and enter the folder.
    fs::permissions(windows, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const std::string reason = "folder " + windows.string() + " is open to other users; chmod 700 " +
                               windows.string() + " closes it";
    EXPECT_FALSE(WritePrivateProfileString("Midi Options", "DefaultMidiIn", "0", "Midiremote.INI"));
    EXPECT_EQ(RegLastErrorText(), reason);
    // The read falls back to its default and reports the same reason as the write.
    EXPECT_EQ(Get("Midi Options", "DefaultMidiIn", "-1"), "-1");
    EXPECT_EQ(RegLastErrorText(), reason);
    EXPECT_FALSE(fs::exists(windows / "Midiremote.INI"));
}

// A profile file that is not a plain file of its own reads as empty, with the
// reason left for the caller.
struct RefusedIniFile {
    const char* name;
    void (*plant)(const fs::path& file, const fs::path& outside);
    const char* reason; // a part of RegLastErrorText()
};

// A link, a FIFO, a folder, a dangling link, and a linked Windows folder. In the last case
// copy_file gives refused.ini a real file to reach through that link.
const RefusedIniFile kRefusedIniFiles[] = {
    {"Link",
     [](const fs::path& file, const fs::path& outside) { fs::create_symlink(outside / "linked.ini", file); },
     "is a link, which is not followed"},
    {"Fifo", [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
     "not a regular file"},
    {"Folder", [](const fs::path& file, const fs::path&) { fs::create_directory(file); },
     "not a regular file"},
    {"DanglingLink",
     [](const fs::path& file, const fs::path& outside) { fs::create_symlink(outside / "none.ini", file); },
     "is a link, which is not followed"},
    {"LinkedWindowsFolder",
     [](const fs::path& file, const fs::path& outside) {
         // The file's parent is the Windows folder, replaced here by a link to the outside folder.
         fs::remove_all(file.parent_path());
         fs::create_directory_symlink(outside, file.parent_path());
         fs::copy_file(outside / "linked.ini", outside / "refused.ini");
     },
     "is a link, which is not followed"},
};

class RefusedIni : public ::testing::TestWithParam<RefusedIniFile> {};

TEST_P(RefusedIni, ReadsAsEmptyAndSaysWhy)
{
    const fs::path windows = places::WindowsDir(), outside = places::Home().parent_path() / "outside";
    fs::create_directory(outside);
    WriteFileText(outside / "linked.ini", "[Section]\nKey=outside\nNumber=7\n");
    GetParam().plant(windows / "refused.ini", outside);

    char text[32] = "x";
    // Returns 4, the length of the default "dflt", since the refused file reads as empty.
    EXPECT_EQ(GetPrivateProfileString("Section", "Key", "dflt", text, sizeof text, "refused.ini"), 4u);
    EXPECT_STREQ(text, "dflt");
    std::string error = RegLastErrorText();
    EXPECT_NE(error.find("refused.ini"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;

    // The integer read gives its default 3 instead of the 7 held in the outside file.
    EXPECT_EQ(GetPrivateProfileInt("Section", "Number", 3, "refused.ini"), 3u);
    error = RegLastErrorText();
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;

    // A file that reads well clears the reason again.
    WriteFileText(outside / "fine.ini", "[Section]\nKey=v\n");
    // An absolute path to a readable file yields "v" (count 1), and the error text is back to "".
    EXPECT_EQ(
        GetPrivateProfileString("Section", "Key", "", text, sizeof text, (outside / "fine.ini").c_str()), 1u);
    EXPECT_STREQ(RegLastErrorText(), "");
}

INSTANTIATE_TEST_SUITE_P(Planted, RefusedIni, ::testing::ValuesIn(kRefusedIniFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
