/*
 * Tests CComEnum enumerators built by two factories: CreateEnumOverArray reads a caller's array in
 * place without holding its items, and CreateEnumSnapshot keeps the items and an owner alive for
 * as long as any clone exists. The fixture makes items with ids 0 to 3. owned_ holds their
 * references and items_ is the raw array that array-mode enumerators read. Drain pulls items one
 * at a time, releasing each, until Next stops returning S_OK. Next, Skip, Reset and Clone are
 * checked for counts, return codes, reference handling and position.
 */
#include "platform/com/enumerator.h"
#include "platform/com/tests/com_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using com_test::CountOf;
using com_test::IEnumItems;
using com_test::IItem;
using com_test::MakeItem;

class EnumeratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int id = 0; id < 4; ++id) {
            owned_.push_back(MakeItem(id));
            items_[id] = owned_.back().Get();
        }
    }

    ComPtr<IEnumItems> OverArray()
    {
        ComPtr<IEnumItems> e;
        // The extra parentheses keep the comma in the template argument list from splitting the
        // macro's arguments.
        EXPECT_EQ(S_OK, (CreateEnumOverArray<IEnumItems, IItem*>(items_, items_ + 4, e.Receive())));
        return e;
    }

    // Ids of everything Next hands out from here on, one at a time.
    static std::vector<int> Drain(IEnumItems* e)
    {
        std::vector<int> ids;
        IItem* item = nullptr;
        // Passing nullptr for the fetched count is allowed only when one item is asked for, as
        // NextRefusesMissingPointers shows.
        while (e->Next(1, &item, nullptr) == S_OK) {
            ids.push_back(item->Id());
            item->Release();
        }
        return ids;
    }

    std::vector<ComPtr<IItem>> owned_;
    // Not owning: owned_ keeps these items alive, and tests may overwrite slots to show that array
    // mode reads them live.
    IItem* items_[4] = {};
};

TEST_F(EnumeratorTest, NextHandsOutReferencesAndReportsShortReads)
{
    struct Case {
        ULONG skip;
        ULONG count;
        HRESULT result;
        ULONG fetched;
    };
    // Read each case as skip, ask, expected result, expected fetched. For {3, 2, S_FALSE, 1}, one
    // item is left after skipping 3, so asking for 2 yields 1 and S_FALSE. {0, 0} asks for nothing
    // and still gets S_OK.
    const Case cases[] = {
        {0, 1, S_OK, 1}, {0, 4, S_OK, 4}, {0, 6, S_FALSE, 4}, {3, 2, S_FALSE, 1},
        {4, 1, S_FALSE, 0}, {0, 0, S_OK, 0}, {2, 2, S_OK, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "skip " << c.skip << " count " << c.count);
        ComPtr<IEnumItems> e = OverArray();
        ASSERT_EQ(S_OK, e->Skip(c.skip));
        IItem* got[8] = {};
        // Preset to 99 so each case proves that Next writes the count, including 0.
        ULONG fetched = 99;
        EXPECT_EQ(c.result, e->Next(c.count, got, &fetched));
        EXPECT_EQ(c.fetched, fetched);
        for (ULONG i = 0; i < fetched; ++i) {
            EXPECT_EQ(static_cast<int>(c.skip + i), got[i]->Id());
            EXPECT_EQ(2u, CountOf(got[i]));  // the test's own and the caller's
            got[i]->Release();
        }
        // got starts zeroed, so a null slot right after the last fetched item shows Next wrote no
        // further.
        EXPECT_EQ(nullptr, got[fetched]);
    }
}

TEST_F(EnumeratorTest, NextRefusesMissingPointers)
{
    ComPtr<IEnumItems> e = OverArray();
    ULONG fetched = 7;
    EXPECT_EQ(E_POINTER, e->Next(1, nullptr, &fetched));
    // Even when refused, Next resets the count to 0.
    EXPECT_EQ(0u, fetched);
    IItem* got[2] = {};
    EXPECT_EQ(E_POINTER, e->Next(2, got, nullptr));
    // A missing count pointer is refused for any count other than 1, including 0.
    EXPECT_EQ(E_POINTER, e->Next(0, got, nullptr));
    // Nothing moved: a single item without a count pointer is allowed.
    ASSERT_EQ(S_OK, e->Next(1, got, nullptr));
    EXPECT_EQ(0, got[0]->Id());
    got[0]->Release();
}

TEST_F(EnumeratorTest, SkipAndResetMoveThePosition)
{
    ComPtr<IEnumItems> e = OverArray();
    EXPECT_EQ(S_OK, e->Skip(3));
    // Skipping past the end reports S_FALSE and leaves the position at the end.
    EXPECT_EQ(S_FALSE, e->Skip(2));
    EXPECT_TRUE(Drain(e.Get()).empty());
    EXPECT_EQ(S_OK, e->Reset());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Drain(e.Get()));
}

TEST_F(EnumeratorTest, ClonesStartAtTheSamePositionAndMoveOnTheirOwn)
{
    ComPtr<IEnumItems> e = OverArray();
    ASSERT_EQ(S_OK, e->Skip(1));
    ComPtr<IEnumItems> clone;
    ASSERT_EQ(S_OK, e->Clone(clone.Receive()));
    EXPECT_NE(e.Get(), clone.Get());
    // The clone starts at position 1 like e, and draining the clone leaves e's position where it
    // was.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Drain(clone.Get()));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Drain(e.Get()));
    EXPECT_EQ(S_OK, clone->Reset());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Drain(clone.Get()));
    EXPECT_EQ(E_POINTER, e->Clone(nullptr));
}

TEST_F(EnumeratorTest, ArrayModeNeitherCopiesNorHoldsTheItems)
{
    ULONG before = CountOf(items_[2]);
    ComPtr<IEnumItems> e = OverArray();
    // Array mode takes no reference on the items it reads.
    EXPECT_EQ(before, CountOf(items_[2]));

    // The enumerator reads the owner's array as it is now.
    ComPtr<IItem> replacement = MakeItem(42);
    items_[0] = replacement.Get();
    EXPECT_EQ(42, Drain(e.Get()).front());
}

TEST_F(EnumeratorTest, DroppedArrayLeavesEveryCloneEmpty)
{
    // The class pointer is needed because DropArray is not part of the enumerator interface.
    CComEnum<IEnumItems, IItem*>* e = nullptr;
    ASSERT_EQ(S_OK, (CreateEnumOverArray<IEnumItems, IItem*>(items_, items_ + 4, &e)));
    ComPtr<IEnumItems> held = ComPtr<IEnumItems>::Adopt(e);
    ComPtr<IEnumItems> clone;
    ASSERT_EQ(S_OK, held->Clone(clone.Receive()));
    e->DropArray();
    IItem* got[4] = {};
    ULONG fetched = 9;
    // DropArray on the original also empties the clone made before it, and Skip on the original
    // now reports S_FALSE.
    EXPECT_EQ(S_FALSE, clone->Next(4, got, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(S_FALSE, held->Skip(1));
}

TEST_F(EnumeratorTest, SnapshotKeepsItemsAndOwnerUntilTheLastCloneGoes)
{
    std::vector<int> destroyed;
    // MakeItem's second argument is a log of the ids of destroyed items, which the test reads to
    // see when each item goes.
    ComPtr<IItem> owner = MakeItem(100, &destroyed);
    std::vector<ComPtr<IItem>> list = {MakeItem(1, &destroyed), MakeItem(2, &destroyed)};
    IItem* raw[] = {list[0].Get(), list[1].Get()};

    ComPtr<IEnumItems> e;
    ASSERT_EQ(S_OK, (CreateEnumSnapshot<IEnumItems, IItem*>(raw, raw + 2, owner.Get(), e.Receive())));
    ComPtr<IEnumItems> clone;
    ASSERT_EQ(S_OK, e->Clone(clone.Receive()));

    // The owner's list changes and everybody else lets go: the snapshot stands.
    list.clear();
    owner = nullptr;
    e = nullptr;
    // All outside references are gone, yet nothing was destroyed, because the clone's snapshot
    // still holds both items and the owner.
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ((std::vector<int>{1, 2}), Drain(clone.Get()));

    clone = nullptr;
    // Destruction order is not part of the contract, so the ids are sorted before comparing.
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ((std::vector<int>{1, 2, 100}), destroyed);
}

TEST_F(EnumeratorTest, EmptyRangesEnumerateNothing)
{
    ComPtr<IEnumItems> empty;
    ASSERT_EQ(S_OK, (CreateEnumOverArray<IEnumItems, IItem*>(items_, items_, empty.Receive())));
    IItem* got[1] = {};
    ULONG fetched = 5;
    EXPECT_EQ(S_FALSE, empty->Next(1, got, &fetched));
    EXPECT_EQ(0u, fetched);

    ComPtr<IEnumItems> snapshot;
    // An empty range with no owner is accepted and enumerates nothing.
    ASSERT_EQ(S_OK, (CreateEnumSnapshot<IEnumItems, IItem*>(nullptr, nullptr, nullptr, snapshot.Receive())));
    EXPECT_EQ(S_FALSE, snapshot->Next(1, got, &fetched));
    // An end before its begin is refused with E_INVALIDARG.
    EXPECT_EQ(E_INVALIDARG, (CreateEnumOverArray<IEnumItems, IItem*>(items_ + 2, items_, empty.Receive())));
}

}  // namespace
