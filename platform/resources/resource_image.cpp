/*
 * Reads and writes the resource image described in the header. ResourceImageWriter collects keyed
 * payloads through Add. Finish then sorts them by (type name, type, id, language), lays out the
 * header, the entry table and the 8-byte-aligned payloads, and patches in an FNV-1a checksum of
 * everything after the header. ResourceImage::Open checks that same layout once, entry by entry,
 * and keeps spans into the caller's bytes, so Find can binary-search the sorted entries with no
 * further bounds checks. Both sides apply NormalizeResourceTypeName to named types, so a name
 * written through Add matches the same name looked up through Find.
 */
#include "platform/resources/resource_image.h"

#include "platform/resources/byte_io.h"

#include <algorithm>
#include <tuple>

namespace fmt = resource_format;

namespace {

const char kMagic[4] = {'Z', 'R', 'S', 'C'};

// The sort key of an entry (the name by reference, the numbers by value).
std::tuple<const std::string&, UINT, UINT, WORD> Order(const std::string& name, UINT type, UINT id,
                                                       WORD language)
{
    // Comparing these tuples compares name first, then type, id and language. The writer's sort,
    // Open's strict-order check and Find's binary search all use this one key, so they agree on a
    // single order.
    return {name, type, id, language};
}

// Always returns false, so writer methods can return its result directly. why may be null, and
// then the message is dropped.
bool Fail(std::string* why, std::string text)
{
    if (why) *why = std::move(text);
    return false;
}

} // namespace

DWORD resource_format::Checksum(std::span<const BYTE> bytes)
{
    // This is the FNV-1a offset basis. Each byte is XORed in and then multiplied by the FNV prime,
    // modulo 2^32 through unsigned wraparound.
    DWORD h = 2166136261u;
    for (BYTE b : bytes) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

std::optional<std::string> NormalizeResourceTypeName(std::string_view name)
{
    // A name needs 1 to 11 characters so that the 12-byte field keeps a NUL. Example: "typelib"
    // becomes "TYPELIB", while "my type" fails at the space; any byte at or below ' ' or above '~'
    // fails too.
    if (name.empty() || name.size() >= fmt::kTypeNameSize) return std::nullopt;
    std::string out;
    for (char c : name) {
        if (c <= ' ' || c > '~') return std::nullopt;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

std::optional<ResourceImage> ResourceImage::Open(std::span<const BYTE> image, std::string* why)
{
    if (image.size() < fmt::kHeaderSize) {
        Fail(why, "resource image shorter than its header");
        return std::nullopt;
    }
    // Reads the header fields in stored order; the two reserved words after the checksum are never
    // read.
    ByteReader header(image.first(fmt::kHeaderSize));
    auto magic = header.Bytes(4);
    WORD version = header.U16();
    WORD headerSize = header.U16();
    DWORD count = header.U32();
    DWORD totalSize = header.U32();
    DWORD dataOffset = header.U32();
    DWORD checksum = header.U32();
    if (!std::equal(magic.begin(), magic.end(), kMagic) || version != fmt::kFormatVersion ||
        headerSize != fmt::kHeaderSize) {
        Fail(why, "not a resource image of a known format");
        return std::nullopt;
    }
    // The section may carry padding after the image (alignment, sanitizer
    // red zones); it must never be shorter than the image.
    if (totalSize < fmt::kHeaderSize || totalSize > image.size() || totalSize > fmt::kMaxImageSize) {
        Fail(why, "resource image of " + std::to_string(totalSize) + " bytes does not fit its section of " +
                      std::to_string(image.size()) + " bytes (truncated?)");
        return std::nullopt;
    }
    // From here on the trailing padding is dropped, so the checksum and every payload span cover
    // only the image itself.
    image = image.first(totalSize);
    // The table of count 32-byte entries must end before the data starts. With 2 entries it ends
    // at 32 + 2 * 32 = 96, so a dataOffset below 96 is refused. count is widened to size_t so the
    // product cannot overflow, and the cap on count is tested first.
    if (count > fmt::kMaxEntries || dataOffset < fmt::kHeaderSize + std::size_t(count) * fmt::kEntrySize ||
        dataOffset > totalSize) {
        Fail(why, "resource entry table does not fit the image");
        return std::nullopt;
    }
    // The sum covers the entry table and the payloads but not the header, so the checksum field is
    // outside what it sums.
    if (fmt::Checksum(image.subspan(fmt::kHeaderSize)) != checksum) {
        Fail(why, "resource image damaged (checksum mismatch)");
        return std::nullopt;
    }
    ResourceImage result;
    result.entries_.reserve(count);
    // The table check above guarantees that this span fits, so the table reader never runs past
    // the image.
    ByteReader table(image.subspan(fmt::kHeaderSize, std::size_t(count) * fmt::kEntrySize));
    for (DWORD i = 0; i < count; ++i) {
        auto nameBytes = table.Bytes(fmt::kTypeNameSize);
        ResourceEntry e;
        // strnlen stops at the first NUL or at 12 bytes. A length of 12 means there was no NUL,
        // and that is refused just below.
        e.typeName.assign(reinterpret_cast<const char*>(nameBytes.data()),
                          strnlen(reinterpret_cast<const char*>(nameBytes.data()), fmt::kTypeNameSize));
        e.type = table.U32();
        e.id = table.U32();
        e.language = table.U16();
        // Skips the reserved word.
        table.U16();
        DWORD offset = table.U32();
        DWORD size = table.U32();
        std::string entryName = "resource entry " + std::to_string(i);
        // A named entry must carry type 0 and be stored exactly as NormalizeResourceTypeName would
        // produce it, so that Find's normalized key can match it byte for byte.
        if (e.typeName.size() == fmt::kTypeNameSize || (!e.typeName.empty() && e.type != 0) ||
            (!e.typeName.empty() && NormalizeResourceTypeName(e.typeName) != e.typeName)) {
            Fail(why, entryName + " has a malformed type");
            return std::nullopt;
        }
        // offset is checked against totalSize before totalSize - offset is formed, so the
        // subtraction cannot wrap. Example: with totalSize 200 and offset 192, size 8 passes and
        // size 9 fails. The alignment test keeps every payload 8-byte aligned from the image
        // start.
        if (offset < dataOffset || offset % fmt::kPayloadAlignment || offset > totalSize ||
            size > totalSize - offset || size > fmt::kMaxPayloadSize) {
            Fail(why, entryName + " (id " + std::to_string(e.id) + ", " + std::to_string(size) +
                          " bytes at " + std::to_string(offset) + ") lies outside the image data");
            return std::nullopt;
        }
        // The span points into the caller's bytes, so those bytes must outlive the returned image.
        e.payload = image.subspan(offset, size);
        if (!result.entries_.empty()) {
            const ResourceEntry& p = result.entries_.back();
            // Each key must be strictly greater than the one before it, which refuses both
            // unsorted and repeated entries with one comparison.
            if (!(Order(p.typeName, p.type, p.id, p.language) <
                  Order(e.typeName, e.type, e.id, e.language))) {
                Fail(why, entryName + " is out of order or repeated");
                return std::nullopt;
            }
        }
        result.entries_.push_back(std::move(e));
    }
    return result;
}

const ResourceEntry* ResourceImage::Find(std::string_view typeName, UINT type, UINT id, WORD language) const
{
    // An empty name means a numeric type. A non-empty name is normalized so lookups ignore case,
    // and a name that could never be stored yields no match.
    auto name = typeName.empty() ? std::optional<std::string>("") : NormalizeResourceTypeName(typeName);
    if (!name) return nullptr;
    // Named entries are stored with type 0, so the caller's type number is ignored for them.
    if (!name->empty()) type = 0;
    // Language 0 is the smallest possible, so lower_bound lands on the first entry of this type
    // and id whatever its language. The int argument only satisfies lower_bound's signature.
    auto first = std::lower_bound(entries_.begin(), entries_.end(), 0, [&](const ResourceEntry& e, int) {
        return Order(e.typeName, e.type, e.id, e.language) < Order(*name, type, id, WORD(0));
    });
    const ResourceEntry* any = nullptr;
    // Walks the run of entries that share name, type and id. These are in ascending language
    // order, so the fallback is the lowest language stored.
    for (auto it = first; it != entries_.end() && it->typeName == *name && it->type == type && it->id == id;
         ++it) {
        if (it->language == language) return &*it;
        if (!any) any = &*it;
    }
    return any;
}

bool ResourceImageWriter::Add(const ResourceKey& key, std::vector<BYTE> payload, std::string* why)
{
    // Works on a copy, so the caller's key is untouched and the normalized name is what gets
    // stored and compared.
    ResourceKey k = key;
    if (!k.typeName.empty()) {
        auto name = NormalizeResourceTypeName(k.typeName);
        if (!name)
            return Fail(why, "resource type name \"" + k.typeName + "\" is not 1-11 plain ASCII characters");
        k.typeName = *name;
        // A named type always stores type 0, which matches what Open demands.
        k.type = 0;
    }
    if (payload.size() > fmt::kMaxPayloadSize)
        return Fail(why, "resource " + std::to_string(k.id) + " is " + std::to_string(payload.size()) +
                             " bytes, above the cap of " + std::to_string(fmt::kMaxPayloadSize));
    // Keys are compared after normalization, so "registry" and "REGISTRY" with the same id and
    // language collide.
    for (const Pending& p : resources_) {
        if (Order(p.key.typeName, p.key.type, p.key.id, p.key.language) ==
            Order(k.typeName, k.type, k.id, k.language))
            return Fail(why, "resource id " + std::to_string(k.id) + " defined twice for its type");
    }
    resources_.push_back({std::move(k), std::move(payload)});
    return true;
}

UINT ResourceImageWriter::NextFreeId(UINT type) const
{
    UINT next = 1;
    // Only numeric-type entries count, across all their languages. Example: ids 1 and 4 of that
    // type give 5.
    for (const Pending& p : resources_)
        if (p.key.typeName.empty() && p.key.type == type && p.key.id >= next) next = p.key.id + 1;
    return next;
}

std::optional<std::vector<BYTE>> ResourceImageWriter::Finish(std::string* why) const
{
    if (resources_.size() > fmt::kMaxEntries) {
        Fail(why, "too many resources for one module");
        return std::nullopt;
    }
    // Sorts pointers so the pending payloads are not moved, giving the order that Open requires.
    std::vector<const Pending*> sorted;
    for (const Pending& p : resources_)
        sorted.push_back(&p);
    std::sort(sorted.begin(), sorted.end(), [](const Pending* a, const Pending* b) {
        return Order(a->key.typeName, a->key.type, a->key.id, a->key.language) <
               Order(b->key.typeName, b->key.type, b->key.id, b->key.language);
    });
    // Payloads start after the entry table, rounded up to 8. Example: 3 entries give 32 + 3 * 32 =
    // 128, which is already aligned.
    std::size_t dataOffset = fmt::kHeaderSize + sorted.size() * fmt::kEntrySize;
    dataOffset = (dataOffset + fmt::kPayloadAlignment - 1) / fmt::kPayloadAlignment * fmt::kPayloadAlignment;
    std::size_t offset = dataOffset;
    std::vector<std::size_t> offsets;
    for (const Pending* p : sorted) {
        offsets.push_back(offset);
        // Each payload takes its size rounded up to 8, so a 5-byte payload at 128 puts the next
        // one at 136. The cap is checked after every payload.
        offset += (p->payload.size() + fmt::kPayloadAlignment - 1) / fmt::kPayloadAlignment *
                  fmt::kPayloadAlignment;
        if (offset > fmt::kMaxImageSize) {
            Fail(why, "resources exceed the image cap of " + std::to_string(fmt::kMaxImageSize) + " bytes");
            return std::nullopt;
        }
    }
    // An empty image still has a payload area of one alignment unit, so the
    // section is never empty and keeps its place in the module.
    std::size_t total = std::max(offset, dataOffset + fmt::kPayloadAlignment);

    ByteWriter w;
    w.Bytes(std::span<const BYTE>(reinterpret_cast<const BYTE*>(kMagic), 4));
    w.U16(fmt::kFormatVersion);
    w.U16(static_cast<WORD>(fmt::kHeaderSize));
    w.U32(static_cast<DWORD>(sorted.size()));
    w.U32(static_cast<DWORD>(total));
    w.U32(static_cast<DWORD>(dataOffset));
    w.U32(0); // checksum, patched below
    // The two reserved header words.
    w.U32(0);
    w.U32(0);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const ResourceKey& k = sorted[i]->key;
        BYTE name[fmt::kTypeNameSize] = {};
        // Add limits a name to 11 characters, so the zero-filled array always keeps a NUL.
        std::copy(k.typeName.begin(), k.typeName.end(), name);
        w.Bytes(name);
        w.U32(k.type);
        w.U32(k.id);
        w.U16(k.language);
        w.U16(0);
        w.U32(static_cast<DWORD>(offsets[i]));
        w.U32(static_cast<DWORD>(sorted[i]->payload.size()));
    }
    for (const Pending* p : sorted) {
        // Moves the write position to the next 8-byte boundary, which is where the offsets
        // computed above put each payload.
        w.AlignTo(fmt::kPayloadAlignment);
        w.Bytes(p->payload);
    }
    // Pads out the last payload's rounded size, or an empty image's one-unit payload area, so the
    // byte count equals the total written in the header.
    while (w.Size() < total)
        w.U8(0);
    std::vector<BYTE> image = w.Take();
    // Summed only after every byte is written, then stored little-endian at offset 20, inside the
    // header the sum skips.
    DWORD sum = fmt::Checksum(std::span<const BYTE>(image).subspan(fmt::kHeaderSize));
    for (int i = 0; i < 4; ++i)
        image[fmt::kChecksumOffset + i] = static_cast<BYTE>(sum >> (8 * i));
    return image;
}
