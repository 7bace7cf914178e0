/*
 * Packs an effect drag record into a fixed-size little-endian byte block for a private clipboard
 * format, and reads one back with shape checks only. Records are made with
 * MakeEffectsListDragRecord or MakeInsertDragRecord and then written. ReadEffectDragRecord, from
 * raw bytes or a global memory block, rejects wrong size, origin, effect and input range, in that
 * order. Engine-state checks are left to CheckEffectDragRecord.
 */
#include "mixer/surface/inserts/effect_drag_record.h"

#include <algorithm>
#include <cstring>

namespace {

// Five 16-bit words at even offsets 0 to 8, then the name field from 10 to the end of the block.
// The static_assert ties the layout to the block size.
constexpr std::size_t kEffectOffset = 0;
constexpr std::size_t kDetailOffset = 2;
constexpr std::size_t kStripTypeOffset = 4;
constexpr std::size_t kStripIndexOffset = 6;
constexpr std::size_t kOriginOffset = 8;
constexpr std::size_t kNameOffset = 10;
static_assert(kNameOffset + kEffectDragNameSize == kEffectDragRecordSize);

// The name of the private format; the same in every process of the user.
constexpr const char* kFormatName = "Zarn Mixer Effect Drag Record";

WORD ReadWord(const BYTE* bytes, std::size_t offset)
{
    // Little-endian whatever the host: bytes 0x34, 0x12 read as 0x1234.
    return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}

void PutWord(BYTE* bytes, std::size_t offset, WORD value)
{
    // The inverse of ReadWord: low byte first.
    bytes[offset] = static_cast<BYTE>(value & 0xFF);
    bytes[offset + 1] = static_cast<BYTE>(value >> 8);
}

// Copies text into a name field: at most the field less its terminator.
void CopyName(char* field, const char* text, std::size_t length)
{
    // Text longer than the field is cut to the field size less one. The rest of the field is
    // zeroed, so the name is always terminated and carries no leftover bytes.
    const std::size_t n = std::min(length, kEffectDragNameSize - 1);
    std::memcpy(field, text, n);
    std::memset(field + n, 0, kEffectDragNameSize - n);
}

} // namespace

const char* DescribeEffectDragCheck(EffectDragCheck check)
{
    // Static texts; "?" covers a value outside the enumeration.
    switch (check) {
    case EffectDragCheck::Valid: return "valid";
    case EffectDragCheck::WrongSize: return "wrong size";
    case EffectDragCheck::BadOrigin: return "bad origin";
    case EffectDragCheck::BadEffect: return "bad effect";
    case EffectDragCheck::BadInputs: return "bad inputs";
    case EffectDragCheck::NoEngine: return "no engine";
    case EffectDragCheck::UnknownStrip: return "unknown strip";
    case EffectDragCheck::StalePosition: return "stale position";
    case EffectDragCheck::WrongEffect: return "wrong effect";
    case EffectDragCheck::EffectUnavailable: return "effect unavailable";
    }
    return "?";
}

EffectDragRecord MakeEffectsListDragRecord(WORD effect, WORD whichInputs, const std::string& name)
{
    EffectDragRecord record;
    record.effect = effect;
    record.detail = whichInputs;
    record.origin = EffectDragFromEffectsList;
    // strlen stops at the first NUL, so an embedded NUL ends the name.
    CopyName(record.name, name.data(), std::strlen(name.c_str()));
    return record;
}

EffectDragRecord MakeInsertDragRecord(WORD effect, WORD position, WORD stripType, WORD stripIndex)
{
    EffectDragRecord record;
    record.effect = effect;
    record.detail = position;
    record.stripType = stripType;
    record.stripIndex = stripIndex;
    record.origin = EffectDragFromExistingInsert;
    return record;
}

std::array<BYTE, kEffectDragRecordSize> WriteEffectDragRecord(const EffectDragRecord& record)
{
    std::array<BYTE, kEffectDragRecordSize> bytes{};
    // A list record writes zero strip words and its name. An insert record's name bytes stay zero
    // from the zero-initialised array.
    const bool fromList = record.origin == EffectDragFromEffectsList;
    PutWord(bytes.data(), kEffectOffset, record.effect);
    PutWord(bytes.data(), kDetailOffset, record.detail);
    PutWord(bytes.data(), kStripTypeOffset, fromList ? 0 : record.stripType);
    PutWord(bytes.data(), kStripIndexOffset, fromList ? 0 : record.stripIndex);
    PutWord(bytes.data(), kOriginOffset, record.origin);
    if (fromList) {
        // Copied without its terminator; the array's zero bytes supply it.
        const std::size_t length = strnlen(record.name, kEffectDragNameSize - 1);
        std::memcpy(bytes.data() + kNameOffset, record.name, length);
    }
    return bytes;
}

EffectDragCheck ReadEffectDragRecord(const void* data, std::size_t size, EffectDragRecord* record)
{
    // A null pointer and any size but the exact block size are both reported as WrongSize.
    if (!data || size != kEffectDragRecordSize) return EffectDragCheck::WrongSize;
    const auto* bytes = static_cast<const BYTE*>(data);
    EffectDragRecord read;
    read.effect = ReadWord(bytes, kEffectOffset);
    read.detail = ReadWord(bytes, kDetailOffset);
    read.origin = ReadWord(bytes, kOriginOffset);
    if (read.origin != EffectDragFromEffectsList && read.origin != EffectDragFromExistingInsert)
        return EffectDragCheck::BadOrigin;
    // The effect is bounded only after the origin is known good, so the first failing check is the
    // one reported.
    if (read.effect >= kDraggableEffects) return EffectDragCheck::BadEffect;
    if (read.origin == EffectDragFromEffectsList) {
        // A list record must name at least one input, and the mask lies in 1 to 3, so 0 and 4 are
        // both rejected.
        if (read.detail < 1 || read.detail > 3) return EffectDragCheck::BadInputs;
        const char* name = reinterpret_cast<const char*>(bytes + kNameOffset);
        // strnlen is bounded by the whole field, so an unterminated name is read no further than
        // the field. CopyName then cuts it to size less one and terminates it.
        CopyName(read.name, name, strnlen(name, kEffectDragNameSize));
    } else {
        // Strip words are read only for insert records; a list record keeps the defaults.
        read.stripType = ReadWord(bytes, kStripTypeOffset);
        read.stripIndex = ReadWord(bytes, kStripIndexOffset);
    }
    // A null record makes this a check alone. Nothing is written unless every check passed.
    if (record) *record = read;
    return EffectDragCheck::Valid;
}

EffectDragCheck ReadEffectDragRecord(HGLOBAL block, EffectDragRecord* record)
{
    const std::size_t size = GlobalSize(block);
    // The size is checked before locking, so a block of the wrong size is never locked.
    if (size != kEffectDragRecordSize) return EffectDragCheck::WrongSize;
    const void* bytes = GlobalLock(block);
    // A block that cannot be locked is reported as WrongSize too.
    if (!bytes) return EffectDragCheck::WrongSize;
    const EffectDragCheck check = ReadEffectDragRecord(bytes, size, record);
    // The record is copied out of the locked bytes during the read, so nothing points into the
    // block after the unlock.
    GlobalUnlock(block);
    return check;
}

CLIPFORMAT EffectDragRecordFormat()
{
    // Registered once, on the first call, through the thread-safe initialisation of a
    // function-local static.
    static const CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormat(kFormatName));
    return format;
}

FORMATETC EffectDragRecordFormatEtc()
{
    // The record travels in global memory (TYMED_HGLOBAL), as content, with lindex -1 for all of
    // it.
    return FORMATETC{EffectDragRecordFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}
