// The record panel's tables (every record mode and source: the source index
// of a selection, the pictures of each source, the selection of each menu
// command) and the stereo-mix strip's routing tables.

#include "mixer/surface/master/record_sources.h"
#include "mixer/surface/master/stereo_mix_routing.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each row gives a mode, a and b, and the source index expected from them, or -1 where no source
// matches. Traced from the rows: mode 0 gives 0 whatever a and b are, so (0, 7, 9) is 0. Mode 4
// with a from 0 to 3 gives 2 to 5, and a 4 gives -1. Mode 5 needs one of the listed pairs, so (5,
// 0, 1) is 10 while (5, 1, 2) is -1. Modes 8, 9, 11 and 25 name no source.
TEST(RecordSources, EverySelectionNamesItsSourceAndNothingElseDoes)
{
    const struct {
        WORD mode, a, b;
        int index;
    } rows[] = {
        {0, 0, 0, 0},  {0, 7, 9, 0},   {1, 0, 0, 1},   {2, 0, 0, 14}, {3, 0, 0, 15}, {4, 0, 0, 2},
        {4, 3, 0, 5},  {4, 4, 0, -1},  {5, 0, 0, 6},   {5, 1, 1, 7},  {5, 2, 2, 8},  {5, 3, 3, 9},
        {5, 0, 1, 10}, {5, 2, 3, 11},  {5, 1, 2, -1},  {5, 4, 4, -1}, {5, 3, 2, -1}, {6, 0, 0, 12},
        {6, 1, 0, 13}, {6, 2, 0, -1},  {7, 0, 0, 16},  {7, 4, 0, 20}, {7, 5, 0, -1}, {8, 0, 0, -1},
        {9, 0, 0, -1}, {11, 0, 0, -1}, {25, 0, 1, -1},
    };
    // The streamed mode, a and b name the failing row, since every row shares one EXPECT.
    for (const auto& row : rows)
        EXPECT_EQ(RecordSourceOfSelection(row.mode, row.a, row.b), row.index)
            << row.mode << " " << row.a << " " << row.b;
}

TEST(RecordSources, EachSourceHasItsPictures)
{
    // There is one row per source index, 21 rows in all. The third picture is 0 for every source
    // except indices 1 to 5 and 14, so only those sources carry a third image.
    const RecordSourcePictures expected[kRecordSourceCount] = {
        {4265, 4264, 0},    {4254, 4255, 4256}, {4244, 4242, 4243}, {4247, 4245, 4246}, {4248, 4250, 4249},
        {4251, 4253, 4252}, {4308, 4307, 0},    {4310, 4309, 0},    {4314, 4316, 0},    {4313, 4315, 0},
        {4305, 4306, 0},    {4311, 4312, 0},    {4301, 4300, 0},    {4303, 4302, 0},    {4296, 4295, 4297},
        {4299, 4298, 0},    {173, 172, 0},      {180, 181, 0},      {182, 183, 0},      {185, 186, 0},
        {188, 187, 0},
    };
    // Each index is compared to its whole row, so a swap of two pictures within a row fails as
    // well.
    for (int index = 0; index < kRecordSourceCount; ++index)
        EXPECT_EQ(RecordSourcePicturesOf(index), expected[index]) << index;
    // The indices just outside the table, -1 and kRecordSourceCount, must give an empty result
    // rather than a row, which makes this the lookup's range check.
    EXPECT_FALSE(RecordSourcePicturesOf(-1));
    EXPECT_FALSE(RecordSourcePicturesOf(kRecordSourceCount));
}

TEST(RecordSources, EachMenuCommandSelectsItsSource)
{
    // Each row is a menu command, the selection it should produce and the source index that
    // selection leads to.
    const struct {
        UINT command;
        RecordSelection selection;
        int index;
    } rows[] = {
        {32808, {1, 0, 0}, 1},  {32810, {4, 0, 0}, 2},  {32811, {4, 1, 0}, 3},  {32812, {4, 2, 0}, 4},
        {32813, {4, 3, 0}, 5},  {32814, {0, 0, 0}, 0},  {33032, {5, 0, 0}, 6},  {33033, {5, 1, 1}, 7},
        {33034, {5, 2, 2}, 8},  {33035, {5, 3, 3}, 9},  {33036, {5, 0, 1}, 10}, {33037, {5, 2, 3}, 11},
        {33038, {6, 0, 0}, 12}, {33039, {6, 1, 0}, 13}, {33040, {3, 0, 0}, 15}, {33041, {2, 0, 0}, 14},
        {33042, {7, 0, 0}, 16}, {33043, {7, 1, 0}, 17}, {33044, {7, 2, 0}, 18}, {33045, {7, 3, 0}, 19},
        {33046, {7, 4, 0}, 20},
    };
    // Each command is checked twice: once for the selection it maps to, and once for whether that
    // selection leads back through RecordSourceOfSelection to the row's index. The command table
    // and the selection table must therefore agree. Source 15 comes from 33040 and source 14 from
    // 33041, so the commands do not run in index order.
    for (const auto& row : rows) {
        const std::optional<RecordSelection> selection = RecordSelectionOfCommand(row.command);
        // ASSERT ends the test at the first unmapped command, because the following lines
        // dereference the optional.
        ASSERT_TRUE(selection) << row.command;
        EXPECT_EQ(*selection, row.selection) << row.command;
        EXPECT_EQ(RecordSourceOfSelection(selection->mode, selection->a, selection->b), row.index)
            << row.command;
    }
    // Commands of the range that select no source: the record outputs,
    // help and the ids between the sources.
    for (UINT command : {32809u, 32815u, 33031u, 33047u, 33061u, 33066u, 32879u})
        EXPECT_FALSE(RecordSelectionOfCommand(command)) << command;
}

TEST(StereoMixRouting, TheButtonNamesTheOutputsTheEngineReports)
{
    // Each row holds the engine's routed flag, its digital flag, the left output and the multi-out
    // flag, and the text id the routing button should use. A text id of 0 means no text.
    const struct {
        BOOL routed, digital;
        WORD left;
        BOOL multiOut;
        UINT text;
    } rows[] = {
        {FALSE, FALSE, 0, FALSE, IDS_ROUTED_NOWHERE},
        {FALSE, TRUE, 2, TRUE, IDS_ROUTED_NOWHERE},
        {TRUE, TRUE, 0, FALSE, IDS_STEREO_DIGITAL_OUT_1},
        {TRUE, TRUE, 2, FALSE, IDS_STEREO_DIGITAL_OUT_3},
        {TRUE, TRUE, 2, TRUE, IDS_STEREO_MULTI_DIGITAL_OUT_3},
        {TRUE, TRUE, 4, TRUE, 0},
        {TRUE, FALSE, 0, FALSE, IDS_MENU_ANALOG_OUT_1},
        {TRUE, FALSE, 2, FALSE, IDS_STEREO_ANALOG_OUT_3},
        {TRUE, FALSE, 4, TRUE, IDS_STEREO_ANALOG_OUT_5},
        {TRUE, FALSE, 1, FALSE, 0},
        {TRUE, FALSE, 0xFFFF, FALSE, 0},
    };
    // Traced from the rows: when routed is FALSE, nothing else matters. Analog left 4 gives the
    // Out 5 text whatever multiOut is, while digital left 2 picks the multi-digital text only when
    // multiOut is TRUE. Analog left 0 reuses the menu's text id. An odd left (1), 0xFFFF and
    // digital left 4 all give 0.
    for (const auto& row : rows)
        EXPECT_EQ(StereoRoutingTextId(row.routed, row.digital, row.left, row.multiOut), row.text)
            << row.routed << row.digital << " " << row.left << " " << row.multiOut;
}

TEST(StereoMixRouting, EachOutputCommandRoutesItsPairAndEachPairHasItsItems)
{
    // Each row maps an output command to its digital flag and its left and right outputs. Both
    // 32788 and 33067 route the same digital pair, 2/3.
    const struct {
        UINT command;
        int digital;
        WORD left, right;
    } rows[] = {{32786, 0, 0, 1}, {32787, 1, 0, 1}, {32788, 1, 2, 3},
                {33067, 1, 2, 3}, {33068, 0, 2, 3}, {33069, 0, 4, 5}};
    for (const auto& row : rows) {
        const std::optional<StereoOutputRoute> route = StereoOutputRouteOf(row.command);
        ASSERT_TRUE(route) << row.command;
        EXPECT_EQ(route->digital, row.digital) << row.command;
        EXPECT_EQ(route->left, row.left) << row.command;
        EXPECT_EQ(route->right, row.right) << row.command;
    }
    // The not-routed and record-mix commands route no pair, so both return an empty result.
    EXPECT_FALSE(StereoOutputRouteOf(ID_STEREO_NOWHERE));
    EXPECT_FALSE(StereoOutputRouteOf(ID_STEREO_RECORD_MIX));
    // StereoMenuPositionsOfPair lists the menu positions that show a pair. Digital left 2 appears
    // at two positions, 5 then 1, and ElementsAre checks that order too. Pairs without any item,
    // digital 4 and analog 6, give an empty list.
    EXPECT_THAT(StereoMenuPositionsOfPair(FALSE, 0), ElementsAre(0));
    EXPECT_THAT(StereoMenuPositionsOfPair(FALSE, 2), ElementsAre(2));
    EXPECT_THAT(StereoMenuPositionsOfPair(FALSE, 4), ElementsAre(3));
    EXPECT_THAT(StereoMenuPositionsOfPair(TRUE, 0), ElementsAre(4));
    EXPECT_THAT(StereoMenuPositionsOfPair(TRUE, 2), ElementsAre(5, 1));
    EXPECT_THAT(StereoMenuPositionsOfPair(TRUE, 4), IsEmpty());
    EXPECT_THAT(StereoMenuPositionsOfPair(FALSE, 6), IsEmpty());
}

} // namespace
