// Display names from the resource library's texts (the test module stands
// in for it), what uses an effect, effect name ids and the record-source
// index of the engine's record selection.
#include "controls/control_text_ids.h"
#include "controls/resource_strings.h"
#include "controls/source_names.h"
#include "controls/testing/test_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

// The mixer as the name builders ask it: answers from what the test set,
// every question written down.
class FakeMixer : public IMixerQueries {
  public:
    // What GetEffectInputUsage answers for one (effect, input): kind is returned, while index and
    // channel are written through the pointers.
    struct Usage {
        WORD kind = 0, index = 0, channel = 0;
    };
    // A count of 16 makes effect 16 one past the last, which FreeOrUnknownEffectsLeaveTheTextAlone
    // relies on.
    DWORD effectCount = 16;
    std::map<std::pair<WORD, WORD>, Usage> inputs; // (effect, input) in use
    // EffectOutputInUse checks only whether the key is present; the stored bool is not read.
    std::map<std::pair<WORD, WORD>, bool> outputs;
    WORD recordMode = 0, recordA = 0, recordB = 0;
    // Each query appends one line here, and the tests compare the whole list with ElementsAre, so
    // an extra, missing or reordered query fails them.
    std::vector<std::string> asked;

    DWORD GetEffectCount() override
    {
        asked.push_back("count");
        return effectCount;
    }
    BOOL EffectInputInUse(WORD effect, WORD input) override
    {
        asked.push_back("input-in-use " + std::to_string(effect) + " " + std::to_string(input));
        return inputs.count({effect, input}) ? TRUE : FALSE;
    }
    BOOL EffectOutputInUse(WORD effect, WORD output) override
    {
        asked.push_back("output-in-use " + std::to_string(effect) + " " + std::to_string(output));
        return outputs.count({effect, output}) ? TRUE : FALSE;
    }
    WORD GetEffectInputUsage(WORD effect, WORD input, BOOL withChannel, WORD* index, WORD* channel) override
    {
        asked.push_back("usage " + std::to_string(effect) + " " + std::to_string(input) + " " +
                        std::to_string(withChannel));
        // operator[] inserts a zero Usage for a pair never set, which from then on also makes
        // EffectInputInUse true for it.
        Usage u = inputs[{effect, input}];
        *index = u.index;
        // The channel is written only when asked for, so otherwise the caller's variable keeps its
        // value.
        if (withChannel) *channel = u.channel;
        return u.kind;
    }
    WORD GetRecordSelectMode(WORD* a, WORD* b, int* variant) override
    {
        // Records the caller's *a and *variant before they are overwritten, so a test can check
        // what the caller passed in.
        asked.push_back("record " + std::to_string(*a) + " variant " + std::to_string(*variant));
        *a = recordA;
        *b = recordB;
        return recordMode;
    }
};

// Each test made with this fixture gets a ControlsTestModule, which LoadResString reads its
// strings from.
class Names : public ::testing::Test {
  protected:
    ControlsTestModule module_;
};

TEST_F(Names, ResourceStringsComeFromTheCurrentResourceModule)
{
    EXPECT_EQ(LoadResString(IDS_SOURCE_WAVE), "Wave");
    // An id the module has no string for gives an empty string.
    EXPECT_EQ(LoadResString(12345), "");
}

// A plain TEST has no ControlsTestModule, so even a known id gives an empty string.
TEST(ResourceStrings, AreEmptyWithoutTheResourceLibrary)
{
    EXPECT_EQ(LoadResString(IDS_SOURCE_WAVE), "");
}

struct SourceCase {
    int kind, index, channel;
    BOOL withChannel;
    const char* name;
};

class SourceNames : public Names, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SourceNames, BuildTheSourceText)
{
    const SourceCase& c = GetParam();
    // Starting from "stale" shows that each case replaces the text rather than appending to it.
    std::string out = "stale";
    FormatStripSourceName(out, c.kind, c.index, c.channel, c.withChannel);
    EXPECT_EQ(out, c.name);
}

// Channel 0 and 1 add [L] and [R], while channel 2 adds empty brackets. Without the channel flag,
// kinds 0, 1 and 4 give empty text here, but kind 3 still gives "MIDI". Kind 5 gives the channel
// mark alone, and an unknown kind gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Table, SourceNames,
    ::testing::Values(SourceCase{4, 19, 1, TRUE, "User 19/20[R]"}, SourceCase{4, 0, 0, TRUE, "User 1/2[L]"},
                      SourceCase{4, 5, 2, TRUE, "User 5/6[]"}, SourceCase{4, 20, 0, FALSE, ""},
                      SourceCase{0, 2, 1, TRUE, "Analog 3"}, SourceCase{0, 4, 0, FALSE, ""},
                      SourceCase{6, 3, 0, TRUE, "Aux 4"}, SourceCase{1, 5, 0, FALSE, ""},
                      SourceCase{1, 1, 0, TRUE, "Digital 2[L]"}, SourceCase{2, 0, 1, TRUE, "Wave[R]"},
                      SourceCase{3, 7, 0, FALSE, "MIDI"}, SourceCase{5, 0, 0, TRUE, "[L]"},
                      SourceCase{-1, 0, 0, FALSE, ""}));

TEST_F(Names, EffectNameIds)
{
    // Effects 10, 11, 14 to 16 and 0xFFFF have no name string and give -1.
    const std::pair<WORD, int> table[] = {{0, 11231}, {1, 11232}, {2, 11297},  {3, 11237},  {4, 11380},
                                          {5, 11302}, {6, 11301}, {7, 11381},  {8, 11397},  {9, 11398},
                                          {10, -1},   {11, -1},   {12, 11399}, {13, 11400}, {14, -1},
                                          {15, -1},   {16, -1},   {0xFFFF, -1}};
    for (auto [effect, id] : table)
        EXPECT_EQ(GetEffectNameStringId(effect), id) << effect;
}

TEST_F(Names, EffectUsedByAStripSourceIsNamedByIt)
{
    FakeMixer mixer;
    mixer.inputs[{2, 0}] = {4, 3, 1}; // user source 3, right channel
    std::string out = "unchanged";
    // The call returns the effect's own number when that effect is in use. The channel set in the
    // usage does not appear in the text.
    EXPECT_EQ(DescribeEffectUsage(2, out, mixer), 2);
    EXPECT_EQ(out, "User 3/4");
    EXPECT_THAT(mixer.asked, ::testing::ElementsAre("count", "input-in-use 2 0", "usage 2 0 1"));
}

TEST_F(Names, EffectOnMonoStripsNamesTheirNumbers)
{
    FakeMixer mixer;
    mixer.inputs[{5, 0}] = {0, 0, 0};
    std::string out;
    EXPECT_EQ(DescribeEffectUsage(5, out, mixer), 5);
    EXPECT_EQ(out, "Mono 1");
    mixer.outputs[{5, 1}] = true;
    mixer.inputs[{5, 1}] = {0, 2, 0};
    // The same string is reused, so this call replaces "Mono 1" with the text built from both
    // inputs.
    EXPECT_EQ(DescribeEffectUsage(5, out, mixer), 5);
    EXPECT_EQ(out, "Mono 1+3");
}

TEST_F(Names, FreeOrUnknownEffectsLeaveTheTextAlone)
{
    FakeMixer mixer;
    std::string out = "before";
    EXPECT_EQ(DescribeEffectUsage(4, out, mixer), 4);
    EXPECT_EQ(out, "before");
    mixer.inputs[{16, 0}] = {3, 0, 0};
    // Effect 16 has an input set, yet it still gives 0xFFFF, because it is not below the count of
    // 16.
    EXPECT_EQ(DescribeEffectUsage(16, out, mixer), 0xFFFF); // the mixer has effects 0-15 only
    EXPECT_EQ(DescribeEffectUsage(17, out, mixer), 0xFFFF);
    EXPECT_EQ(out, "before");
}

struct RecordCase {
    // mode, a and b are what the fake mixer returns; index is the record-source index expected
    // from them.
    WORD mode, a, b, index;
};

class RecordSourceIndex : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordSourceIndex, MapsTheRecordSelection)
{
    FakeMixer mixer;
    mixer.recordMode = GetParam().mode;
    mixer.recordA = GetParam().a;
    mixer.recordB = GetParam().b;
    EXPECT_EQ(GetRecordSourceIndex(mixer), GetParam().index);
    // The caller passes 10 in *a and variant 0, and asks exactly once.
    EXPECT_THAT(mixer.asked, ::testing::ElementsAre("record 10 variant 0")); // asks for the source pair
}

// Mode 5 maps different (a, b) pairs to different indices, while modes 8 and 99 have no index and
// give 0xFFFF.
INSTANTIATE_TEST_SUITE_P(Table, RecordSourceIndex,
                         ::testing::Values(RecordCase{0, 0, 0, 0}, RecordCase{1, 0, 0, 1},
                                           RecordCase{2, 0, 0, 14}, RecordCase{3, 0, 0, 15},
                                           RecordCase{4, 3, 0, 5}, RecordCase{5, 0, 1, 10},
                                           RecordCase{5, 2, 3, 11}, RecordCase{5, 2, 2, 8},
                                           RecordCase{5, 1, 0, 7}, RecordCase{6, 1, 0, 13},
                                           RecordCase{7, 4, 0, 20}, RecordCase{8, 0, 0, 0xFFFF},
                                           RecordCase{99, 0, 0, 0xFFFF}));

} // namespace
