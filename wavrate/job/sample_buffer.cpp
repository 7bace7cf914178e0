/*
 * Loads an audio file's format, samples, markers and loop into a CSampleBuffer and frees them
 * again. Load sets the format first, then Allocate picks heap memory, an anonymous mapping or,
 * when CanMapFile accepts the file, a copy-on-write view of the file itself; only the cases
 * without a file view read the samples through ReadFrom. Allocate, AllocateMapped and FreeSamples
 * share data_, dataBytes_, heap_ and view_, and each path ends with usable memory or none.
 */
#include "wavrate/job/sample_buffer.h"

#include "platform/os/safe_open.h"

#include <bit>
#include <limits>
#include <new>

// Mapped 16-bit samples are the file's little-endian bytes taken as they lie.
static_assert(std::endian::native == std::endian::little, "mapped samples need a little-endian machine");

CSampleBuffer::~CSampleBuffer()
{
    FreeSamples();
}

bool CSampleBuffer::Load(CAudioFile& file)
{
    if (!file.OpenRead()) return false;
    frames_ = file.Frames();
    channels_ = file.Channels();
    sampleRate_ = file.SampleRate();
    frameBytes_ = static_cast<std::uint32_t>(bitsPerSample_) * channels_ / 8;
    FreeSamples();
    // The channels were taken from the file just above, so CanMapFile's channel comparison sees
    // the file's own count; the format has to be set before this check.
    const bool mapped = mapping_ && CanMapFile(file);
    // Counted in 64 bits so that Allocate refuses a huge file rather than the size wrapping: 2
    // bytes x 4 channels x 600,000,000 frames is 4.8e9, past 32 bits.
    const std::uint64_t bytes = std::uint64_t{BytesPerSample()} * frames_ * channels_;
    bool ok = Allocate(bytes, mapped ? &file : nullptr);
    if (ok && !mapped) ok = ReadFrom(&file);

    // The markers and the loop are taken whatever became of the samples.
    markers_.assign(file.GetMarkerCount(), AudioMarker{});
    file.GetMarkers(markers_.data(), static_cast<std::uint32_t>(markers_.size()));
    loop_ = file.GetLoop();
    file.Close();
    return ok;
}

bool CSampleBuffer::Allocate(std::uint64_t bytes, const CAudioFile* file)
{
    FreeSamples();
    if (bytes == 0) return true;
    if (bytes > std::numeric_limits<std::uint32_t>::max()) return false;
    if (mapping_) return AllocateMapped(bytes, file);
    // With nothrow, a size the heap cannot give becomes a false result rather than an exception on
    // the worker.
    heap_.reset(new (std::nothrow) unsigned char[bytes]);
    if (!heap_) return false;
    data_ = heap_.get();
    dataBytes_ = static_cast<std::uint32_t>(bytes);
    return true;
}

bool CSampleBuffer::AllocateMapped(std::uint64_t bytes, const CAudioFile* file)
{
    std::uint64_t header = 0;
    if (file) {
        // The file is opened afresh for the mapping, which keeps its own hold
        // on it; this descriptor goes when the mapping is made.
        UniqueFd fd = OpenFileForReading(file->Path(), nullptr);
        if (!fd) return false;
        header = file->DataOffset();
        // The view starts at offset 0, so it covers the header too: data at offset 44 with 1000
        // sample bytes maps 1044 bytes, and data_ points 44 bytes in.
        if (header + bytes > std::numeric_limits<std::uint32_t>::max()) return false;
        if (!mapping_file_.Create(fd.get(), CFileMapping::Protection::WriteCopy,
                                  static_cast<std::uint32_t>(header + bytes)))
            return false;
    } else if (!mapping_file_.Create(CFileMapping::kNoHandle, CFileMapping::Protection::ReadWrite,
                                     static_cast<std::uint32_t>(bytes))) {
        return false;
    }
    view_ =
        mapping_file_.MapView(file ? CFileMapping::ViewAccess::Copy : CFileMapping::ViewAccess::Write, 0, 0);
    mapping_file_.CloseMapping(); // the view keeps what it maps
    // A failed view leaves data_ null and dataBytes_ 0, so the buffer reads as empty.
    if (!view_) return false;
    fileMapped_ = file != nullptr;
    data_ = static_cast<unsigned char*>(view_) + header;
    dataBytes_ = static_cast<std::uint32_t>(bytes);
    return true;
}

void CSampleBuffer::FreeSamples()
{
    heap_.reset();
    if (view_) mapping_file_.UnmapView(view_);
    mapping_file_.Close();
    view_ = nullptr;
    fileMapped_ = false;
    data_ = nullptr;
    dataBytes_ = 0;
}

void CSampleBuffer::Reset()
{
    FreeSamples();
    frames_ = 0;
    channels_ = 0;
    sampleRate_ = 0.0f;
    frameBytes_ = 0;
    markers_.clear();
    loop_ = AudioLoop{};
}

bool CSampleBuffer16::ReadFrom(CAudioFile* file)
{
    if (!file) return false;
    // Zero frames succeed without memory, since Allocate gives none for 0 bytes.
    return Frames() == 0 || (Samples() && file->ReadSamples(Samples(), Frames()));
}

bool CSampleBuffer16::WriteTo(CAudioFile* file)
{
    if (!file) return false;
    return Frames() == 0 || (Samples() && file->WriteSamples(Samples(), Frames()));
}

bool CSampleBuffer16::CanMapFile(const CAudioFile& file) const
{
    // An even data offset keeps data_ 2-byte aligned for the int16 reads.
    return file.FormatCode() == kFormatPcm && file.BitsPerSample() == 16 && file.Channels() == Channels() &&
           file.CanMapData() && file.DataOffset() % 2 == 0;
}
