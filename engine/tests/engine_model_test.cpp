/*
 * Checks that building the engine model leaves a fixed initial state, that freeing tracked
 * allocations clears every record pointer, count and the built flag, and that a second build
 * starts over. Any failed allocation, from a failing heap or from the tracked block limit, must
 * leave no model and no blocks of its own. The initial state is a table of rows, each a label, a
 * reader run after the build and an expected long long or string. DirtyTheTables first plants
 * values the build must clear. The fixture frees tracked blocks around every case and puts the
 * default heap back, because one case installs a heap driven by the globals g_requests and
 * g_failAt.
 */
#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"
#include "engine/model/tracked_alloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

using Value = std::variant<long long, std::string>;

// The reader runs only when the row is checked, after the build, not when the row is made. The
// variant lets numbers and text share one table and one EXPECT_EQ.
struct Row {
    std::string what;
    std::function<Value()> read;
    Value expected;
};

// T is given at each call, as in CountIf<WORD>, because a lambda argument cannot deduce T through
// std::function.
template <class T, std::size_t N>
long long CountIf(const T (&values)[N], const std::function<bool(const T&)>& test)
{
    long long n = 0;
    for (const T& v : values)
        n += test(v) ? 1 : 0;
    return n;
}

// The caller supplies n from the array's size constant. A flag counts when it is non-zero, not
// only when it equals TRUE.
long long CountSet(const BOOL* flags, std::size_t n)
{
    long long set = 0;
    for (std::size_t i = 0; i < n; ++i)
        set += flags[i] ? 1 : 0;
    return set;
}

// Each char16_t is cast straight to char up to the terminator, which keeps the text only when it
// is plain ASCII, as the ProgIDs compared here are.
std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// Every model record pointer of the state, in one list.
std::vector<const void*> RecordPointers(const EngineSharedState& e)
{
    // Null pointers are kept in the list: after a free or a failed build, callers expect each
    // entry to be null, while the distinct-block row erases nullptr.
    std::vector<const void*> all;
    for (auto* p : e.monoStrips)
        all.push_back(p);
    for (auto* p : e.digitalStrips)
        all.push_back(p);
    for (auto* p : e.userStrips)
        all.push_back(p);
    all.push_back(e.waveStrip);
    all.push_back(e.midiStrip);
    all.push_back(e.stereoMix);
    for (auto* p : e.auxBuses)
        all.push_back(p);
    for (auto* p : e.effectUsage)
        all.push_back(p);
    return all;
}

// Bytes are counted rather than fields, so any non-zero byte in a record, padding included, makes
// the pool count non-zero.
long long NonZeroBytes(const void* block, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    long long n = 0;
    for (std::size_t i = 0; i < size; ++i)
        n += bytes[i] ? 1 : 0;
    return n;
}

// The accessor is captured by value and called inside each reader, so a row sees the record as it
// is when checked. Input and mixer slot of channel c are c, there are no inserts, level is 30000,
// pan 32768, both aux buses 0xFFFF and both sends 0.
void AddFixedStereoStripRows(std::vector<Row>& rows, const std::string& name,
                             std::function<const StereoStripRecord&()> strip)
{
    rows.push_back({name + " input 0", [=] { return Value(strip().input[0]); }, 0LL});
    rows.push_back({name + " input 1", [=] { return Value(strip().input[1]); }, 1LL});
    rows.push_back({name + " mixer slot 0", [=] { return Value(strip().mixerSlot[0]); }, 0LL});
    rows.push_back({name + " mixer slot 1", [=] { return Value(strip().mixerSlot[1]); }, 1LL});
    rows.push_back({name + " tag", [=] { return Value(std::string(strip().tag)); }, std::string("-")});
    rows.push_back({name + " insert count 0", [=] { return Value(strip().insertCount[0]); }, 0LL});
    rows.push_back({name + " insert count 1", [=] { return Value(strip().insertCount[1]); }, 0LL});
    rows.push_back({name + " level", [=] { return Value(strip().level); }, 30000LL});
    rows.push_back({name + " pan", [=] { return Value(strip().pan); }, 32768LL});
    rows.push_back({name + " mute", [=] { return Value(strip().mute); }, 0LL});
    rows.push_back({name + " aux bus of send 0", [=] { return Value(strip().auxBusSelect[0]); }, 0xFFFFLL});
    rows.push_back({name + " aux bus of send 1", [=] { return Value(strip().auxBusSelect[1]); }, 0xFFFFLL});
    rows.push_back({name + " send amount 0", [=] { return Value(strip().auxSendAmount[0]); }, 0LL});
    rows.push_back({name + " send amount 1", [=] { return Value(strip().auxSendAmount[1]); }, 0LL});
}

std::vector<Row> InitialStateRows()
{
    EngineSharedState& e = Engine();
    std::vector<Row> rows = {
        // Values the state holds from the library's load.
        {"card enabled", [&] { return Value(e.cardEnabled.load()); }, 1LL},
        {"automatic backup", [&] { return Value(e.automaticBackup); }, 1LL},
        {"notification of client 0", [&] { return Value(e.notificationEnabled[0].load()); }, 1LL},
        {"notifications of clients 1-9",
         [&] {
             long long on = 0;
             for (int i = 1; i < kMaxClients; ++i)
                 on += e.notificationEnabled[i].load();
             return Value(on);
         },
         0LL},
        {"notifications held back", [&] { return Value(e.notificationsHeldBack.load()); }, 0LL},
        {"initialised", [&] { return Value(e.initialised); }, 0LL},
        {"mixer built", [&] { return Value(e.mixerBuilt); }, 0LL},
        {"effects loaded", [&] { return Value(e.effectsLoaded); }, 0LL},
        {"effect parameter counts set",
         [&] { return Value(CountIf<WORD>(e.effectParamCounts, [](const WORD& n) { return n != 0; })); },
         0LL},
        {"effect record tags set",
         [&] { return Value(CountIf<double>(e.effectRecordTags, [](const double& t) { return t != 0.0; })); },
         0LL},
        {"ProgID of instance 0", [&] { return Value(Narrow(e.appletProgIds[0])); },
         std::string("FXApplet.ZarnPorts")},
        {"ProgID of instance 30", [&] { return Value(Narrow(e.appletProgIds[30])); },
         std::string("FXApplet.ZarnRecordDither")},

        // The model as the builder leaves it.
        {"model built", [&] { return Value(IsEngineModelBuilt()); }, 1LL},
        {"tracked blocks", [&] { return Value(e.trackedBlockCount); }, 34LL},
        {"distinct record blocks",
         [&] {
             // 34 distinct pointers matching the 34 tracked blocks shows that each record has a
             // block of its own and none is shared.
             auto all = RecordPointers(e);
             std::set<const void*> distinct(all.begin(), all.end());
             distinct.erase(nullptr);
             return Value(static_cast<long long>(distinct.size()));
         },
         34LL},
        {"registered client windows",
         [&] {
             long long used = 0;
             for (auto& w : e.clientWindows)
                 used += w.load() != 0;
             return Value(used);
         },
         0LL},
        {"mono analog strips", [&] { return Value(e.monoStripCount); }, 0LL},
        {"stereo digital strips", [&] { return Value(e.digitalStripCount); }, 0LL},
        {"user strips", [&] { return Value(e.userStripCount); }, 0LL},
        {"non-zero bytes in the strip pools",
         [&] {
             long long n = 0;
             for (auto* p : e.monoStrips)
                 n += NonZeroBytes(p, sizeof *p);
             for (auto* p : e.digitalStrips)
                 n += NonZeroBytes(p, sizeof *p);
             for (auto* p : e.userStrips)
                 n += NonZeroBytes(p, sizeof *p);
             return Value(n);
         },
         0LL},
        {"wave fidelity 0", [&] { return Value(e.waveStrip->fidelity[0]); }, 0LL},
        {"wave fidelity 1", [&] { return Value(e.waveStrip->fidelity[1]); }, 0LL},
        {"wave filter cutoff 0", [&] { return Value(e.waveStrip->filterCutoff[0]); }, 0LL},
        {"wave filter cutoff 1", [&] { return Value(e.waveStrip->filterCutoff[1]); }, 0LL},
        {"wave filter bandwidth 0", [&] { return Value(e.waveStrip->filterBandwidth[0]); }, 0LL},
        {"wave filter bandwidth 1", [&] { return Value(e.waveStrip->filterBandwidth[1]); }, 0LL},
        {"stereo mix routed", [&] { return Value(e.stereoMix->routed); }, 0LL},
        {"stereo mix digital", [&] { return Value(e.stereoMix->digital); }, 0LL},
        {"stereo mix left output", [&] { return Value(e.stereoMix->leftOutput); }, 0xFFFFLL},
        {"stereo mix right output", [&] { return Value(e.stereoMix->rightOutput); }, 0xFFFFLL},
        {"stereo mix left level", [&] { return Value(e.stereoMix->leftLevel); }, 1000LL},
        {"stereo mix right level", [&] { return Value(e.stereoMix->rightLevel); }, 1000LL},
        {"stereo mix mute", [&] { return Value(e.stereoMix->mute); }, 0LL},
        {"effect ports in use",
         [&] {
             // Each effect usage record has four inputs and four outputs, and every in-use flag
             // must be clear.
             long long n = 0;
             for (auto* u : e.effectUsage)
                 for (int i = 0; i < 4; ++i)
                     n += (u->inputs.inUse[i] != 0) + (u->outputs.inUse[i] != 0);
             return Value(n);
         },
         0LL},
        {"MIDI channels on the MIDI submix",
         [&] {
             // Expecting 48 means every entry of the routing table holds kNone, so the build has
             // to reset the [1][5] entry DirtyTheTables set to 2.
             long long n = 0;
             for (auto& device : e.midiRouting)
                 for (WORD entry : device)
                     n += entry == kNone;
             return Value(n);
         },
         48LL},
        {"physical and mixer inputs, sources and outputs in use",
         [&] {
             // One sum over every in-use table. A zero shows that the build cleared each of them,
             // including the flags DirtyTheTables set.
             return Value(CountSet(e.physicalAnalogInputsInUse, kPhysicalAnalogInputs) +
                          CountSet(e.physicalDigitalInputsInUse, kPhysicalDigitalInputs) +
                          CountSet(e.userSourcesInUse, kUserSources) +
                          CountSet(e.physicalAnalogOutputsInUse, kPhysicalAnalogOutputs) +
                          CountSet(e.physicalDigitalOutputsInUse, kPhysicalDigitalOutputs) +
                          CountSet(e.mixerAnalogSlotsInUse, kMixerAnalogSlots) +
                          CountSet(e.mixerDigitalInputsInUse, kMixerDigitalInputs) +
                          CountSet(e.mixerUserInputsInUse, kMixerUserInputs));
         },
         0LL},
        {"digital source of pair 0", [&] { return Value(e.digitalSources[0]); }, 0xFFFFLL},
        {"digital source of pair 1", [&] { return Value(e.digitalSources[1]); }, 0xFFFFLL},
    };
    // The wave strip's stereo record is its strip member, while the MIDI strip pointer is the
    // record itself.
    AddFixedStereoStripRows(rows, "wave", [&]() -> const StereoStripRecord& { return e.waveStrip->strip; });
    AddFixedStereoStripRows(rows, "MIDI", [&]() -> const StereoStripRecord& { return *e.midiStrip; });
    for (int b = 0; b < kAuxBuses; ++b) {
        std::string bus = "aux bus " + std::to_string(b) + " ";
        // b is captured by value so that each reader keeps its own bus index after the loop moves
        // on. Every bus must read kinds 0, effect, sends and returns 0xFFFF and return level
        // 65535.
        rows.push_back({bus + "send kind", [&, b] { return Value(e.auxBuses[b]->sendKind); }, 0LL});
        rows.push_back({bus + "effect", [&, b] { return Value(e.auxBuses[b]->effect); }, 0xFFFFLL});
        rows.push_back({bus + "send left", [&, b] { return Value(e.auxBuses[b]->sendLeft); }, 0xFFFFLL});
        rows.push_back({bus + "send right", [&, b] { return Value(e.auxBuses[b]->sendRight); }, 0xFFFFLL});
        rows.push_back({bus + "return kind", [&, b] { return Value(e.auxBuses[b]->returnKind); }, 0LL});
        rows.push_back({bus + "return left", [&, b] { return Value(e.auxBuses[b]->returnLeft); }, 0xFFFFLL});
        rows.push_back(
            {bus + "return right", [&, b] { return Value(e.auxBuses[b]->returnRight); }, 0xFFFFLL});
        rows.push_back({bus + "return level", [&, b] { return Value(e.auxBuses[b]->returnLevel); }, 65535LL});
    }
    return rows;
}

// Leaves traces in every table the builder is meant to reset.
void DirtyTheTables(EngineSharedState& e)
{
    // Each store lands in a table one of the rows checks: client windows, MIDI routing, the in-use
    // flags and digital source 0.
    e.clientWindows[3] = 0x00100007;
    e.midiRouting[1][5] = 2;
    e.physicalAnalogInputsInUse[1] = TRUE;
    e.physicalDigitalOutputsInUse[3] = TRUE;
    e.userSourcesInUse[9] = TRUE;
    e.mixerUserInputsInUse[4] = TRUE;
    e.digitalSources[0] = 1;
}

class EngineModelTest : public ::testing::Test {
  protected:
    void SetUp() override { FreeTrackedAllocations(); }
    void TearDown() override
    {
        FreeTrackedAllocations();
        // Restoring the default heap keeps FailingAllocate and a stale g_failAt from reaching
        // later cases.
        SetTrackedHeap(DefaultTrackedHeap());
    }
};

TEST_F(EngineModelTest, BuildLeavesTheInitialMixer)
{
    DirtyTheTables(Engine());
    ASSERT_TRUE(BuildEngineModel());
    for (const Row& row : InitialStateRows())
        EXPECT_EQ(row.read(), row.expected) << row.what;
}

TEST_F(EngineModelTest, FreeingClearsEveryRecordPointerAndTheBuiltFlag)
{
    ASSERT_TRUE(BuildEngineModel());
    // The count is set by hand, with no strips created, to show that freeing zeroes the count
    // itself.
    Engine().monoStripCount = 2; // as if two strips had been created
    FreeTrackedAllocations();

    EngineSharedState& e = Engine();
    EXPECT_FALSE(IsEngineModelBuilt());
    EXPECT_EQ(e.trackedBlockCount, 0);
    EXPECT_EQ(e.monoStripCount, 0);
    for (const void* p : RecordPointers(e))
        EXPECT_EQ(p, nullptr);
}

TEST_F(EngineModelTest, BuildingAgainStartsFromAFreshModel)
{
    ASSERT_TRUE(BuildEngineModel());
    Engine().waveStrip->strip.level = 5;
    ASSERT_TRUE(BuildEngineModel());
    // The count stays 34, not 68: rebuilding releases the old blocks, and the level edited to 5
    // returns to the default.
    EXPECT_EQ(Engine().trackedBlockCount, 34);
    EXPECT_EQ(Engine().waveStrip->strip.level, kDefaultStripLevel);

    FreeTrackedAllocations();
    ASSERT_TRUE(BuildEngineModel());
    EXPECT_TRUE(IsEngineModelBuilt());
    EXPECT_EQ(Engine().stereoMix->leftLevel, kInitialStereoMixLevel);
}

// A heap that refuses its n-th request.
int g_requests = 0;
int g_failAt = 0;
void* FailingAllocate(std::size_t size)
{
    // The counter is raised on every request, so only the g_failAt-th one fails. With g_failAt 0
    // the counter never matches and nothing fails.
    return ++g_requests == g_failAt ? nullptr : DefaultTrackedHeap().allocate(size);
}

TEST_F(EngineModelTest, AnyFailedAllocationLeavesNoModelAndNoBlocks)
{
    ASSERT_TRUE(SetTrackedHeap({FailingAllocate, DefaultTrackedHeap().release}));
    // Failing each of the 34 requests in turn covers a failure at every step of the build.
    // g_requests is reset so each build counts from 1.
    for (g_failAt = 1; g_failAt <= 34; ++g_failAt) {
        g_requests = 0;
        EXPECT_FALSE(BuildEngineModel()) << "allocation " << g_failAt;
        EXPECT_FALSE(IsEngineModelBuilt());
        EXPECT_EQ(Engine().trackedBlockCount, 0) << "allocation " << g_failAt;
        for (const void* p : RecordPointers(Engine()))
            EXPECT_EQ(p, nullptr);
    }
    g_failAt = 0;
    EXPECT_TRUE(BuildEngineModel());
}

TEST_F(EngineModelTest, BuildFailsCleanlyNearTheBlockLimit)
{
    // 1000 blocks leave room for 24 of the model's 34.
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE(TrackedAlloc(8), nullptr);
    // The count staying at 1000 shows that the build released every block it took before failing,
    // leaving only the test's own blocks for TearDown to free.
    EXPECT_FALSE(BuildEngineModel());
    EXPECT_EQ(Engine().trackedBlockCount, 1000);
    EXPECT_FALSE(IsEngineModelBuilt());
    for (const void* p : RecordPointers(Engine()))
        EXPECT_EQ(p, nullptr);
}

// A tag keeps at most 19 characters and a terminator, and a null text is stored as empty. The
// buffer is filled with 'x' first, so a missing terminator would show up as trailing x's in the
// compare.
TEST(StripTagTest, TagsKeepAtMost19Characters)
{
    struct Case {
        const char* text;
        const char* stored;
    } cases[] = {
        {"Analog", "Analog"},
        {"", ""},
        {nullptr, ""},
        {"0123456789012345678", "0123456789012345678"},
        {"01234567890123456789", "0123456789012345678"},
        {"Twenty-five characters!!!", "Twenty-five charact"},
    };
    for (const Case& c : cases) {
        char tag[kTagSize];
        std::memset(tag, 'x', sizeof tag);
        StoreStripTag(tag, c.text);
        EXPECT_STREQ(tag, c.stored) << (c.text ? c.text : "(null)");
    }
}

} // namespace
