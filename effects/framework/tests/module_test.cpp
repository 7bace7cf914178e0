// The test applets' module served the way Algolib is: registration with
// categories, activation by ProgID, aggregation, and DllCanUnloadNow while any
// of its objects lives.

#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/framework/testing/fxtest_util.h"
#include "effects/framework/testing/registry_dump.h"
#include "effects/framework/tests/testapplet/test_applet.h"
#include "platform/com/com.h"
#include "platform/os/module.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Loads the test applets' module file in a COM apartment. Every test then reaches the module
// through its exports or through COM activation.
class FxModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        module_ = LoadLibrary(kFxTestModuleFile);
        ASSERT_NE(nullptr, module_) << LastLoadErrorText();
        // Every system has the CLSID container; unregistering never removes it.
        ASSERT_EQ(ERROR_SUCCESS, RegSetString(HKEY_CLASSES_ROOT, "CLSID", "", ""));
    }
    void TearDown() override
    {
        if (module_) FreeLibrary(module_);
        CoUninitialize();
    }

    // Looks up a parameterless export by name. A missing export yields E_NOTIMPL, so the test
    // fails on the result instead of calling through a null pointer.
    HRESULT Call(const char* name)
    {
        auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module_, name));
        return fn ? fn() : E_NOTIMPL;
    }
    HRESULT Register() { return Call("DllRegisterServer"); }
    HRESULT Unregister() { return Call("DllUnregisterServer"); }
    HRESULT CanUnloadNow() { return Call("DllCanUnloadNow"); }
    std::string ModulePath() const { return ModuleFileName(module_).string(); }

    // Adds both classes' expected lines to the earlier dump, then sorts the result the way
    // DumpRegistry's output is sorted, so the two vectors compare line for line.
    std::vector<std::string> ExpectedAfterRegister(std::vector<std::string> before) const
    {
        for (auto lines : {fxtest::AppletClassKeys(CLSID_FxTestApplet, kFxTestAppletProgId,
                                                   kFxTestAppletIndependentProgId, kFxTestAppletDescription,
                                                   ModulePath()),
                           fxtest::AppletClassKeys(CLSID_FxTestWire, kFxTestWireProgId, kFxTestWireIndependentProgId,
                                                   kFxTestWireDescription, ModulePath())})
            before.insert(before.end(), lines.begin(), lines.end());
        std::sort(before.begin(), before.end());
        return before;
    }

    // Uses EXPECT rather than ASSERT because the helper returns a value. On failure it returns an
    // empty pointer, which callers assert on.
    ComPtr<IFxApplet> CreateByProgId(const char* progId)
    {
        CLSID clsid{};
        EXPECT_EQ(S_OK, CLSIDFromProgID(progId, &clsid)) << progId;
        ComPtr<IFxApplet> applet;
        EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IFxApplet::iid, applet.ReceiveVoid()));
        return applet;
    }

    HMODULE module_ = nullptr;
};

TEST_F(FxModuleTest, RegisterWritesClassKeysAndCategoriesAndUnregisterRemovesThem)
{
    const auto before = fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr);
    ASSERT_EQ(S_OK, Register());
    const auto registered = fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr);
    EXPECT_EQ(ExpectedAfterRegister(before), registered);
    // The server path written to InprocServer32 is absolute.
    EXPECT_EQ('/', ModulePath().front());

    ASSERT_EQ(S_OK, Unregister());
    // Unregistering restores the registry exactly, so only this module's keys are removed. The
    // shared CLSID container set up in SetUp survives.
    EXPECT_EQ(before, fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr));

    ASSERT_EQ(S_OK, Register());
    EXPECT_EQ(registered, fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr));
    // Registering over an existing registration changes nothing.
    ASSERT_EQ(S_OK, Register());
    EXPECT_EQ(registered, fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr));
}

TEST_F(FxModuleTest, EachClassResolvesByVersionIndependentProgIdAndCreates)
{
    ASSERT_EQ(S_OK, Register());
    struct Case {
        const char* progId;
        const char16_t* longName;
    };
    // Both version-independent ProgIDs and one versioned ProgID are tried. A freshly created
    // applet reports a zero program handle because nothing is loaded yet.
    for (const Case& c : {Case{kFxTestAppletIndependentProgId, u"Zarn Test Applet"},
                          Case{kFxTestWireIndependentProgId, u"Zarn Test Wire"},
                          Case{kFxTestAppletProgId, u"Zarn Test Applet"}}) {
        ComPtr<IFxApplet> applet = CreateByProgId(c.progId);
        ASSERT_TRUE(applet) << c.progId;
        FxAppletInfo info = fxtest::Info(applet.Get());
        EXPECT_EQ(WString(c.longName), WString(info.longName)) << c.progId;
        EXPECT_EQ(0u, info.programHandle);
    }
}

TEST_F(FxModuleTest, AppletsAreAggregatable)
{
    ASSERT_EQ(S_OK, Register());
    // The outer is a plain COM object of this test program; the inner applet
    // delegates its IUnknown to it.
    ComPtr<IFxApplet> standalone = CreateByProgId(kFxTestWireIndependentProgId);
    ASSERT_TRUE(standalone);
    ComPtr<IUnknown> outer;
    ASSERT_EQ(S_OK, standalone->QueryInterface(IID_IUnknown, outer.ReceiveVoid()));

    ComPtr<IUnknown> inner;
    // COM allows an aggregated object to be created only when IID_IUnknown is requested. The
    // returned pointer is the inner's own, non-delegating IUnknown.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FxTestWire, outer.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                                     inner.ReceiveVoid()));
    ComPtr<IFxApplet> aggregated;
    ASSERT_EQ(S_OK, inner.As(aggregated));
    // The applet's IUnknown is the outer's.
    ComPtr<IUnknown> identity;
    ASSERT_EQ(S_OK, aggregated->QueryInterface(IID_IUnknown, identity.ReceiveVoid()));
    EXPECT_EQ(outer.Get(), identity.Get());
    // The references obtained through the inner delegate to the outer, so they are dropped here
    // rather than held through the rest of the test.
    aggregated = nullptr;
    identity = nullptr;

    ComPtr<IFxApplet> refused;
    // Asking for any interface other than IUnknown together with an outer object must be refused.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, CoCreateInstance(CLSID_FxTestWire, outer.Get(), CLSCTX_INPROC_SERVER,
                                                      IFxApplet::iid, refused.ReceiveVoid()));
}

TEST_F(FxModuleTest, CannotUnloadWhileAnyAppletPortParameterOrEnumeratorLives)
{
    ASSERT_EQ(S_OK, Register());
    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    // The host comes from the platform, not this module, so it does not hold the module.
    EXPECT_EQ(S_OK, CanUnloadNow());

    ComPtr<IFxApplet> applet = CreateByProgId(kFxTestAppletIndependentProgId);
    ASSERT_TRUE(applet);
    // A single live applet is enough to keep the module loaded.
    EXPECT_EQ(S_FALSE, CanUnloadNow());
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());

    // Clients take ports, parameters and enumerators, and drop the ports and
    // parameters before the applet, as they must.
    {
        ComPtr<IFxPort> port = fxtest::FindPort(applet.Get(), FxPortOutput, 0);
        ComPtr<IFxParam> param = fxtest::FindParam(applet.Get(), u"Gain");
        ComPtr<IEnumFxPorts> connections;
        ASSERT_EQ(S_OK, port->EnumConnections(connections.Receive()));
        ASSERT_TRUE(param);
    }
    ComPtr<IEnumFxParams> params, clone;
    ASSERT_EQ(S_OK, applet->EnumParams(params.Receive()));
    ASSERT_EQ(S_OK, params->Clone(clone.Receive()));
    params = nullptr;
    ASSERT_EQ(S_OK, applet->Unload());
    applet = nullptr;

    // The applet is gone; the enumerator a client kept still holds the module
    // and reads nothing of the parameters that went with the applet.
    EXPECT_EQ(S_FALSE, CanUnloadNow());
    IFxParam* item = nullptr;
    // The 7 is a sentinel: Next must overwrite it with 0 when nothing is fetched.
    ULONG fetched = 7;
    EXPECT_EQ(S_FALSE, clone->Next(1, &item, &fetched));
    EXPECT_EQ(0u, fetched);
    clone = nullptr;
    // Releasing the last enumerator releases the last module lock.
    EXPECT_EQ(S_OK, CanUnloadNow());
}

TEST(FxModuleLockTest, EveryAppletPortParameterAndEnumeratorHoldsTheModule)
{
    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    // The host is created before the baseline is taken, so the counts that follow are only the
    // applet's objects.
    const LONG baseline = ThisModule().LockCount();
    CTestApplet* applet = nullptr;
    ASSERT_EQ(S_OK, CreateComInstance(&applet));
    EXPECT_EQ(baseline + 1, ThisModule().LockCount());
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    // The applet, four ports, five parameters, two enumerators.
    EXPECT_EQ(baseline + 12, ThisModule().LockCount());
    {
        ComPtr<IEnumFxPorts> clone;
        ComPtr<IEnumFxPorts> ports;
        ASSERT_EQ(S_OK, applet->EnumPorts(ports.Receive()));
        ASSERT_EQ(S_OK, ports->Clone(clone.Receive()));
        // Only one lock is added, although two enumerator pointers are held here: the enumerator
        // EnumPorts returns adds none, and the clone adds one.
        EXPECT_EQ(baseline + 13, ThisModule().LockCount());
    }
    applet->Release();
    // Releasing the applet destroys its ports, parameters and enumerators as well, returning the
    // count to baseline.
    EXPECT_EQ(baseline, ThisModule().LockCount());
}

TEST_F(FxModuleTest, UnknownClassIsNotAvailable)
{
    auto get = reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(module_, "DllGetClassObject"));
    ASSERT_NE(nullptr, get);
    void* factory = nullptr;
    // CLSID_FxHost is not served by this module, so its class object is refused and the out
    // pointer is set to null.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, get(CLSID_FxHost, IID_IClassFactory, &factory));
    EXPECT_EQ(nullptr, factory);
}

} // namespace
