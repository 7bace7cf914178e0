/*
 * Tests activation against the test server library that SetUp registers: ProgID lookup, choosing
 * by class context, the error codes of broken registrations, unload rules, aggregation across the
 * library boundary, class objects registered in the process, and the local-server activator hook.
 * IsMapped walks the loader's module list to show whether the library is actually loaded. TearDown
 * clears the activator before the base fixture's teardown, so a hook set by one test never reaches
 * the next.
 */
#include "platform/com/tests/com_test_support.h"
#include "platform/com/tests/server_fixture.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <link.h>

#include <cstring>

namespace {

using com_test::CountOf;
using com_test::IItem;

// True while a library of that file name is mapped into the process.
bool IsMapped(const char* fileName)
{
    // The callback cannot capture, so the wanted name goes in, and the result comes out, through
    // this struct passed as dl_iterate_phdr's void pointer.
    struct Search {
        const char* name;
        bool found;
    } search{fileName, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            // The loader maps modules through their descriptors (/proc/self/fd/N).
            std::error_code ec;
            // canonical resolves a descriptor link to the real file; when that fails, the raw
            // dlpi_name is compared instead.
            const std::filesystem::path file = std::filesystem::canonical(info->dlpi_name, ec);
            if ((ec ? std::filesystem::path(info->dlpi_name) : file).filename() == s->name) s->found = true;
            // Returning 0 keeps the walk going over every module.
            return 0;
        },
        &search);
    return search.found;
}

class ActivationTest : public com_test::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // ASSERT in SetUp stops the test body from running when registration fails, since every
        // test here depends on it.
        ASSERT_EQ(S_OK, RegisterServer());
    }
    void TearDown() override
    {
        // The activator lambda of a test may capture that test's locals by reference, so it must
        // not stay installed after the test ends.
        SetLocalServerActivator(nullptr);
        ServerTest::TearDown();
    }

    HRESULT CreateCounter(DWORD context, ComPtr<ICounter>& counter)
    {
        return CoCreateInstance(CLSID_TestCounter, nullptr, context, ICounter::iid, counter.ReceiveVoid());
    }
};

TEST_F(ActivationTest, CreatesByProgIdAnObjectOfTheRegisteredLibrary)
{
    CLSID clsid{};
    ASSERT_EQ(S_OK, CLSIDFromProgID(u"ZarnTest.Counter", &clsid));
    EXPECT_EQ(CLSID_TestCounter, clsid);

    ComPtr<ICounter> counter;
    ASSERT_EQ(S_OK,
              CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, ICounter::iid, counter.ReceiveVoid()));
    LONG value = 0;
    ASSERT_EQ(S_OK, counter->Increment(&value));
    // Two increments on a new counter yield 2, so each new object starts from zero.
    ASSERT_EQ(S_OK, counter->Increment(&value));
    EXPECT_EQ(2, value);
    const void* code = nullptr;
    ASSERT_EQ(S_OK, counter->CodeAddress(&code));
    // The address of the object's code maps back to the registered library file, so the object
    // came from that library.
    EXPECT_EQ(ServerPath(), ModulePathOfAddress(code).string());

    ComPtr<INamed> named;
    ASSERT_EQ(S_OK, counter.As(named));
    const char* name = nullptr;
    ASSERT_EQ(S_OK, named->Name(&name));
    EXPECT_STREQ("counter", name);
}

TEST_F(ActivationTest, ProgIdLookupFollowsCurVerAndRefusesTheRest)
{
    // Alias redirects through CurVer to the versioned ProgID, Broken holds an unparsable CLSID,
    // and LoopA and LoopB point at each other, so the lookup has to stop instead of following them
    // forever.
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetString(HKEY_CLASSES_ROOT, "ZarnTest.Alias\\CurVer", nullptr, "ZarnTest.Counter.1"));
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetString(HKEY_CLASSES_ROOT, "ZarnTest.Broken\\CLSID", nullptr, "{not a clsid}"));
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetString(HKEY_CLASSES_ROOT, "ZarnTest.LoopA\\CurVer", nullptr, "ZarnTest.LoopB"));
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetString(HKEY_CLASSES_ROOT, "ZarnTest.LoopB\\CurVer", nullptr, "ZarnTest.LoopA"));
    struct Case {
        const char* progId;
        HRESULT result;
    };
    // Lookup ignores case. An empty name, an unknown name, a broken name, a loop and a CLSID key
    // path given as a ProgID all fail with CO_E_CLASSSTRING.
    const Case cases[] = {
        {"ZarnTest.Counter.1", S_OK},
        {"zarntest.counter", S_OK},
        {"ZarnTest.Alias", S_OK},
        {"ZarnTest.Unknown", CO_E_CLASSSTRING},
        {"", CO_E_CLASSSTRING},
        {"ZarnTest.Broken", CO_E_CLASSSTRING},
        {"ZarnTest.LoopA", CO_E_CLASSSTRING},
        {"CLSID\\{6D2A1C40-5B7E-4C1A-9E21-0F3C5A7B2001}\\ProgID", CO_E_CLASSSTRING},
    };
    for (const Case& c : cases) {
        // Starting from a non-null CLSID proves that a failure writes GUID_NULL and does not leave
        // the old value.
        CLSID clsid = CLSID_TestPlain;
        EXPECT_EQ(c.result, CLSIDFromProgID(c.progId, &clsid)) << c.progId;
        EXPECT_EQ(c.result == S_OK ? CLSID_TestCounter : GUID_NULL, clsid) << c.progId;
    }
    EXPECT_EQ(E_POINTER, CLSIDFromProgID("ZarnTest.Counter", nullptr));
    // Both the narrow and the wide overload check the output pointer.
    EXPECT_EQ(E_POINTER, CLSIDFromProgID(static_cast<const WCHAR*>(nullptr), nullptr));
}

TEST_F(ActivationTest, AnyContextIncludingTheInProcessServerFindsTheLibrary)
{
    struct Case {
        DWORD context;
        HRESULT result;
    };
    // Every context that includes CLSCTX_INPROC_SERVER finds the library. Without it nothing
    // serves the class, so the result is REGDB_E_CLASSNOTREG. A context of 0 and one of 0x100 are
    // refused as E_INVALIDARG.
    const Case cases[] = {
        {CLSCTX_INPROC_SERVER, S_OK},
        {CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, S_OK},
        {CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER, S_OK},
        {CLSCTX_ALL, S_OK},
        {CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG},
        {CLSCTX_INPROC_HANDLER, REGDB_E_CLASSNOTREG},
        {0, E_INVALIDARG},
        {0x100, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        ComPtr<ICounter> counter;
        EXPECT_EQ(c.result, CreateCounter(c.context, counter)) << "context " << c.context;
        // A failed creation leaves the output pointer null.
        EXPECT_EQ(c.result == S_OK, static_cast<bool>(counter));
    }
}

TEST_F(ActivationTest, UnknownOrBrokenRegistrationsFailClearly)
{
    // A CLSID with no registration at all.
    const CLSID unknown = MakeGuid("{6D2A1C40-5B7E-4C1A-9E21-0F3C5A7B2FFF}");
    ComPtr<IUnknown> object;
    EXPECT_EQ(REGDB_E_CLASSNOTREG,
              CoCreateInstance(unknown, nullptr, CLSCTX_ALL, IID_IUnknown, object.ReceiveVoid()));

    const std::string key = "CLSID\\" + GuidToString(unknown) + "\\InprocServer32";
    struct Case {
        const char* path;
        HRESULT result;
    };
    // A path outside the allowed places gives access denied, whether absolute or climbing up with
    // "..". An unknown file gives ERROR_MOD_NOT_FOUND and an empty path CO_E_DLLNOTFOUND. A
    // library that loads but fails as a server gives CO_E_ERRORINDLL. The real test server, which
    // does not serve this CLSID, gives CLASS_E_CLASSNOTAVAILABLE.
    const Case cases[] = {
        {"/usr/lib/x86_64-linux-gnu/libc.so.6", HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
        {"../libcomtestserver.so", HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
        {"libmissing.so", HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
        {"", CO_E_DLLNOTFOUND},
        {"libzarn_base.so", CO_E_ERRORINDLL},
        {kTestServerFile, CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ERROR_SUCCESS, RegSetString(HKEY_CLASSES_ROOT, key.c_str(), nullptr, c.path));
        // The caller also allows the local server, yet the in-process failure code is still the
        // one returned.
        EXPECT_EQ(c.result, CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                             IID_IUnknown, object.ReceiveVoid()))
            << c.path;
        // The same ComPtr is reused for every case and stays null after each failure.
        EXPECT_FALSE(object);
    }
    // A DWORD where the path string belongs makes the registry read fail.
    ASSERT_EQ(ERROR_SUCCESS, RegSetDword(HKEY_CLASSES_ROOT, key.c_str(), nullptr, 7));
    EXPECT_EQ(REGDB_E_READREGDB,
              CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.ReceiveVoid()));
    HKEY serverKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS, &serverKey));
    // With the default value deleted, the key has no path and fails like an empty one.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValue(serverKey, nullptr));
    RegCloseKey(serverKey);
    EXPECT_EQ(CO_E_DLLNOTFOUND,
              CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.ReceiveVoid()));
    EXPECT_EQ(E_POINTER,
              CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr));
}

TEST_F(ActivationTest, ServerCannotUnloadWhileAnyOfItsObjectsLives)
{
    // No object of the library lives yet.
    EXPECT_EQ(S_OK, CanUnloadNow());
    ComPtr<ICounter> counter;
    ASSERT_EQ(S_OK, CreateCounter(CLSCTX_INPROC_SERVER, counter));
    ComPtr<INamed> named;
    ASSERT_EQ(S_OK, counter.As(named));
    EXPECT_EQ(S_FALSE, CanUnloadNow());
    counter = nullptr;
    // named still refers to the same object, so the server stays held.
    EXPECT_EQ(S_FALSE, CanUnloadNow());
    named = nullptr;
    EXPECT_EQ(S_OK, CanUnloadNow());

    // A class object held by a client, and LockServer, keep it too.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                     factory.ReceiveVoid()));
    EXPECT_EQ(S_FALSE, CanUnloadNow());
    // The lock outlives the factory that took it and is released through a second class object, so
    // it belongs to the server and not to one factory object.
    ASSERT_EQ(S_OK, factory->LockServer(TRUE));
    factory = nullptr;
    EXPECT_EQ(S_FALSE, CanUnloadNow());
    ComPtr<IClassFactory> again;
    ASSERT_EQ(S_OK, CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                     again.ReceiveVoid()));
    ASSERT_EQ(S_OK, again->LockServer(FALSE));
    again = nullptr;
    EXPECT_EQ(S_OK, CanUnloadNow());
}

TEST_F(ActivationTest, UnusedLibraryIsUnloadedOnlyAfterItsLastObject)
{
    // Only the COM layer keeps the library from here on.
    FreeLibrary(std::exchange(server_, nullptr));
    ASSERT_FALSE(IsMapped(kTestServerFile));

    ComPtr<ICounter> counter;
    ASSERT_EQ(S_OK, CreateCounter(CLSCTX_INPROC_SERVER, counter));
    EXPECT_TRUE(IsMapped(kTestServerFile));
    // The counter is still alive, so this must not unload the library; the Increment after it runs
    // the library's code.
    CoFreeUnusedLibraries();
    LONG value = 0;
    EXPECT_EQ(S_OK, counter->Increment(&value));
    EXPECT_TRUE(IsMapped(kTestServerFile));

    counter = nullptr;
    // With no object left the library is unmapped. Creating again reloads it, and the new counter
    // goes from 0 to 1.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsMapped(kTestServerFile));
    ASSERT_EQ(S_OK, CreateCounter(CLSCTX_INPROC_SERVER, counter));
    EXPECT_EQ(S_OK, counter->Increment(&value));
    EXPECT_EQ(1, value);
}

// An outer object of the test program aggregating the library's counter.
class CCounterHolder : public IItem, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IItem>;
    // The inner counter is created with this object as its outer, so asking for IID_IUnknown
    // returns the inner's own unknown, which inner_ keeps.
    HRESULT FinalConstruct()
    {
        return CoCreateInstance(CLSID_TestCounter, ControllingUnknown(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                                inner_.ReceiveVoid());
    }
    // Any interface the holder does not list is asked of the inner object; that is how ICounter is
    // found on the holder.
    HRESULT QueryInterfaceFallback(REFIID riid, void** ppv) { return inner_->QueryInterface(riid, ppv); }
    int Id() override { return 5; }
    IUnknown* Inner() const { return inner_.Get(); }

private:
    ComPtr<IUnknown> inner_;
};

TEST_F(ActivationTest, AggregatesAcrossTheLibraryBoundary)
{
    ComPtr<IItem> holder;
    ASSERT_EQ(S_OK, CreateComObject<CCounterHolder>(nullptr, IItem::iid, holder.ReceiveVoid()));
    ComPtr<ICounter> counter;
    ASSERT_EQ(S_OK, holder.As(counter));
    LONG value = 0;
    EXPECT_EQ(S_OK, counter->Increment(&value));

    ComPtr<IItem> back;
    ASSERT_EQ(S_OK, counter.As(back));
    EXPECT_EQ(holder.Get(), back.Get());
    ComPtr<IUnknown> identity;
    ASSERT_EQ(S_OK, counter->QueryInterface(IID_IUnknown, identity.ReceiveVoid()));
    EXPECT_EQ(static_cast<IUnknown*>(holder.Get()), identity.Get());
    // The inner's count is 1 because references taken through ICounter go to the outer; only
    // inner_ holds the inner itself.
    EXPECT_EQ(1u, CountOf(static_cast<CCounterHolder*>(holder.Get())->Inner()));

    ComPtr<IUnknown> refused;
    // With an outer given, asking the counter for anything but IID_IUnknown is refused, and
    // CLSID_TestPlain refuses aggregation even for IID_IUnknown.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, CoCreateInstance(CLSID_TestCounter, holder.Get(), CLSCTX_INPROC_SERVER,
                                                      ICounter::iid, refused.ReceiveVoid()));
    EXPECT_EQ(CLASS_E_NOAGGREGATION, CoCreateInstance(CLSID_TestPlain, holder.Get(), CLSCTX_INPROC_SERVER,
                                                      IID_IUnknown, refused.ReceiveVoid()));
    EXPECT_FALSE(refused);

    counter = nullptr;
    back = nullptr;
    identity = nullptr;
    holder = nullptr;
    // Once the outer is released the inner goes with it, leaving nothing of the library alive.
    EXPECT_EQ(S_OK, CanUnloadNow());
}

// A class of the test program served through a class object registered in the process.
class CLocal : public IItem, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IItem>;
    int Id() override { return 11; }
};
const CLSID CLSID_Local = MakeGuid("{6D2A1C40-5B7E-4C1A-9E21-0F3C5A7B3001}");

ComPtr<IClassFactory> LocalFactory()
{
    CComClassFactory* factory = nullptr;
    // Adopt takes over the factory's reference without adding one; the count of 1 checked after
    // revoking depends on that.
    EXPECT_EQ(S_OK, CreateComInstance(&factory, &CreateComObject<CLocal>, ThisModule()));
    return ComPtr<IClassFactory>::Adopt(factory);
}

TEST_F(ActivationTest, RegisteredClassObjectsServeTheirContexts)
{
    struct Case {
        DWORD registeredFor;
        DWORD flags;
        DWORD askedFor;
        HRESULT first;
        HRESULT second;
    };
    // A registration for in-process serves only in-process requests. One for the local server with
    // MULTIPLEUSE also serves in-process requests, but with MULTI_SEPARATE it does not. SINGLEUSE
    // serves one creation and is then gone. A registration for an in-process handler answers
    // CLSCTX_ALL.
    const Case cases[] = {
        {CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, CLSCTX_INPROC_SERVER, S_OK, S_OK},
        {CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG,
         REGDB_E_CLASSNOTREG},
        {CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, CLSCTX_LOCAL_SERVER, S_OK, S_OK},
        {CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, CLSCTX_INPROC_SERVER, S_OK, S_OK},
        {CLSCTX_LOCAL_SERVER, REGCLS_MULTI_SEPARATE, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG,
         REGDB_E_CLASSNOTREG},
        {CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, CLSCTX_LOCAL_SERVER, S_OK, REGDB_E_CLASSNOTREG},
        {CLSCTX_INPROC_HANDLER, REGCLS_MULTIPLEUSE, CLSCTX_ALL, S_OK, S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "registered " << c.registeredFor << " flags " << c.flags
                                          << " asked " << c.askedFor);
        DWORD cookie = 0;
        ComPtr<IClassFactory> factory = LocalFactory();
        ASSERT_EQ(S_OK, CoRegisterClassObject(CLSID_Local, factory.Get(), c.registeredFor, c.flags, &cookie));
        EXPECT_NE(0u, cookie);
        // Two creations per case show whether the registration survives its first use.
        for (HRESULT expected : {c.first, c.second}) {
            ComPtr<IItem> item;
            EXPECT_EQ(expected,
                      CoCreateInstance(CLSID_Local, nullptr, c.askedFor, IItem::iid, item.ReceiveVoid()));
            if (item) {
                EXPECT_EQ(11, item->Id());
            }
        }
        EXPECT_EQ(S_OK, CoRevokeClassObject(cookie));
        // Revoking released the table's reference, so only the test's factory pointer holds it.
        EXPECT_EQ(1u, CountOf(factory.Get()));
        ComPtr<IItem> item;
        EXPECT_EQ(REGDB_E_CLASSNOTREG,
                  CoCreateInstance(CLSID_Local, nullptr, CLSCTX_ALL, IItem::iid, item.ReceiveVoid()));
        // A cookie that was already revoked is unknown the second time.
        EXPECT_EQ(CO_E_OBJNOTREG, CoRevokeClassObject(cookie));
    }
}

TEST_F(ActivationTest, RegistrationOfClassObjectsRefusesBadArguments)
{
    ComPtr<IClassFactory> factory = LocalFactory();
    DWORD cookie = 0;
    // A context of 0, the remote-server context and flags of 8 are refused, as is a null cookie
    // pointer. None of the refused calls keeps a reference, and cookie 0 was never handed out.
    EXPECT_EQ(E_INVALIDARG,
              CoRegisterClassObject(CLSID_Local, factory.Get(), 0, REGCLS_MULTIPLEUSE, &cookie));
    EXPECT_EQ(E_INVALIDARG, CoRegisterClassObject(CLSID_Local, factory.Get(), CLSCTX_REMOTE_SERVER,
                                                  REGCLS_MULTIPLEUSE, &cookie));
    EXPECT_EQ(E_INVALIDARG,
              CoRegisterClassObject(CLSID_Local, factory.Get(), CLSCTX_LOCAL_SERVER, 8, &cookie));
    EXPECT_EQ(E_POINTER, CoRegisterClassObject(CLSID_Local, factory.Get(), CLSCTX_LOCAL_SERVER,
                                               REGCLS_MULTIPLEUSE, nullptr));
    EXPECT_EQ(1u, CountOf(factory.Get()));
    EXPECT_EQ(CO_E_OBJNOTREG, CoRevokeClassObject(0));
}

TEST_F(ActivationTest, LocalServerActivatorAnswersWhatNothingInProcessServes)
{
    std::vector<std::string> asked;
    // The hook records each CLSID it is asked for and serves only CLSID_Local, through a new
    // factory each time.
    SetLocalServerActivator([&](REFCLSID clsid, REFIID riid, void** ppv) -> HRESULT {
        asked.push_back(GuidToString(clsid));
        if (clsid != CLSID_Local) return REGDB_E_CLASSNOTREG;
        return LocalFactory()->QueryInterface(riid, ppv);
    });

    ComPtr<IItem> item;
    ASSERT_EQ(S_OK,
              CoCreateInstance(CLSID_Local, nullptr, CLSCTX_LOCAL_SERVER, IItem::iid, item.ReceiveVoid()));
    EXPECT_EQ(11, item->Id());
    // A request for in-process only never calls the hook, so asked still holds one entry.
    EXPECT_EQ(REGDB_E_CLASSNOTREG,
              CoCreateInstance(CLSID_Local, nullptr, CLSCTX_INPROC_SERVER, IItem::iid, item.ReceiveVoid()));
    EXPECT_EQ(1u, asked.size());

    // The in-process server comes first when the caller allows both.
    ComPtr<ICounter> counter;
    ASSERT_EQ(S_OK, CreateCounter(CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, counter));
    EXPECT_EQ(1u, asked.size());

    SetLocalServerActivator(nullptr);
    // With the hook cleared, the local context finds nothing for CLSID_Local.
    EXPECT_EQ(REGDB_E_CLASSNOTREG,
              CoCreateInstance(CLSID_Local, nullptr, CLSCTX_LOCAL_SERVER, IItem::iid, item.ReceiveVoid()));
}

}  // namespace
