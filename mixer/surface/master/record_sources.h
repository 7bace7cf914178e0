#pragma once
// The record panel's tables: the record source index (0 none, 1 record mix,
// 2-5 aux bus 0-3, 6-9 analog input 0-3, 10 and 11 analog pairs 1/2 and
// 3/4, 12 and 13 digital pairs, 14 Wave, 15 MIDI, 16-20 user source pairs
// 0-4) a record selection names, the source button's pictures for each
// index, and the selection each source command of the record menu makes.
// Plain functions over constant tables.

#include "platform/base/types.h"

#include <optional>

constexpr int kRecordSourceCount = 21;
constexpr int kNoRecordSource = -1;

// A record selection: the source mode (0-9, without the output variant)
// with its two values.
struct RecordSelection {
    WORD mode = 0;
    WORD a = 0;
    WORD b = 0;
    bool operator==(const RecordSelection&) const = default;
};

// The source index of a selection; kNoRecordSource when the table has none
// (a mode above 7, a bus above 3, an unequal single input, ...).
int RecordSourceOfSelection(WORD mode, WORD a, WORD b);

// The source button's bitmap resources (0: none).
struct RecordSourcePictures {
    int normal = 0;
    int pressed = 0;
    int disabled = 0;
    bool operator==(const RecordSourcePictures&) const = default;
};
// Index 0-20; nullopt for any other.
std::optional<RecordSourcePictures> RecordSourcePicturesOf(int index);

// What a record source command of menu 197 (32808-33046) selects; nullopt
// for a command that selects no source.
std::optional<RecordSelection> RecordSelectionOfCommand(UINT command);
