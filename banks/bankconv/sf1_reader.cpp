/*
 * Reads a SoundFont 1 bank into the bank model. ReadSf1Bank clears the model, ReadLists finds the
 * INFO and pdta lists, CheckInfo checks INFO, and ReadPresetData walks the pdta sub-chunks in
 * their fixed order, passing each to ReadPresetDataChunk. The phdr, inst and shdr sub-chunks size
 * the preset, instrument and sample lists. Bag sub-chunks then split their records into zones of
 * owners already read, and generator sub-chunks split theirs into those zones. Each sub-chunk's
 * size is checked against its list's end before its data is read.
 */
#include "banks/bankconv/sf1_reader.h"

#include "banks/bankconv/bank_lists.h"
#include "platform/formats/little_endian.h"
#include "platform/formats/riff_source.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Record sizes in bytes; a sub-chunk whose data is not a whole multiple of its record size is
// rejected.
constexpr std::uint32_t kPresetRecord = 38;
constexpr std::uint32_t kInstrumentRecord = 22;
constexpr std::uint32_t kBagRecord = 4;
constexpr std::uint32_t kGeneratorRecord = 4;
constexpr std::uint32_t kModulatorRecord = 6;
constexpr std::uint32_t kSampleRecord = 16;

// Copies the text up to the first zero byte; the remaining bytes keep their zero
// value-initialisation. For example, "ab", a zero and then garbage gives "ab" followed by 18
// zeros.
BankName NameField(const std::uint8_t* p)
{
    BankName name{};
    // The search is limited to 20 bytes, so a field with no zero byte is taken whole.
    const void* zero = std::memchr(p, 0, name.size());
    const std::size_t length = zero ? static_cast<const std::uint8_t*>(zero) - p : name.size();
    std::memcpy(name.data(), p, length);
    return name;
}

// Checks an INFO list: the data of its "ifil" sub-chunk must read 1 (1.00),
// and every sub-chunk must be one that SoundFont 2 carries on. The list's data
// lies at [begin, end).
ConvertStatus CheckInfo(RiffSource& src, std::uint64_t begin, std::uint64_t end)
{
    std::uint64_t pos = begin;
    while (pos < end) {
        std::uint8_t header[8];
        // Testing end - pos < 8 first keeps end - pos - 8 in the next check from wrapping.
        if (end - pos < 8 || !src.ReadAt(pos, header, 8)) return CONVERT_BAD_CHUNK;
        const std::uint32_t size = Le32(header + 4);
        // Comparing size with the room left avoids overflow from pos + 8 + size. For example, with
        // end 120 and a header at 100, the room is 12, so a size of 13 fails.
        if (size > end - pos - 8) return CONVERT_BAD_CHUNK;
        if (const ConvertStatus status = CheckInfoSubChunk(header, size); status != CONVERT_OK) return status;
        if (IsFourCc(header, "ifil")) {
            std::uint8_t version[4];
            if (!src.ReadAt(pos + 8, version, 4)) return CONVERT_BAD_CHUNK;
            // The four bytes are read as one little-endian value, so 1 means a 16-bit major
            // version of 1 followed by a minor version of 0.
            if (Le32(version) != 1) return CONVERT_BAD_VERSION;
        }
        pos += 8 + static_cast<std::uint64_t>(size);
    }
    return CONVERT_OK;
}

// Gives each owner (preset or instrument) its zones from the bag records:
// owner i takes as many records as its bag index is below the next owner's,
// the last owner one; records are taken in order until they run out.
template <class Owner>
ConvertStatus AssignBags(std::vector<Owner>& owners, const std::vector<std::uint8_t>& data)
{
    const std::uint32_t count = static_cast<std::uint32_t>(data.size() / kBagRecord);
    for (std::size_t i = 0; i < owners.size(); ++i) {
        // An index equal to count is allowed: an owner that starts at the end of the records gets
        // no zones.
        if (owners[i].bagIndex > count) return CONVERT_BAD_CHUNK;
        if (i > 0 && owners[i].bagIndex < owners[i - 1].bagIndex) return CONVERT_BAD_CHUNK;
    }
    std::uint32_t next = 0;
    // Records are consumed from 0 in order, whatever the first owner's bagIndex. With bag indices
    // 0, 2 and 5 and 6 records, owner 0 takes records 0 and 1, owner 1 takes 2 to 4, and the last
    // takes 5.
    for (std::size_t i = 0; i < owners.size() && next < count; ++i) {
        const std::uint32_t want =
            i + 1 < owners.size() ? std::uint32_t(owners[i + 1].bagIndex - owners[i].bagIndex) : 1;
        for (std::uint32_t k = 0; k < want && next < count; ++k, ++next)
            owners[i].zones.push_back(ZoneNode{Le16(&data[next * kBagRecord]), {}});
    }
    return CONVERT_OK;
}

// Gives each zone its generators: a zone takes as many records as its
// generator index is below the next zone's (across owners), the last zone one.
template <class Owner>
ConvertStatus AssignGenerators(std::vector<Owner>& owners, const std::vector<std::uint8_t>& data)
{
    const std::uint32_t count = static_cast<std::uint32_t>(data.size() / kGeneratorRecord);
    // Zones are flattened across owners, so a zone's generators end where the next zone begins,
    // even in the next owner. The pointers stay valid because no zone list grows while they are in
    // use.
    std::vector<ZoneNode*> zones;
    for (auto& owner : owners)
        for (auto& zone : owner.zones)
            zones.push_back(&zone);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (zones[i]->generatorIndex > count) return CONVERT_BAD_CHUNK;
        if (i > 0 && zones[i]->generatorIndex < zones[i - 1]->generatorIndex) return CONVERT_BAD_CHUNK;
    }
    std::uint32_t next = 0;
    // With zone generator indices 0, 3 and 3 and 4 records, zone 0 takes records 0 to 2, zone 1
    // takes none, and the last zone takes record 3.
    for (std::size_t i = 0; i < zones.size() && next < count; ++i) {
        const std::uint32_t want =
            i + 1 < zones.size() ? std::uint32_t(zones[i + 1]->generatorIndex - zones[i]->generatorIndex) : 1;
        for (std::uint32_t k = 0; k < want && next < count; ++k, ++next) {
            const std::uint8_t* rec = &data[next * kGeneratorRecord];
            zones[i]->generators.push_back(GeneratorNode{Le16(rec), Le16(rec + 2)});
        }
    }
    return CONVERT_OK;
}

// One pdta sub-chunk by its identifier.
ConvertStatus ReadPresetDataChunk(const std::uint8_t* id, const std::vector<std::uint8_t>& data,
                                  Sf1BankModel& bank)
{
    // Rejects data that is not a whole number of records and stores the record count. Bag,
    // generator and modulator counts go straight into the bank's count fields.
    const auto records = [&](std::uint32_t recordSize, std::uint32_t& count) {
        if (data.size() % recordSize != 0) return false;
        count = static_cast<std::uint32_t>(data.size() / recordSize);
        return true;
    };
    std::uint32_t count = 0;
    if (IsFourCc(id, "phdr")) {
        // At least the terminal preset record must be present.
        if (!records(kPresetRecord, count) || count == 0) return CONVERT_BAD_CHUNK;
        bank.presets.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* rec = &data[i * kPresetRecord];
            PresetNode& p = bank.presets[i];
            p.name = NameField(rec);
            // After the 20-byte name come three 16-bit fields at offsets 20, 22 and 24, then three
            // 32-bit fields ending at byte 38.
            p.preset = Le16(rec + 20);
            p.bank = Le16(rec + 22);
            p.bagIndex = Le16(rec + 24);
            p.library = Le32(rec + 26);
            p.genre = Le32(rec + 30);
            p.morphology = Le32(rec + 34);
        }
        return CONVERT_OK;
    }
    if (IsFourCc(id, "inst")) {
        if (!records(kInstrumentRecord, count) || count == 0) return CONVERT_BAD_CHUNK;
        bank.instruments.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* rec = &data[i * kInstrumentRecord];
            bank.instruments[i].name = NameField(rec);
            bank.instruments[i].bagIndex = Le16(rec + 20);
        }
        return CONVERT_OK;
    }
    if (IsFourCc(id, "pbag")) {
        if (!records(kBagRecord, bank.pbagCount)) return CONVERT_BAD_CHUNK;
        return AssignBags(bank.presets, data);
    }
    if (IsFourCc(id, "ibag")) {
        if (!records(kBagRecord, bank.ibagCount)) return CONVERT_BAD_CHUNK;
        return AssignBags(bank.instruments, data);
    }
    if (IsFourCc(id, "pgen")) {
        if (!records(kGeneratorRecord, bank.pgenCount)) return CONVERT_BAD_CHUNK;
        return AssignGenerators(bank.presets, data);
    }
    if (IsFourCc(id, "igen")) {
        if (!records(kGeneratorRecord, bank.igenCount)) return CONVERT_BAD_CHUNK;
        return AssignGenerators(bank.instruments, data);
    }
    // Modulator records are only counted; their contents are not kept.
    if (IsFourCc(id, "pmod"))
        return records(kModulatorRecord, bank.pmodCount) ? CONVERT_OK : CONVERT_BAD_CHUNK;
    if (IsFourCc(id, "imod"))
        return records(kModulatorRecord, bank.imodCount) ? CONVERT_OK : CONVERT_BAD_CHUNK;
    if (IsFourCc(id, "shdr")) {
        if (!records(kSampleRecord, count)) return CONVERT_BAD_CHUNK;
        bank.samples.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* rec = &data[i * kSampleRecord];
            bank.samples[i] = Sf1SampleHeader{Le32(rec), Le32(rec + 4), Le32(rec + 8), Le32(rec + 12)};
        }
        return CONVERT_OK;
    }
    // Only reached for an identifier outside the nine handled above.
    return CONVERT_BAD_CHUNK;
}

// The pdta list's sub-chunks, which fill [begin, end) exactly, each at most
// once and in the order the format prescribes: zones are given to the presets
// and instruments already read, and generators to the zones, so a bag or
// generator sub-chunk ahead of its owners would lose them.
ConvertStatus ReadPresetData(RiffSource& src, std::uint64_t begin, std::uint64_t end, Sf1BankModel& bank)
{
    // The list order is the required sub-chunk order; its positions double as the indices checked
    // below.
    static const char* const kNames[] = {"phdr", "pbag", "pmod", "pgen", "inst",
                                         "ibag", "imod", "igen", "shdr"};
    constexpr std::ptrdiff_t kPhdr = 0, kInst = 4;
    std::ptrdiff_t last = -1;
    bool seen[9] = {};
    // One buffer is reused for every sub-chunk; ReadBlock resizes it to each size.
    std::vector<std::uint8_t> data;
    for (std::uint64_t pos = begin; pos < end;) {
        std::uint8_t header[8];
        if (end - pos < 8 || !src.ReadAt(pos, header, 8)) return CONVERT_BAD_CHUNK;
        const std::uint32_t size = Le32(header + 4);
        if (size > end - pos - 8) return CONVERT_BAD_CHUNK;
        const auto known = std::find_if(std::begin(kNames), std::end(kNames),
                                        [&](const char* n) { return IsFourCc(header, n); });
        if (known == std::end(kNames)) return CONVERT_BAD_CHUNK;
        const std::ptrdiff_t index = known - std::begin(kNames);
        // Indices must strictly increase. A pbag (1) after a pgen (3) fails, and a repeat fails on
        // equality, but sub-chunks may be skipped.
        if (index <= last) return CONVERT_BAD_CHUNK;
        last = index;
        seen[index] = true;
        if (!src.ReadBlock(pos + 8, size, data)) return CONVERT_BAD_CHUNK;
        if (const ConvertStatus status = ReadPresetDataChunk(header, data, bank); status != CONVERT_OK)
            return status;
        pos += 8 + static_cast<std::uint64_t>(size);
    }
    // The terminal preset and instrument records must be there.
    if (!seen[kPhdr] || !seen[kInst]) return CONVERT_BAD_CHUNK;
    return CONVERT_OK;
}

ConvertStatus ReadLists(RiffSource& src, Sf1BankModel& bank)
{
    BankLists lists;
    if (!ReadBankLists(src, lists)) return CONVERT_BAD_CHUNK;
    // INFO is optional and is only checked when the list was found.
    if (lists.info.present)
        if (const ConvertStatus status = CheckInfo(src, lists.info.begin, lists.info.end);
            status != CONVERT_OK)
            return status;
    return ReadPresetData(src, lists.pdta.begin, lists.pdta.end, bank);
}

} // namespace

ConvertStatus ReadSf1Bank(std::FILE* source, Sf1BankModel& bank)
{
    // On any later failure, the bank keeps whatever was filled in before the error.
    FreeBankModel(bank);
    // An allocation failure anywhere in the walk becomes CONVERT_NO_MEMORY; other exceptions pass
    // through.
    try {
        RiffSource src(source);
        return ReadLists(src, bank);
    } catch (const std::bad_alloc&) {
        return CONVERT_NO_MEMORY;
    }
}
