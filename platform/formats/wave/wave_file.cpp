/*
 * Opens, positions and closes CWaveFile's sample data. OpenForRead checks the RIFF "WAVE" form,
 * reads the format, then the sampler, cues, associated data and kept chunks, and opens "data",
 * taking the frame geometry from the block align. OpenForWrite builds a PCM "fmt " from the
 * object's rate, channels and bits, then opens "data". CloseWrite then appends the rebuilt and
 * kept chunks. Byte reads add to bytesRead_, which CurrentFrame divides by the block align.
 */
#include "platform/formats/wave/wave_file.h"

#include "platform/formats/disk_byte_file.h"
#include "platform/formats/wave/wave_chunk_ids.h"

#include <cmath>
#include <new>
#include <utility>

// Closing the reader here means a failed open leaves no file open; returning false lets callers
// write "return Refuse(...)".
bool CWaveFile::Refuse(WaveError error)
{
    error_ = error;
    reader_.Close();
    return false;
}

bool CWaveFile::OpenForRead(const char* path)
{
    error_ = WaveError::None;
    repairs_ = 0;
    bytesRead_ = 0;
    std::uint32_t code = reader_.Open(CreateAnsiFile, path);
    if (code == kStatusNotRiff) return Refuse(WaveError::NotRiff);
    if (code != 0) return Refuse(WaveError::CannotOpen);
    if (reader_.Current()->listType != kWaveId) return Refuse(WaveError::NotWave);
    // ReadFormat has already recorded its error through Refuse.
    if (!ReadFormat()) return false;
    // These readers' results are ignored: an absent or unusable chunk leaves its state empty and
    // the open goes on, and only running out of memory fails it.
    try {
        ReadSampler();
        ReadCuePoints();
        ReadAssociatedData();
        ReadOtherChunks();
    } catch (const std::bad_alloc&) {
        return Refuse(WaveError::NoMemory);
    }
    if (reader_.FindChunk(kDataId) != 0 || reader_.OpenData() != 0) return Refuse(WaveError::NoData);
    const RiffChunk& data = *reader_.Current();
    if (data.Clamped()) repairs_ |= kRepairDataClamped;

    const WaveFormatChunk& f = format_;
    // Zero is rejected here because it is the divisor below.
    if (f.blockAlign == 0) return Refuse(WaveError::BadBlockAlign);
    // For PCM the block align is the frame size the samples are read with.
    if (f.formatTag == kWaveTagPcm &&
        f.blockAlign != static_cast<std::uint32_t>(f.channels) * f.bitsPerSample / 8)
        return Refuse(WaveError::BadBlockAlign);
    // For example, 1003 data bytes with a block align of 4 give 250 frames; a trailing partial
    // frame is not counted.
    frames_ = data.size / f.blockAlign;
    channels_ = f.channels;
    bitsPerSample_ = f.bitsPerSample;
    frameBytes_ = f.blockAlign;
    sampleRate_ = static_cast<float>(f.samplesPerSec);
    formatCode_ = f.formatTag == kWaveTagPcm ? kFormatPcm : kFormatUnsupported;
    dataStart_ = data.dataStart;
    return true;
}

void CWaveFile::CloseRead()
{
    reader_.Close();
}

// A refusal missing from this table leaves error_ as it was.
void CWaveFile::Refused(AudioRefusal why)
{
    constexpr std::pair<AudioRefusal, WaveError> kErrors[] = {
        {AudioRefusal::NotClosed, WaveError::NotClosed},
        {AudioRefusal::NoPath, WaveError::NoPath},
        {AudioRefusal::NoChannels, WaveError::NoChannels},
        {AudioRefusal::UnsupportedFormat, WaveError::UnsupportedFormat},
    };
    for (const auto& [refusal, error] : kErrors)
        if (refusal == why) error_ = error;
}

bool CWaveFile::OpenForWrite(const char* path)
{
    error_ = WaveError::None;
    // The file carries integer PCM only; float has a converter but no WAV output.
    if (formatCode_ != kFormatPcm || bitsPerSample_ % 8 != 0 || bitsPerSample_ == 0)
        return Refuse(WaveError::UnsupportedFormat);
    if (channels_ == 0) return Refuse(WaveError::NoChannels);
    // The negated test also rejects NaN, and the 2^32 bound keeps the cast below in range; the
    // cast truncates, so 44100.7 becomes 44100.
    if (!(sampleRate_ >= 1.0f && sampleRate_ < 4294967296.0f)) return Refuse(WaveError::FormatOutOfRange);
    const std::uint32_t rate = static_cast<std::uint32_t>(sampleRate_);
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(bitsPerSample_ / 8) * channels_;
    const std::uint64_t bytesPerSec = static_cast<std::uint64_t>(blockAlign) * rate;
    // For example, 16-bit stereo at 48000 Hz gives a block align of 4 and 192000 bytes per second,
    // both in range.
    if (blockAlign > 0xFFFF || bytesPerSec > 0xFFFFFFFFu) return Refuse(WaveError::FormatOutOfRange);
    format_ = WaveFormatChunk{kWaveTagPcm,
                              channels_,
                              rate,
                              static_cast<std::uint32_t>(bytesPerSec),
                              static_cast<std::uint16_t>(blockAlign),
                              bitsPerSample_,
                              0,
                              0};
    // The factory is chosen so that a held output is written through the holder's replacement file
    // rather than one the writer opens itself.
    ReplacingFile* held = held_;
    const ByteFileFactory factory =
        held ? ByteFileFactory([held] { return CreateHeldAnsiFile(held); }) : ByteFileFactory(CreateAnsiFile);
    if (writer_.Create(factory, path, kWaveId) != 0 || !WriteFormat() || writer_.CreateChunk(kDataId) != 0) {
        writer_.Abandon();
        error_ = WaveError::CannotCreate;
        return false;
    }
    return true;
}

bool CWaveFile::CloseWrite()
{
    // The frames written, for the kept chunks that count them.
    const RiffChunk* data = writer_.ChunkOpen() ? writer_.Current() : nullptr;
    // This is read before Ascend closes "data"; with no data chunk open it is 0, and "fact" then
    // counts zero frames.
    const std::uint32_t frames = data && format_.blockAlign ? data->size / format_.blockAlign : 0;
    // The writers run in file layout order, and the && chain stops at the first failure, which
    // abandons the whole output.
    bool ok = writer_.Ascend() == 0 && WriteSampler() && WriteCuePoints() && WriteAssociatedData() &&
              WriteOtherChunks(frames);
    if (!ok) {
        writer_.Abandon();
        return false;
    }
    return writer_.Close() == 0;
}

bool CWaveFile::Rewind()
{
    // Reopening the data returns to its first byte, so the count of bytes read starts again at 0.
    if (OpenState() != kAudioReading || reader_.OpenData() != 0) return false;
    bytesRead_ = 0;
    return true;
}

bool CWaveFile::SkipFrames(std::uint32_t frames)
{
    if (OpenState() != kAudioReading) return false;
    // The product is 64-bit, so 65535 times 2^32 - 1 cannot overflow.
    std::int64_t bytes = static_cast<std::int64_t>(format_.blockAlign) * frames;
    if (reader_.SkipData(bytes) != 0) {
        bytesRead_ = 0; // the data was reopened at its start
        return false;
    }
    bytesRead_ += static_cast<std::uint64_t>(bytes);
    return true;
}

std::int64_t CWaveFile::CurrentFrame() const
{
    if (OpenState() != kAudioReading || format_.blockAlign == 0) return -1;
    return static_cast<std::int64_t>(bytesRead_ / format_.blockAlign);
}

std::uint64_t CWaveFile::DataOffset() const
{
    // The file offset of the next data byte is the data's start plus the position within it, or
    // just the start when the data is not open.
    return dataStart_ + (reader_.DataOpen() ? reader_.DataOffset() : 0);
}

std::size_t CWaveFile::ReadBytes(void* buffer, std::size_t n)
{
    // Only the bytes actually delivered are counted, so CurrentFrame stays true when a read comes
    // up short at the data's end.
    std::size_t got = reader_.ReadData(buffer, n);
    bytesRead_ += got;
    return got;
}

bool CWaveFile::WriteBytes(const void* buffer, std::size_t n)
{
    return writer_.Write(buffer, n) == 0;
}
