/*
 * Implements the format-independent half of CAudioFile: the refusals around the derived class's
 * own open, the choice of sample converter, the open-state transitions, and moving samples in
 * converter-sized pieces. OpenRead opens the file before fitting a converter, while OpenWrite fits
 * the converter first. Close completes or releases the file according to the current state.
 * ReadSamples and WriteSamples loop through the converter's buffer using the derived ReadBytes and
 * WriteBytes.
 */
#include "platform/formats/wave/audio_file.h"

#include <algorithm>

// These defaults give no markers and accept only an empty marker set or an unset loop (start equal
// to end).
void CAudioFile::GetMarkers(AudioMarker*, std::uint32_t) const {}

bool CAudioFile::SetMarkers(const AudioMarker*, std::uint32_t count)
{
    return count == 0;
}

bool CAudioFile::SetLoop(const AudioLoop& loop)
{
    return !loop.IsSet();
}

// PCM of 16 or 8 bits, or float at any bit depth; anything else, a failed creation or a
// zero-capacity buffer is refused. The frame size must fit the 16-bit frameBytes_; for example,
// 16384 float channels make 65536 bytes and are refused.
bool CAudioFile::CreateConverter()
{
    std::unique_ptr<CSampleConverter> converter;
    if (formatCode_ == kFormatPcm && bitsPerSample_ == 16) {
        converter = CreateSampleConverter(SampleFormat::Signed16, converterBufferBytes_);
    } else if (formatCode_ == kFormatPcm && bitsPerSample_ == 8) {
        converter = CreateSampleConverter(SampleFormat::Unsigned8, converterBufferBytes_);
    } else if (formatCode_ == kFormatFloat) {
        converter = CreateSampleConverter(SampleFormat::Float32, converterBufferBytes_);
    }
    if (!converter || converter->Capacity() == 0) return false;
    std::uint32_t frameBytes = static_cast<std::uint32_t>(channels_) * converter->BytesPerSample();
    if (frameBytes > 0xFFFF) return false;
    frameBytes_ = static_cast<std::uint16_t>(frameBytes);
    converter_ = std::move(converter);
    return true;
}

bool CAudioFile::Refuse(AudioRefusal why)
{
    Refused(why);
    return false;
}

bool CAudioFile::OpenRead()
{
    if (openState_ != kAudioClosed) return Refuse(AudioRefusal::NotClosed);
    if (path_.empty()) return Refuse(AudioRefusal::NoPath);
    // A failure in the format's own open is not passed to Refused; the derived class reports its
    // own reason.
    if (!OpenForRead(path_.c_str())) return false;
    if (!CreateConverter()) {
        CloseRead();
        return Refuse(AudioRefusal::UnsupportedFormat);
    }
    openState_ = kAudioReading;
    return true;
}

bool CAudioFile::OpenWrite()
{
    if (openState_ != kAudioClosed) return Refuse(AudioRefusal::NotClosed);
    if (path_.empty()) return Refuse(AudioRefusal::NoPath);
    if (channels_ == 0) return Refuse(AudioRefusal::NoChannels);
    // The converter is fitted first, so a format that cannot be written never creates a file.
    if (formatCode_ == kFormatUnsupported || !CreateConverter())
        return Refuse(AudioRefusal::UnsupportedFormat);
    if (!OpenForWrite(path_.c_str())) {
        // Dropping the converter leaves a failed open exactly as closed as before.
        converter_.reset();
        return false;
    }
    openState_ = kAudioWriting;
    return true;
}

bool CAudioFile::Close()
{
    bool ok = true;
    if (openState_ == kAudioWriting) ok = CloseWrite();
    if (openState_ == kAudioReading) CloseRead();
    converter_.reset();
    openState_ = kAudioClosed;
    return ok;
}

bool CAudioFile::ReadSamples(std::int16_t* dst, std::uint32_t frames)
{
    if (openState_ != kAudioReading || !converter_) return false;
    // Counted in 64 bits because channels x frames can exceed 32 bits. Each pass moves at most
    // Capacity samples: with a capacity of 4096, 3000 stereo frames take passes of 4096 and 1904
    // samples. A short read returns false with dst partly filled.
    std::uint64_t total = static_cast<std::uint64_t>(channels_) * frames;
    const std::uint32_t bytesPerSample = converter_->BytesPerSample();
    while (total > 0) {
        auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, converter_->Capacity()));
        std::size_t bytes = static_cast<std::size_t>(count) * bytesPerSample;
        if (ReadBytes(converter_->Buffer(), bytes) != bytes) return false;
        converter_->To16(dst, count);
        dst += count;
        total -= count;
    }
    return true;
}

bool CAudioFile::WriteSamples(const std::int16_t* src, std::uint32_t frames)
{
    // Zero frames succeed before the state check, even on a closed object.
    if (frames == 0) return true;
    if (openState_ != kAudioWriting || !converter_) return false;
    std::uint64_t total = static_cast<std::uint64_t>(channels_) * frames;
    const std::uint32_t bytesPerSample = converter_->BytesPerSample();
    while (total > 0) {
        auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, converter_->Capacity()));
        converter_->From16(src, count);
        if (!WriteBytes(converter_->Buffer(), static_cast<std::size_t>(count) * bytesPerSample)) return false;
        src += count;
        total -= count;
    }
    return true;
}
