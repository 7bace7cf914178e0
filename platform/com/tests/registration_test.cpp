/*
 * Tests how ComModule writes class registration keys under HKEY_CLASSES_ROOT and removes them
 * again, and how the standard component categories manager writes category keys and locale
 * descriptions. The ServerTest fixture supplies RegisterServer, UnregisterServer, ServerPath and
 * the two test classes. DumpRegistry flattens a subtree into lines: one per key path, and one per
 * value as "key @name = text", with a bare "@" for the default value. Whole trees can then be
 * compared as vectors. Several tests compare full HKEY_LOCAL_MACHINE dumps before and after to
 * show that nothing else was left behind or written.
 */
#include "platform/com/categories.h"
#include "platform/com/tests/server_fixture.h"
#include "platform/registry/testing/registry_dump.h"

#include <gtest/gtest.h>

namespace {

using registry_testing::DumpRegistry;

class RegistrationTest : public com_test::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // Every system has the CLSID container; registration never removes it.
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        RegCloseKey(key);
    }

    // The counter class gets a threading model and both ProgIDs. The plain class gets only its
    // description and server path. The list is sorted to match the dump's order.
    std::vector<std::string> ExpectedKeys() const
    {
        const std::string counter = "CLSID\\" + GuidToString(CLSID_TestCounter);
        const std::string plain = "CLSID\\" + GuidToString(CLSID_TestPlain);
        const std::string clsid = GuidToString(CLSID_TestCounter);
        std::vector<std::string> keys = {
            "CLSID",
            counter,
            counter + " @ = Zarn Test Counter",
            counter + "\\InprocServer32",
            counter + "\\InprocServer32 @ = " + ServerPath(),
            counter + "\\InprocServer32 @ThreadingModel = Apartment",
            counter + "\\ProgID",
            counter + "\\ProgID @ = ZarnTest.Counter.1",
            counter + "\\VersionIndependentProgID",
            counter + "\\VersionIndependentProgID @ = ZarnTest.Counter",
            plain,
            plain + " @ = Zarn Test Plain",
            plain + "\\InprocServer32",
            plain + "\\InprocServer32 @ = " + ServerPath(),
            "ZarnTest.Counter",
            "ZarnTest.Counter @ = Zarn Test Counter",
            "ZarnTest.Counter\\CLSID",
            "ZarnTest.Counter\\CLSID @ = " + clsid,
            "ZarnTest.Counter\\CurVer",
            "ZarnTest.Counter\\CurVer @ = ZarnTest.Counter.1",
            "ZarnTest.Counter.1",
            "ZarnTest.Counter.1 @ = Zarn Test Counter",
            "ZarnTest.Counter.1\\CLSID",
            "ZarnTest.Counter.1\\CLSID @ = " + clsid,
        };
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

TEST_F(RegistrationTest, RegisterServerWritesExactlyTheClassKeys)
{
    ASSERT_EQ(S_OK, RegisterServer());
    EXPECT_EQ(ExpectedKeys(), DumpRegistry(HKEY_CLASSES_ROOT, nullptr));
    // The server path written is absolute.
    EXPECT_EQ('/', ServerPath().front());
}

TEST_F(RegistrationTest, UnregisterServerLeavesNoTrace)
{
    const std::vector<std::string> before = DumpRegistry(HKEY_LOCAL_MACHINE, nullptr);
    ASSERT_EQ(S_OK, RegisterServer());

    // A category entry under the class key goes with the class.
    ComPtr<ICatRegister> categories;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr,
                                     CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_ICatRegister,
                                     categories.ReceiveVoid()));
    CATID catid = MakeGuid("{54E5B480-90DC-11D1-B253-00A024D13CE1}");
    ASSERT_EQ(S_OK, categories->RegisterClassImplCategories(CLSID_TestCounter, 1, &catid));

    ASSERT_EQ(S_OK, UnregisterServer());
    EXPECT_EQ(before, DumpRegistry(HKEY_LOCAL_MACHINE, nullptr));
    // A second unregister finds nothing to remove and still returns S_OK.
    EXPECT_EQ(S_OK, UnregisterServer());  // nothing left to remove is no error
}

TEST_F(RegistrationTest, RegisteringAgainRestoresTheSameKeys)
{
    ASSERT_EQ(S_OK, RegisterServer());
    ASSERT_EQ(S_OK, UnregisterServer());
    ASSERT_EQ(S_OK, RegisterServer());
    // Registering twice in a row leaves the same keys as registering once, with no duplicates or
    // stray entries.
    ASSERT_EQ(S_OK, RegisterServer());
    EXPECT_EQ(ExpectedKeys(), DumpRegistry(HKEY_CLASSES_ROOT, nullptr));
}

TEST_F(RegistrationTest, UnregisterKeepsAProgIdThatAnotherClassTookOver)
{
    ASSERT_EQ(S_OK, RegisterServer());
    const std::string other = GuidToString(CLSID_TestPlain);
    // The version-independent ProgID now names the other class. Unregistering keeps that ProgID,
    // while the versioned ProgID, which still names this class, goes.
    ASSERT_EQ(ERROR_SUCCESS, RegSetString(HKEY_CLASSES_ROOT, "ZarnTest.Counter\\CLSID", nullptr, other));
    ASSERT_EQ(S_OK, UnregisterServer());
    EXPECT_EQ(other, RegGetString(HKEY_CLASSES_ROOT, "ZarnTest.Counter\\CLSID", nullptr));
    EXPECT_FALSE(RegGetString(HKEY_CLASSES_ROOT, "ZarnTest.Counter.1\\CLSID", nullptr));
}

TEST_F(RegistrationTest, RefusesEntriesThatWouldWriteElsewhere)
{
    const std::vector<std::string> before = DumpRegistry(HKEY_LOCAL_MACHINE, nullptr);
    struct Case {
        const char* progId;
        const char* independent;
        const char* path;
    };
    // Each case breaks just one field: a relative or empty server path, a ProgID with a backslash
    // that would nest it under CLSID, or a version-independent ProgID with a backslash and "..".
    const Case cases[] = {
        {"Good.1", "Good", "relative/libx.so"},
        {"Good.1", "Good", ""},
        {"CLSID\\Evil", "Good", "/abs/libx.so"},
        {"Good.1", "..\\Evil", "/abs/libx.so"},
    };
    for (const Case& c : cases) {
        ComClassEntry entry{CLSID_TestPlain, c.progId, c.independent, "d", "Both", false, nullptr};
        EXPECT_EQ(E_INVALIDARG, ComModule::RegisterClass(entry, c.path)) << c.progId << " " << c.path;
    }
    // The unchanged dump shows that refused entries wrote nothing at all.
    EXPECT_EQ(before, DumpRegistry(HKEY_LOCAL_MACHINE, nullptr));
}

// A registration is current while every key and value the writer puts there
// holds its text; any one of them edited or removed makes it stale, as does a
// server at another path.
TEST_F(RegistrationTest, ARegistrationIsCurrentOnlyWhileEveryWrittenValueHolds)
{
    const ComClassEntry entry{
        CLSID_TestPlain, "ZarnTest.Plain.1", "ZarnTest.Plain", "Zarn Test Plain", "Both", true, nullptr};
    const std::string path = "/install/libplain.so";
    const std::string classKey = "CLSID\\" + GuidToString(CLSID_TestPlain);
    struct Edit {
        std::string key;
        const char* value; // nullptr: the default value
        const char* text;  // nullptr: the key is removed
    };
    // Each edit changes or removes exactly one thing RegisterClass wrote. For example,
    // ThreadingModel set to Apartment no longer matches the entry's Both.
    const Edit edits[] = {
        {classKey, nullptr, "Another description"},
        {classKey + "\\InprocServer32", nullptr, "/moved/libplain.so"},
        {classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {classKey + "\\ProgID", nullptr, "ZarnTest.Plain.2"},
        {classKey + "\\VersionIndependentProgID", nullptr, nullptr},
        {"ZarnTest.Plain.1\\CLSID", nullptr, "{00000000-0000-0000-0000-000000000001}"},
        {"ZarnTest.Plain.1", nullptr, nullptr},
        {"ZarnTest.Plain\\CurVer", nullptr, nullptr},
        {"ZarnTest.Plain", nullptr, "Renamed"},
        {classKey, nullptr, nullptr},
    };
    EXPECT_FALSE(ComModule::IsClassRegistered(entry, path)) << "nothing written yet";
    ASSERT_EQ(S_OK, ComModule::RegisterClass(entry, path));
    EXPECT_TRUE(ComModule::IsClassRegistered(entry, path));
    EXPECT_FALSE(ComModule::IsClassRegistered(entry, "/other/libplain.so"));
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.key + (edit.value ? std::string(" @") + edit.value : std::string()));
        // Registering again before each edit means each case is checked against a full
        // registration with only that one edit applied.
        ASSERT_EQ(S_OK, ComModule::RegisterClass(entry, path));
        ASSERT_EQ(ERROR_SUCCESS,
                  edit.text ? RegSetString(HKEY_CLASSES_ROOT, edit.key.c_str(), edit.value, edit.text)
                            : RegDeleteKey(HKEY_CLASSES_ROOT, edit.key.c_str()));
        EXPECT_FALSE(ComModule::IsClassRegistered(entry, path));
    }
    ASSERT_EQ(S_OK, ComModule::RegisterClass(entry, path));
    EXPECT_TRUE(ComModule::IsClassRegistered(entry, path)) << "written again, it is current again";
}

TEST_F(RegistrationTest, CategoriesManagerWritesAndRemovesCategoryKeys)
{
    ComPtr<ICatRegister> categories;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_ICatRegister, categories.ReceiveVoid()));
    CATID ids[] = {MakeGuid("{54E5B480-90DC-11D1-B253-00A024D13CE1}"),
                   MakeGuid("{00000000-1111-2222-3333-444444444444}")};
    const std::string classKey = "CLSID\\" + GuidToString(CLSID_TestCounter);
    ASSERT_EQ(S_OK, categories->RegisterClassImplCategories(CLSID_TestCounter, 2, ids));
    ASSERT_EQ(S_OK, categories->RegisterClassReqCategories(CLSID_TestCounter, 1, ids + 1));
    // Implemented and Required categories each get a parent key holding one subkey per category
    // id.
    EXPECT_EQ((std::vector<std::string>{
                  "Implemented Categories",
                  "Implemented Categories\\" + GuidToString(ids[1]),
                  "Implemented Categories\\" + GuidToString(ids[0]),
                  "Required Categories",
                  "Required Categories\\" + GuidToString(ids[1]),
              }),
              DumpRegistry(HKEY_CLASSES_ROOT, classKey.c_str()));

    // Removing a parent's last category id also removes the parent key, as the missing Required
    // Categories line shows.
    ASSERT_EQ(S_OK, categories->UnRegisterClassImplCategories(CLSID_TestCounter, 1, ids));
    ASSERT_EQ(S_OK, categories->UnRegisterClassReqCategories(CLSID_TestCounter, 1, ids + 1));
    EXPECT_EQ((std::vector<std::string>{"Implemented Categories",
                                        "Implemented Categories\\" + GuidToString(ids[1])}),
              DumpRegistry(HKEY_CLASSES_ROOT, classKey.c_str()));
    ASSERT_EQ(S_OK, categories->UnRegisterClassImplCategories(CLSID_TestCounter, 2, ids));
    EXPECT_TRUE(DumpRegistry(HKEY_CLASSES_ROOT, classKey.c_str()).empty());

    // A null id array is refused only when the count is nonzero.
    EXPECT_EQ(E_POINTER, categories->RegisterClassImplCategories(CLSID_TestCounter, 1, nullptr));
    EXPECT_EQ(S_OK, categories->RegisterClassImplCategories(CLSID_TestCounter, 0, nullptr));
}

TEST_F(RegistrationTest, CategoriesManagerDescribesCategoriesPerLocale)
{
    ComPtr<ICatRegister> categories;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_ICatRegister, categories.ReceiveVoid()));
    // The fields are category id, locale and description. The description is stored as a string
    // value named after the locale in hex without a prefix, here "409".
    CATEGORYINFO info{MakeGuid("{54E5B480-90DC-11D1-B253-00A024D13CE1}"), 0x409, {}};
    WideCopy(info.szDescription, u"Zarn Effect Applets");
    ASSERT_EQ(S_OK, categories->RegisterCategories(1, &info));
    const std::string key = "Component Categories\\" + GuidToString(info.catid);
    EXPECT_EQ("Zarn Effect Applets", RegGetString(HKEY_CLASSES_ROOT, key.c_str(), "409"));

    CATEGORYINFO unterminated = info;
    // Filling every character leaves no terminator, so the description is refused.
    std::fill(std::begin(unterminated.szDescription), std::end(unterminated.szDescription), u'x');
    EXPECT_EQ(E_INVALIDARG, categories->RegisterCategories(1, &unterminated));

    // Unregistering the category removes its description, so the value no longer reads back.
    ASSERT_EQ(S_OK, categories->UnRegisterCategories(1, &info.catid));
    EXPECT_FALSE(RegGetString(HKEY_CLASSES_ROOT, key.c_str(), "409"));
}

}  // namespace
