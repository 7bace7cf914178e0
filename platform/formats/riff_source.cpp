/*
 * Measures an open stream once, then reads only within that length, seeking to an absolute
 * position before each read.
 */
#include "platform/formats/riff_source.h"

// Offsets beyond 2 GiB need a 64-bit long, as the C library's fseek takes.
static_assert(sizeof(long) >= 8, "the stream functions need 64-bit offsets");

RiffSource::RiffSource(std::FILE* file) : file_(file)
{
    // A null file, a failed seek or an empty or unmeasurable stream leaves size_ at 0, so only
    // empty reads at position 0 fit.
    if (file_ != nullptr && std::fseek(file_, 0, SEEK_END) == 0) {
        const long end = std::ftell(file_);
        if (end > 0) size_ = static_cast<std::uint64_t>(end);
    }
}

bool RiffSource::ReadAt(std::uint64_t pos, void* out, std::size_t n)
{
    if (file_ == nullptr || !Fits(pos, n)) return false;
    if (std::fseek(file_, static_cast<long>(pos), SEEK_SET) != 0) return false;
    return std::fread(out, 1, n, file_) == n;
}

bool RiffSource::ReadBlock(std::uint64_t pos, std::uint64_t n, std::vector<std::uint8_t>& bytes)
{
    if (!Fits(pos, n)) return false;
    bytes.resize(static_cast<std::size_t>(n));
    // Zero bytes succeed without touching the file.
    return n == 0 || ReadAt(pos, bytes.data(), bytes.size());
}
