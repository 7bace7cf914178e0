/*
 * Random-access reads from an open file: the constructor measures the file once, and each read
 * checks its span with Fits before seeking, so reads may come in any order.
 */
#include "banks/bankconv/riff_bytes.h"

#include <sys/types.h>

RiffSource::RiffSource(std::FILE* file) : file_(file)
{
    if (file_ != nullptr && std::fseek(file_, 0, SEEK_END) == 0) {
        const off_t end = ::ftello(file_);
        if (end > 0) size_ = static_cast<std::uint64_t>(end);
    }
}

bool RiffSource::ReadAt(std::uint64_t pos, void* out, std::size_t n)
{
    if (file_ == nullptr || !Fits(pos, n)) return false;
    if (::fseeko(file_, static_cast<off_t>(pos), SEEK_SET) != 0) return false;
    return std::fread(out, 1, n, file_) == n;
}

bool RiffSource::ReadBlock(std::uint64_t pos, std::uint64_t n, std::vector<std::uint8_t>& bytes)
{
    if (!Fits(pos, n)) return false;
    bytes.resize(static_cast<std::size_t>(n));
    // An empty block succeeds without touching the file and leaves bytes empty.
    return n == 0 || ReadAt(pos, bytes.data(), bytes.size());
}
