/*
 * Writes a version record as a flat block and reads values back out of such a block in place.
 * EncodeVersionRecord lays out the block, and BlockWalker reads it in the same order. Header,
 * Translations and Tables share one reader, so they must be called in that order.
 * DecodeVersionRecord and Query both drive the walker: Decode rebuilds the record, and Query hands
 * back offsets into the caller's copy. The file functions pull the block out of an ELF resource
 * section, check it by decoding it, and copy it out.
 */
#include "platform/resources/version_info.h"

#include "platform/base/ascii.h"
#include "platform/os/errors.h"
#include "platform/resources/byte_io.h"
#include "platform/resources/elf_section.h"
#include "platform/resources/typed_resource.h"

#include <cstring>

// Block layout (little-endian, every part 4-byte aligned from the block start):
//   total size u32, "ZVI1", VS_FIXEDFILEINFO;
//   translation count u32, translations u32 each;
//   table count u32, then per table: key units u16 (with NUL), value count
//   u16, key UTF-16 with NUL; per value: name units u16, text units u16,
//   text UTF-8 bytes u16 (each with NUL), 0 u16, the name (UTF-16), the text
//   (UTF-16) and the text (UTF-8), each NUL-terminated and aligned.

using resources_detail::SetResourceError;

namespace {

const BYTE kMagic[4] = {'Z', 'V', 'I', '1'};
// The size word (4 bytes) plus the magic (4 bytes) put VS_FIXEDFILEINFO at offset 8.
constexpr std::size_t kFixedAt = 8;
// Caps the translation and table counts before any loop runs on them.
constexpr std::size_t kMaxEntries = 4096;

// The unit count written before the text must be text.size() + 1 to match the NUL written here;
// padding follows up to the next 4-byte boundary.
void WriteUnits(ByteWriter& w, WStringView text)
{
    for (WCHAR c : text)
        w.U16(c);
    w.U16(0);
    w.AlignTo(4);
}

// One value found in a block, as offsets into it.
struct Located {
    // Byte offset from the block's start, so it is valid in any copy of the block.
    std::size_t at = 0;
    // Bytes for the fixed info and the translations; UTF-16 units or UTF-8 bytes, NUL included,
    // for a string.
    std::size_t length = 0;
};

// Walks a block checking every size against it; calls visit for each string
// value with (key, name, wide text place, UTF-8 text place) until it answers true.
class BlockWalker {
  public:
    explicit BlockWalker(std::span<const BYTE> block) : r_(block), block_(block) {}

    // Must run first. The declared total must equal the span's length exactly, so a block with
    // bytes before or after it fails.
    bool Header(VS_FIXEDFILEINFO* fixed)
    {
        DWORD total = r_.U32();
        auto magic = r_.Bytes(4);
        if (!r_.Ok() || total != block_.size() || std::memcmp(magic.data(), kMagic, 4) != 0) return false;
        auto f = r_.Bytes(sizeof(VS_FIXEDFILEINFO));
        if (!r_.Ok()) return false;
        if (fixed) std::memcpy(fixed, f.data(), sizeof *fixed);
        return true;
    }
    bool Translations(Located* place, std::vector<DWORD>* values)
    {
        DWORD count = r_.U32();
        if (count > kMaxEntries) return false;
        // The place is taken before the values are read, so it points at the first DWORD: with 2
        // translations it covers 8 bytes.
        if (place) *place = {r_.Position(), std::size_t(count) * 4};
        for (DWORD i = 0; i < count; ++i) {
            DWORD v = r_.U32();
            if (values) values->push_back(v);
        }
        return r_.Ok();
    }
    template <typename Visit> bool Tables(Visit visit)
    {
        DWORD tables = r_.U32();
        if (tables > kMaxEntries) return false;
        for (DWORD t = 0; t < tables && r_.Ok(); ++t) {
            WORD keyUnits = r_.U16();
            WORD count = r_.U16();
            WString key = Units(keyUnits);
            for (WORD v = 0; v < count && r_.Ok(); ++v) {
                WORD nameUnits = r_.U16();
                WORD textUnits = r_.U16();
                WORD utf8Bytes = r_.U16();
                // The fourth word of a value's header is skipped without being checked.
                r_.U16();
                WString name = Units(nameUnits);
                // Both text places are taken before their reads, and their lengths include the
                // NUL: "1.0" gives 4 units.
                Located wide{r_.Position(), textUnits};
                WString text = Units(textUnits);
                Located utf8{r_.Position(), utf8Bytes};
                auto bytes = r_.Bytes(utf8Bytes);
                // The UTF-8 text must be at least one byte long and end in a NUL byte.
                if (r_.Ok() && (utf8Bytes == 0 || bytes.back() != 0)) r_.Fail();
                Align();
                // visit sees only values that passed every check. A true answer stops the walk
                // early and returns true with the reader left mid-block.
                if (r_.Ok() && visit(key, name, text, wide, utf8)) return true;
            }
        }
        // A walk that completes succeeds only if nothing follows the last table.
        return r_.Ok() && r_.AtEnd();
    }
    bool Ok() const { return r_.Ok(); }

  private:
    // `units` UTF-16 units of which the last is the NUL; the text without it.
    WString Units(WORD units)
    {
        WString text;
        for (WORD i = 0; i < units && r_.Ok(); ++i)
            text.push_back(r_.U16());
        // The last unit must be the NUL, and a count of 0 fails, since even an empty text needs
        // its NUL.
        if (units == 0 || (r_.Ok() && text.back() != 0)) r_.Fail();
        if (r_.Ok()) text.pop_back();
        Align();
        return text;
    }
    void Align()
    {
        // The reader runs over the whole block, so alignment is from the block's start: at
        // position 10, two bytes are skipped unread.
        if (r_.Position() % 4) r_.Bytes(4 - r_.Position() % 4);
    }

    ByteReader r_;
    std::span<const BYTE> block_;
};

bool SameName(WStringView a, WStringView b)
{
    // Lowercases only ASCII, so "versionINFO" matches "VersionInfo" but non-ASCII letters must
    // match exactly.
    return AsciiLower(WideToUtf8(a)) == AsciiLower(WideToUtf8(b));
}

// The block of a filled buffer: its size is its first word, capped.
std::optional<std::span<const BYTE>> BlockOf(const void* block)
{
    if (!block) return std::nullopt;
    DWORD total = 0;
    std::memcpy(&total, block, 4);
    // The first word is the size and must cover at least the header (8 + 52 = 60 bytes) and no
    // more than kMaxVersionBlock; the span then takes that many bytes of the caller's buffer.
    if (total < kFixedAt + sizeof(VS_FIXEDFILEINFO) || total > kMaxVersionBlock) return std::nullopt;
    return std::span<const BYTE>(static_cast<const BYTE*>(block), total);
}

// Empty parts are dropped: both "" and "\" give no parts, and "\VarFileInfo\Translation" gives
// two.
std::vector<WString> SplitPath(WStringView path)
{
    std::vector<WString> parts;
    WString part;
    for (WCHAR c : path) {
        if (c == u'\\') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

BOOL Query(const void* blockStart, WStringView subBlock, bool wide, void** buffer, UINT* length)
{
    auto block = BlockOf(blockStart);
    if (!block || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto answer = [&](Located place) {
        *buffer = const_cast<BYTE*>(block->data() + place.at);
        if (length) *length = static_cast<UINT>(place.length);
        return TRUE;
    };
    std::vector<WString> parts = SplitPath(subBlock);
    BlockWalker walker(*block);
    if (!walker.Header(nullptr)) return FALSE;
    // No parts means the fixed info: offset 8, 52 bytes.
    if (parts.empty()) return answer({kFixedAt, sizeof(VS_FIXEDFILEINFO)});
    Located translations;
    if (!walker.Translations(&translations, nullptr)) return FALSE;
    if (parts.size() == 2 && SameName(parts[0], u"VarFileInfo") && SameName(parts[1], u"Translation"))
        return answer(translations);
    // Any other path must have three parts, the first being StringFileInfo; the second is matched
    // against the table key, the third against the value name.
    if (parts.size() != 3 || !SameName(parts[0], u"StringFileInfo")) return FALSE;
    Located found;
    bool hit = false;
    walker.Tables([&](const WString& key, const WString& name, const WString&, Located w, Located u) {
        hit = SameName(key, parts[1]) && SameName(name, parts[2]);
        // The W form gets the UTF-16 text's place, counted in units; the A form gets the UTF-8
        // text's place, counted in bytes.
        if (hit) found = wide ? w : u;
        return hit;
    });
    // This also covers a walk that stopped on damage before any match was found.
    if (!hit) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    return answer(found);
}

} // namespace

std::vector<BYTE> EncodeVersionRecord(const VersionRecord& record)
{
    ByteWriter w;
    // Patched once everything is written, so the total includes the final padding; Header compares
    // it with the block's length.
    w.U32(0); // total size, patched below
    w.Bytes(kMagic);
    // Writes the fixed info as 13 DWORDs starting at its first field; this relies on the 52-byte,
    // padding-free layout that the header asserts.
    const DWORD* fixed = &record.fixed.dwSignature;
    for (std::size_t i = 0; i < sizeof(VS_FIXEDFILEINFO) / 4; ++i)
        w.U32(fixed[i]);
    w.U32(static_cast<DWORD>(record.translations.size()));
    for (DWORD t : record.translations)
        w.U32(t);
    w.U32(static_cast<DWORD>(record.tables.size()));
    for (const VersionStringTable& table : record.tables) {
        // Counts include the NUL: the key "040904B0" is written as 9.
        w.U16(static_cast<WORD>(table.key.size() + 1));
        w.U16(static_cast<WORD>(table.values.size()));
        WriteUnits(w, table.key);
        for (const auto& [name, text] : table.values) {
            std::string utf8 = WideToUtf8(text);
            w.U16(static_cast<WORD>(name.size() + 1));
            w.U16(static_cast<WORD>(text.size() + 1));
            // For non-ASCII text the UTF-8 byte count differs from the UTF-16 unit count, so each
            // is stored apart.
            w.U16(static_cast<WORD>(utf8.size() + 1));
            w.U16(0);
            WriteUnits(w, name);
            WriteUnits(w, text);
            for (char c : utf8)
                w.U8(static_cast<BYTE>(c));
            w.U8(0);
            w.AlignTo(4);
        }
    }
    w.PatchU32(0, static_cast<DWORD>(w.Size()));
    return w.Take();
}

// Walks the whole block; the visitor always answers false, so Tables reaches the end and checks
// that nothing trails.
std::optional<VersionRecord> DecodeVersionRecord(std::span<const BYTE> block, std::string* why)
{
    VersionRecord record;
    BlockWalker walker(block);
    bool ok =
        block.size() <= kMaxVersionBlock && walker.Header(&record.fixed) &&
        walker.Translations(nullptr, &record.translations) &&
        walker.Tables([&](const WString& key, const WString& name, const WString& text, Located, Located) {
            // Values are grouped into a table whenever the key changes. A table that has no values
            // never reaches the visitor, so it does not appear in the decoded record.
            if (record.tables.empty() || record.tables.back().key != key) record.tables.push_back({key, {}});
            record.tables.back().values.emplace_back(name, text);
            return false;
        });
    // The signature is checked only after the layout has passed.
    if (!ok || record.fixed.dwSignature != kFixedFileInfoSignature) {
        *why = "version block damaged";
        return std::nullopt;
    }
    return record;
}

namespace {

// The version block of a module file, checked.
std::optional<std::vector<BYTE>> VersionBlockOfFile(const char* path)
{
    if (!path || !*path) {
        SetResourceError(ERROR_INVALID_PARAMETER, "no file name");
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        SetResourceError(ERROR_FILE_NOT_FOUND, std::string(path) + ": no such file");
        return std::nullopt;
    }
    std::string why;
    bool missing = false;
    // `missing` tells a file with no resource section (DATA_NOT_FOUND) apart from a damaged one
    // (FAILED).
    auto section = ReadElfSection(path, kResourceSectionName, resource_format::kMaxImageSize, &why, &missing);
    if (!section) {
        SetResourceError(missing ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_RESOURCE_FAILED,
                         std::string(path) + ": " + why);
        return std::nullopt;
    }
    auto image = ResourceImage::Open(*section, &why);
    if (!image) {
        SetResourceError(ERROR_RESOURCE_FAILED, std::string(path) + ": " + why);
        return std::nullopt;
    }
    // Only version record 1 in the default language is looked up.
    const ResourceEntry* entry = image->Find({}, RT_VERSION, 1, kDefaultResourceLanguage);
    if (!entry) {
        SetResourceError(ERROR_RESOURCE_TYPE_NOT_FOUND, std::string(path) + ": no version record");
        return std::nullopt;
    }
    // Decoded only as a check, so any block handed out has passed the same checks that Query's
    // walker applies.
    if (!DecodeVersionRecord(entry->payload, &why)) {
        SetResourceError(ERROR_RESOURCE_FAILED, std::string(path) + ": " + why);
        return std::nullopt;
    }
    return std::vector<BYTE>(entry->payload.begin(), entry->payload.end());
}

} // namespace

// Reads and checks the file on each call, and GetFileVersionInfoA reads it again, so both calls
// see the file as it is at that moment.
DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle)
{
    if (handle) *handle = 0;
    auto block = VersionBlockOfFile(path);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoA(const char* path, DWORD, DWORD size, void* data)
{
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto block = VersionBlockOfFile(path);
    if (!block) return FALSE;
    // A 300-byte block needs size of at least 300; nothing is copied on failure.
    if (size < block->size()) {
        SetResourceError(ERROR_INSUFFICIENT_BUFFER, "version block does not fit the buffer");
        return FALSE;
    }
    std::memcpy(data, block->data(), block->size());
    return TRUE;
}

BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* length)
{
    // A null path becomes empty, which asks for the fixed info; string answers point at the UTF-8
    // text.
    return Query(block, Utf8ToWide(subBlock ? subBlock : ""), false, buffer, length);
}

BOOL VerQueryValueW(const void* block, const WCHAR* subBlock, void** buffer, UINT* length)
{
    // A null path becomes an empty view, which also gives the fixed info; string answers point at
    // the UTF-16 text.
    return Query(block, subBlock ? WStringView(subBlock) : WStringView(), true, buffer, length);
}

std::optional<VersionRecord> LoadVersionRecord(HINSTANCE module)
{
    // The version record is always resource id 1.
    return resources_detail::LoadTyped(module, 1, RT_VERSION, "version record", DecodeVersionRecord);
}
