/*
 * Translates between the record menu's commands, the engine's record selection (mode, a, b), the
 * 0-20 source index and the source button's pictures. A menu command goes through
 * RecordSelectionOfCommand to a selection, RecordSourceOfSelection turns the selection into an
 * index, and RecordSourcePicturesOf turns the index into bitmaps. For example, ID_RECORD_USER_56
 * gives {7, 2, 0}, then 16 + 2 = 18, then the USER_56 pictures. All three functions are lookups
 * over constant data with no shared state.
 */
#include "mixer/surface/master/record_sources.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"

#include <array>

namespace {

// The array is indexed directly by source index, so the rows must stay in index order 0-20; a
// disabled picture of 0 means the source has none.
constexpr std::array<RecordSourcePictures, kRecordSourceCount> kPictures{{
    {IDB_RECORD_NONE, IDB_RECORD_NONE_PRESSED, 0},
    {IDB_RECORD_MIX, IDB_RECORD_MIX_PRESSED, IDB_RECORD_MIX_DISABLED},
    {IDB_RECORD_AUX_1, IDB_RECORD_AUX_1_PRESSED, IDB_RECORD_AUX_1_DISABLED},
    {IDB_RECORD_AUX_2, IDB_RECORD_AUX_2_PRESSED, IDB_RECORD_AUX_2_DISABLED},
    {IDB_RECORD_AUX_3, IDB_RECORD_AUX_3_PRESSED, IDB_RECORD_AUX_3_DISABLED},
    {IDB_RECORD_AUX_4, IDB_RECORD_AUX_4_PRESSED, IDB_RECORD_AUX_4_DISABLED},
    {IDB_RECORD_INPUT_1, IDB_RECORD_INPUT_1_PRESSED, 0},
    {IDB_RECORD_INPUT_2, IDB_RECORD_INPUT_2_PRESSED, 0},
    {IDB_RECORD_INPUT_3, IDB_RECORD_INPUT_3_PRESSED, 0},
    {IDB_RECORD_INPUT_4, IDB_RECORD_INPUT_4_PRESSED, 0},
    {IDB_RECORD_INPUTS_12, IDB_RECORD_INPUTS_12_PRESSED, 0},
    {IDB_RECORD_INPUTS_34, IDB_RECORD_INPUTS_34_PRESSED, 0},
    {IDB_RECORD_DIGITAL_12, IDB_RECORD_DIGITAL_12_PRESSED, 0},
    {IDB_RECORD_DIGITAL_34, IDB_RECORD_DIGITAL_34_PRESSED, 0},
    {IDB_RECORD_WAVE, IDB_RECORD_WAVE_PRESSED, IDB_RECORD_WAVE_DISABLED},
    {IDB_RECORD_MIDI, IDB_RECORD_MIDI_PRESSED, 0},
    {IDB_RECORD_USER_12, IDB_RECORD_USER_12_PRESSED, 0},
    {IDB_RECORD_USER_34, IDB_RECORD_USER_34_PRESSED, 0},
    {IDB_RECORD_USER_56, IDB_RECORD_USER_56_PRESSED, 0},
    {IDB_RECORD_USER_78, IDB_RECORD_USER_78_PRESSED, 0},
    {IDB_RECORD_USER_910, IDB_RECORD_USER_910_PRESSED, 0},
}};

// The source modes of the engine's record selection.
constexpr WORD kModeNone = 0;
constexpr WORD kModeRecordMix = 1;
constexpr WORD kModeWave = 2;
constexpr WORD kModeMidi = 3;
constexpr WORD kModeAuxBus = 4;
constexpr WORD kModeAnalog = 5;
constexpr WORD kModeDigitalPair = 6;
constexpr WORD kModeUserPair = 7;

struct CommandRow {
    UINT command;
    RecordSelection selection;
};

// Rows follow the menu, not the index order. A single analog input repeats its input in a and b
// (input 2 is {5, 1, 1}), which is how RecordSourceOfSelection tells it from a pair.
constexpr CommandRow kCommands[] = {
    {ID_RECORD_MIX, {kModeRecordMix, 0, 0}},
    {ID_RECORD_AUX_1, {kModeAuxBus, 0, 0}},
    {ID_RECORD_AUX_2, {kModeAuxBus, 1, 0}},
    {ID_RECORD_AUX_3, {kModeAuxBus, 2, 0}},
    {ID_RECORD_AUX_4, {kModeAuxBus, 3, 0}},
    {ID_RECORD_NONE, {kModeNone, 0, 0}},
    {ID_RECORD_INPUT_1, {kModeAnalog, 0, 0}},
    {ID_RECORD_INPUT_2, {kModeAnalog, 1, 1}},
    {ID_RECORD_INPUT_3, {kModeAnalog, 2, 2}},
    {ID_RECORD_INPUT_4, {kModeAnalog, 3, 3}},
    {ID_RECORD_INPUTS_12, {kModeAnalog, 0, 1}},
    {ID_RECORD_INPUTS_34, {kModeAnalog, 2, 3}},
    {ID_RECORD_DIGITAL_12, {kModeDigitalPair, 0, 0}},
    {ID_RECORD_DIGITAL_34, {kModeDigitalPair, 1, 0}},
    {ID_RECORD_MIDI, {kModeMidi, 0, 0}},
    {ID_RECORD_WAVE, {kModeWave, 0, 0}},
    {ID_RECORD_USER_12, {kModeUserPair, 0, 0}},
    {ID_RECORD_USER_34, {kModeUserPair, 1, 0}},
    {ID_RECORD_USER_56, {kModeUserPair, 2, 0}},
    {ID_RECORD_USER_78, {kModeUserPair, 3, 0}},
    {ID_RECORD_USER_910, {kModeUserPair, 4, 0}},
};

} // namespace

int RecordSourceOfSelection(WORD mode, WORD a, WORD b)
{
    switch (mode) {
    case kModeNone: return 0;
    case kModeRecordMix: return 1;
    case kModeWave: return 14;
    case kModeMidi: return 15;
    // Buses 0-3 land on indexes 2-5; a is an unsigned WORD, so only the upper bound needs a check.
    case kModeAuxBus: return a <= 3 ? 2 + a : kNoRecordSource;
    case kModeAnalog:
        // A single input needs a == b: {5, 2, 2} gives 6 + 2 = 8, while a pair the table does not
        // list, such as {5, 1, 2}, falls through to kNoRecordSource.
        if (a == b && a <= 3) return 6 + a;
        if (a == 0 && b == 1) return 10;
        if (a == 2 && b == 3) return 11;
        return kNoRecordSource;
    case kModeDigitalPair: return a <= 1 ? 12 + a : kNoRecordSource;
    case kModeUserPair: return a <= 4 ? 16 + a : kNoRecordSource;
    default: return kNoRecordSource;
    }
}

std::optional<RecordSourcePictures> RecordSourcePicturesOf(int index)
{
    // The range check comes before the cast, so a negative index never reaches the array.
    if (index < 0 || index >= kRecordSourceCount) return std::nullopt;
    return kPictures[static_cast<std::size_t>(index)];
}

std::optional<RecordSelection> RecordSelectionOfCommand(UINT command)
{
    // A linear scan of the 21 rows; the first matching row wins, and an unknown command yields
    // nullopt.
    for (const CommandRow& row : kCommands)
        if (row.command == command) return row.selection;
    return std::nullopt;
}
