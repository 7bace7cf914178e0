/*
 * Sets up and serves the shared insert-test fixture. SetUp builds the typical document and then a
 * top-level plain window, and TearDown destroys that window before the base teardown runs. The
 * Script helpers store keyed answers in the fake, each key being the call's arguments as decimal
 * strings, so later engine queries from the code under test find them. TakeChainCalls keeps only
 * logged calls whose text begins with a chain- or bus-changing name. Offer copies bytes into a
 * movable global block and caches it on a data source.
 */
#include "mixer/surface/inserts/tests/inserts_fixture.h"

#include "varimix/varimix_ids.h"

#include <cstring>

namespace inserts_tests {

namespace {

std::string Key(int value)
{
    return std::to_string(value);
}

bool ChangesChains(const std::string& call)
{
    // Prefix match: rfind from position 0 can only match at index 0, so "ZarnAssignAuxBus", having
    // no parenthesis, accepts every call whose name merely begins with it.
    for (const char* name : {"ZarnAddInsertEffect(", "ZarnRemoveInsertEffect(", "ZarnInsertStereoEffect(",
                             "ZarnRemoveStereoEffect(", "ZarnAssignAuxBus"})
        if (call.rfind(name, 0) == 0) return true;
    return false;
}

} // namespace

BOOL CPlainWnd::CreateAt(const RECT& rect, CWnd* parent)
{
    // With no parent the window is a top-level popup, which is what SetUp creates for drop-target
    // registration.
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    return CreateEx(0, AfxFrameOrViewClassName(), "window", style, rect, parent, 0);
}

void InsertsTest::SetUp()
{
    MixdeskDocTest::SetUp();
    StartTypicalDocument();
    ASSERT_TRUE(window_.CreateAt(RECT{100, 100, 300, 400}));
}

void InsertsTest::TearDown()
{
    window_.DestroyWindow();
    MixdeskDocTest::TearDown();
}

void InsertsTest::ScriptChain(WORD type, WORD index, const std::vector<WORD>& effects,
                              const std::vector<WORD>& inputs)
{
    // Mono analog strips have one channel; every other type gets the same chain scripted on
    // channels 0 and 1.
    const int channels = type == StripMonoAnalog ? 1 : 2;
    for (int channel = 0; channel < channels; ++channel) {
        const std::vector<std::string> strip{Key(type), Key(index), Key(channel)};
        fake->SetValue("ZarnGetStripInsertCount", strip, static_cast<double>(effects.size()));
        // The loop runs one past the last effect: for effects {7, 9}, indices 0..2 are scripted
        // and index 2 answers kNone with input 0.
        for (std::size_t i = 0; i <= effects.size(); ++i) {
            std::vector<std::string> at = strip;
            at.push_back(Key(static_cast<int>(i)));
            // Past the end the engine answers "none".
            fake->SetValue("ZarnGetStripInsertedEffectAt", at, i < effects.size() ? effects[i] : kNone);
            fake->SetValue("ZarnGetStripInsertedEffectInput", at, i < inputs.size() ? inputs[i] : 0);
        }
    }
}

void InsertsTest::ScriptFreeInputs(WORD effect, WORD mask)
{
    // A zero mask answers S_FALSE; any nonzero mask answers S_OK with the mask as its value.
    fake->SetReply("ZarnIsEffectAvailableForMonoInsertion", {Key(effect)},
                   varimix_testing::VarimixReply{mask ? S_OK : S_FALSE, {static_cast<double>(mask)}, {}});
}

void InsertsTest::ScriptInputUser(WORD effect, WORD input, WORD type, WORD index)
{
    fake->SetValue("ZarnEffectInputInUse", {Key(effect), Key(input)}, 1);
    fake->SetValue("ZarnGetEffectInputUsageType", {Key(effect), Key(input)}, type);
    fake->SetValue("ZarnGetEffectInputUsageTypeIndex", {Key(effect), Key(input)}, index);
    // The user's channel index is always scripted as 0.
    fake->SetValue("ZarnGetEffectInputUsageTypeChnlIndex", {Key(effect), Key(input)}, 0);
}

std::vector<std::string> InsertsTest::TakeChainCalls()
{
    std::vector<std::string> changes;
    // Calls are moved out of the returned log and only those ChangesChains accepts are kept, in
    // their logged order.
    for (auto& call : TakeCalls())
        if (ChangesChains(call)) changes.push_back(std::move(call));
    return changes;
}

void InsertsTest::Offer(COleDataSource& source, const std::vector<BYTE>& bytes, CLIPFORMAT format)
{
    // A format of 0 selects the drag record's own clipboard format.
    if (format == 0) format = EffectDragRecordFormat();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    ASSERT_NE(block, nullptr);
    if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    FORMATETC described{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // The test stops here if the data source refuses the block.
    ASSERT_TRUE(source.CacheGlobalData(format, block, &described));
}

std::vector<BYTE> InsertsTest::Bytes(const EffectDragRecord& record)
{
    const auto bytes = WriteEffectDragRecord(record);
    return {bytes.begin(), bytes.end()};
}

} // namespace inserts_tests
