// The ZarnVarimix object and its class object without a transport, and the
// registration scripts of the server and of Mixcoreps.

#include "server/object/varimix_host.h"
#include "server/object/varimix_registration.h"
#include "server/tests/recording_engine.h"
#include "server/tests/varimix_test_support.h"

#include "platform/com/com.h"
#include "platform/registry/testing/registry_dump.h"

#include <filesystem>

using namespace varimix;
using namespace varimix_tests;
using registry_testing::DumpRegistry;

namespace {

// One CreateInstance call: whether an outer unknown is passed, the interface asked for, whether
// the out pointer is null, and the result expected.
struct FactoryCase {
    const char* name;
    bool outer;
    IID iid;
    bool nullOut;
    HRESULT expected;
};

TEST(ZarnVarimixFactory, EveryCreationAnswersTheOneObjectOrRefusesByTheAggregationRules)
{
    // The engine must outlive host, since the recorders behind engine.Table() reach it through the
    // current-engine global.
    RecordingEngine engine;
    VarimixHost host(engine.Table());
    // Cast through IZarnVarimix to get the object's IUnknown identity, which every successful
    // creation is compared with.
    IUnknown* object = static_cast<IZarnVarimix*>(&host.object());
    // With an outer unknown only IID_IUnknown succeeds; asking for the interface gives
    // CLASS_E_NOAGGREGATION, and an unsupported interface gives E_NOINTERFACE.
    const FactoryCase cases[] = {
        {"plain", false, IID_IZarnVarimix, false, S_OK},
        {"plain IUnknown", false, IID_IUnknown, false, S_OK},
        {"outer asking IUnknown", true, IID_IUnknown, false, S_OK},
        {"outer asking the interface", true, IID_IZarnVarimix, false, CLASS_E_NOAGGREGATION},
        {"no out pointer", false, IID_IZarnVarimix, true, E_POINTER},
        {"another interface", false, IID_IClassFactory, false, E_NOINTERFACE},
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-null marker, so a failed creation is seen to set the out to null rather than leave
        // it.
        void* got = reinterpret_cast<void*>(1);
        HRESULT hr =
            host.factory()->CreateInstance(c.outer ? object : nullptr, c.iid, c.nullOut ? nullptr : &got);
        EXPECT_EQ(hr, c.expected);
        // With no out pointer, E_POINTER is all there is to check.
        if (c.nullOut) continue;
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(got, object); // one object, IUnknown and IZarnVarimix alike
            // Each success handed out a reference, which is released here.
            static_cast<IUnknown*>(got)->Release();
        } else {
            EXPECT_EQ(got, nullptr);
        }
    }
}

TEST(ZarnVarimixFactory, ClientsLockTheServerInsteadOfCountingTheObject)
{
    RecordingEngine engine;
    VarimixHost host(engine.Table());
    // Counts are compared to this base, so only the changes this test makes are checked.
    const LONG base = ThisModule().LockCount();
    ComPtr<IZarnVarimix> first, second;
    ASSERT_EQ(host.factory()->CreateInstance(nullptr, IID_IZarnVarimix, first.ReceiveVoid()), S_OK);
    ASSERT_EQ(host.factory()->CreateInstance(nullptr, IID_IZarnVarimix, second.ReceiveVoid()), S_OK);
    EXPECT_EQ(first.Get(), second.Get());
    // Each creation adds one module lock: two creations give base + 2.
    EXPECT_EQ(ThisModule().LockCount(), base + 2);
    ASSERT_EQ(host.factory()->LockServer(TRUE), S_OK);
    EXPECT_EQ(ThisModule().LockCount(), base + 3);
    first = nullptr;
    second = nullptr;
    ASSERT_EQ(host.factory()->LockServer(FALSE), S_OK);
    // Releasing both clients plus one LockServer(FALSE) undoes all three locks.
    EXPECT_EQ(ThisModule().LockCount(), base);
    EXPECT_EQ(host.factory()->LockServer(FALSE), E_UNEXPECTED); // never below what objects hold
    // Released by every client, the object still answers.
    engine.Answer(1);
    EXPECT_EQ(host.object().ZarnVarimixInitialisedOk(), S_OK);
}

TEST(VarimixRegistration, ScriptsWriteTheClassAndApplicationKeysAndRemoveAllButTheSharedOnes)
{
    const std::string module = "/opt/zarn/bin/mixcore";
    // One registration writes the class key, both ProgIDs and the AppID entries.
    ASSERT_EQ(UpdateServerRegistry(true, module), S_OK);
    // DumpRegistry gives each subkey as its path and each value as the path, "@" plus the value
    // name, "=" and the data; an empty path stands for the key itself.
    const std::vector<std::string> classKey{
        " @ = ZarnVarimix Class",
        " @AppID = {8319D6CC-A90E-11D1-B853-0000E83B1DFD}",
        "LocalServer32",
        "LocalServer32 @ = /opt/zarn/bin/mixcore",
        "ProgID",
        "ProgID @ = ZarnVarimix.ZarnVarimix.1",
        "VersionIndependentProgID",
        "VersionIndependentProgID @ = ZarnVarimix.ZarnVarimix",
    };
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, "CLSID\\{8319D6D9-A90E-11D1-B853-0000E83B1DFD}"), classKey);
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, "ZarnVarimix.ZarnVarimix"),
              (std::vector<std::string>{" @ = ZarnVarimix Class", "CurVer",
                                        "CurVer @ = ZarnVarimix.ZarnVarimix.1"}));
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, "ZarnVarimix.ZarnVarimix.1"),
              (std::vector<std::string>{" @ = ZarnVarimix Class", "CLSID",
                                        "CLSID @ = {8319D6D9-A90E-11D1-B853-0000E83B1DFD}"}));
    EXPECT_EQ(
        DumpRegistry(HKEY_CLASSES_ROOT, "AppID"),
        (std::vector<std::string>{"ZarnVarimixServer.EXE",
                                  "ZarnVarimixServer.EXE @AppID = {8319D6CC-A90E-11D1-B853-0000E83B1DFD}",
                                  "{8319D6CC-A90E-11D1-B853-0000E83B1DFD}",
                                  "{8319D6CC-A90E-11D1-B853-0000E83B1DFD} @ = ZarnVarimixServer"}));
    GUID clsid{};
    // The version-independent ProgID has no CLSID subkey of its own, yet it resolves to
    // CLSID_ZarnVarimix.
    ASSERT_EQ(CLSIDFromProgID("ZarnVarimix.ZarnVarimix", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_ZarnVarimix);

    // Removing the class takes the CLSID and ProgID keys but leaves the AppID entries, which only
    // removing the server takes.
    ASSERT_EQ(UpdateClassRegistry(false, module), S_OK);
    EXPECT_TRUE(DumpRegistry(HKEY_CLASSES_ROOT, "CLSID\\{8319D6D9-A90E-11D1-B853-0000E83B1DFD}").empty());
    EXPECT_TRUE(DumpRegistry(HKEY_CLASSES_ROOT, "ZarnVarimix.ZarnVarimix").empty());
    EXPECT_FALSE(DumpRegistry(HKEY_CLASSES_ROOT, "AppID").empty()); // script 101 only
    ASSERT_EQ(UpdateServerRegistry(false, module), S_OK);
    EXPECT_TRUE(DumpRegistry(HKEY_CLASSES_ROOT, "AppID").empty());
    // The AppID and CLSID roots stay after both removals.
    for (const char* shared : {"AppID", "CLSID"}) { // never removed
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, shared, 0, KEY_READ, &key), ERROR_SUCCESS) << shared;
        RegCloseKey(key);
    }
}

TEST(VarimixRegistration, TheSwitchesRegisterTheTypeLibraryAPlainStartDoesNot)
{
    const std::string module = "/opt/zarn/bin/mixcore";
    const char* libraryKey = "TypeLib\\{8319D6CB-A90E-11D1-B853-0000E83B1DFD}";
    ASSERT_EQ(UpdateServerRegistry(true, module), S_OK);
    // A registration without TypeLibrary::Included writes no type library key.
    EXPECT_TRUE(DumpRegistry(HKEY_CLASSES_ROOT, libraryKey).empty());

    ASSERT_EQ(UpdateServerRegistry(true, module, TypeLibrary::Included), S_OK);
    // The library is registered under version 1.0, with its win32 path set to the module and
    // HELPDIR set to the module's folder.
    EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, libraryKey),
              (std::vector<std::string>{"1.0", "1.0 @ = ZarnVarimixServer 1.0 Type Library", "1.0\\409",
                                        "1.0\\409\\win32", "1.0\\409\\win32 @ = /opt/zarn/bin/mixcore",
                                        "1.0\\FLAGS", "1.0\\FLAGS @ = 0", "1.0\\HELPDIR",
                                        "1.0\\HELPDIR @ = /opt/zarn/bin"}));
    ASSERT_EQ(UpdateServerRegistry(false, module), S_OK);
    // A removal without TypeLibrary::Included leaves the type library in place; only a removal
    // with it takes the library away.
    EXPECT_FALSE(DumpRegistry(HKEY_CLASSES_ROOT, libraryKey).empty()) << "left without the switch's removal";
    ASSERT_EQ(UpdateServerRegistry(false, module, TypeLibrary::Included), S_OK);
    EXPECT_TRUE(DumpRegistry(HKEY_CLASSES_ROOT, libraryKey).empty());
    HKEY shared = nullptr;
    // The TypeLib root stays, like the AppID and CLSID roots in the test above.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "TypeLib", 0, KEY_READ, &shared), ERROR_SUCCESS);
    RegCloseKey(shared);
}

TEST_F(VarimixTest, MixcorepsRegistersItselfUnderTheInterfaceKey)
{
    // The test writes nothing to the registry; it only reads what is already there.
    const std::vector<std::string> lines =
        DumpRegistry(HKEY_CLASSES_ROOT, "Interface\\{8319D6D8-A90E-11D1-B853-0000E83B1DFD}");
    // The proxy-stub class id is the interface's own id, and NumMethods must read 125.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         " @ = IZarnVarimix", "NumMethods", "NumMethods @ = 125", "ProxyStubClsid32",
                         "ProxyStubClsid32 @ = {8319D6D8-A90E-11D1-B853-0000E83B1DFD}"}));
    std::optional<std::string> library = RegGetString(
        HKEY_CLASSES_ROOT, "CLSID\\{8319D6D8-A90E-11D1-B853-0000E83B1DFD}\\InprocServer32", nullptr);
    ASSERT_TRUE(library);
    // Only the file name is compared, so the check holds wherever the library is installed.
    EXPECT_EQ(std::filesystem::path(*library).filename(), "libmixcoreps.so");
}

} // namespace
