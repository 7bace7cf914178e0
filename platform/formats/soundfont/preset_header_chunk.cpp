#include "platform/formats/soundfont/preset_header_chunk.h"

#include "platform/formats/little_endian.h"
#include "platform/formats/riff_source.h"
#include "platform/os/safe_open.h"

#include <cstring>
#include <memory>
#include <optional>

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

struct ChunkPlace {
    std::uint64_t dataPos;
    std::uint32_t size;
};

// The first sub-chunk of the list called id. A sub-chunk that claims more
// than the list has left ends the search as "not there", and so does a short
// read.
std::optional<ChunkPlace> FindChunkInList(RiffSource& src, const ListSpan& list, const char* id)
{
    std::optional<ChunkPlace> found;
    WalkListChunks(src, list, [&](const std::uint8_t* header, std::uint64_t dataPos, std::uint32_t size) {
        if (!IsFourCc(header, id)) return true;
        found = ChunkPlace{dataPos, size};
        return false;
    });
    return found;
}

// The chunk called id in one of the top-level lists. The first top-level
// header that is not a "LIST", or a list that overruns the file, ends the
// search.
std::optional<ChunkPlace> FindChunk(RiffSource& src, const char* id)
{
    BYTE header[12];
    if (!src.ReadAt(0, header, sizeof header) || !IsFourCc(header, "RIFF")) return std::nullopt;
    for (std::uint64_t pos = sizeof header;;) {
        if (!src.ReadAt(pos, header, sizeof header) || !IsFourCc(header, "LIST")) return std::nullopt;
        const std::uint32_t size = Le32(header + 4);
        if (size < 4 || !src.Fits(pos + 8, size)) return std::nullopt;
        const ListSpan list{true, pos + sizeof header, pos + 8 + static_cast<std::uint64_t>(size)};
        if (auto found = FindChunkInList(src, list, id)) return found;
        pos += 8 + static_cast<std::uint64_t>(size);
    }
}

void ReadFrom(std::FILE* file, std::vector<PresetHeaderEntry>& list)
{
    RiffSource src(file);
    const auto phdr = FindChunk(src, "phdr");
    if (!phdr || phdr->size < kPresetHeaderBytes) return;
    std::vector<std::uint8_t> buffer;
    if (!src.ReadBlock(phdr->dataPos, phdr->size, buffer)) return;
    list.clear();
    // Every whole record but the last, which is the terminal one.
    const std::size_t records = buffer.size() / kPresetHeaderBytes;
    for (std::size_t i = 0; i + 1 < records; ++i)
        list.push_back(DecodePresetHeader(buffer.data() + i * kPresetHeaderBytes));
}

} // namespace

std::string_view PresetHeaderEntry::Name() const
{
    return std::string_view(name, strnlen(name, sizeof name));
}

PresetHeaderEntry DecodePresetHeader(const BYTE* record)
{
    PresetHeaderEntry entry{};
    std::memcpy(entry.name, record, sizeof entry.name);
    // Bytes behind the first zero belong to no name.
    const std::size_t length = strnlen(entry.name, sizeof entry.name);
    std::memset(entry.name + length, 0, sizeof entry.name - length);
    entry.preset = Le16(record + 20);
    entry.bank = Le16(record + 22);
    return entry;
}

void ReadPresetHeaderChunk(const std::string& path, std::vector<PresetHeaderEntry>& list)
{
    FilePtr file(OpenFileStream(path, false, "rb"), &std::fclose);
    if (file) ReadFrom(file.get(), list);
}

void ReadPresetHeaderChunk(std::span<const BYTE> bytes, std::vector<PresetHeaderEntry>& list)
{
    if (bytes.empty()) return;
    // A read-only stream over the caller's bytes: the same reading as a file's.
    FilePtr file(fmemopen(const_cast<BYTE*>(bytes.data()), bytes.size(), "rb"), &std::fclose);
    if (file) ReadFrom(file.get(), list);
}
