#pragma once
// CAudioFile: the abstract audio file of the sample-rate converter and of
// the other readers of WAVE samples. It holds the stream format, runs the
// open/close state machine and moves samples between a caller's interleaved
// 16-bit buffer and the file through a CSampleConverter matched to the file's
// sample format, in pieces of at most the sample converter's buffer. A
// derived class (CWaveFile) does the format's own work: headers, chunks, byte
// I/O, markers and loops. Used by one thread at a time; the same object is
// reused file after file, and its format, markers and loop stay after Close.
//
// Operations report success as true (1) and failure as false (0).

#include "platform/formats/wave/audio_records.h"
#include "platform/formats/wave/sample_converter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Format codes.
enum AudioFormatCode : std::uint32_t {
    kFormatPcm = 0,         // integer PCM
    kFormatFloat = 1,       // 32-bit float
    kFormatUnsupported = 3, // anything else (the value of a new object)
};

// Open states.
enum AudioOpenState : std::uint32_t { kAudioClosed = 0, kAudioReading = 1, kAudioWriting = 2 };

// Why OpenRead or OpenWrite refused before or after the format's own work.
enum class AudioRefusal {
    NotClosed,         // the object has a file open
    NoPath,            // no path was set
    NoChannels,        // writing zero channels
    UnsupportedFormat, // no sample converter fits the format (24-bit PCM, format code 3)
};

class CAudioFile {
  public:
    explicit CAudioFile(std::uint32_t converterBufferBytes) : converterBufferBytes_(converterBufferBytes) {}
    // A derived class closes the file in its own destructor (Close), while its
    // format's state still exists.
    virtual ~CAudioFile() = default;
    CAudioFile(const CAudioFile&) = delete;
    CAudioFile& operator=(const CAudioFile&) = delete;

    // The format's own work.
    virtual bool OpenForRead(const char* path) = 0;
    virtual bool OpenForWrite(const char* path) = 0;
    virtual void CloseRead() = 0;
    virtual bool CloseWrite() = 0; // false when the file could not be completed
    // Whether the sample data may be mapped straight from the file.
    virtual bool CanMapData() const = 0;
    // Back to the first frame of the data.
    virtual bool Rewind() = 0;
    virtual bool SkipFrames(std::uint32_t frames) = 0;
    // The frame the next read starts at, -1 when not reading.
    virtual std::int64_t CurrentFrame() const = 0;
    // The file offset of the sample data.
    virtual std::uint64_t DataOffset() const = 0;
    // Reads up to n bytes of sample data; returns the bytes delivered.
    virtual std::size_t ReadBytes(void* buffer, std::size_t n) = 0;
    // Writes n bytes of sample data; true when all were written.
    virtual bool WriteBytes(const void* buffer, std::size_t n) = 0;

    // Markers and loop; a format without them has none.
    virtual std::uint32_t GetMarkerCount() const { return 0; }
    virtual void GetMarkers(AudioMarker* markers, std::uint32_t count) const;
    virtual bool SetMarkers(const AudioMarker* markers, std::uint32_t count);
    virtual AudioLoop GetLoop() const { return AudioLoop{}; }
    virtual bool SetLoop(const AudioLoop& loop);

    void SetPath(const std::string& path) { path_ = path; }
    const std::string& Path() const { return path_; }

    // Opens Path() for reading (the object must be closed) and fits a
    // converter to its format; a file no converter fits is closed again.
    bool OpenRead();
    // Opens Path() for writing with the format set on the object: at least
    // one channel, the object closed, and a sample format that has a
    // converter (integer PCM of 8 or 16 bits, or float) and that the format
    // writes: a WAV file (CWaveFile) writes integer PCM only and refuses
    // float, which only other formats could carry.
    bool OpenWrite();
    // Closes the file; for a file being written this completes it and returns
    // false when that failed (the file is then not written).
    bool Close();

    // Reads frames frames into dst (channels x frames samples); false when
    // not reading or the file delivers fewer.
    bool ReadSamples(std::int16_t* dst, std::uint32_t frames);
    // Writes frames frames from src; zero frames succeed at once.
    bool WriteSamples(const std::int16_t* src, std::uint32_t frames);

    std::uint32_t Frames() const { return frames_; }
    std::uint16_t Channels() const { return channels_; }
    float SampleRate() const { return sampleRate_; }
    std::uint16_t BitsPerSample() const { return bitsPerSample_; }
    std::uint16_t FrameBytes() const { return frameBytes_; }
    std::uint32_t FormatCode() const { return formatCode_; }
    std::uint32_t OpenState() const { return openState_; }

    void SetChannels(std::uint16_t channels) { channels_ = channels; }
    void SetSampleRate(float rate) { sampleRate_ = rate; }
    void SetBitsPerSample(std::uint16_t bits) { bitsPerSample_ = bits; }
    void SetFormatCode(std::uint32_t code) { formatCode_ = code; }

  protected:
    // Told when OpenRead or OpenWrite refuses outside the format's own work,
    // so that the format keeps the reason with its own (CWaveFile::LastError).
    virtual void Refused(AudioRefusal) {}

    std::uint32_t frames_ = 0;
    std::uint16_t channels_ = 0;
    float sampleRate_ = 0.0f;
    std::uint16_t bitsPerSample_ = 0;
    std::uint16_t frameBytes_ = 0;
    std::uint32_t formatCode_ = kFormatUnsupported;

  private:
    bool CreateConverter();
    bool Refuse(AudioRefusal why); // tells Refused, returns false

    std::string path_;
    std::uint32_t openState_ = kAudioClosed;
    std::uint32_t converterBufferBytes_;
    std::unique_ptr<CSampleConverter> converter_;
};
