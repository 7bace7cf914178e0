/*
 * Tests the ComObjectRoot object model and its creation paths. Each class's Interfaces list drives
 * QueryInterface, every interface shares one reference count, and every live object holds one
 * module lock. FinalConstruct failures, aggregation through ControllingUnknown and
 * QueryInterfaceFallback, ForceFinalRelease, CComClassFactory and ComModule's class lookup are
 * covered too. g_destroyed counts destructor runs of CTwo and CFailing. SetUp resets it and
 * records the module's lock count, so LocksHeld reports only locks taken during the test.
 */
#include "platform/com/classfactory.h"
#include "platform/com/object.h"
#include "platform/com/tests/com_test_support.h"

#include <gtest/gtest.h>

namespace {

using com_test::CountOf;

struct IAlpha : IUnknown {
    // Each test interface carries its own constant IID, which the QueryInterface calls below ask
    // for.
    static constexpr IID iid = MakeGuid("{0B1C2D3E-0000-4000-8000-00000000A001}");
    virtual int Alpha() = 0;
};
struct IBeta : IUnknown {
    static constexpr IID iid = MakeGuid("{0B1C2D3E-0000-4000-8000-00000000A002}");
    virtual int Beta() = 0;
};
struct IGamma : IUnknown {
    static constexpr IID iid = MakeGuid("{0B1C2D3E-0000-4000-8000-00000000A003}");
    virtual int Gamma() = 0;
};

// Shared by the CTwo and CFailing destructors, so it counts any destroyed object of either class.
int g_destroyed = 0;

class CTwo : public IAlpha, public IBeta, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IAlpha, IBeta>;
    ~CTwo() override { ++g_destroyed; }
    int Alpha() override { return 1; }
    int Beta() override { return 2; }
};

class CFailing : public IAlpha, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IAlpha>;
    // Creation returns this failure to the caller and destroys the object, as
    // FailingFinalConstructDestroysTheObject checks.
    HRESULT FinalConstruct() { return E_ACCESSDENIED; }
    ~CFailing() override { ++g_destroyed; }
    int Alpha() override { return 0; }
};

// An outer object that aggregates a CTwo and answers IGamma itself.
class COuter : public IGamma, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IGamma>;
    // The inner CTwo is created with this object's controlling unknown and asked for IID_IUnknown,
    // the only interface an aggregated creation accepts (asking for IAlpha gives
    // CLASS_E_NOAGGREGATION). inner_ thus holds the inner's own IUnknown.
    HRESULT FinalConstruct()
    {
        return CreateComObject<CTwo>(ControllingUnknown(), IID_IUnknown, inner_.ReceiveVoid());
    }
    // Releasing the inner here destroys it before the outer goes. That is the one destructor run
    // counted at the end of the aggregation test.
    void FinalRelease() { inner_ = nullptr; }
    // COuter lists only IGamma, so IAlpha and IBeta reach callers through this forwarding to the
    // inner object.
    HRESULT QueryInterfaceFallback(REFIID riid, void** ppv) { return inner_->QueryInterface(riid, ppv); }
    int Gamma() override { return 3; }
    IUnknown* Inner() { return inner_.Get(); }

private:
    ComPtr<IUnknown> inner_;
};

class ComObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_destroyed = 0;
        locksBefore_ = ThisModule().LockCount();
    }
    // Lock-count change since SetUp, so locks held before the test do not count.
    LONG LocksHeld() const { return ThisModule().LockCount() - locksBefore_; }
    LONG locksBefore_ = 0;
};

TEST_F(ComObjectTest, InterfaceMapAnswersListedInterfacesWithOneIdentity)
{
    ComPtr<IAlpha> alpha;
    ASSERT_EQ(S_OK, CreateComObject<CTwo>(nullptr, IAlpha::iid, alpha.ReceiveVoid()));
    ComPtr<IBeta> beta;
    ASSERT_EQ(S_OK, alpha.As(beta));
    EXPECT_EQ(2, beta->Beta());

    ComPtr<IUnknown> fromAlpha, fromBeta;
    ASSERT_EQ(S_OK, alpha->QueryInterface(IID_IUnknown, fromAlpha.ReceiveVoid()));
    ASSERT_EQ(S_OK, beta->QueryInterface(IID_IUnknown, fromBeta.ReceiveVoid()));
    // Both interfaces lead to the same IUnknown pointer, which is the object's one identity.
    EXPECT_EQ(fromAlpha.Get(), fromBeta.Get());

    ComPtr<IGamma> gamma;
    EXPECT_EQ(E_NOINTERFACE, alpha.As(gamma));
    // A failed As leaves the target null, and a null out pointer is refused with E_POINTER.
    EXPECT_FALSE(gamma);
    EXPECT_EQ(E_POINTER, alpha->QueryInterface(IBeta::iid, nullptr));
}

TEST_F(ComObjectTest, EveryLiveObjectHoldsItsModule)
{
    ComPtr<IAlpha> a, b;
    ASSERT_EQ(S_OK, CreateComObject<CTwo>(nullptr, IAlpha::iid, a.ReceiveVoid()));
    ASSERT_EQ(S_OK, CreateComObject<CTwo>(nullptr, IAlpha::iid, b.ReceiveVoid()));
    // Each live CTwo adds one lock, which goes away when the object is destroyed.
    EXPECT_EQ(2, LocksHeld());
    a = nullptr;
    EXPECT_EQ(1, LocksHeld());
    b = nullptr;
    EXPECT_EQ(0, LocksHeld());
    EXPECT_EQ(2, g_destroyed);
}

TEST_F(ComObjectTest, ReferencesFromEveryInterfaceShareOneCount)
{
    ComPtr<IAlpha> alpha;
    ASSERT_EQ(S_OK, CreateComObject<CTwo>(nullptr, IAlpha::iid, alpha.ReceiveVoid()));
    ComPtr<IBeta> beta;
    ASSERT_EQ(S_OK, alpha.As(beta));
    // The count after As is 2 because both pointers share one count. Releasing alpha alone
    // therefore destroys nothing.
    EXPECT_EQ(2u, CountOf(alpha.Get()));
    alpha = nullptr;
    EXPECT_EQ(0, g_destroyed);
    beta = nullptr;
    EXPECT_EQ(1, g_destroyed);
}

TEST_F(ComObjectTest, FailingFinalConstructDestroysTheObject)
{
    ComPtr<IAlpha> alpha;
    // The FinalConstruct error is returned as-is, the out pointer stays null, the destructor runs
    // and the module lock is given back.
    EXPECT_EQ(E_ACCESSDENIED, CreateComObject<CFailing>(nullptr, IAlpha::iid, alpha.ReceiveVoid()));
    EXPECT_FALSE(alpha);
    EXPECT_EQ(1, g_destroyed);
    EXPECT_EQ(0, LocksHeld());
}

TEST_F(ComObjectTest, CreationRefusesBadRequests)
{
    EXPECT_EQ(E_POINTER, CreateComObject<CTwo>(nullptr, IAlpha::iid, nullptr));
    ComPtr<IGamma> gamma;
    // The object is built before the interface is asked for, so this refusal still runs one
    // destructor.
    EXPECT_EQ(E_NOINTERFACE, CreateComObject<CTwo>(nullptr, IGamma::iid, gamma.ReceiveVoid()));
    EXPECT_EQ(1, g_destroyed);

    ComPtr<IGamma> outer;
    ASSERT_EQ(S_OK, CreateComObject<COuter>(nullptr, IGamma::iid, outer.ReceiveVoid()));
    ComPtr<IAlpha> alpha;
    // Aggregating CTwo while asking for IAlpha is refused, and the out pointer stays null.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, CreateComObject<CTwo>(outer.Get(), IAlpha::iid, alpha.ReceiveVoid()));
    EXPECT_FALSE(alpha);
}

TEST_F(ComObjectTest, AggregatedObjectSplitsInnerUnknownFromDelegatingInterfaces)
{
    ComPtr<IGamma> gamma;
    ASSERT_EQ(S_OK, CreateComObject<COuter>(nullptr, IGamma::iid, gamma.ReceiveVoid()));
    auto* outer = static_cast<COuter*>(gamma.Get());
    IUnknown* inner = outer->Inner();

    // The outer answers the inner's interfaces, and they lead back to the outer.
    ComPtr<IAlpha> alpha;
    ASSERT_EQ(S_OK, gamma.As(alpha));
    EXPECT_EQ(1, alpha->Alpha());
    ComPtr<IGamma> back;
    ASSERT_EQ(S_OK, alpha.As(back));
    EXPECT_EQ(gamma.Get(), back.Get());

    // One identity, the outer's; the inner IUnknown is a different object.
    ComPtr<IUnknown> identity;
    ASSERT_EQ(S_OK, alpha->QueryInterface(IID_IUnknown, identity.ReceiveVoid()));
    EXPECT_EQ(static_cast<IUnknown*>(gamma.Get()), identity.Get());
    EXPECT_NE(inner, identity.Get());

    // References through the inner's interfaces count on the outer; the inner
    // IUnknown keeps its own count (the outer's one reference).
    ULONG outerBefore = CountOf(gamma.Get());
    ComPtr<IBeta> beta;
    ASSERT_EQ(S_OK, alpha.As(beta));
    EXPECT_EQ(outerBefore + 1, CountOf(gamma.Get()));
    EXPECT_EQ(1u, CountOf(inner));

    // The inner's own QueryInterface answers the inner IUnknown for IUnknown.
    ComPtr<IUnknown> innerAgain;
    ASSERT_EQ(S_OK, inner->QueryInterface(IID_IUnknown, innerAgain.ReceiveVoid()));
    EXPECT_EQ(inner, innerAgain.Get());
    innerAgain = nullptr;

    alpha = nullptr;
    beta = nullptr;
    back = nullptr;
    identity = nullptr;
    gamma = nullptr;
    // Only the inner CTwo has a counted destructor. Both objects gave back their module locks.
    EXPECT_EQ(1, g_destroyed);
    EXPECT_EQ(0, LocksHeld());
}

TEST_F(ComObjectTest, ForceFinalReleaseDestroysWhateverReferencesRemain)
{
    CTwo* raw = nullptr;
    ASSERT_EQ(S_OK, CreateComInstance(&raw));
    // With the creation reference and two AddRefs the count is 3, and ForceFinalRelease destroys
    // the object anyway.
    static_cast<IAlpha*>(raw)->AddRef();
    static_cast<IBeta*>(raw)->AddRef();
    EXPECT_EQ(S_OK, ForceFinalRelease(raw));
    EXPECT_EQ(1, g_destroyed);
    EXPECT_EQ(0, LocksHeld());
    EXPECT_EQ(E_POINTER, ForceFinalRelease(nullptr));
}

TEST_F(ComObjectTest, ForceFinalReleaseRefusesAnAggregatedObject)
{
    ComPtr<IGamma> gamma;
    ASSERT_EQ(S_OK, CreateComObject<COuter>(nullptr, IGamma::iid, gamma.ReceiveVoid()));
    ComPtr<IAlpha> alpha;
    ASSERT_EQ(S_OK, gamma.As(alpha));
    // alpha points into the inner CTwo, so the cast reaches that object. Being aggregated, it is
    // refused and stays usable.
    EXPECT_EQ(E_UNEXPECTED, ForceFinalRelease(static_cast<CTwo*>(alpha.Get())));
    EXPECT_EQ(1, alpha->Alpha());
    EXPECT_EQ(0, g_destroyed);
}

TEST_F(ComObjectTest, ClassFactoryEnforcesAggregationRulesAndCountsServerLocks)
{
    CComClassFactory* factory = nullptr;
    ComModule module;
    // A local ComModule keeps these lock counts apart from ThisModule. The factory itself holds
    // one lock on it.
    ASSERT_EQ(S_OK, CreateComInstance(&factory, &CreateComObject<CTwo>, module));
    ComPtr<IClassFactory> cf = ComPtr<IClassFactory>::Adopt(factory);
    EXPECT_EQ(1, module.LockCount());  // the factory itself

    ComPtr<IGamma> outer;
    ASSERT_EQ(S_OK, CreateComObject<COuter>(nullptr, IGamma::iid, outer.ReceiveVoid()));
    ComPtr<IUnknown> aggregated;
    EXPECT_EQ(CLASS_E_NOAGGREGATION, cf->CreateInstance(outer.Get(), IAlpha::iid, aggregated.ReceiveVoid()));
    // Aggregation through the factory is allowed only when IID_IUnknown is asked for.
    EXPECT_EQ(S_OK, cf->CreateInstance(outer.Get(), IID_IUnknown, aggregated.ReceiveVoid()));
    EXPECT_EQ(E_POINTER, cf->CreateInstance(nullptr, IAlpha::iid, nullptr));

    EXPECT_EQ(S_OK, cf->LockServer(TRUE));
    // The count is 2 (factory plus server lock), so the instance the factory made above holds no
    // lock on this module.
    EXPECT_EQ(2, module.LockCount());
    EXPECT_EQ(S_FALSE, module.CanUnloadNow());
    EXPECT_EQ(S_OK, cf->LockServer(FALSE));
    // An unlock with no server lock left is refused, and the count stays at 1.
    EXPECT_EQ(E_UNEXPECTED, cf->LockServer(FALSE));
    EXPECT_EQ(1, module.LockCount());
    cf = nullptr;
    EXPECT_EQ(S_OK, module.CanUnloadNow());
}

TEST_F(ComObjectTest, ModuleHandsOutFactoriesOnlyForItsClasses)
{
    // The entry's fields are CLSID, ProgID, version-independent ProgID, description, threading
    // model, flag and creator. IAlpha::iid serves here only as a CLSID.
    ComModule module({{IAlpha::iid, "", "", "two", "", false, &CreateComObject<CTwo>}});
    ComPtr<IClassFactory> cf;
    ASSERT_EQ(S_OK, module.GetClassObject(IAlpha::iid, IID_IClassFactory, cf.ReceiveVoid()));
    ComPtr<IBeta> beta;
    ASSERT_EQ(S_OK, cf->CreateInstance(nullptr, IBeta::iid, beta.ReceiveVoid()));
    EXPECT_EQ(2, beta->Beta());

    ComPtr<IClassFactory> other;
    // Only CLSIDs listed in the module get a factory.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
              module.GetClassObject(IBeta::iid, IID_IClassFactory, other.ReceiveVoid()));
    EXPECT_EQ(E_POINTER, module.GetClassObject(IAlpha::iid, IID_IClassFactory, nullptr));
}

}  // namespace
