#pragma once
// CWaveFile: the WAV implementation of CAudioFile.
//
// Reading takes the format, the sampler chunk (loops), the cue points with
// their labels and region lengths, keeps every other top-level chunk, and
// leaves the sample data open for byte reads. Writing produces a RIFF "WAVE"
// form: a 16-byte PCM "fmt ", the "data" chunk, then "smpl", "cue " and a
// "LIST" "adtl" rebuilt from the marker and loop state, then the kept chunks.
//
// Kept chunks must stay true of the file they are written into, which has
// another rate, length and cue numbering: a "fact" chunk is written with the
// frame count of the new file, a "plst" (a playlist of cue ids and lengths
// at the input's rate) is not kept, and neither is a list that holds a chunk
// this file interprets (the output writes that chunk afresh; a second copy
// inside a list makes the file unreadable to other programs).
// Chunks are found by RIFF search, so their order in the input does not
// matter. The object is reused file after file; markers, loops and kept
// chunks set before OpenWrite decide what Close appends. Used by one thread.
//
// Malformed input never reads outside a chunk: a failed open (for reading or
// writing) leaves its reason in LastError(), and what was clamped or passed
// over on the way is in Repairs() (WaveRepair bits). Writing produces integer
// PCM only: float output is refused (UnsupportedFormat).

#include "platform/formats/wave/audio_file.h"
#include "platform/formats/riff_reader.h"
#include "platform/formats/riff_writer.h"

#include "platform/os/replacing_file.h"

#include <cstdint>
#include <string>
#include <vector>

// Format tags of the "fmt " chunk.
constexpr std::uint16_t kWaveTagPcm = 1;
constexpr std::uint16_t kWaveTagFloat = 3;
constexpr std::uint16_t kWaveTagExtensible = 0xFFFE;

struct WaveFormatChunk {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
    // The extensible format's kind of samples: the plain tag its standard
    // sub-format GUID stands for; 0 for any other format, or a GUID of
    // another family.
    std::uint16_t subFormatTag = 0;
};

struct CueEntry {
    std::uint32_t name = 0; // the cue id
    std::uint32_t position = 0;
    std::uint32_t chunkId = 0;
    std::uint32_t chunkStart = 0;
    std::uint32_t blockStart = 0;
    std::uint32_t sampleOffset = 0;
};

struct LabelEntry {
    std::uint32_t cueId = 0;
    std::string text;
};

struct TextEntry {
    std::uint32_t cueId = 0;
    std::uint32_t sampleLength = 0;
    std::uint32_t purpose = 0;
    std::uint16_t country = 0, language = 0, dialect = 0, codePage = 0;
    std::string text;
};

struct SamplerHeader {
    std::uint32_t manufacturer = 0;
    std::uint32_t product = 0;
    std::uint32_t samplePeriod = 0; // nanoseconds
    std::uint32_t midiUnityNote = 60;
    std::uint32_t midiPitchFraction = 0;
    std::uint32_t smpteFormat = 0;
    std::uint32_t smpteOffset = 0;
    std::uint32_t sampleLoops = 0;
    std::uint32_t samplerData = 0;
};

struct SampleLoop {
    std::uint32_t identifier = 0;
    std::uint32_t type = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t fraction = 0;
    std::uint32_t playCount = 0;
};

struct KeptChunk {
    std::uint32_t id = 0;
    std::vector<unsigned char> data; // for a list: its type, then its sub-chunks
};

// Why the last open, for reading or for writing, failed.
enum class WaveError {
    None,
    CannotOpen,      // the file cannot be opened or read
    NotRiff,         // no complete "RIFF" header
    NotWave,         // the form is not "WAVE"
    NoFormat,        // no "fmt " chunk
    FormatTruncated, // a "fmt " chunk shorter than 16 bytes
    NoData,          // no "data" chunk
    BadBlockAlign,   // block align 0, or for PCM not channels x bits / 8
    NoMemory,
    NotClosed,         // the object has a file open
    NoPath,            // no path was set
    NoChannels,        // writing zero channels
    UnsupportedFormat, // read: no converter fits (24-bit PCM, float); write: not integer PCM of 8 or 16 bits
    FormatOutOfRange,  // writing a rate below 1 Hz, or a frame or byte rate the "fmt " chunk cannot hold
    CannotCreate,      // the file cannot be created or its header written
};

// What the last OpenForRead clamped or passed over (bits).
enum WaveRepair : std::uint32_t {
    kRepairDataClamped = 1u << 0,      // "data" claims more bytes than the file holds
    kRepairLoopsClamped = 1u << 1,     // more loops than "smpl" holds
    kRepairSamplerTooShort = 1u << 2,  // "smpl" shorter than its header: ignored
    kRepairCuesClamped = 1u << 3,      // more cue points than "cue " holds
    kRepairCueTooShort = 1u << 4,      // "cue " shorter than its count: ignored
    kRepairLabelTooShort = 1u << 5,    // a "labl" shorter than 4 bytes: passed over
    kRepairTextTooShort = 1u << 6,     // an "ltxt" shorter than 20 bytes: passed over
    kRepairKeptChunkClamped = 1u << 7, // a kept chunk claims more than the file holds
    kRepairListDropped = 1u << 8,      // a list holding a chunk the file interprets: not kept
};

class CWaveFile final : public CAudioFile {
  public:
    static constexpr std::uint32_t kConverterBufferBytes = 262144;

    CWaveFile() : CAudioFile(kConverterBufferBytes) {}
    ~CWaveFile() override { Close(); }

    bool OpenForRead(const char* path) override;
    bool OpenForWrite(const char* path) override;
    void CloseRead() override;
    bool CloseWrite() override;
    bool CanMapData() const override { return true; }
    bool Rewind() override;
    bool SkipFrames(std::uint32_t frames) override;
    std::int64_t CurrentFrame() const override;
    std::uint64_t DataOffset() const override;
    std::size_t ReadBytes(void* buffer, std::size_t n) override;
    bool WriteBytes(const void* buffer, std::size_t n) override;

    std::uint32_t GetMarkerCount() const override { return static_cast<std::uint32_t>(cues_.size()); }
    // The first min(count, cue count) cue points in file order, with the text
    // of the last label and the length of the last text entry of each cue id.
    void GetMarkers(AudioMarker* markers, std::uint32_t count) const override;
    // Replaces cue points, labels and text entries; cue point i gets cue id i.
    bool SetMarkers(const AudioMarker* markers, std::uint32_t count) override;
    // The first loop with its sample rate (from the sample period) and pitch.
    AudioLoop GetLoop() const override;
    // One loop, or none when start equals end.
    bool SetLoop(const AudioLoop& loop) override;

    // Writing goes into *held (null: the file's own replacement), and Close
    // leaves the complete file at its temporary name for the holder to commit
    // or abandon: the conversion job puts its output in place step by step.
    void HoldOutput(ReplacingFile* held) { held_ = held; }

    // Replaces this file's kept chunks with copies of source's.
    void CopyOtherChunks(const CWaveFile& source) { kept_ = source.kept_; }

    const WaveFormatChunk& Format() const { return format_; }
    const SamplerHeader& Sampler() const { return sampler_; }
    const std::vector<SampleLoop>& Loops() const { return loops_; }
    const std::vector<CueEntry>& Cues() const { return cues_; }
    const std::vector<LabelEntry>& Labels() const { return labels_; }
    const std::vector<TextEntry>& Texts() const { return texts_; }
    const std::vector<KeptChunk>& KeptChunks() const { return kept_; }
    WaveError LastError() const { return error_; }
    std::uint32_t Repairs() const { return repairs_; }

  protected:
    void Refused(AudioRefusal why) override;

  private:
    bool Refuse(WaveError error);
    // Chunk readers (wave_chunks_read.cpp); false when the chunk is absent or unusable.
    bool ReadFormat();
    bool ReadSampler();
    bool ReadCuePoints();
    bool ReadAssociatedData();
    bool ReadOtherChunks();
    std::vector<std::uint64_t> InterpretedChunkStarts();
    // Chunk writers (wave_chunks_write.cpp); true when written or not needed.
    bool WriteFormat();
    bool WriteSampler();
    bool WriteCuePoints();
    bool WriteAssociatedData();
    bool WriteOtherChunks(std::uint32_t frames);
    bool WriteChunk(std::uint32_t id, const std::vector<unsigned char>& bytes);

    WaveFormatChunk format_;
    std::vector<CueEntry> cues_;
    std::vector<LabelEntry> labels_;
    std::vector<TextEntry> texts_;
    SamplerHeader sampler_;
    std::vector<SampleLoop> loops_;
    std::vector<KeptChunk> kept_;
    CRiffReader reader_;
    CRiffWriter writer_;
    ReplacingFile* held_ = nullptr;

    std::uint64_t dataStart_ = 0; // file offset of the sample data being read
    std::uint64_t bytesRead_ = 0; // sample data bytes delivered since the data was opened
    WaveError error_ = WaveError::None;
    std::uint32_t repairs_ = 0;
};
