#include "banks/bankconv/sf2_writer.h"

#include "banks/bankconv/bank_lists.h"
#include "banks/bankconv/bank_naming.h"
#include "banks/bankconv/generator_amounts.h"
#include "banks/bankconv/sf2_preset_data.h"
#include "platform/formats/little_endian.h"
#include "platform/formats/riff_source.h"
#include "platform/os/file_copy.h"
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
    ConvertStatus WriteInfo(const ListSpan& info);
    ConvertStatus WriteSampleData(const ListSpan& sdta);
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
    std::uint32_t samplePoints_ = 0;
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
    // The sample data goes from file to file inside the kernel; only a source
    // without a file under it (a stream over memory) is copied block by block.
    if (const int fd = StreamDescriptor(src_.file()); fd >= 0) {
        if (out_.CopyFrom(fd, pos, n)) return CONVERT_OK;
        ok_ = false;
        return errno == ENODATA ? CONVERT_BAD_CHUNK : CONVERT_CANNOT_OPEN;
    }
    std::uint8_t block[kCopyBlock];
    for (std::uint64_t done = 0; done < n && ok_;) {
        const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBlock, n - done));
        if (!src_.ReadAt(pos + done, block, part)) return CONVERT_BAD_CHUNK;
        Put(block, part);
        done += part;
    }
    return CONVERT_OK;
}

// INFO: "ifil" first, as version 2 with its minor kept (2.00 when the source
// has none, which the format requires), then every other sub-chunk but "ISFT"
// in source order, then our own "ISFT" padded with zero bytes to an even size.
// A repeated "ifil" says what the first says (the reader checked each) and is
// written once.
ConvertStatus Sf2Writer::WriteInfo(const ListSpan& info)
{
    struct SubChunk {
        std::uint8_t header[8];
        std::uint64_t pos;
    };
    std::vector<SubChunk> chunks;
    std::uint8_t version[4] = {2, 0, 0, 0};
    bool hasVersion = false;
    std::uint64_t size = 4 + 12; // the list type and "ifil"
    for (std::uint64_t pos = info.begin; pos < info.end;) {
        SubChunk c{{}, pos + 8};
        if (info.end - pos < 8 || !src_.ReadAt(pos, c.header, 8)) return CONVERT_BAD_CHUNK;
        const std::uint32_t n = Le32(c.header + 4);
        if (n > info.end - pos - 8 || CheckInfoSubChunk(c.header, n) != CONVERT_OK) return CONVERT_BAD_CHUNK;
        if (IsFourCc(c.header, "ifil")) {
            if (!hasVersion && !src_.ReadAt(c.pos, version, 4)) return CONVERT_BAD_CHUNK;
            hasVersion = true;
            PutLe16(version, 2);
        } else if (!IsFourCc(c.header, "ISFT")) {
            chunks.push_back(c);
            size += 8 + static_cast<std::uint64_t>(n);
        }
        pos += 8 + static_cast<std::uint64_t>(n);
    }
    const std::size_t tagLength = std::strlen(kSoftwareTag);
    const std::uint32_t tagSize = static_cast<std::uint32_t>(tagLength + (tagLength % 2 ? 1 : 2));
    PutHeader("LIST", static_cast<std::uint32_t>(size + 8 + tagSize), "INFO");
    PutHeader("ifil", 4);
    Put(version, 4);
    std::vector<std::uint8_t> data;
    for (const SubChunk& c : chunks) {
        if (!src_.ReadBlock(c.pos, Le32(c.header + 4), data)) return CONVERT_BAD_CHUNK;
        Put(c.header, 8);
        Put(data.data(), data.size());
    }
    std::vector<char> tag(tagSize, '\0');
    std::memcpy(tag.data(), kSoftwareTag, tagLength);
    PutHeader("ISFT", tagSize);
    Put(tag.data(), tag.size());
    return CONVERT_OK;
}

// sdta: the sample names are taken out of "snam" sub-chunks into memory; the
// sample data, "smpl", must follow them, hold whole 16-bit points and end the
// list, and is copied as it is. Anything else in the list would be lost or
// would make a list that SoundFont 2 readers refuse.
ConvertStatus Sf2Writer::WriteSampleData(const ListSpan& sdta)
{
    std::uint64_t pos = sdta.begin;
    std::uint8_t header[8];
    std::vector<std::uint8_t> names;
    for (;;) {
        if (sdta.end - pos < 8 || !src_.ReadAt(pos, header, 8)) return CONVERT_BAD_CHUNK;
        const std::uint32_t n = Le32(header + 4);
        if (n > sdta.end - pos - 8) return CONVERT_BAD_CHUNK;
        if (!IsFourCc(header, "snam")) break;
        if (!src_.ReadBlock(pos + 8, n, names)) return CONVERT_BAD_CHUNK;
        sampleNames_.assign(names.size() / 20, BankName{});
        for (std::size_t i = 0; i < sampleNames_.size(); ++i)
            std::memcpy(sampleNames_[i].data(), &names[i * 20], 20);
        RenameDuplicateSamples(sampleNames_);
        namesRead_ = true;
        pos += 8 + static_cast<std::uint64_t>(n);
    }
    const std::uint32_t dataSize = Le32(header + 4);
    if (!IsFourCc(header, "smpl") || dataSize % 2 != 0 || pos + 8 + dataSize != sdta.end)
        return CONVERT_BAD_CHUNK;
    samplePoints_ = dataSize / 2;
    PutHeader("LIST", 4 + 8 + dataSize, "sdta");
    PutHeader("smpl", dataSize);
    return CopyRange(pos + 8, dataSize);
}

ConvertStatus Sf2Writer::Write()
{
    BankLists lists;
    if (!ReadBankLists(src_, lists)) return CONVERT_BAD_CHUNK;
    if (!lists.sdta.present) return CONVERT_BAD_CHUNK;
    PutHeader("RIFF", 0, "sfbk");
    if (const ConvertStatus status = WriteInfo(lists.info); status != CONVERT_OK) return status;
    if (const ConvertStatus status = WriteSampleData(lists.sdta); status != CONVERT_OK) return status;
    if (!namesRead_ || sampleNames_.size() < bank_.samples.size()) return CONVERT_BAD_CHUNK;
    std::string pdta;
    if (const ConvertStatus status = BuildPresetData(bank_, sampleNames_, samplePoints_, pdta);
        status != CONVERT_OK)
        return status;
    Put(pdta.data(), pdta.size());
    const std::uint64_t length = Tell();
    if (length - 8 > 0xFFFFFFFFu) return CONVERT_BAD_CHUNK;
    PutAt(4, static_cast<std::uint32_t>(length - 8));
    return ok_ ? CONVERT_OK : CONVERT_CANNOT_OPEN;
}

} // namespace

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
