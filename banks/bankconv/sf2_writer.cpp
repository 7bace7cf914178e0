#include "banks/bankconv/sf2_writer.h"

#include "banks/bankconv/bank_naming.h"
#include "banks/bankconv/generator_amounts.h"
#include "banks/bankconv/riff_bytes.h"
#include "banks/bankconv/sf2_preset_data.h"
#include "platform/os/replacing_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kCopyBlock = 2048;

class Sf2Writer {
  public:
    Sf2Writer(std::FILE* source, ReplacingFile& out, Sf1BankModel& bank)
        : src_(source), out_(out), bank_(bank)
    {
    }

    ConvertStatus Write();

  private:
    ConvertStatus WriteInfo(std::uint64_t begin, std::uint64_t end);
    ConvertStatus WriteSampleData(std::uint64_t begin, std::uint64_t end);
    ConvertStatus CopyRange(std::uint64_t pos, std::uint64_t n);
    void Put(const void* bytes, std::size_t n) { ok_ = ok_ && out_.Write(bytes, n); }
    void PutHeader(const char* id, std::uint32_t size, const char* type = nullptr);
    std::uint64_t Tell() const { return out_.Tell(); }
    void PutAt(std::uint64_t pos, std::uint32_t value);

    RiffSource src_;
    ReplacingFile& out_;
    Sf1BankModel& bank_;
    std::vector<BankName> sampleNames_;
    bool namesRead_ = false;
    bool infoWritten_ = false;
    bool ok_ = true;
};

void Sf2Writer::PutHeader(const char* id, std::uint32_t size, const char* type)
{
    std::uint8_t header[12];
    std::memcpy(header, id, 4);
    PutLe32(header + 4, size);
    if (type) std::memcpy(header + 8, type, 4);
    Put(header, type ? 12 : 8);
}

void Sf2Writer::PutAt(std::uint64_t pos, std::uint32_t value)
{
    std::uint8_t bytes[4];
    PutLe32(bytes, value);
    const std::uint64_t here = out_.Tell();
    ok_ = ok_ && out_.Seek(pos);
    Put(bytes, 4);
    ok_ = ok_ && out_.Seek(here);
}

ConvertStatus Sf2Writer::CopyRange(std::uint64_t pos, std::uint64_t n)
{
    if (!src_.Fits(pos, n)) return CONVERT_BAD_CHUNK;
    std::uint8_t block[kCopyBlock];
    for (std::uint64_t done = 0; done < n && ok_;) {
        const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBlock, n - done));
        if (!src_.ReadAt(pos + done, block, part)) return CONVERT_BAD_CHUNK;
        Put(block, part);
        done += part;
    }
    return CONVERT_OK;
}

// INFO: every sub-chunk but "ISFT" in source order, "ifil" as version 2 with
// its minor kept (a list without one starts with "ifil" 2.00, which the format
// requires), then our own "ISFT" padded with zero bytes to an even size.
ConvertStatus Sf2Writer::WriteInfo(std::uint64_t begin, std::uint64_t end)
{
    struct SubChunk {
        std::uint8_t header[8];
        std::uint64_t pos;
    };
    std::vector<SubChunk> chunks;
    std::uint64_t size = 4;
    for (std::uint64_t pos = begin; pos < end;) {
        SubChunk c{{}, pos + 8};
        if (end - pos < 8 || !src_.ReadAt(pos, c.header, 8)) return CONVERT_BAD_CHUNK;
        const std::uint32_t n = Le32(c.header + 4);
        if (n > end - pos - 8) return CONVERT_BAD_CHUNK;
        if (!IsFourCc(c.header, "ISFT")) {
            chunks.push_back(c);
            size += 8 + static_cast<std::uint64_t>(n);
        }
        pos += 8 + static_cast<std::uint64_t>(n);
    }
    const bool hasVersion = std::any_of(chunks.begin(), chunks.end(),
                                        [](const SubChunk& c) { return IsFourCc(c.header, "ifil"); });
    if (!hasVersion) size += 12;
    const std::size_t tagLength = std::strlen(kSoftwareTag);
    const std::uint32_t tagSize = static_cast<std::uint32_t>(tagLength + (tagLength % 2 ? 1 : 2));
    PutHeader("LIST", static_cast<std::uint32_t>(size + 8 + tagSize), "INFO");
    if (!hasVersion) {
        const std::uint8_t version[4] = {2, 0, 0, 0};
        PutHeader("ifil", 4);
        Put(version, 4);
    }
    infoWritten_ = true;
    std::vector<std::uint8_t> data;
    for (const SubChunk& c : chunks) {
        if (!src_.ReadBlock(c.pos, Le32(c.header + 4), data)) return CONVERT_BAD_CHUNK;
        if (IsFourCc(c.header, "ifil") && data.size() >= 2) PutLe16(data.data(), 2);
        Put(c.header, 8);
        Put(data.data(), data.size());
    }
    std::vector<char> tag(tagSize, '\0');
    std::memcpy(tag.data(), kSoftwareTag, tagLength);
    PutHeader("ISFT", tagSize);
    Put(tag.data(), tag.size());
    return CONVERT_OK;
}

// sdta: the sample names are taken out of "snam" into memory; the sample data
// sub-chunk and whatever follows it in the list are copied as they are.
ConvertStatus Sf2Writer::WriteSampleData(std::uint64_t begin, std::uint64_t end)
{
    const std::uint64_t headerPos = Tell();
    PutHeader("LIST", 4, "sdta");
    std::uint64_t pos = begin;
    std::vector<std::uint8_t> names;
    while (pos < end) {
        std::uint8_t header[8];
        if (end - pos < 8 || !src_.ReadAt(pos, header, 8)) return CONVERT_BAD_CHUNK;
        const std::uint32_t n = Le32(header + 4);
        if (n > end - pos - 8) return CONVERT_BAD_CHUNK;
        if (!IsFourCc(header, "snam")) break;
        if (!src_.ReadBlock(pos + 8, n, names)) return CONVERT_BAD_CHUNK;
        sampleNames_.assign(names.size() / 20, BankName{});
        for (std::size_t i = 0; i < sampleNames_.size(); ++i)
            std::memcpy(sampleNames_[i].data(), &names[i * 20], 20);
        RenameDuplicateSamples(sampleNames_);
        namesRead_ = true;
        pos += 8 + static_cast<std::uint64_t>(n);
    }
    // Sample headers without sample data would name points that are not there.
    if (pos >= end && !bank_.samples.empty()) return CONVERT_BAD_CHUNK;
    if (const ConvertStatus status = CopyRange(pos, end - pos); status != CONVERT_OK) return status;
    PutAt(headerPos + 4, static_cast<std::uint32_t>(4 + end - pos));
    return CONVERT_OK;
}

ConvertStatus Sf2Writer::Write()
{
    std::uint8_t header[12];
    if (!src_.ReadAt(0, header, 12)) return CONVERT_BAD_CHUNK;
    Put(header, 12);
    for (std::uint64_t pos = 12;;) {
        if (!src_.ReadAt(pos, header, 12)) return CONVERT_BAD_CHUNK;
        const std::uint32_t size = Le32(header + 4);
        if (size < 4 || !src_.Fits(pos + 8, size)) return CONVERT_BAD_CHUNK;
        const std::uint64_t begin = pos + 12, end = pos + 8 + static_cast<std::uint64_t>(size);
        ConvertStatus status = CONVERT_OK;
        // The output needs an INFO list ahead of the others, also when the source has none.
        if (!infoWritten_ && !IsFourCc(header + 8, "INFO") && (status = WriteInfo(0, 0)) != CONVERT_OK)
            return status;
        if (IsFourCc(header + 8, "INFO")) {
            status = WriteInfo(begin, end);
        } else if (IsFourCc(header + 8, "sdta")) {
            status = WriteSampleData(begin, end);
        } else if (IsFourCc(header + 8, "pdta")) {
            if (!namesRead_ || sampleNames_.size() < bank_.samples.size()) return CONVERT_BAD_CHUNK;
            std::string pdta;
            status = BuildPresetData(bank_, sampleNames_, pdta);
            if (status != CONVERT_OK) return status;
            Put(pdta.data(), pdta.size());
            break;
        } else {
            return CONVERT_BAD_CHUNK;
        }
        if (status != CONVERT_OK) return status;
        pos = end;
    }
    const std::uint64_t length = Tell();
    if (length - 8 > 0xFFFFFFFFu) return CONVERT_BAD_CHUNK;
    PutAt(4, static_cast<std::uint32_t>(length - 8));
    return ok_ ? CONVERT_OK : CONVERT_CANNOT_OPEN;
}

} // namespace

bool IsUsedSample(std::uint32_t index, const std::vector<InstrumentNode>& instruments)
{
    for (const InstrumentNode& instrument : instruments)
        for (const ZoneNode& zone : instrument.zones)
            for (const GeneratorNode& g : zone.generators)
                if (g.oper == GEN_SAMPLE_ID && g.amount == index) return true;
    return false;
}

ConvertStatus WriteSf2Bank(std::FILE* source, const std::string& target, Sf1BankModel& bank)
{
    try {
        // Abandoned (nothing left behind) unless committed.
        ReplacingFile out;
        const auto failed = [&out] {
            return out.Error() == ENOMEM ? CONVERT_NO_MEMORY : CONVERT_CANNOT_OPEN;
        };
        if (!out.Begin(target, nullptr)) return failed();
        const ConvertStatus status = Sf2Writer(source, out, bank).Write();
        if (status != CONVERT_OK) return status;
        return out.Commit(nullptr) ? CONVERT_OK : failed();
    } catch (const std::bad_alloc&) {
        return CONVERT_NO_MEMORY;
    }
}
