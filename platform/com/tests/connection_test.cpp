/*
 * Tests the connection point that CPropertyNotifyContainer gives an object: the container exposes
 * a single IPropertyNotifySink point, sinks are advised onto it, and the object's FireOnChanged
 * and FireOnRequestEdit calls reach them. SetUp creates one CWatched and keeps a counted container
 * reference, a borrowed class pointer for firing events and reading ConnectionCount, and the point
 * found once. Every recording sink appends to the fixture's single log_, so a test can check the
 * exact order of callbacks across sinks. AddSink also keeps a reference to each sink in sinks_, so
 * the counts tests read include the test's own reference.
 */
#include "platform/com/connection.h"
#include "platform/com/tests/com_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using com_test::CountOf;
using com_test::IItem;

// An object with observable properties.
class CWatched : public IItem, public CPropertyNotifyContainer, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IItem, IConnectionPointContainer>;
    int Id() override { return 7; }
};

// A sink that writes "<name>:<dispid>" into a shared log and may act from inside its call.
class CRecordingSink : public IPropertyNotifySink, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IPropertyNotifySink>;
    // log_ is borrowed from the fixture. The fixture's members are destroyed in reverse order
    // (point_, container_, sinks_, then log_), so the log outlives every sink that writes to it.
    CRecordingSink(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

    // The entry is logged before the hook runs, so a hook that unadvises this sink still leaves
    // this call's line in the log.
    HRESULT OnChanged(DISPID member) override
    {
        log_->push_back(name_ + ":" + std::to_string(member));
        if (onChanged) onChanged();
        return S_OK;
    }
    // "?" instead of ":" keeps edit requests apart from change notices in the shared log, and the
    // returned answer is what FireOnRequestEdit sees from this sink.
    HRESULT OnRequestEdit(DISPID member) override
    {
        log_->push_back(name_ + "?" + std::to_string(member));
        return editAnswer;
    }

    // Optional hook run from inside OnChanged, so a test can act on the point while the point is
    // still delivering a notice.
    std::function<void()> onChanged;
    // A test sets this to S_FALSE to make this sink refuse an edit.
    HRESULT editAnswer = S_OK;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

class ConnectionPointTest : public ::testing::Test {
protected:
    // Adopt takes over the reference CreateComInstance handed back, so container_ owns the object
    // and watched_ stays valid only while container_ holds it. An ASSERT failure here ends the
    // test before its body runs.
    void SetUp() override
    {
        CWatched* watched = nullptr;
        ASSERT_EQ(S_OK, CreateComInstance(&watched));
        watched_ = watched;
        container_ = ComPtr<IConnectionPointContainer>::Adopt(watched);
        ASSERT_EQ(S_OK, container_->FindConnectionPoint(IID_IPropertyNotifySink, point_.Receive()));
    }

    // sinks_ keeps the creation reference, so a sink stays alive whether or not it is advised. The
    // raw pointer is returned so the test can set the sink's hook and edit answer.
    CRecordingSink* AddSink(const std::string& name)
    {
        CRecordingSink* sink = nullptr;
        EXPECT_EQ(S_OK, CreateComInstance(&sink, name, &log_));
        sinks_.push_back(ComPtr<IPropertyNotifySink>::Adopt(sink));
        return sink;
    }

    // cookie starts at 0, so a failed Advise shows up as cookie 0 as well as through the EXPECT.
    DWORD Advise(IUnknown* sink)
    {
        DWORD cookie = 0;
        EXPECT_EQ(S_OK, point_->Advise(sink, &cookie));
        return cookie;
    }

    std::vector<std::string> log_;
    std::vector<ComPtr<IPropertyNotifySink>> sinks_;
    CWatched* watched_ = nullptr;
    ComPtr<IConnectionPointContainer> container_;
    ComPtr<IConnectionPoint> point_;
};

TEST_F(ConnectionPointTest, ContainerHasExactlyOnePropertyNotifyPoint)
{
    ComPtr<IConnectionPoint> other;
    // Only the IPropertyNotifySink point is served, and another IID gets CONNECT_E_NOCONNECTION
    // rather than a null point.
    EXPECT_EQ(CONNECT_E_NOCONNECTION, container_->FindConnectionPoint(IID_IDispatch, other.Receive()));
    EXPECT_EQ(E_POINTER, container_->FindConnectionPoint(IID_IPropertyNotifySink, nullptr));

    IID iid{};
    ASSERT_EQ(S_OK, point_->GetConnectionInterface(&iid));
    EXPECT_EQ(IID_IPropertyNotifySink, iid);
    ComPtr<IConnectionPointContainer> back;
    ASSERT_EQ(S_OK, point_->GetConnectionPointContainer(back.Receive()));
    EXPECT_EQ(container_.Get(), back.Get());

    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(S_OK, container_->EnumConnectionPoints(points.Receive()));
    IConnectionPoint* got[2] = {};
    ULONG fetched = 0;
    // Asking for two points and getting S_FALSE with one fetched proves the container has exactly
    // one. The fetched pointer carries a reference, which the test releases afterwards.
    EXPECT_EQ(S_FALSE, points->Next(2, got, &fetched));
    ASSERT_EQ(1u, fetched);
    EXPECT_EQ(point_.Get(), got[0]);
    got[0]->Release();
}

TEST_F(ConnectionPointTest, PointLivesAsPartOfItsContainer)
{
    // Finding the point again raises the container's count, so the point's references are counted
    // on its container.
    ULONG before = CountOf(container_.Get());
    ComPtr<IConnectionPoint> again;
    ASSERT_EQ(S_OK, container_->FindConnectionPoint(IID_IPropertyNotifySink, again.Receive()));
    EXPECT_EQ(before + 1, CountOf(container_.Get()));
    ComPtr<IConnectionPoint> viaQuery;
    ASSERT_EQ(S_OK, point_.As(viaQuery));
    EXPECT_EQ(point_.Get(), viaQuery.Get());
}

TEST_F(ConnectionPointTest, AdviseRefusesBadArgumentsAndForeignSinks)
{
    CRecordingSink* sink = AddSink("a");
    // cookie is preset to 5 to prove that a failed Advise zeroes it.
    DWORD cookie = 5;
    EXPECT_EQ(E_POINTER, point_->Advise(nullptr, &cookie));
    EXPECT_EQ(0u, cookie);
    EXPECT_EQ(E_POINTER, point_->Advise(static_cast<IPropertyNotifySink*>(sink), nullptr));

    ComPtr<IItem> notASink = com_test::MakeItem(1);
    // An object without IPropertyNotifySink is refused. Its count staying at 1 shows the point
    // kept no reference to it, and no connection was recorded.
    EXPECT_EQ(CONNECT_E_CANNOTCONNECT, point_->Advise(notASink.Get(), &cookie));
    EXPECT_EQ(1u, CountOf(notASink.Get()));
    EXPECT_EQ(0u, watched_->NotifyPoint().ConnectionCount());
}

TEST_F(ConnectionPointTest, CookiesAreSlotNumbersAndFreedSlotsAreTakenAgain)
{
    IUnknown* a = static_cast<IPropertyNotifySink*>(AddSink("a"));
    IUnknown* b = static_cast<IPropertyNotifySink*>(AddSink("b"));
    IUnknown* c = static_cast<IPropertyNotifySink*>(AddSink("c"));
    // Cookies count from 1 in advise order. After slot 2 is freed, b is advised again and gets 2,
    // not 4.
    EXPECT_EQ(1u, Advise(a));
    EXPECT_EQ(2u, Advise(b));
    EXPECT_EQ(3u, Advise(c));
    // Advising added one reference, which Unadvise gives back.
    EXPECT_EQ(2u, CountOf(b));  // ours and the point's
    EXPECT_EQ(S_OK, point_->Unadvise(2));
    EXPECT_EQ(1u, CountOf(b));
    EXPECT_EQ(2u, Advise(b));
}

TEST_F(ConnectionPointTest, UnadviseRefusesCookiesThatNameNoSink)
{
    DWORD cookie = Advise(static_cast<IPropertyNotifySink*>(AddSink("a")));
    // 0, one past the only cookie, and the largest DWORD all name no slot. After a successful
    // Unadvise the same cookie is refused too.
    for (DWORD bad : {DWORD{0}, cookie + 1, DWORD{0xFFFFFFFF}})
        EXPECT_EQ(CONNECT_E_NOCONNECTION, point_->Unadvise(bad));
    EXPECT_EQ(S_OK, point_->Unadvise(cookie));
    EXPECT_EQ(CONNECT_E_NOCONNECTION, point_->Unadvise(cookie));
}

TEST_F(ConnectionPointTest, OnChangedReachesEverySinkInSlotOrder)
{
    IUnknown* a = static_cast<IPropertyNotifySink*>(AddSink("a"));
    IUnknown* b = static_cast<IPropertyNotifySink*>(AddSink("b"));
    IUnknown* c = static_cast<IPropertyNotifySink*>(AddSink("c"));
    Advise(c);
    DWORD cookieA = Advise(a);
    Advise(b);
    // DISPID_UNKNOWN reaches the sinks as -1. Sinks are called in slot order (c, a, b), which here
    // is also advise order.
    watched_->FireOnChanged(DISPID_UNKNOWN);
    EXPECT_EQ((std::vector<std::string>{"c:-1", "a:-1", "b:-1"}), log_);

    // The freed middle slot goes to the next sink advised.
    log_.clear();
    ASSERT_EQ(S_OK, point_->Unadvise(cookieA));
    // d takes a's freed slot 2, so it is called between c and b.
    Advise(static_cast<IPropertyNotifySink*>(AddSink("d")));
    watched_->FireOnChanged(4);
    EXPECT_EQ((std::vector<std::string>{"c:4", "d:4", "b:4"}), log_);
}

TEST_F(ConnectionPointTest, SinkMayUnadviseItselfFromItsCallback)
{
    CRecordingSink* a = AddSink("a");
    CRecordingSink* b = AddSink("b");
    DWORD cookieA = Advise(static_cast<IPropertyNotifySink*>(a));
    Advise(static_cast<IPropertyNotifySink*>(b));
    // a unadvises itself while the point is delivering to it. The first fire still reaches b, and
    // the second no longer reaches a.
    a->onChanged = [&] { EXPECT_EQ(S_OK, point_->Unadvise(cookieA)); };
    // After this, the point's reference is all that keeps a alive through its own callback.
    sinks_.clear();  // the point now holds the only references

    watched_->FireOnChanged(1);
    watched_->FireOnChanged(2);
    EXPECT_EQ((std::vector<std::string>{"a:1", "b:1", "b:2"}), log_);
}

TEST_F(ConnectionPointTest, RequestEditStopsAtTheFirstRefusal)
{
    CRecordingSink* a = AddSink("a");
    CRecordingSink* b = AddSink("b");
    CRecordingSink* c = AddSink("c");
    for (CRecordingSink* s : {a, b, c}) Advise(static_cast<IPropertyNotifySink*>(s));
    EXPECT_EQ(S_OK, watched_->FireOnRequestEdit(3));
    b->editAnswer = S_FALSE;
    // b refuses the edit, so c is never asked about 5 and the refusal is what FireOnRequestEdit
    // returns.
    EXPECT_EQ(S_FALSE, watched_->FireOnRequestEdit(5));
    EXPECT_EQ((std::vector<std::string>{"a?3", "b?3", "c?3", "a?5", "b?5"}), log_);
}

TEST_F(ConnectionPointTest, EnumConnectionsIsASnapshotWithCookies)
{
    IUnknown* a = static_cast<IPropertyNotifySink*>(AddSink("a"));
    IUnknown* b = static_cast<IPropertyNotifySink*>(AddSink("b"));
    Advise(a);
    DWORD cookieB = Advise(b);
    ComPtr<IEnumConnections> e;
    ASSERT_EQ(S_OK, point_->EnumConnections(e.Receive()));
    // The enumerator was taken before this Unadvise, so it still lists both connections with their
    // cookies 1 and 2.
    ASSERT_EQ(S_OK, point_->Unadvise(1));

    CONNECTDATA got[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, e->Next(3, got, &fetched));
    ASSERT_EQ(2u, fetched);
    EXPECT_EQ(1u, got[0].dwCookie);
    EXPECT_EQ(cookieB, got[1].dwCookie);
    ComPtr<IPropertyNotifySink> first;
    // pUnk is compared with a by identity through IPropertyNotifySink, and every fetched pUnk
    // carries a reference that is released below.
    ASSERT_EQ(S_OK, got[0].pUnk->QueryInterface(IID_IPropertyNotifySink, first.ReceiveVoid()));
    EXPECT_EQ(a, static_cast<IUnknown*>(first.Get()));
    for (ULONG i = 0; i < fetched; ++i) got[i].pUnk->Release();
    EXPECT_EQ(E_POINTER, point_->EnumConnections(nullptr));
}

TEST_F(ConnectionPointTest, ContainerReleasesItsSinksWhenItGoes)
{
    IUnknown* a = static_cast<IPropertyNotifySink*>(AddSink("a"));
    Advise(a);
    EXPECT_EQ(2u, CountOf(a));
    // point_ is released first because it keeps the container alive. Once both are gone, the
    // object releases the reference it held on a.
    point_ = nullptr;
    container_ = nullptr;
    EXPECT_EQ(1u, CountOf(a));
}

}  // namespace
