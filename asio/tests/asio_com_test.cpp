// Asiodrv as ASIO hosts meet it: its four entry points, its class factory
// and aggregation, what keeps it loaded, and creation through COM once the
// installation has registered it.

#include "asio/asio_install.h"
#include "asio/asio_latency.h"
#include "asio/iasio.h"
#include "platform/card/card_device_testing.h"
#include "platform/com/com.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/registry/registry.h"
#include "platform/registry/testing/registry_dump.h"

#include <gtest/gtest.h>

namespace {

// A class id the library does not serve, used for the refusals.
constexpr CLSID kOtherClass = MakeGuid("{00000000-1111-2222-3333-444444444444}");

// An outer object that only counts the references its inner object passes on.
class CountingOuter : public IUnknown {
  public:
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    // The outer only counts and never deletes, so it can live on the stack; refs starts at 1 for
    // the test's own hold.
    ULONG refs = 1;
};

class AsiodrvTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        library_ = LoadLibrary("Asiodrv.dll");
        ASSERT_NE(library_, nullptr);
        getClassObject_ =
            reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(library_, "DllGetClassObject"));
        canUnloadNow_ =
            reinterpret_cast<DllCanUnloadNowFunction>(GetProcAddress(library_, "DllCanUnloadNow"));
        ASSERT_NE(getClassObject_, nullptr);
        ASSERT_NE(canUnloadNow_, nullptr);
        CardAsioUseManualClock();
    }
    void TearDown() override { FreeLibrary(library_); }

    ComPtr<IClassFactory> Factory()
    {
        ComPtr<IClassFactory> factory;
        // EXPECT is used rather than ASSERT because the helper returns a value; on failure the
        // empty pointer reaches the caller's ASSERT_TRUE.
        EXPECT_EQ(getClassObject_(CLSID_AsioQor, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
        return factory;
    }

    HMODULE library_ = nullptr;
    DllGetClassObjectFunction getClassObject_ = nullptr;
    DllCanUnloadNowFunction canUnloadNow_ = nullptr;
};

TEST_F(AsiodrvTest, HandsOutItsFactoryOnlyForItsClassAndTheTwoFactoryIds)
{
    // Only the driver's class with IClassFactory or IUnknown succeeds. The last case, an unserved
    // class with a non-factory id, answers E_NOINTERFACE rather than CLASS_E_CLASSNOTAVAILABLE, so
    // the interface id is checked before the class id.
    struct Case {
        CLSID clsid;
        IID iid;
        HRESULT result;
    } cases[] = {
        {CLSID_AsioQor, IID_IClassFactory, S_OK},
        {CLSID_AsioQor, IID_IUnknown, S_OK},
        {kOtherClass, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
        {CLSID_AsioQor, CLSID_AsioQor, E_NOINTERFACE},
        {kOtherClass, IID_AsioQorDriver, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GuidToString(c.clsid) + " " + GuidToString(c.iid));
        // Starts non-null (its own address), so a refusal is seen to write nullptr rather than
        // leave the value alone.
        IUnknown* answer = reinterpret_cast<IUnknown*>(&answer);
        EXPECT_EQ(getClassObject_(c.clsid, c.iid, reinterpret_cast<void**>(&answer)), c.result);
        if (c.result != S_OK) {
            EXPECT_EQ(answer, nullptr);
            continue;
        }
        // AddRef answering 2 proves one reference came with the factory, and the two Releases
        // bring it to 0.
        EXPECT_EQ(answer->AddRef(), 2u); // handed out with one reference
        EXPECT_EQ(answer->Release(), 1u);
        EXPECT_EQ(answer->Release(), 0u);
    }
    EXPECT_EQ(getClassObject_(CLSID_AsioQor, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(AsiodrvTest, TheFactoryMakesTheDriverPlainOrAggregatedButNeverAnAggregatedIasio)
{
    ComPtr<IClassFactory> factory = Factory();
    ASSERT_TRUE(factory);
    ComPtr<IASIO> driver;
    // Asks for the class id as the interface, as hosts do.
    ASSERT_EQ(factory->CreateInstance(nullptr, CLSID_AsioQor, driver.ReceiveVoid()), S_OK);
    ComPtr<IASIO> same;
    ASSERT_EQ(driver->QueryInterface(IID_AsioQorDriver, same.ReceiveVoid()), S_OK);
    EXPECT_EQ(same.Get(), driver.Get());

    CountingOuter outer;
    IUnknown* refused = reinterpret_cast<IUnknown*>(&refused);
    // With an outer object only IUnknown may be asked for, so the driver id is refused and the out
    // pointer set to null.
    EXPECT_EQ(factory->CreateInstance(&outer, CLSID_AsioQor, reinterpret_cast<void**>(&refused)),
              E_NOINTERFACE);
    EXPECT_EQ(refused, nullptr);

    ComPtr<IUnknown> inner;
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, inner.ReceiveVoid()), S_OK);
    IASIO* aggregated = nullptr;
    // The inner object's driver interface passes its counting to the outer: refs goes from 1 to 2
    // here and back to 1 on Release.
    ASSERT_EQ(inner->QueryInterface(CLSID_AsioQor, reinterpret_cast<void**>(&aggregated)), S_OK);
    EXPECT_EQ(outer.refs, 2u); // the aggregated interface counts on its outer object
    aggregated->Release();
    EXPECT_EQ(outer.refs, 1u);
    // A factory does not make another factory: IClassFactory as the object's interface is refused.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, same.ReceiveVoid()), E_NOINTERFACE);
}

TEST_F(AsiodrvTest, StaysLoadedWhileAFactoryAnObjectOrALockLives)
{
    // Freshly loaded, nothing is alive, so unloading is allowed.
    EXPECT_EQ(canUnloadNow_(), S_OK);
    ComPtr<IClassFactory> factory = Factory();
    EXPECT_EQ(canUnloadNow_(), S_FALSE); // a factory alone keeps it
    ComPtr<IASIO> driver;
    ASSERT_EQ(factory->CreateInstance(nullptr, CLSID_AsioQor, driver.ReceiveVoid()), S_OK);
    // The lock outlives both the factory and the driver released below.
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    factory = nullptr;
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
    driver = nullptr;
    EXPECT_EQ(canUnloadNow_(), S_FALSE); // the lock
    ComPtr<IClassFactory> again = Factory();
    ASSERT_EQ(again->LockServer(FALSE), S_OK);
    // After the first unlock the count is zero, so a second unlock answers E_UNEXPECTED.
    EXPECT_EQ(again->LockServer(FALSE), E_UNEXPECTED); // a lock never taken
    again = nullptr;
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(AsiodrvTest, RegistrationIsTheInstallationsAndTheLibraryWritesNothing)
{
    // Snapshots HKEY_CLASSES_ROOT and the machine's SOFTWARE key as one list of lines, to compare
    // before and after.
    auto registry = [] {
        auto classes = registry_testing::DumpRegistry(HKEY_CLASSES_ROOT, "");
        auto machine = registry_testing::DumpRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE");
        classes.insert(classes.end(), machine.begin(), machine.end());
        return classes;
    };
    const auto before = registry();
    // Both entry points answer S_OK yet change nothing; only InstallAsioDriver writes the
    // registration.
    for (const char* entry : {"DllRegisterServer", "DllUnregisterServer"}) {
        auto call = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(library_, entry));
        ASSERT_NE(call, nullptr) << entry;
        EXPECT_EQ(call(), S_OK) << entry;
        EXPECT_EQ(registry(), before) << entry;
    }

    const std::string library = (places::InstallDir() / kAsioDriverLibrary).string();
    ASSERT_EQ(InstallAsioDriver(library), ERROR_SUCCESS);
    const std::string clsid = GuidToString(CLSID_AsioQor);
    EXPECT_EQ(
        registry_testing::DumpRegistry(HKEY_CLASSES_ROOT, ("CLSID\\" + clsid).c_str()),
        (std::vector<std::string>{" @ = Qor Zarn ASIO", "InprocServer32", "InprocServer32 @ = " + library,
                                  "InprocServer32 @ThreadingModel = Apartment"}));
    // Sets the latency to 25, and the reinstall below must keep it, as the dump's "dword 25" line
    // shows.
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, kAsioDriverKey, kAsioLatencyValue, 25), ERROR_SUCCESS);
    ASSERT_EQ(InstallAsioDriver(library), ERROR_SUCCESS); // again: the user's setting stays
    EXPECT_EQ(registry_testing::DumpRegistry(HKEY_LOCAL_MACHINE, kAsioDriverKey),
              (std::vector<std::string>{" @CLSID = " + clsid, " @Description = Qor Zarn ASIO",
                                        " @Latency = dword 25"}));
    ASSERT_EQ(UninstallAsioDriver(), ERROR_SUCCESS);
    EXPECT_TRUE(registry_testing::DumpRegistry(HKEY_CLASSES_ROOT, ("CLSID\\" + clsid).c_str()).empty());
    EXPECT_TRUE(registry_testing::DumpRegistry(HKEY_LOCAL_MACHINE, kAsioDriverKey).empty());
    // A second uninstall, with nothing left to remove, still succeeds.
    EXPECT_EQ(UninstallAsioDriver(), ERROR_SUCCESS);
}

// As an ASIO host creates the driver: the class id of the ASIO key, through
// COM, asking for the class id as the interface.
TEST(AsiodrvThroughCom, AHostCreatesTheInstalledDriverAndCoUninitializeLetsItGo)
{
    CardAsioUseManualClock();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ComPtr<IASIO> driver;
    // Before installation COM has no record of the class.
    EXPECT_EQ(
        CoCreateInstance(CLSID_AsioQor, nullptr, CLSCTX_INPROC_SERVER, CLSID_AsioQor, driver.ReceiveVoid()),
        REGDB_E_CLASSNOTREG);
    ASSERT_EQ(InstallAsioDriver(places::InstallDir() / kAsioDriverLibrary), ERROR_SUCCESS);
    // Reads the class id from the driver key, the way a host finds drivers.
    auto found = RegGetString(HKEY_LOCAL_MACHINE, kAsioDriverKey, "CLSID");
    ASSERT_TRUE(found);
    auto clsid = GuidFromString(*found);
    ASSERT_TRUE(clsid);
    ASSERT_EQ(CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, *clsid, driver.ReceiveVoid()), S_OK);
    ASSERT_EQ(driver->init(nullptr), ASIOTrue);
    char name[32] = {};
    driver->getDriverName(name);
    EXPECT_STREQ(name, "Qor Zarn ASIO");
    // One device instance lives while the driver object does, and none once it is released.
    EXPECT_EQ(CardAsioOpenInstances().size(), 1u);
    driver = nullptr;
    EXPECT_TRUE(CardAsioOpenInstances().empty());
    CoUninitialize();
    // Unloaded: the library's device is closed, the next load opens it anew.
    CardDeviceClearRequests();
    // The device requests were cleared after unloading, so the single open attempt logged can only
    // come from this fresh load.
    HMODULE again = LoadLibrary("Asiodrv.dll");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CardDeviceOpenAttempts(), std::vector<std::string>{"\\\\.\\VIRUREV.VXD"});
    FreeLibrary(again);
}

} // namespace
