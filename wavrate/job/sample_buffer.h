#pragma once
// CSampleBuffer: a whole audio file held in memory as interleaved samples,
// with its format, its markers and its loop. CSampleBuffer16 holds 16-bit
// samples, the only kind the converter uses: the conversion job loads each
// input file into one and resamples from it, so every channel's resampler can
// read any position.
//
// With the mapping flag, sample memory comes from file mappings instead of the
// heap: a file that already stores 16-bit PCM in the buffer's layout is not
// read at all but mapped copy-on-write, the buffer pointing at its sample
// data (writing into the buffer never reaches the file); anything else is
// converted once into anonymous mapped memory. While a file is mapped the
// mapping holds it open, so the owner resets the buffer before it replaces
// or removes that file. A mapped file cut short by another process reads as
// zeros from there on and Faulted() turns true: the samples are then not the
// file's and the owner treats the file as unreadable.
//
// Reused from file to file: Load replaces everything, Reset empties it. Used
// by one thread at a time (the job's worker while a conversion runs).

#include "platform/formats/wave/audio_file.h"
#include "platform/formats/wave/audio_records.h"
#include "wavrate/core/file_mapping.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CSampleBuffer {
  public:
    virtual ~CSampleBuffer();
    CSampleBuffer(const CSampleBuffer&) = delete;
    CSampleBuffer& operator=(const CSampleBuffer&) = delete;

    // Reads all frames of the open file into the sample memory.
    virtual bool ReadFrom(CAudioFile* file) = 0;
    // Writes all frames to the file open for writing.
    virtual bool WriteTo(CAudioFile* file) = 0;
    // Whether the file's sample data can be seen in place as this buffer's.
    virtual bool CanMapFile(const CAudioFile& file) const = 0;
    virtual std::uint32_t BytesPerSample() const = 0;

    // Opens the file (its path set), takes its format, samples, markers and
    // loop, and closes it again. False when it cannot be opened, memory or a
    // mapping cannot be had, or the samples cannot be read; the markers and
    // the loop are taken whenever the file opened.
    bool Load(CAudioFile& file);
    // Sample memory of bytes bytes (the previous freed first); with the
    // mapping flag and a file open for reading, that file's data mapped
    // copy-on-write. 0 bytes succeed with no memory. False when the memory or
    // the mapping cannot be had, or bytes exceed 32 bits.
    bool Allocate(std::uint64_t bytes, const CAudioFile* file);
    void FreeSamples();
    // Frees the samples and the markers, clears the format, resets the loop.
    void Reset();

    // Resizes the markers, keeping the first min(old, n).
    void SetMarkerCount(std::uint32_t n) { markers_.resize(n); }
    AudioMarker* MarkerAt(std::uint32_t i) { return i < markers_.size() ? &markers_[i] : nullptr; }
    const std::vector<AudioMarker>& Markers() const { return markers_; }
    const AudioLoop& Loop() const { return loop_; }

    std::uint32_t Frames() const { return frames_; }
    std::uint16_t Channels() const { return channels_; }
    float SampleRate() const { return sampleRate_; }
    std::uint16_t BitsPerSample() const { return bitsPerSample_; }
    std::uint32_t FrameBytes() const { return frameBytes_; }
    void* Data() const { return data_; }
    std::uint32_t DataBytes() const { return dataBytes_; }
    // The samples are the file's own bytes seen through a mapping.
    bool MappedFromFile() const { return view_ && fileMapped_; }
    // A mapped file was cut short or became unreadable while in use.
    bool Faulted() const { return view_ && fileMapped_ && mapping_file_.ViewFaulted(view_); }

  protected:
    // mapping: sample memory from file mappings rather than the heap; bits:
    // the width of the samples held.
    CSampleBuffer(bool mapping, std::uint16_t bits) : mapping_(mapping), bitsPerSample_(bits) {}

  private:
    bool AllocateMapped(std::uint64_t bytes, const CAudioFile* file);

    std::uint32_t frames_ = 0;
    std::uint16_t channels_ = 0;
    float sampleRate_ = 0.0f;
    bool mapping_;
    std::uint16_t bitsPerSample_ = 0;
    std::uint32_t frameBytes_ = 0;
    CFileMapping mapping_file_;
    void* view_ = nullptr;
    bool fileMapped_ = false;
    std::unique_ptr<unsigned char[]> heap_;
    void* data_ = nullptr;
    std::uint32_t dataBytes_ = 0;
    std::vector<AudioMarker> markers_;
    AudioLoop loop_;
};

class CSampleBuffer16 final : public CSampleBuffer {
  public:
    explicit CSampleBuffer16(bool mapping) : CSampleBuffer(mapping, 16) {}

    bool ReadFrom(CAudioFile* file) override;
    bool WriteTo(CAudioFile* file) override;
    // 16-bit integer PCM with the buffer's channel count, mappable in place,
    // its data at an even offset (16-bit samples are read where they lie).
    bool CanMapFile(const CAudioFile& file) const override;
    std::uint32_t BytesPerSample() const override { return 2; }

    std::int16_t* Samples() const { return static_cast<std::int16_t*>(Data()); }
};
