/*
 * Tests the per-thread nesting of COM and OLE initialization, the refusal of a non-null reserved
 * pointer, a dual interface's dispatch half that has no type library, and that activation and
 * class registration fail before initialization. Each TEST expects its thread to start
 * uninitialized and to leave it that way.
 */
#include "platform/com/com.h"
#include "platform/com/dispatch.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Apartment, InitializationNestsPerThread)
{
    EXPECT_FALSE(CoIsInitialized());
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    EXPECT_EQ(S_FALSE, CoInitialize(nullptr));
    EXPECT_EQ(S_FALSE, CoInitialize(nullptr));

    HRESULT otherThread = E_FAIL;
    std::thread([&] {
        // Each thread keeps its own count, so the new thread's first call returns S_OK even though
        // the main thread is initialized.
        otherThread = CoInitialize(nullptr);
        CoUninitialize();
    }).join();
    EXPECT_EQ(S_OK, otherThread);

    CoUninitialize();
    CoUninitialize();
    // Three initializations less two uninitializations leave one in force; the third
    // uninitialization ends it.
    EXPECT_TRUE(CoIsInitialized());
    CoUninitialize();
    EXPECT_FALSE(CoIsInitialized());
    CoUninitialize(); // one too many does nothing
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    CoUninitialize();
}

TEST(Apartment, RefusesAReservedPointer)
{
    int reserved = 0;
    // A non-null reserved pointer is refused, and nothing is initialized.
    EXPECT_EQ(E_INVALIDARG, CoInitialize(&reserved));
    EXPECT_FALSE(CoIsInitialized());
    EXPECT_EQ(E_INVALIDARG, OleInitialize(&reserved));
    EXPECT_FALSE(OleIsInitialized());
}

TEST(Apartment, OleInitializationNestsAndCarriesCom)
{
    // The mixer's order: OLE, then COM of its own; undone in turn.
    EXPECT_EQ(S_OK, OleInitialize(nullptr));
    EXPECT_TRUE(CoIsInitialized());
    EXPECT_EQ(S_FALSE, CoInitialize(nullptr));
    EXPECT_EQ(S_FALSE, OleInitialize(nullptr));
    OleUninitialize();
    EXPECT_TRUE(OleIsInitialized());
    OleUninitialize();
    EXPECT_FALSE(OleIsInitialized());
    EXPECT_TRUE(CoIsInitialized()); // the program's own CoInitialize still holds
    CoUninitialize();
    EXPECT_FALSE(CoIsInitialized());
    OleUninitialize(); // one too many does nothing
    EXPECT_FALSE(CoIsInitialized());
}

// The dispatch half of a dual interface has no type library to offer.
struct IDual : IDispatch {
    static constexpr IID iid = MakeGuid("{0B1C2D3E-0000-4000-8000-00000000C001}");
};
class CDual : public DispatchStub<IDual>, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IDual, IDispatch>;
};

TEST(Dispatch, DualInterfaceAnswersOneTypeInfoThatIsNotRegistered)
{
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(S_OK, CreateComObject<CDual>(nullptr, IID_IDispatch, dispatch.ReceiveVoid()));
    UINT count = 0;
    EXPECT_EQ(S_OK, dispatch->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(E_POINTER, dispatch->GetTypeInfoCount(nullptr));
    // info starts as a non-null dummy pointer, so the later check proves that a failing
    // GetTypeInfo writes null.
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
    EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, dispatch->GetTypeInfo(0, 0, &info));
    EXPECT_EQ(nullptr, info);
    DISPID id = 0;
    WCHAR name[] = u"Value";
    LPOLESTR names[] = {name};
    EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, dispatch->GetIDsOfNames(GUID_NULL, names, 1, 0, &id));
    DISPPARAMS params{};
    EXPECT_EQ(TYPE_E_LIBNOTREGISTERED,
              dispatch->Invoke(0, GUID_NULL, 0, 1, &params, nullptr, nullptr, nullptr));
    ComPtr<IDual> dual;
    // QueryInterface for IDual still works although every type-library call fails.
    EXPECT_EQ(S_OK, dispatch.As(dual));
}

TEST(Apartment, ActivationAndRegistrationNeedInitialization)
{
    ComPtr<IUnknown> object;
    // No CoInitialize runs on this thread, so even GUID_NULL is refused with CO_E_NOTINITIALIZED,
    // while CreateComObject below needs no initialization.
    EXPECT_EQ(CO_E_NOTINITIALIZED,
              CoCreateInstance(GUID_NULL, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.ReceiveVoid()));
    ComPtr<IDispatch> classObject;
    ASSERT_EQ(S_OK, CreateComObject<CDual>(nullptr, IID_IDispatch, classObject.ReceiveVoid()));
    DWORD cookie = 0;
    EXPECT_EQ(CO_E_NOTINITIALIZED, CoRegisterClassObject(IDual::iid, classObject.Get(), CLSCTX_INPROC_SERVER,
                                                         REGCLS_MULTIPLEUSE, &cookie));
}

} // namespace
