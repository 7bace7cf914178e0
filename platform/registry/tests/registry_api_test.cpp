// The Win32 calling rules of the registry functions, in one process.

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Key path shared by several tests under HKEY_LOCAL_MACHINE; each test that uses it creates or
// opens this same key.
constexpr const char* kBase = "Software\\Qor Systems, Inc.\\Qor Zarn";

// Creates or opens path under root and returns the handle. A failure is only recorded by EXPECT_EQ
// and does not abort, so the caller then gets whatever RegCreateKeyEx left in key. disposition is
// optional; when given, it tells a new key from an existing one.
HKEY Create(HKEY root, const char* path, REGSAM sam = KEY_ALL_ACCESS, DWORD* disposition = nullptr)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &key, disposition),
              ERROR_SUCCESS)
        << path;
    return key;
}

// Stores text as REG_SZ including its terminating NUL, so the stored size is text.size() + 1 (e.g.
// "1" stores 2 bytes). Returns the raw status so tests can also check failures.
LONG SetSz(HKEY key, const char* name, const std::string& text)
{
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
}

// The names an enumeration gives for index 0, 1, ... until ERROR_NO_MORE_ITEMS.
template <class EnumAt> std::vector<std::string> EnumNames(EnumAt enumAt)
{
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // len must be reset every round: a successful call overwrites it with the name's length
        // without the NUL, which the emplace_back below relies on.
        DWORD len = sizeof name;
        LONG r = enumAt(i, name, &len);
        if (r == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(r, ERROR_SUCCESS);
        // Any other error ends the loop, so a failing enumeration cannot run forever.
        if (r != ERROR_SUCCESS) break;
        names.emplace_back(name, len);
    }
    return names;
}

std::vector<std::string> SubkeyNames(HKEY key)
{
    // Adapts RegEnumKeyEx to EnumNames; class, reserved and time outputs are not asked for.
    return EnumNames([key](DWORD i, char* name, DWORD* len) {
        return RegEnumKeyEx(key, i, name, len, nullptr, nullptr, nullptr, nullptr);
    });
}

std::vector<std::string> ValueNames(HKEY key)
{
    // Adapts RegEnumValue to EnumNames; type and data are not asked for, only names.
    return EnumNames([key](DWORD i, char* name, DWORD* len) {
        return RegEnumValue(key, i, name, len, nullptr, nullptr, nullptr, nullptr);
    });
}

TEST(Registry, QueryFollowsTheWin32BufferRules)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, kBase);
    ASSERT_EQ(SetSz(key, "Zarn Mixer Path", "/opt/zarn/bin/mixdesk"), ERROR_SUCCESS);
    // The path is 21 characters, so 21 + 1 = 22 bytes.
    const DWORD needed = 22;  // the text and its NUL

    DWORD type = 0, size = 0;
    // Null data with a size pointer asks only for the type and the bytes needed.
    EXPECT_EQ(RegQueryValueEx(key, "Zarn Mixer Path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, needed);

    char small[8] = "unused";
    // 8 bytes cannot hold 22: the call reports ERROR_MORE_DATA and puts the needed size in size,
    // the same answer as the size-only query.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(key, "Zarn Mixer Path", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);

    char exact[22];
    size = sizeof exact;
    // A null type pointer is allowed; with a buffer of exactly 22 bytes the read succeeds and size
    // reports the bytes written.
    EXPECT_EQ(RegQueryValueEx(key, "Zarn Mixer Path", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, needed);
    EXPECT_STREQ(exact, "/opt/zarn/bin/mixdesk");

    EXPECT_EQ(RegQueryValueEx(key, "missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // A data buffer without a size pointer is refused, since the call cannot know the buffer's
    // length.
    EXPECT_EQ(RegQueryValueEx(key, "Zarn Mixer Path", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), nullptr),
              ERROR_INVALID_PARAMETER);
    DWORD reserved = 0;
    // The reserved argument must be null; a non-null pointer is refused even when it points at 0.
    EXPECT_EQ(RegQueryValueEx(key, "Zarn Mixer Path", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST(Registry, StoresEveryTypeExactlyAsGiven)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Types");
    const BYTE blob[] = {0, 1, 0xFF, '\n', '=', '[', '"', '\\'};
    const DWORD dword = 0xDEADBEEF;
    const char unterminated[] = {'a', 'b', 'c'};
    ASSERT_EQ(RegSetValueEx(key, "blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), 4), ERROR_SUCCESS);
    // Three bytes with no NUL are accepted for REG_SZ and stored as given; nothing is appended.
    ASSERT_EQ(RegSetValueEx(key, "raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated), 3), ERROR_SUCCESS);
    // Null data with length 0 is valid and makes a value with no bytes.
    ASSERT_EQ(RegSetValueEx(key, "empty", 0, REG_NONE, nullptr, 0), ERROR_SUCCESS);
    // A type number with no named constant is kept unchanged, along with its 2 bytes.
    ASSERT_EQ(RegSetValueEx(key, "odd", 0, 0x1234, blob, 2), ERROR_SUCCESS);

    struct Expect {
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    const Expect expected[] = {
        {"blob", REG_BINARY, std::vector<BYTE>(std::begin(blob), std::end(blob))},
        {"dword", REG_DWORD, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"raw", REG_SZ, {'a', 'b', 'c'}},
        {"empty", REG_NONE, {}},
        {"odd", 0x1234, {0, 1}},
    };
    for (const auto& e : expected) {
        BYTE buf[64];
        DWORD type = 0, size = sizeof buf;
        ASSERT_EQ(RegQueryValueEx(key, e.name, nullptr, &type, buf, &size), ERROR_SUCCESS) << e.name;
        EXPECT_EQ(type, e.type) << e.name;
        // Comparing only buf[0, size) also checks the returned length, so an extra NUL added to
        // "raw" would fail.
        EXPECT_EQ(std::vector<BYTE>(buf, buf + size), e.data) << e.name;
    }
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Software\\Types", "raw"), "abc");  // no NUL: read whole
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, "Software\\Types", "dword"), 0xDEADBEEFu);
    // A type mismatch gives nullopt rather than reinterpreting the blob's bytes.
    EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, "Software\\Types", "blob"), std::nullopt);  // wrong type
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Software\\Types", "dword"), std::nullopt);
    RegCloseKey(key);
}

TEST(Registry, NullAndEmptyNamesAreTheDefaultValue)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, kBase);
    // A null name and an empty name both address the key's unnamed default value, so the write at
    // 136 replaces this one.
    ASSERT_EQ(SetSz(key, nullptr, "default"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, kBase, ""), "default");
    ASSERT_EQ(SetSz(key, "", "again"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, kBase, nullptr), "again");
    // The default value enumerates as a single empty name.
    EXPECT_EQ(ValueNames(key), std::vector<std::string>{""});
    EXPECT_EQ(RegDeleteValue(key, nullptr), ERROR_SUCCESS);
    // Deleting through nullptr removed the value that "" names, so it is gone.
    EXPECT_EQ(RegDeleteValue(key, ""), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST(Registry, NamesAreCaseInsensitiveAndKeepTheirFirstSpelling)
{
    DWORD disposition = 0;
    HKEY a = Create(HKEY_LOCAL_MACHINE, "Software\\MixDesk\\Zarn Mixer", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    HKEY b = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\mixdesk\\ZARN MIXER", KEY_ALL_ACCESS, &disposition);
    // The differently cased path opens the key made just above.
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    ASSERT_EQ(SetSz(a, "ShowSplashScreen", "1"), ERROR_SUCCESS);
    // The upper-case name overwrites the same value. ValueNames then shows that the stored name
    // keeps the spelling it was created with.
    ASSERT_EQ(SetSz(b, "SHOWSPLASHSCREEN", "0"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "software\\MIXDESK\\zarn mixer", "showsplashscreen"), "0");
    EXPECT_EQ(ValueNames(a), std::vector<std::string>{"ShowSplashScreen"});

    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software", 0, KEY_READ, &software), ERROR_SUCCESS);
    // Classes is present as the home of HKEY_CLASSES_ROOT. This list assumes no other keys exist
    // under this Software key at this point.
    EXPECT_EQ(SubkeyNames(software), (std::vector<std::string>{"Classes", "MixDesk"}));
    RegCloseKey(a);
    RegCloseKey(b);
    RegCloseKey(software);
}

TEST(Registry, EnumerationOrderIsStable)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Order");
    for (const char* name : {"delta", "Alpha", "charlie", "Bravo"}) {
        // Each name becomes both a subkey and a value; the subkey handle is not needed and is
        // closed at once.
        HKEY sub = Create(key, name);
        RegCloseKey(sub);
        ASSERT_EQ(SetSz(key, name, name), ERROR_SUCCESS);
    }
    // Subkeys by name regardless of case, values in the order they were created.
    const std::vector<std::string> keys{"Alpha", "Bravo", "charlie", "delta"};
    const std::vector<std::string> values{"delta", "Alpha", "charlie", "Bravo"};
    EXPECT_EQ(SubkeyNames(key), keys);
    EXPECT_EQ(ValueNames(key), values);
    // "alpha" matches "Alpha" regardless of case, so the existing value is rewritten rather than a
    // new one added.
    ASSERT_EQ(SetSz(key, "alpha", "rewritten"), ERROR_SUCCESS);  // a rewrite keeps its place
    EXPECT_EQ(ValueNames(key), values);
    RegCloseKey(key);
}

TEST(Registry, EnumerationReportsShortBuffersAndTheEnd)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Enum");
    // Only the subkey's existence matters, so its handle is closed immediately.
    RegCloseKey(Create(key, "LongerName"));
    ASSERT_EQ(SetSz(key, "ValueName", "data"), ERROR_SUCCESS);

    char name[4];
    DWORD len = sizeof name;
    // "LongerName" does not fit in 4 bytes. On ERROR_MORE_DATA, len reports 11, the 10 characters
    // plus the NUL, whereas a successful call reports the length without it.
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(len, 11u);
    len = sizeof name;
    // Index 1 is past the only subkey.
    EXPECT_EQ(RegEnumKeyEx(key, 1, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    char vname[32];
    BYTE data[2];
    DWORD vlen = sizeof vname, type = 0, dlen = sizeof data;
    // The 9-character name fits but the 5 bytes of "data" plus its NUL do not fit in 2. The call
    // still returns the name and length and reports the needed data size in dlen.
    EXPECT_EQ(RegEnumValue(key, 0, vname, &vlen, nullptr, &type, data, &dlen), ERROR_MORE_DATA);
    EXPECT_EQ(dlen, 5u);
    EXPECT_EQ(std::string(vname, vlen), "ValueName");
    vlen = sizeof vname;
    EXPECT_EQ(RegEnumValue(key, 1, vname, &vlen, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    DWORD subKeys = 0, maxKey = 0, values = 0, maxName = 0, maxData = 0;
    // The name maxima count characters without the NUL (10 for "LongerName", 9 for "ValueName").
    // maxData counts bytes including it.
    ASSERT_EQ(RegQueryInfoKey(key, &subKeys, &maxKey, &values, &maxName, &maxData), ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 1u);
    EXPECT_EQ(maxKey, 10u);
    EXPECT_EQ(values, 1u);
    EXPECT_EQ(maxName, 9u);
    EXPECT_EQ(maxData, 5u);
    RegCloseKey(key);
}

TEST(Registry, DeleteKeyRemovesTheWholeSubtree)
{
    // RegSetDword creates the missing keys A, B and C on the way.
    RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Tree\\A\\B\\C", "deep", 1);
    RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Tree\\A", "shallow", 2);
    RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Tree\\Keep", "kept", 3);

    // The lower-case path still matches, and A goes together with B and C beneath it and A's own
    // value.
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "software\\tree\\a"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Tree\\A\\B\\C", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    // A failed open leaves the output handle null.
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Tree\\Keep", "kept"), 3u);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Tree\\A"), ERROR_FILE_NOT_FOUND);
    // A null subkey path is refused, while an empty one names the root itself, which cannot be
    // deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);  // a root stays
    // Deleting Software would take HKEY_CLASSES_ROOT's home with it, so it is refused.
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "software"), ERROR_ACCESS_DENIED);  // holds HKEY_CLASSES_ROOT
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software"), ERROR_ACCESS_DENIED);

    HKEY classes = nullptr;  // an ordinary handle to the home of HKEY_CLASSES_ROOT
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, nullptr, 0, KEY_ALL_ACCESS, &classes), ERROR_SUCCESS);
    // The refusal holds even through an ordinary handle, where the empty path means the classes
    // key itself.
    EXPECT_EQ(RegDeleteKey(classes, ""), ERROR_ACCESS_DENIED);
    RegCloseKey(classes);
}

TEST(Registry, HandlesOfDeletedKeysFailWithoutHarm)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Doomed\\Child");
    // The parent is deleted while a handle to its child is still open.
    ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Doomed"), ERROR_SUCCESS);

    BYTE data[4];
    DWORD size = sizeof data;
    char name[16];
    DWORD len = sizeof name;
    HKEY sub = nullptr;
    // Every operation through the stale handle fails with ERROR_KEY_DELETED instead of touching
    // data.
    EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr, data, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(SetSz(key, "x", "y"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteValue(key, "x"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyEx(key, "z", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_KEY_DELETED);
    // None of the failed writes brought the deleted path back.
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "Software\\Doomed\\Child", "x"), std::nullopt);  // not re-created
    // The stale handle can still be closed normally.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST(Registry, UnknownAndClosedHandlesAreRefused)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Handles");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A second close of the same handle is refused.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetSz(key, "x", "y"), ERROR_INVALID_HANDLE);
    // A value never handed out as a handle.
    HKEY bogus = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x12345678));
    HKEY out = nullptr;
    EXPECT_EQ(RegOpenKeyEx(bogus, "Software", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(nullptr, "Software", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
    // Closing a predefined root handle reports success.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST(Registry, HandleAccessIsChecked)
{
    RegSetDword(HKEY_CURRENT_USER, "Software\\Access", "v", 1);
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Access", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    HKEY sub = nullptr;
    // A KEY_READ handle may not set values, delete values or create subkeys.
    EXPECT_EQ(SetSz(readOnly, "v", "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(readOnly, "v"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyEx(readOnly, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);

    HKEY writeOnly = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Access", 0, KEY_SET_VALUE, &writeOnly), ERROR_SUCCESS);
    DWORD size = 0;
    // KEY_SET_VALUE alone does not allow reading, though it allows the write below.
    EXPECT_EQ(RegQueryValueEx(writeOnly, "v", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetSz(writeOnly, "v", "x"), ERROR_SUCCESS);
    RegCloseKey(writeOnly);

    // The mixer's access mask (KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) allows all it does.
    HKEY mixer = Create(HKEY_CURRENT_USER, "Software\\Access", 0x2001F);
    EXPECT_EQ(SetSz(mixer, "v", "y"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(mixer, "v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    // Create's own EXPECT_EQ checks that this handle may make subkeys.
    RegCloseKey(Create(mixer, "Sub"));
    RegCloseKey(mixer);
}

TEST(Registry, ClassesRootIsAViewOfMachineSoftwareClasses)
{
    const char* clsid = "CLSID\\{6B1DF5E1-0000-4000-8000-000000000001}\\InprocServer32";
    // The write through HKEY_CLASSES_ROOT lands under Software\Classes of HKEY_LOCAL_MACHINE. A
    // null name writes the default value, read back there with "".
    ASSERT_EQ(RegSetString(HKEY_CLASSES_ROOT, clsid, nullptr, "/opt/zarn/bin/libalgolib.so"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, ("Software\\Classes\\" + std::string(clsid)).c_str(), ""),
              "/opt/zarn/bin/libalgolib.so");
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, "Software\\Classes\\FXApplet.ZarnReverb.1\\CLSID", "", "{X}"),
              ERROR_SUCCESS);
    // The view works in the other direction too, and its path matching ignores case.
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "fxapplet.zarnreverb.1\\clsid", nullptr), "{X}");
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);
}

TEST(Registry, PathsAcceptLeadingTrailingAndDoubledBackslashes)
{
    // Leading and trailing backslashes are ignored, and the doubled one at 313 counts as one.
    const char* systemPath = "\\Software\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn Mixer\\";
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, systemPath, "Zarn Mixer Path", "/bin/mixdesk"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "Software\\\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn Mixer",
                           "Zarn Mixer Path"),
              "/bin/mixdesk");
    HKEY self = nullptr;
    HKEY key = Create(HKEY_LOCAL_MACHINE, systemPath);
    // A null subkey opens a second, independent handle to the same key; both handles are closed
    // separately.
    ASSERT_EQ(RegOpenKeyEx(key, nullptr, 0, KEY_READ, &self), ERROR_SUCCESS);  // the key itself again
    EXPECT_EQ(ValueNames(self), std::vector<std::string>{"Zarn Mixer Path"});
    RegCloseKey(self);
    RegCloseKey(key);
}

TEST(Registry, RefusesNamesAndDataBeyondTheLimits)
{
    HKEY key = nullptr;
    // A 256-character key name is one over the limit; 255 at 331 is accepted and leaves key open
    // for the value tests.
    const std::string longName(256, 'k');
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, std::string(255, 'k').c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // A value name of 16384 characters is refused, while 16383 is accepted.
    EXPECT_EQ(SetSz(key, std::string(16384, 'v').c_str(), "x"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetSz(key, std::string(16383, 'v').c_str(), "x"), ERROR_SUCCESS);
    // One byte over 1 MiB of data is refused.
    std::vector<BYTE> big((1u << 20) + 1);
    EXPECT_EQ(RegSetValueEx(key, "big", 0, REG_BINARY, big.data(), static_cast<DWORD>(big.size())),
              ERROR_INVALID_PARAMETER);
    // Null data with a nonzero length is refused.
    EXPECT_EQ(RegSetValueEx(key, "null", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);

    std::string deep;
    // 513 nested levels, over the depth limit; the trailing backslash is ignored as the path test
    // shows.
    for (int i = 0; i < 513; ++i)
        deep += "d\\";
    EXPECT_EQ(RegSetDword(HKEY_CURRENT_USER, deep.c_str(), "v", 1), ERROR_INVALID_PARAMETER);
    // Option 1 asks for a volatile key, which is refused; only non-volatile keys are made.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "x", 0, nullptr, 1 /* volatile */, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST(Registry, ConveniencesReportMissingKeysAndValues)
{
    // A missing key gives nullopt rather than an error code.
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "Software\\Nowhere", "x"), std::nullopt);
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Nowhere", "x"), std::nullopt);
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "Software\\Now\\Here", "Left", 10), ERROR_SUCCESS);
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Now\\Here", "Left"), 10u);
    // A missing value in an existing key gives nullopt too.
    EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "Software\\Now\\Here", "Top"), std::nullopt);
    // Newlines, '=' and brackets in names and data are kept, and the name still matches regardless
    // of case.
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, "Software\\Now", "multi\nline=[x]", "a\nb"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "Software\\Now", "MULTI\nLINE=[X]"), "a\nb");
}

}  // namespace
