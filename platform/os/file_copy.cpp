/*
 * Copies a byte range between two descriptors using only positioned calls, so neither file offset
 * moves. CopyFileRange asks the kernel for up to 1 GiB at a time and moves its own offsets by each
 * returned count. When the kernel refuses the call itself, CopyFileRange hands whatever is left to
 * CopyThroughBuffer, which loops pread and pwrite through a 256 KiB heap buffer. Both paths retry
 * on EINTR and report a source that ends early as ENODATA.
 */
#include "platform/os/file_copy.h"

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::size_t kCopyBufferBytes = 256 * 1024;
// copy_file_range moves at most this much a call; larger requests are split.
constexpr std::uint64_t kKernelChunk = 1u << 30;

// The kernel refuses the call for these files or this system rather than
// failing to read or write them: the buffer can still do the copy.
bool KernelCannotCopy(int err)
{
    return err == ENOSYS || err == EXDEV || err == EOPNOTSUPP || err == EINVAL || err == EPERM ||
           err == EBADF || err == ETXTBSY;
}

} // namespace

namespace os_detail {

bool CopyThroughBuffer(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset,
                       std::uint64_t length)
{
    const auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBufferBytes);
    while (length > 0) {
        // Each read asks for at most one buffer's worth: 600 KiB left is read as 256, 256 and then
        // 88 KiB.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyBufferBytes));
        const ssize_t got = ::pread(from, buffer.get(), want, static_cast<off_t>(fromOffset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) {
            errno = ENODATA;
            return false;
        }
        // A pwrite may write fewer bytes than asked, so the loop resumes at put; a zero-byte write
        // would loop forever and becomes EIO instead.
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::pwrite(to, buffer.get() + put, static_cast<std::size_t>(got - put),
                                       static_cast<off_t>(toOffset + static_cast<std::uint64_t>(put)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                return false;
            }
            put += n;
        }
        fromOffset += static_cast<std::uint64_t>(got);
        toOffset += static_cast<std::uint64_t>(got);
        length -= static_cast<std::uint64_t>(got);
    }
    return true;
}

} // namespace os_detail

bool CopyFileRange(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t length)
{
    while (length > 0) {
        // The offsets are fresh copies each round; the loop advances fromOffset and toOffset by n
        // itself rather than trusting what the kernel wrote back.
        off_t in = static_cast<off_t>(fromOffset), out = static_cast<off_t>(toOffset);
        const ssize_t n = ::copy_file_range(from, &in, to, &out, std::min(length, kKernelChunk), 0);
        if (n < 0 && errno == EINTR) continue;
        // The fallback starts from the offsets and length already advanced, so bytes the kernel
        // copied in earlier rounds are not copied twice.
        if (n < 0 && KernelCannotCopy(errno))
            return os_detail::CopyThroughBuffer(from, fromOffset, to, toOffset, length);
        if (n < 0) return false;
        if (n == 0) {
            errno = ENODATA;
            return false;
        }
        fromOffset += static_cast<std::uint64_t>(n);
        toOffset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return true;
}

int StreamDescriptor(std::FILE* stream)
{
    return stream == nullptr ? -1 : ::fileno(stream);
}
