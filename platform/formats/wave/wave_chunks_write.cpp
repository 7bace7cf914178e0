// The chunk writers of CWaveFile: "fmt " when the file is opened, and after
// the sample data the sampler, cue and associated-data chunks rebuilt from the
// marker and loop state, then the kept chunks of the input in their order
// ("fact" counting the frames of this file).

#include "platform/formats/little_endian.h"
#include "platform/formats/wave/wave_file.h"

#include "platform/formats/wave/wave_chunk_ids.h"

namespace {

// Little-endian fields appended to a chunk's bytes.
class ChunkBytes {
  public:
    ChunkBytes& U32(std::uint32_t v)
    {
        unsigned char b[4];
        PutLe32(b, v);
        bytes_.insert(bytes_.end(), b, b + 4);
        return *this;
    }
    ChunkBytes& U16(std::uint16_t v)
    {
        unsigned char b[2];
        PutLe16(b, v);
        bytes_.insert(bytes_.end(), b, b + 2);
        return *this;
    }
    // The text with its terminating zero; nothing for an empty text.
    ChunkBytes& Text(const std::string& text)
    {
        if (!text.empty()) bytes_.insert(bytes_.end(), text.c_str(), text.c_str() + text.size() + 1);
        return *this;
    }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

  private:
    std::vector<unsigned char> bytes_;
};

} // namespace

bool CWaveFile::WriteChunk(std::uint32_t id, const std::vector<unsigned char>& bytes)
{
    return writer_.CreateChunk(id) == 0 && writer_.Write(bytes.data(), bytes.size()) == 0 &&
           writer_.Ascend() == 0;
}

bool CWaveFile::WriteFormat()
{
    ChunkBytes b;
    b.U16(format_.formatTag).U16(format_.channels).U32(format_.samplesPerSec).U32(format_.avgBytesPerSec);
    b.U16(format_.blockAlign).U16(format_.bitsPerSample);
    return WriteChunk(kFmtId, b.Bytes());
}

bool CWaveFile::WriteSampler()
{
    if (loops_.empty()) return true;
    const SamplerHeader& h = sampler_;
    ChunkBytes b;
    b.U32(h.manufacturer).U32(h.product).U32(h.samplePeriod).U32(h.midiUnityNote).U32(h.midiPitchFraction);
    b.U32(h.smpteFormat).U32(h.smpteOffset).U32(static_cast<std::uint32_t>(loops_.size())).U32(h.samplerData);
    for (const SampleLoop& l : loops_)
        b.U32(l.identifier).U32(l.type).U32(l.start).U32(l.end).U32(l.fraction).U32(l.playCount);
    return WriteChunk(kSmplId, b.Bytes());
}

bool CWaveFile::WriteCuePoints()
{
    if (cues_.empty()) return true;
    ChunkBytes b;
    b.U32(static_cast<std::uint32_t>(cues_.size()));
    for (const CueEntry& c : cues_)
        b.U32(c.name).U32(c.position).U32(c.chunkId).U32(c.chunkStart).U32(c.blockStart).U32(c.sampleOffset);
    return WriteChunk(kCueId, b.Bytes());
}

bool CWaveFile::WriteAssociatedData()
{
    if (labels_.empty() && texts_.empty()) return true;
    if (writer_.CreateList(kAdtlType) != 0) return false;
    for (const LabelEntry& l : labels_) {
        ChunkBytes b;
        b.U32(l.cueId).Text(l.text);
        if (!WriteChunk(kLablId, b.Bytes())) return false;
    }
    for (const TextEntry& t : texts_) {
        ChunkBytes b;
        b.U32(t.cueId).U32(t.sampleLength).U32(t.purpose);
        b.U16(t.country).U16(t.language).U16(t.dialect).U16(t.codePage).Text(t.text);
        if (!WriteChunk(kLtxtId, b.Bytes())) return false;
    }
    return writer_.AscendList() == 0;
}

bool CWaveFile::WriteOtherChunks(std::uint32_t frames)
{
    for (const KeptChunk& k : kept_) {
        if (k.id == kFactId && k.data.size() >= 4) { // its sample count: the frames of this file
            std::vector<unsigned char> fact = k.data;
            PutLe32(fact.data(), frames);
            if (!WriteChunk(k.id, fact)) return false;
        } else if (!WriteChunk(k.id, k.data)) {
            return false;
        }
    }
    return true;
}
