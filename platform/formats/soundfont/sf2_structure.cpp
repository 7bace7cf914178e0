/*
 * Reads the structure of a SoundFont 2 bank through a stdio stream, whether it is opened from a
 * path or over bytes in memory; both entry points lead into ReadFrom. ReadFrom checks the RIFF
 * form, takes the top-level lists from ReadBankLists, requires an ifil of major version 2,
 * measures the sdta sub-chunks without reading them, and reads the whole pdta list into memory.
 * ReadPresetData then splits pdta into its nine sub-chunks, checks their indices, and follows each
 * preset's instruments to their samples to sum the bytes the preset plays. The output is cleared
 * on entry and again whenever the result is Malformed.
 */
#include "platform/formats/soundfont/sf2_structure.h"

#include "platform/formats/little_endian.h"
#include "platform/formats/riff_form.h"
#include "platform/formats/riff_source.h"
#include "platform/formats/soundfont/preset_header_chunk.h"
#include "platform/formats/soundfont/soundfont_lists.h"
#include "platform/os/safe_open.h"

#include <algorithm>
#include <memory>

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A bank's preset data is a few hundred kilobytes; far more is no bank.
constexpr std::uint64_t kMaxPresetDataBytes = 64ull << 20;
// The generator operators that name an instrument (in a preset zone) and a sample (in an
// instrument zone), and the bit of a sample header's type word that marks a ROM sample.
constexpr WORD kOperInstrument = 41;
constexpr WORD kOperSampleId = 53;
constexpr WORD kRomSample = 0x8000;

// The records of one pdta sub-chunk, the terminal record included.
struct Records {
    // Points into the pdta vector, so a Records is valid only while that vector lives.
    const std::uint8_t* data = nullptr;
    std::size_t count = 0;
    std::size_t size = 0;

    // No bounds check: each caller keeps i below count, which the index checks of ReadPresetData
    // make hold for every bag and generator index.
    const std::uint8_t* at(std::size_t i) const { return data + i * size; }
};

// The enumerators follow the order in which the sub-chunks must stand in pdta, and they index
// kShapes and the Records array alike.
enum SubChunk { kPhdr, kPbag, kPmod, kPgen, kInst, kIbag, kImod, kIgen, kShdr, kSubChunks };
struct SubChunkShape {
    const char* id;
    std::size_t record;
};
// Each sub-chunk's identifier and the size in bytes of one of its records.
constexpr SubChunkShape kShapes[kSubChunks] = {{"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                                               {"ibag", 4},  {"imod", 10}, {"igen", 4}, {"shdr", 46}};

// Only the first ifil counts, and it must be exactly 4 bytes whose first little-endian word is the
// major version. A missing INFO list or ifil, a failed walk or a wrong size gives Malformed; a
// major version other than 2, such as 1 for a SoundFont 1 bank, gives NotSf2.
Sf2ReadResult CheckVersion(RiffSource& src, const ListSpan& info)
{
    if (!info.present) return Sf2ReadResult::Malformed;
    bool seen = false, ok = true;
    WORD major = 0;
    const bool walked =
        WalkListChunks(src, info, [&](const std::uint8_t* id, std::uint64_t pos, std::uint32_t size) {
            if (seen || !IsFourCc(id, "ifil")) return true;
            seen = true;
            std::uint8_t data[4];
            ok = size == 4 && src.ReadAt(pos, data, 4);
            major = Le16(data);
            return true;
        });
    if (!walked || !seen || !ok) return Sf2ReadResult::Malformed;
    return major == 2 ? Sf2ReadResult::Ok : Sf2ReadResult::NotSf2;
}

// smpl holds 16-bit points, so points is its size halved, while bytes adds up smpl and sm24: an
// smpl of 1000 bytes and an sm24 of 500 give 500 points and 1500 bytes. A bank with no sdta list
// measures zero and passes.
bool MeasureSampleData(RiffSource& src, const ListSpan& sdta, std::uint64_t& bytes, std::uint64_t& points)
{
    bytes = points = 0;
    if (!sdta.present) return true;
    return WalkListChunks(src, sdta, [&](const std::uint8_t* id, std::uint64_t, std::uint32_t size) {
        if (IsFourCc(id, "smpl")) {
            points = size / 2;
            bytes += size;
        } else if (IsFourCc(id, "sm24")) {
            bytes += size;
        }
        return true;
    });
}

// Splits the pdta bytes into its nine sub-chunks, in the order the format
// fixes, each of whole records and at least its terminal one.
bool SplitPresetData(const std::vector<std::uint8_t>& pdta, Records (&out)[kSubChunks])
{
    std::size_t pos = 0;
    for (int i = 0; i < kSubChunks; ++i) {
        // pos never passes pdta.size(), so the subtraction cannot wrap. Sizes are taken as stored,
        // with no pad byte skipped, and bytes after shdr are ignored.
        if (pdta.size() - pos < 8 || !IsFourCc(pdta.data() + pos, kShapes[i].id)) return false;
        const std::uint32_t size = Le32(pdta.data() + pos + 4);
        pos += 8;
        // A zero size is refused so that every sub-chunk keeps its terminal record; a pbag of 12
        // bytes becomes 3 records of 4.
        if (size > pdta.size() - pos || size % kShapes[i].record != 0 || size == 0) return false;
        out[i] = Records{pdta.data() + pos, size / kShapes[i].record, kShapes[i].record};
        pos += size;
    }
    return true;
}

// Index `field` of every record of `owners` runs forward and ends within
// `targets` (whose last record is the terminal one).
bool IndicesHold(const Records& owners, std::size_t field, const Records& targets)
{
    // The terminal owner is checked too, and an index may name the terminal record of the targets.
    // With a pbag of 3 records, preset bag indices 0, 1, 2 hold, while 0, 2, 1 or 0, 3 fail. These
    // checks let ForEachGenerator read at(zone + 1) and at(g) within range.
    WORD previous = 0;
    for (std::size_t i = 0; i < owners.count; ++i) {
        const WORD index = Le16(owners.at(i) + field);
        if (index < previous || index >= targets.count) return false;
        previous = index;
    }
    return true;
}

// The generators of the zones of owner `i`, called back one by one (operator, amount).
template <class Visit>
void ForEachGenerator(const Records& owners, std::size_t bagField, std::size_t i, const Records& bags,
                      const Records& gens, Visit visit)
{
    // Owner i's zones run from its first bag up to, but not including, the next owner's first bag,
    // and each zone's generators run the same way to the next bag's first generator; i must stay
    // below count minus one. Each generator gives its operator at offset 0 and its amount at
    // offset 2.
    const WORD firstZone = Le16(owners.at(i) + bagField), endZone = Le16(owners.at(i + 1) + bagField);
    for (WORD zone = firstZone; zone < endZone; ++zone) {
        const WORD firstGen = Le16(bags.at(zone)), endGen = Le16(bags.at(zone + 1u));
        for (WORD g = firstGen; g < endGen; ++g)
            visit(Le16(gens.at(g)), Le16(gens.at(g) + 2));
    }
}

Sf2ReadResult ReadPresetData(const std::vector<std::uint8_t>& pdta, std::uint64_t smplPoints,
                             Sf2BankStructure& out)
{
    Records r[kSubChunks];
    if (!SplitPresetData(pdta, r)) return Sf2ReadResult::Malformed;
    // The numbers are byte offsets of the index fields: the bag index of a preset header at 24 and
    // of an instrument at 20, and a bag's generator index at 0 and modulator index at 2.
    if (!IndicesHold(r[kPhdr], 24, r[kPbag]) || !IndicesHold(r[kPbag], 0, r[kPgen]) ||
        !IndicesHold(r[kPbag], 2, r[kPmod]) || !IndicesHold(r[kInst], 20, r[kIbag]) ||
        !IndicesHold(r[kIbag], 0, r[kIgen]) || !IndicesHold(r[kIbag], 2, r[kImod]))
        return Sf2ReadResult::Malformed;

    const Records& shdr = r[kShdr];
    bool rom = false;
    // Offsets 20, 24 and 44 of a sample header hold start, end and type. A ROM sample is not held
    // against the sample data and only makes the result RomSamples. Any other sample needs start ≤
    // end ≤ the smpl points, which also keeps the byte sums below from wrapping.
    for (std::size_t s = 0; s + 1 < shdr.count; ++s) {
        const std::uint32_t start = Le32(shdr.at(s) + 20), end = Le32(shdr.at(s) + 24);
        if (Le16(shdr.at(s) + 44) & kRomSample) {
            rom = true;
        } else if (start > end || end > smplPoints) {
            return Sf2ReadResult::Malformed;
        }
    }

    // The samples each instrument plays.
    std::vector<std::vector<WORD>> instrumentSamples(r[kInst].count - 1);
    // A bad reference does not stop the walk. It only clears this flag, and Malformed is returned
    // once every preset has been read.
    bool references = true;
    for (std::size_t i = 0; i + 1 < r[kInst].count; ++i)
        ForEachGenerator(r[kInst], 20, i, r[kIbag], r[kIgen], [&](WORD oper, WORD amount) {
            if (oper != kOperSampleId) return;
            // An amount of count minus one names the terminal record. With three sample headers
            // (two samples plus the terminal one), amounts 0 and 1 are kept and 2 fails.
            if (amount + 1u >= shdr.count) references = false;
            else instrumentSamples[i].push_back(amount);
        });

    // Each preset gathers the samples of every instrument its zones name. It then sorts them and
    // drops duplicates, so a sample played by several zones or instruments is counted once.
    for (std::size_t p = 0; p + 1 < r[kPhdr].count; ++p) {
        std::vector<WORD> samples;
        ForEachGenerator(r[kPhdr], 24, p, r[kPbag], r[kPgen], [&](WORD oper, WORD amount) {
            if (oper != kOperInstrument) return;
            if (amount + 1u >= r[kInst].count) references = false;
            else samples.insert(samples.end(), instrumentSamples[amount].begin(), instrumentSamples[amount].end());
        });
        std::sort(samples.begin(), samples.end());
        samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
        const PresetHeaderEntry header = DecodePresetHeader(r[kPhdr].at(p));
        Sf2PresetInfo info{header.bank, header.preset, std::string(header.Name()), 0};
        // ROM samples add nothing; a sample from point 100 to point 600 adds 2 × 500 = 1000 bytes.
        for (WORD s : samples)
            if (!(Le16(shdr.at(s) + 44) & kRomSample))
                info.sampleBytes += 2ull * (Le32(shdr.at(s) + 24) - Le32(shdr.at(s) + 20));
        out.presets.push_back(std::move(info));
    }
    if (!references) return Sf2ReadResult::Malformed;
    // RomSamples still comes with the presets filled in.
    return rom ? Sf2ReadResult::RomSamples : Sf2ReadResult::Ok;
}

Sf2ReadResult ReadFrom(std::FILE* file, Sf2BankStructure& out)
{
    out = Sf2BankStructure{};
    RiffSource src(file);
    std::uint8_t header[12];
    // A failed 12-byte read or any other RIFF form gives NotSf2, while a SoundFont form whose
    // lists do not hold gives Malformed.
    if (!src.ReadAt(0, header, sizeof header) ||
        RiffFormOf(std::span<const BYTE>(header, sizeof header)) != RiffForm::SoundFont)
        return Sf2ReadResult::NotSf2;
    BankLists lists;
    if (!ReadBankLists(src, lists)) return Sf2ReadResult::Malformed;
    if (const Sf2ReadResult version = CheckVersion(src, lists.info); version != Sf2ReadResult::Ok) return version;
    std::uint64_t points = 0;
    if (!MeasureSampleData(src, lists.sdta, out.sampleDataBytes, points)) return Sf2ReadResult::Malformed;
    // ReadBankLists succeeds only with a pdta list, whose span begins after its 4-byte type, so
    // end is never below begin. The cap keeps a size taken from the file from causing a huge
    // allocation.
    const std::uint64_t pdtaBytes = lists.pdta.end - lists.pdta.begin;
    std::vector<std::uint8_t> pdta;
    if (pdtaBytes > kMaxPresetDataBytes || !src.ReadBlock(lists.pdta.begin, pdtaBytes, pdta))
        return Sf2ReadResult::Malformed;
    const Sf2ReadResult result = ReadPresetData(pdta, points, out);
    // Callers never see presets of a bank that failed; Ok and RomSamples keep them.
    if (result == Sf2ReadResult::Malformed) out = Sf2BankStructure{};
    return result;
}

} // namespace

Sf2ReadResult ReadSf2Structure(const std::filesystem::path& path, Sf2BankStructure& out)
{
    // Cleared before opening, so CannotOpen leaves out empty. FilePtr closes the stream on every
    // return.
    out = Sf2BankStructure{};
    // Only a regular file opens, and a FIFO or device never holds the reader.
    FilePtr file(OpenFileStream(path, false, "rb"), &std::fclose);
    if (!file) return Sf2ReadResult::CannotOpen;
    return ReadFrom(file.get(), out);
}

Sf2ReadResult ReadSf2StructureFromBytes(std::span<const BYTE> bytes, Sf2BankStructure& out)
{
    out = Sf2BankStructure{};
    // An empty span is answered NotSf2 without opening a stream.
    if (bytes.empty()) return Sf2ReadResult::NotSf2;
    // The stream is opened for reading only, so the bytes are not written through the cast.
    FilePtr file(fmemopen(const_cast<BYTE*>(bytes.data()), bytes.size(), "rb"), &std::fclose);
    if (!file) return Sf2ReadResult::CannotOpen;
    return ReadFrom(file.get(), out);
}
