/*
 * Implements CAnsiFile over C stdio streams. Read and update modes open the target directly with
 * fopen. Write modes open a hidden temporary file in the target's folder, which Close flushes,
 * syncs and renames over the target, while Abandon and the destructor delete it and leave the
 * target untouched. Every operation records its outcome in status_, turning errno into a status
 * code through SetFromErrno. Open closes any earlier stream first.
 */
#include "wavrate/core/ansi_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Indexed directly by mode, so the six entries follow the numbering of the mode constants that
// Open range-checks.
constexpr const char* kModeTexts[] = {"rb", "r", "wb", "w", "r+b", "r+"};

bool IsWriteMode(int mode)
{
    return mode == kModeWriteBinary || mode == kModeWriteText;
}

// A request is refused when its byte count is above the limit or does not
// even fit the machine's size type.
bool RequestTooLarge(std::size_t itemSize, std::size_t itemCount)
{
    // Dividing before multiplying catches overflow. For example, item size 8 with a count above
    // SIZE_MAX / 8 is refused before the product can wrap. A zero item size skips the division,
    // and its product of 0 passes.
    if (itemSize != 0 && itemCount > SIZE_MAX / itemSize) return true;
    return static_cast<std::uint64_t>(itemSize) * itemCount > kMaxByteRequest;
}

// Opens a new temporary file beside target for writing; the stream or null.
std::FILE* OpenTempBeside(const std::string& target, const char* modeText, std::string* tempPath)
{
    std::filesystem::path t(target);
    // A target ending in a separator has no file name to build a temporary name from.
    if (t.filename().empty()) return nullptr;
    std::filesystem::path folder = t.has_parent_path() ? t.parent_path() : std::filesystem::path(".");
    // Gives ".<name>.tmp-XXXXXX" in the target's folder. mkostemp replaces the Xs in place, which
    // is why it gets the string's writable buffer.
    std::string name = (folder / ("." + t.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return nullptr;
    // A new file gets the mode a plain fopen would give it.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // If fdopen fails, the descriptor is closed and the file unlinked, so no temporary is left
    // behind.
    std::FILE* stream = ::fdopen(fd, modeText);
    if (!stream) {
        ::close(fd);
        ::unlink(name.c_str());
        return nullptr;
    }
    *tempPath = name;
    return stream;
}

} // namespace

std::unique_ptr<CByteFile> CreateAnsiFile()
{
    // Allocation failure yields an empty pointer instead of an exception.
    return std::unique_ptr<CByteFile>(new (std::nothrow) CAnsiFile);
}

CAnsiFile::~CAnsiFile()
{
    // Passing false discards a write in progress, so the target keeps its old content.
    CloseStream(false);
}

void CAnsiFile::SetFromErrno(int err)
{
    // A failed stream operation without an error number is still a failure.
    std::uint32_t code = err == 0 ? static_cast<std::uint32_t>(EIO) : static_cast<std::uint32_t>(err) & 0xFF;
    // Masking keeps the low 8 bits, so an errno of 256 would become 0. It is replaced by EIO so
    // that a failure never records code 0.
    if (code == 0) code = EIO;
    status_ = MakeStatus(nullptr, code);
}

std::uint32_t CAnsiFile::Open(const char* path, int mode)
{
    errno = 0;
    // Close commits a pending write before the new file is opened.
    if (stream_) Close();
    if (!path || mode < kModeReadBinary || mode > kModeUpdateText) {
        status_ = MakeStatus(nullptr, kStatusBadArgument);
        return status_.code;
    }
    // Assigning the path can throw bad_alloc, which becomes a status instead.
    try {
        path_ = path;
    } catch (const std::bad_alloc&) {
        status_ = MakeStatus(nullptr, kStatusNoMemory);
        return status_.code;
    }
    stream_ = IsWriteMode(mode) ? OpenTempBeside(path_, kModeTexts[mode], &tempPath_)
                                : std::fopen(path_.c_str(), kModeTexts[mode]);
    if (!stream_) {
        // Clearing the path makes Path() return null after a failed open.
        path_.clear();
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return status_.code;
    }
    status_ = MakeStatus(nullptr, kStatusOk);
    return 0;
}

void CAnsiFile::CloseStream(bool commit)
{
    if (stream_) {
        // errno is captured right after each failing call, before later calls overwrite it.
        bool ok = std::fflush(stream_) == 0;
        int err = errno;
        // The sync happens only when committing a temporary file, so its data is on disk before
        // the rename replaces the target.
        if (ok && commit && !tempPath_.empty() && ::fsync(::fileno(stream_)) != 0) {
            ok = false;
            err = errno;
        }
        // fclose always runs to release the stream. Only the first error is kept.
        if (std::fclose(stream_) != 0 && ok) {
            ok = false;
            err = errno;
        }
        stream_ = nullptr;
        if (!tempPath_.empty()) {
            // Renaming within one folder replaces the target in a single step.
            if (ok && commit && std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
                ok = false;
                err = errno;
            }
            // A failed or abandoned write removes the temporary file.
            if (!ok || !commit) ::unlink(tempPath_.c_str());
            tempPath_.clear();
        }
        // A failed commit returns here, keeping its error code instead of the not-open status.
        // Failures while abandoning are ignored.
        if (!ok && commit) {
            SetFromErrno(err);
            path_.clear();
            return;
        }
    }
    path_.clear();
    status_ = MakeStatus(nullptr, kStatusNotOpen);
}

std::uint32_t CAnsiFile::Close()
{
    errno = 0;
    CloseStream(true);
    // A clean close leaves the "not open" state; a failed commit leaves its code.
    return status_.code == kStatusNotOpen ? 0 : status_.code;
}

void CAnsiFile::Abandon()
{
    CloseStream(false);
}

std::size_t CAnsiFile::Read(void* buffer, std::size_t itemSize, std::size_t itemCount)
{
    // The size check comes first, so an oversized request is reported as a bad argument even with
    // no stream open.
    if (RequestTooLarge(itemSize, itemCount)) {
        status_ = MakeStatus(nullptr, kStatusBadArgument);
        return 0;
    }
    if (!stream_) {
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return 0;
    }
    errno = 0;
    std::size_t n = std::fread(buffer, itemSize, itemCount, stream_);
    // A short count at end of file is not an error. clearerr resets both flags so the next call
    // starts clean.
    if (std::ferror(stream_)) {
        SetFromErrno(errno);
        std::clearerr(stream_);
    } else {
        // The end of the file is not an error.
        std::clearerr(stream_);
        status_ = MakeStatus(nullptr, kStatusOk);
    }
    return n;
}

std::size_t CAnsiFile::Write(const void* buffer, std::size_t itemSize, std::size_t itemCount)
{
    if (RequestTooLarge(itemSize, itemCount)) return 0;
    if (!stream_) {
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return 0;
    }
    errno = 0;
    std::size_t n = std::fwrite(buffer, itemSize, itemCount, stream_);
    // A short write with errno 0 is still recorded, as EIO.
    if (n < itemCount || std::ferror(stream_)) {
        SetFromErrno(errno);
        std::clearerr(stream_);
    } else {
        status_ = MakeStatus(nullptr, kStatusOk);
    }
    return n;
}

int CAnsiFile::Seek(std::int64_t offset, int origin)
{
    if (!stream_) {
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return -1;
    }
    // The origin range check guards the kWhence index, whose entries follow kSeekStart through
    // kSeekEnd.
    if (origin < kSeekStart || origin > kSeekEnd) {
        status_ = MakeStatus(nullptr, kStatusBadArgument);
        return -1;
    }
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    errno = 0;
    // fseeko and ftello take off_t, allowing offsets beyond the range of long.
    if (::fseeko(stream_, static_cast<off_t>(offset), kWhence[origin]) != 0) {
        SetFromErrno(errno);
        return -1;
    }
    status_ = MakeStatus(nullptr, kStatusOk);
    return 0;
}

std::int64_t CAnsiFile::Tell()
{
    if (!stream_) {
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return -1;
    }
    errno = 0;
    off_t pos = ::ftello(stream_);
    if (pos < 0) {
        SetFromErrno(errno);
        return -1;
    }
    status_ = MakeStatus(nullptr, kStatusOk);
    return static_cast<std::int64_t>(pos);
}
