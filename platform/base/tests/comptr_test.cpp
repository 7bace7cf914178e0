/*
 * Checks ComPtr's reference counting against an object that counts its own references and flags
 * its deletion.
 */
#include "platform/base/unknown.h"

#include <gtest/gtest.h>

namespace {

struct Counted final : IUnknown {
    // The count starts at 1 and stands for the reference new hands out, which Adopt takes over
    // without adding another.
    ULONG refs = 1;
    bool* destroyed;
    explicit Counted(bool* d) : destroyed(d) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        if (riid == IUnknown::iid) { *ppv = this; AddRef(); return S_OK; }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override
    {
        ULONG r = --refs;
        if (r == 0) { *destroyed = true; delete this; }
        return r;
    }
};

}  // namespace

TEST(ComPtr, AdoptTakesOverAndShareAddsAReference)
{
    bool gone = false;
    auto* raw = new Counted(&gone);
    {
        auto owner = ComPtr<Counted>::Adopt(raw);
        EXPECT_EQ(raw->refs, 1u);
        auto other = ComPtr<Counted>::Share(raw);
        EXPECT_EQ(raw->refs, 2u);
        ComPtr<Counted> moved = std::move(other);
        EXPECT_EQ(raw->refs, 2u);
        ComPtr<IUnknown> unk;
        EXPECT_EQ(owner.As(unk), S_OK);
        // As goes through QueryInterface, which adds its own reference, so three are held.
        EXPECT_EQ(raw->refs, 3u);
    }
    // Each of the three holders released one reference on leaving the scope, taking the count to
    // zero.
    EXPECT_TRUE(gone);
}

TEST(ComPtr, ReceiveReleasesThePreviousReference)
{
    bool firstGone = false, secondGone = false;
    auto p = ComPtr<Counted>::Adopt(new Counted(&firstGone));
    *p.Receive() = new Counted(&secondGone);
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    p = nullptr;
    EXPECT_TRUE(secondGone);
}
