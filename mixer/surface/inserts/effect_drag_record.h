#pragma once
// EffectDragRecord: what an effect drag carries from where it starts (the
// effects list, or an insert panel of an insert popup) to where it drops (a
// strip's insert button, an aux bus button, an insert popup). The record is
// a fixed 270-byte little-endian block in a global memory block, offered in
// a clipboard format of the mixer's own (EffectDragRecordFormat), so text
// dragged from another program is never taken for a record:
//
// | offset | type     | field      | origin 0 EffectsList      | origin 1 ExistingInsert     |
// |--------|----------|------------|---------------------------|-----------------------------|
// | 0      | u16      | effect     | the dragged EffectId      | the inserted EffectId       |
// | 2      | u16      | detail     | free inputs: bit 0, bit 1 | the insert's chain position |
// | 4      | u16      | stripType  | 0                         | StripType of its strip      |
// | 6      | u16      | stripIndex | 0                         | index of its strip          |
// | 8      | u16      | origin     | 0                         | 1                           |
// | 10     | char[260]| name       | the list row's text       | empty                       |
//
// The reader takes any bytes (a block may come from anywhere): it checks the
// size, the origin, the effect and, for origin 0, the inputs word, and never
// reads past the block or past the name field. What only the engine can say
// (the strip and the insert are still there, the effect still free) is
// checked at the drop (effect_drag_check.h). UI thread; no state.

#include "platform/base/types.h"
#include "platform/win/transfer/ole_dragdrop.h"

#include <array>
#include <cstddef>
#include <string>

inline constexpr std::size_t kEffectDragRecordSize = 270;
inline constexpr std::size_t kEffectDragNameSize = 260;
// Effects a record can name: the 16 DSP effects.
inline constexpr WORD kDraggableEffects = 16;

enum EffectDragOrigin : WORD {
    EffectDragFromEffectsList = 0,
    EffectDragFromExistingInsert = 1,
};

struct EffectDragRecord {
    WORD effect = 0;
    // Origin 0: which inputs of the effect are free (bit 0 input 0, bit 1
    // input 1). Origin 1: the insert's position in its chain.
    WORD detail = 0;
    WORD stripType = 0;  // origin 1 only
    WORD stripIndex = 0; // origin 1 only
    WORD origin = EffectDragFromEffectsList;
    // Origin 0 only; always NUL-terminated within the field.
    char name[kEffectDragNameSize] = {};
};

// Why a record is refused, or Valid.
enum class EffectDragCheck {
    Valid,
    WrongSize,         // the block is not 270 bytes
    BadOrigin,         // neither 0 nor 1
    BadEffect,         // effect 16 or above
    BadInputs,         // origin 0 with an inputs word other than 1, 2, 3
    NoEngine,          // nothing to check it against
    UnknownStrip,      // origin 1: no such strip type or index
    StalePosition,     // origin 1: the chain has no insert at the position
    WrongEffect,       // origin 1: another effect sits at the position now
    EffectUnavailable, // origin 0: none of the recorded inputs is free now
};
const char* DescribeEffectDragCheck(EffectDragCheck check);

// A record from the effects list: effect, its free inputs and the row's
// text (cut to 259 bytes).
EffectDragRecord MakeEffectsListDragRecord(WORD effect, WORD whichInputs, const std::string& name);
// A record of an insert at `position` of the chain of strip (type, index).
EffectDragRecord MakeInsertDragRecord(WORD effect, WORD position, WORD stripType, WORD stripIndex);

// The 270 bytes of a record; the fields its origin does not use are zero.
std::array<BYTE, kEffectDragRecordSize> WriteEffectDragRecord(const EffectDragRecord& record);
// Reads `size` bytes at `bytes` (null with size 0 is allowed) into *record
// when they form a record; *record is untouched unless Valid comes back.
EffectDragCheck ReadEffectDragRecord(const void* bytes, std::size_t size, EffectDragRecord* record);
// The same for a global memory block (locked and unlocked here); an unknown
// handle is WrongSize.
EffectDragCheck ReadEffectDragRecord(HGLOBAL block, EffectDragRecord* record);

// The mixer's private clipboard format of the record (registered once).
CLIPFORMAT EffectDragRecordFormat();
// The FORMATETC under which the record is offered and asked for.
FORMATETC EffectDragRecordFormatEtc();
