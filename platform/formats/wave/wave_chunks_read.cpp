// The chunk readers of CWaveFile. Each reads its chunk's bytes as far as they
// lie in the file (so every allocation is bounded by what is really there) and
// takes from them only what the chunk holds: counts beyond the chunk are cut,
// sub-chunks too short for their fields are passed over, texts end at their
// first zero or at the chunk's end.

#include "platform/formats/little_endian.h"
#include "platform/formats/wave/wave_file.h"

#include "platform/formats/wave/wave_chunk_ids.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace {

constexpr std::size_t kSamplerHeaderBytes = 36;
constexpr std::size_t kSampleLoopBytes = 24;
constexpr std::size_t kCueEntryBytes = 24;
constexpr std::size_t kTextFieldsBytes = 20;
// The extensible "fmt " chunk: its sub-format GUID at byte 24, and what
// follows the tag's word in the standard GUIDs.
constexpr std::size_t kExtensibleFormatBytes = 40;
constexpr std::size_t kSubFormatAt = 24;
constexpr unsigned char kSubFormatTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The text in bytes [from, end): up to its first zero.
std::string TextAt(const std::vector<unsigned char>& bytes, std::size_t from)
{
    if (from >= bytes.size()) return {};
    auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
    auto zero = std::find(begin, bytes.end(), 0);
    return std::string(begin, zero);
}

} // namespace

bool CWaveFile::ReadFormat()
{
    std::vector<unsigned char> b;
    if (reader_.FindChunk(kFmtId) != 0) return Refuse(WaveError::NoFormat);
    if (reader_.ReadContent(&b) != 0) return Refuse(WaveError::CannotOpen);
    if (b.size() < 16) return Refuse(WaveError::FormatTruncated);
    format_.formatTag = Le16(&b[0]);
    format_.channels = Le16(&b[2]);
    format_.samplesPerSec = Le32(&b[4]);
    format_.avgBytesPerSec = Le32(&b[8]);
    format_.blockAlign = Le16(&b[12]);
    format_.bitsPerSample = Le16(&b[14]);
    format_.extraSize = b.size() >= 18 ? Le16(&b[16]) : 0;
    // The extensible format names its kind of samples by a GUID whose first
    // word is the plain tag, followed by the standard tail.
    format_.subFormatTag = 0;
    if (format_.formatTag == kWaveTagExtensible && b.size() >= kExtensibleFormatBytes &&
        std::equal(std::begin(kSubFormatTail), std::end(kSubFormatTail), b.begin() + kSubFormatAt + 2))
        format_.subFormatTag = Le16(&b[kSubFormatAt]);
    return true;
}

bool CWaveFile::ReadSampler()
{
    loops_.clear();
    sampler_.sampleLoops = 0;
    std::vector<unsigned char> b;
    if (reader_.FindChunk(kSmplId) != 0 || reader_.ReadContent(&b) != 0) return false;
    if (b.size() < kSamplerHeaderBytes) {
        repairs_ |= kRepairSamplerTooShort;
        return false;
    }
    std::uint32_t* fields[] = {&sampler_.manufacturer,  &sampler_.product,           &sampler_.samplePeriod,
                               &sampler_.midiUnityNote, &sampler_.midiPitchFraction, &sampler_.smpteFormat,
                               &sampler_.smpteOffset,   &sampler_.sampleLoops,       &sampler_.samplerData};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = Le32(&b[4 * i]);
    std::size_t room = (b.size() - kSamplerHeaderBytes) / kSampleLoopBytes;
    if (sampler_.sampleLoops > room) {
        repairs_ |= kRepairLoopsClamped;
        sampler_.sampleLoops = static_cast<std::uint32_t>(room);
    }
    loops_.resize(sampler_.sampleLoops);
    for (std::size_t i = 0; i < loops_.size(); ++i) {
        const unsigned char* p = &b[kSamplerHeaderBytes + i * kSampleLoopBytes];
        loops_[i] = SampleLoop{Le32(p), Le32(p + 4), Le32(p + 8), Le32(p + 12), Le32(p + 16), Le32(p + 20)};
    }
    return true;
}

bool CWaveFile::ReadCuePoints()
{
    cues_.clear();
    std::vector<unsigned char> b;
    if (reader_.FindChunk(kCueId) != 0 || reader_.ReadContent(&b) != 0) return false;
    if (b.size() < 4) {
        repairs_ |= kRepairCueTooShort;
        return false;
    }
    std::uint32_t count = Le32(&b[0]);
    std::size_t room = (b.size() - 4) / kCueEntryBytes;
    if (count > room) {
        repairs_ |= kRepairCuesClamped;
        count = static_cast<std::uint32_t>(room);
    }
    cues_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = &b[4 + i * kCueEntryBytes];
        cues_[i] = CueEntry{Le32(p), Le32(p + 4), Le32(p + 8), Le32(p + 12), Le32(p + 16), Le32(p + 20)};
    }
    return true;
}

bool CWaveFile::ReadAssociatedData()
{
    labels_.clear();
    texts_.clear();
    if (reader_.FindChunk(kAdtlType) != 0 || reader_.DescendList() != 0) return false;
    std::vector<unsigned char> b;
    do {
        const RiffChunk& sub = *reader_.Current();
        if (IsContainerChunkId(sub.id)) break; // a nested list ends the associated data
        if (sub.id != kLablId && sub.id != kLtxtId) continue;
        if (reader_.ReadContent(&b) != 0) break;
        if (sub.id == kLablId) {
            if (b.size() < 4) {
                repairs_ |= kRepairLabelTooShort;
                continue;
            }
            labels_.push_back(LabelEntry{Le32(&b[0]), TextAt(b, 4)});
        } else {
            if (b.size() < kTextFieldsBytes) {
                repairs_ |= kRepairTextTooShort;
                continue;
            }
            texts_.push_back(TextEntry{Le32(&b[0]), Le32(&b[4]), Le32(&b[8]), Le16(&b[12]), Le16(&b[14]),
                                       Le16(&b[16]), Le16(&b[18]), TextAt(b, kTextFieldsBytes)});
        }
    } while (reader_.Next() == 0);
    return true;
}

std::vector<std::uint64_t> CWaveFile::InterpretedChunkStarts()
{
    std::vector<std::uint64_t> at;
    for (std::uint32_t id : {kFmtId, kDataId, kSmplId, kCueId, kAdtlType})
        if (reader_.FindChunk(id) == 0) at.push_back(reader_.Current()->headerStart);
    return at;
}

bool CWaveFile::ReadOtherChunks()
{
    kept_.clear();
    // Interpreted (and rewritten), or, for a playlist, untrue after the rate
    // change and the cues' renumbering.
    static const std::unordered_set<std::uint32_t> kNotKept = {kWaveId, kFmtId,    kDataId, kSmplId,
                                                               kCueId,  kAdtlType, kPlstId};
    const std::vector<std::uint64_t> interpreted = InterpretedChunkStarts();
    if (reader_.FindChunk(kRiffId) != 0 || reader_.DescendList() != 0) return false;
    do {
        const RiffChunk& c = *reader_.Current();
        std::uint32_t name = IsContainerChunkId(c.id) ? c.listType : c.id;
        if (kNotKept.count(name)) continue;
        // A list holding a chunk this file interprets would carry a second
        // copy of it beside the one the output writes afresh.
        const bool holdsInterpreted =
            std::any_of(interpreted.begin(), interpreted.end(),
                        [&c](std::uint64_t at) { return at > c.headerStart && at < c.end; });
        if (holdsInterpreted) {
            repairs_ |= kRepairListDropped;
            continue;
        }
        KeptChunk kept{c.id, {}};
        if (reader_.ReadContent(&kept.data) != 0) return false;
        if (c.Clamped()) repairs_ |= kRepairKeptChunkClamped;
        kept_.push_back(std::move(kept));
    } while (reader_.Next() == 0);
    return true;
}
