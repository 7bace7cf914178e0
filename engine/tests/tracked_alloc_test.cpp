/*
 * Tests the tracked allocator, which keeps up to kTrackedBlockLimit blocks in
 * Engine().trackedBlocks, draws them from a replaceable heap, and gives them back all together or
 * above a mark. Every test swaps RecordingHeap in as that heap; it logs each block given and
 * returned and can fail on demand. Its static lists persist between tests, so SetUp clears them.
 * SetUp also frees leftovers before the swap, because SetTrackedHeap refuses while any block is
 * tracked. TearDown frees again and restores the default heap.
 */
#include "engine/model/engine_state.h"
#include "engine/model/tracked_alloc.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A heap that records what it hands out and gets back, and can run dry.
struct RecordingHeap {
    static inline std::vector<void*> given;
    static inline std::vector<void*> returned;
    static inline bool dry = false;

    static void* Allocate(std::size_t size)
    {
        // While dry, the request fails before reaching the real heap, so given records only blocks
        // actually handed out.
        if (dry) return nullptr;
        void* block = DefaultTrackedHeap().allocate(size);
        given.push_back(block);
        return block;
    }
    static void Release(void* block)
    {
        returned.push_back(block);
        DefaultTrackedHeap().release(block);
    }
};

class TrackedAllocTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        FreeTrackedAllocations();
        RecordingHeap::given.clear();
        RecordingHeap::returned.clear();
        RecordingHeap::dry = false;
        ASSERT_TRUE(SetTrackedHeap({RecordingHeap::Allocate, RecordingHeap::Release}));
    }
    void TearDown() override
    {
        FreeTrackedAllocations();
        SetTrackedHeap(DefaultTrackedHeap());
    }
};

TEST_F(TrackedAllocTest, TheTableHoldsAtMost1024Blocks)
{
    std::set<void*> blocks;
    for (int i = 0; i < kTrackedBlockLimit; ++i) {
        void* block = TrackedAlloc(16);
        ASSERT_NE(block, nullptr) << "block " << i;
        blocks.insert(block);
    }
    EXPECT_EQ(blocks.size(), kTrackedBlockLimit);

    // The request past the limit fails before the heap is asked, so given stays at the limit.
    EXPECT_EQ(TrackedAlloc(16), nullptr);
    EXPECT_EQ(Engine().trackedBlockCount, kTrackedBlockLimit);
    // The refused request never reached the heap.
    EXPECT_EQ(RecordingHeap::given.size(), kTrackedBlockLimit);

    FreeTrackedAllocations();
    EXPECT_EQ(Engine().trackedBlockCount, 0);
    EXPECT_NE(TrackedAlloc(16), nullptr);
}

TEST_F(TrackedAllocTest, AFailedHeapAllocationIsNotRemembered)
{
    ASSERT_NE(TrackedAlloc(4), nullptr);
    RecordingHeap::dry = true;
    EXPECT_EQ(TrackedAlloc(4), nullptr);
    // The failed request leaves the count at 1, and the later free returns only that one block.
    EXPECT_EQ(Engine().trackedBlockCount, 1);
    FreeTrackedAllocations();
    EXPECT_EQ(RecordingHeap::returned.size(), 1u);
}

TEST_F(TrackedAllocTest, BlocksComeZeroedAndEmptyRequestsStillGetOne)
{
    auto* bytes = static_cast<unsigned char*>(TrackedAlloc(64));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // Zero-byte requests still get distinct, non-null blocks.
    void* a = TrackedAlloc(0);
    void* b = TrackedAlloc(0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
}

TEST_F(TrackedAllocTest, FreeingGivesEveryBlockBackOnce)
{
    for (int i = 0; i < 5; ++i)
        TrackedAlloc(8);
    FreeTrackedAllocations();
    std::multiset<void*> given(RecordingHeap::given.begin(), RecordingHeap::given.end());
    std::multiset<void*> returned(RecordingHeap::returned.begin(), RecordingHeap::returned.end());
    EXPECT_EQ(returned, given);

    FreeTrackedAllocations();
    // The second free finds nothing tracked, so returned stays at 5 instead of doubling.
    EXPECT_EQ(RecordingHeap::returned.size(), 5u);
}

TEST_F(TrackedAllocTest, FreeingAboveAMarkKeepsTheEarlierBlocks)
{
    void* kept = TrackedAlloc(8);
    TrackedAlloc(8);
    TrackedAlloc(8);
    // Keeps the entries below index 1, which is only the first block, and returns the other two to
    // the heap.
    FreeTrackedAllocationsAbove(1);
    EXPECT_EQ(Engine().trackedBlockCount, 1);
    EXPECT_EQ(Engine().trackedBlocks[0], kept);
    EXPECT_EQ(RecordingHeap::returned.size(), 2u);
}

TEST_F(TrackedAllocTest, TheHeapChangesOnlyWhileNoBlockIsTracked)
{
    TrackedAlloc(8);
    EXPECT_FALSE(SetTrackedHeap(DefaultTrackedHeap()));
    FreeTrackedAllocations();
    // A heap with either function null is refused even while nothing is tracked.
    EXPECT_FALSE(SetTrackedHeap({nullptr, RecordingHeap::Release}));
    EXPECT_FALSE(SetTrackedHeap({RecordingHeap::Allocate, nullptr}));
    EXPECT_TRUE(SetTrackedHeap(DefaultTrackedHeap()));
}

} // namespace
