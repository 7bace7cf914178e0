// The mixer's registry settings: reads of what is missing, of values of the
// wrong type or length and of texts without a NUL; key paths created and
// refused; window places written as one commit.
#include "controls/registry_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr const char* kMixerKey = "Software\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn Mixer";

// Fills the buffer with 'x' before the read, so a result left without a terminator shows up in the
// memchr check. The returned text stops at the first NUL.
std::string ReadString(const CRegistrySettings& settings, const char* subkey, const char* name)
{
    char out[CRegistrySettings::kStringCapacity];
    std::memset(out, 'x', sizeof out);
    settings.GetString(subkey, name, out);
    EXPECT_NE(std::memchr(out, '\0', sizeof out), nullptr) << "not terminated inside the buffer";
    return out;
}

// Starts at 12345 rather than -1. The tables expect 0xFFFFFFFF for missing or unreadable values,
// which shows that GetDword writes the -1 itself instead of leaving the caller's value alone.
DWORD ReadDword(const CRegistrySettings& settings, const char* subkey, const char* name)
{
    DWORD value = 12345;
    settings.GetDword(subkey, name, &value);
    return value;
}

// Stores a raw value under the mixer's key + subkey.
void PutRaw(const char* subkey, const char* name, DWORD type, const void* data, DWORD size)
{
    // Writes through the Win32 calls rather than CRegistrySettings, so a value can have any type
    // and any byte count, with or without a NUL. RegCreateKeyEx creates each missing key along the
    // path. A failed ASSERT returns from this void helper early.
    std::string path = std::string(kMixerKey) + "\\" + subkey;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Opens with KEY_READ only, so checking whether a key exists never creates it.
bool KeyExists(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// The base path keeps a leading and a trailing backslash, while kMixerKey, used with the raw
// calls, has neither.
TEST(RegistrySettings, StartsAtTheMixersKey)
{
    CRegistrySettings settings;
    EXPECT_EQ(settings.GetRoot(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(settings.GetBasePath(), "\\Software\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn Mixer\\");
}

// A missing string reads as empty and a missing number as 0xFFFFFFFF, and neither read leaves a
// key behind.
TEST(RegistrySettings, FreshSystemReadsEmptyAndMinusOne)
{
    CRegistrySettings settings;
    EXPECT_EQ(ReadString(settings, "Panels", "Folder"), "");
    EXPECT_EQ(ReadDword(settings, "Panels", "Left"), 0xFFFFFFFFu);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMixerKey)); // reads create nothing
}

TEST(RegistrySettings, FirstWriteCreatesEveryKeyDownToTheSubkey)
{
    CRegistrySettings settings;
    // The subkey has a doubled and a trailing backslash. The checks below show that empty
    // components are skipped, so only Windows\Effects is created.
    settings.SetDword("Windows\\\\Effects\\", "Left", 17);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kMixerKey) + "\\Windows\\Effects"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kMixerKey) + "\\Windows\\\\Effects\\x"));
    EXPECT_EQ(ReadDword(settings, "Windows\\Effects", "Left"), 17u);
    HKEY windows = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, (std::string(kMixerKey) + "\\Windows").c_str(), 0, KEY_READ,
                           &windows),
              ERROR_SUCCESS);
    // RegQueryInfoKey with the subkey count alone: exactly one key under Windows means the empty
    // component between the doubled backslashes made no key of its own.
    DWORD subkeys = 0;
    RegQueryInfoKey(windows, &subkeys, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(windows);
    EXPECT_EQ(subkeys, 1u); // the doubled backslash made no empty key
}

TEST(RegistrySettings, StringsRoundTripWithTheirNulStored)
{
    CRegistrySettings settings;
    // Both a nullptr and an empty subkey mean the base key itself.
    settings.SetString(nullptr, "Zarn Mixer Path", "/opt/zarn/bin/mixdesk");
    EXPECT_EQ(ReadString(settings, nullptr, "Zarn Mixer Path"), "/opt/zarn/bin/mixdesk");
    EXPECT_EQ(ReadString(settings, "", "Zarn Mixer Path"), "/opt/zarn/bin/mixdesk");
    auto stored = RegGetString(HKEY_LOCAL_MACHINE, kMixerKey, "Zarn Mixer Path");
    ASSERT_TRUE(stored);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMixerKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD size = 0;
    // A query with a null data pointer returns only the stored size. 21 characters plus the NUL
    // gives 22 bytes, so SetString stores the terminator.
    RegQueryValueEx(key, "Zarn Mixer Path", nullptr, nullptr, nullptr, &size);
    RegCloseKey(key);
    EXPECT_EQ(size, std::strlen("/opt/zarn/bin/mixdesk") + 1);
}

// Values as someone else may have stored them.
struct RawCase {
    const char* name;
    DWORD type;
    std::string data;
    const char* asString;
    DWORD asDword;
};

// Lets gtest name a failing case by its name field instead of dumping the struct's bytes.
void PrintTo(const RawCase& c, std::ostream* os)
{
    *os << c.name;
}

class RawValues : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawValues, ReadAsTextAndAsNumber)
{
    const RawCase& c = GetParam();
    // The size is passed explicitly, so a text without a NUL, or with several, is stored exactly
    // as given.
    PutRaw("Raw", "value", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    CRegistrySettings settings;
    EXPECT_EQ(ReadString(settings, "Raw", "value"), c.asString);
    EXPECT_EQ(ReadDword(settings, "Raw", "value"), c.asDword);
}

// These sizes bracket the text buffer. 259 characters plus a NUL read whole, and 260 without a NUL
// are cut to 259. 260 with a NUL, 261 bytes, read as empty. k259b is the cut of k260. For numbers,
// "abc" plus NUL read little-endian gives 0x00636261, and the two bytes 07 00 over -1 give
// 0xFFFF0007.
const std::string k259(259, 'a');
const std::string k260(260, 'b');
const std::string k259b(259, 'b');

// A number is read from any value of at most four bytes, whatever its type,
// over the -1 it starts as (a shorter value fills the low bytes); a longer
// value or none reads as -1.
INSTANTIATE_TEST_SUITE_P(
    Table, RawValues,
    ::testing::Values(
        RawCase{"TextWithItsNul", REG_SZ, std::string("abc", 4), "abc", 0x00636261},
        RawCase{"TextWithoutNulReadsWhole", REG_SZ, "abcd", "abcd", 0x64636261},
        RawCase{"ExpandableText", REG_EXPAND_SZ, std::string("%x%", 4), "%x%", 0x00257825},
        RawCase{"EmptyText", REG_SZ, "", "", 0xFFFFFFFF},
        RawCase{"Longest259WithNul", REG_SZ, k259 + '\0', k259.c_str(), 0xFFFFFFFF},
        RawCase{"Unterminated260CutTo259", REG_SZ, k260, k259b.c_str(), 0xFFFFFFFF},
        RawCase{"TooLongForTheBuffer", REG_SZ, k260 + '\0', "", 0xFFFFFFFF},
        RawCase{"DwordIsNoText", REG_DWORD, std::string("\x41\x00\x00\x00", 4), "", 0x41},
        RawCase{"FourByteBinaryIsANumber", REG_BINARY, std::string("\x01\x02\x03\x04", 4), "", 0x04030201},
        RawCase{"ShortDwordFillsTheLowBytes", REG_DWORD, std::string("\x07\x00", 2), "", 0xFFFF0007},
        RawCase{"OneByteBinary", REG_BINARY, std::string("\x05", 1), "", 0xFFFFFF05},
        RawCase{"LongDword", REG_DWORD, std::string(8, '\x01'), "", 0xFFFFFFFF},
        RawCase{"FiveByteText", REG_SZ, std::string("1234", 5), "1234", 0xFFFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

// 410 - 10 = 400 and 320 - 20 = 300 are stored as Width and Height. LoadWindowRect hands them back
// in right and bottom, not as corner coordinates.
TEST(RegistrySettings, WindowRectIsStoredAsPlaceAndSizeAndReadBackSo)
{
    CRegistrySettings settings;
    RECT rect{10, 20, 410, 320};
    settings.SaveWindowRect("Effects List", &rect);
    EXPECT_EQ(ReadDword(settings, "Effects List", "Left"), 10u);
    EXPECT_EQ(ReadDword(settings, "Effects List", "Top"), 20u);
    EXPECT_EQ(ReadDword(settings, "Effects List", "Width"), 400u);
    EXPECT_EQ(ReadDword(settings, "Effects List", "Height"), 300u);
    RECT back = settings.LoadWindowRect("Effects List");
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.right, 400); // the width in the right slot
    EXPECT_EQ(back.bottom, 300);
}

// DWORD(-1) comes back as LONG -1. The missing Width and Height read 0xFFFFFFFF, which also lands
// as -1.
TEST(RegistrySettings, WindowRectWithOnlyItsPlaceReadsMinusOneForTheSize)
{
    CRegistrySettings settings;
    settings.SetDword("Insert Popup", "Left", DWORD(-1));
    settings.SetDword("Insert Popup", "Top", 5);
    RECT back = settings.LoadWindowRect("Insert Popup");
    EXPECT_EQ(back.left, -1);
    EXPECT_EQ(back.top, 5);
    EXPECT_EQ(back.right, -1);
    EXPECT_EQ(back.bottom, -1);
}

// Gone still holds the subkey Deeper, so DeleteKey removes a whole subtree. Deleting a missing key
// or value fails quietly, and the check below shows that neither call creates the key.
TEST(RegistrySettings, DeleteKeyTakesTheSubtreeAndDeleteValueOnlyTheValue)
{
    CRegistrySettings settings;
    settings.SetDword("Gone\\Deeper", "x", 1);
    settings.SetDword("Kept", "x", 2);
    settings.SetDword("Kept", "y", 3);
    settings.DeleteKey("Gone");
    settings.DeleteValue("Kept", "x");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kMixerKey) + "\\Gone"));
    EXPECT_EQ(ReadDword(settings, "Kept", "x"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadDword(settings, "Kept", "y"), 3u);
    settings.DeleteKey("Missing");
    settings.DeleteValue("Missing", "x");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kMixerKey) + "\\Missing")); // nothing created
}

// An empty or null subkey given to DeleteKey leaves the base key and its values in place.
TEST(RegistrySettings, DeleteKeyNeverDeletesTheBaseKeyItself)
{
    CRegistrySettings settings;
    settings.SetDword(nullptr, "Keep", 1);
    settings.DeleteKey("");
    settings.DeleteKey(nullptr);
    EXPECT_EQ(ReadDword(settings, nullptr, "Keep"), 1u);
}

// base plus fits is exactly kMaxKeyPathChars long. One more character is refused for writes and
// reads alike, and the refused write leaves no key behind.
TEST(RegistrySettings, KeyPathsLongerThanTheStoreAllowsAreRefused)
{
    CRegistrySettings settings;
    const std::size_t base = settings.GetBasePath().size();
    std::string fits(CRegistrySettings::kMaxKeyPathChars - base, 'k');
    std::string tooLong = fits + "k";
    settings.SetDword(fits.c_str(), "v", 7);
    settings.SetDword(tooLong.c_str(), "v", 8);
    settings.SetString(tooLong.c_str(), "s", "text");
    EXPECT_EQ(ReadDword(settings, fits.c_str(), "v"), 7u);
    EXPECT_EQ(ReadDword(settings, tooLong.c_str(), "v"), 0xFFFFFFFFu);
    EXPECT_EQ(ReadString(settings, tooLong.c_str(), "s"), "");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kMixerKey) + "\\" + tooLong));
    EXPECT_EQ(CRegistrySettings::CreateKeyPath(("\\" + std::string(300, 'x')).c_str(), HKEY_CURRENT_USER),
              nullptr);
}

// SetRoot and SetBasePath redirect every later call until they are put back. An empty value name
// writes the key's default value. The final read goes through HKEY_LOCAL_MACHINE under
// Software\Classes and finds the value written through HKEY_CLASSES_ROOT.
TEST(RegistrySettings, AnotherRootAndBaseAreUsedUntilPutBack)
{
    CRegistrySettings settings;
    HKEY root = settings.GetRoot();
    std::string base = settings.GetBasePath();
    settings.SetRoot(HKEY_CLASSES_ROOT);
    settings.SetBasePath("\\.zmx\\");
    settings.SetString(nullptr, "", "Zarn.MixerSnapshot");
    settings.SetRoot(root);
    settings.SetBasePath(base);
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, ".zmx", ""), "Zarn.MixerSnapshot");
    EXPECT_EQ(ReadString(settings, nullptr, ""), "");
    settings.SetBasePath("");
    EXPECT_EQ(ReadString(settings, "Software\\Classes\\.zmx", ""), "Zarn.MixerSnapshot");
}

// OpenKeyPath never creates and gives nullptr for a missing path. CreateKeyPath accepts leading,
// trailing and doubled separators, and a leading backslash is optional on open. An empty path
// opens the root itself and a null path gives nullptr. Every handle returned must be closed by the
// caller.
TEST(RegistrySettings, KeyPathsOpenAndCreateComponentByComponent)
{
    EXPECT_EQ(CRegistrySettings::OpenKeyPath("\\A\\B\\", HKEY_CURRENT_USER), nullptr);
    HKEY made = CRegistrySettings::CreateKeyPath("\\A\\\\B\\", HKEY_CURRENT_USER);
    ASSERT_NE(made, nullptr);
    RegCloseKey(made);
    HKEY opened = CRegistrySettings::OpenKeyPath("A\\B", HKEY_CURRENT_USER);
    ASSERT_NE(opened, nullptr);
    RegCloseKey(opened);
    HKEY root = CRegistrySettings::OpenKeyPath("", HKEY_CURRENT_USER);
    ASSERT_NE(root, nullptr);
    RegCloseKey(root);
    EXPECT_EQ(CRegistrySettings::OpenKeyPath(nullptr, HKEY_CURRENT_USER), nullptr);
}

} // namespace
