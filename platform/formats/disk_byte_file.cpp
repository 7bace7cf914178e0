#include "platform/formats/disk_byte_file.h"

#include "platform/os/safe_open.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <new>

// Positions beyond 2 GiB need a 64-bit long, as the C library's fseek takes.
static_assert(sizeof(long) >= 8, "the stream functions need 64-bit offsets");

namespace {

constexpr const char* kModeTexts[] = {"rb", "r", "wb", "w", "r+b", "r+"};

bool IsWriteMode(int mode)
{
    return mode == kModeWriteBinary || mode == kModeWriteText;
}

// A request is refused when its byte count is above the limit or does not
// even fit the machine's size type.
bool RequestTooLarge(std::size_t itemSize, std::size_t itemCount)
{
    if (itemSize != 0 && itemCount > SIZE_MAX / itemSize) return true;
    return static_cast<std::uint64_t>(itemSize) * itemCount > kMaxByteRequest;
}

// A stream over the file for reading (or updating), opened as the platform
// opens what a user names: only a regular file, and without waiting (a FIFO
// would block the open until a writer came, and its reads for ever).
std::FILE* OpenStream(const std::string& path, int mode)
{
    const bool update = mode == kModeUpdateBinary || mode == kModeUpdateText;
    return OpenFileStream(path, update, kModeTexts[mode]);
}

} // namespace

std::unique_ptr<CByteFile> CreateAnsiFile()
{
    return std::unique_ptr<CByteFile>(new (std::nothrow) CAnsiFile);
}

std::unique_ptr<CByteFile> CreateHeldAnsiFile(ReplacingFile* held)
{
    return std::unique_ptr<CByteFile>(new (std::nothrow) CAnsiFile(held));
}

CAnsiFile::~CAnsiFile()
{
    CloseStream(false);
}

void CAnsiFile::SetFromErrno(int err)
{
    // A failed operation without an error number is still a failure.
    std::uint32_t code = err == 0 ? static_cast<std::uint32_t>(EIO) : static_cast<std::uint32_t>(err) & 0xFF;
    if (code == 0) code = EIO;
    status_ = MakeStatus(nullptr, code);
}

std::uint32_t CAnsiFile::Open(const char* path, int mode)
{
    errno = 0;
    if (stream_ || Writing()) Close();
    if (!path || mode < kModeReadBinary || mode > kModeUpdateText) {
        status_ = MakeStatus(nullptr, kStatusBadArgument);
        return status_.code;
    }
    try {
        path_ = path;
    } catch (const std::bad_alloc&) {
        status_ = MakeStatus(nullptr, kStatusNoMemory);
        return status_.code;
    }
    const bool opened = IsWriteMode(mode) ? (writing_ = replacing_->Begin(path_, nullptr))
                                          : (stream_ = OpenStream(path_, mode)) != nullptr;
    if (!opened) {
        path_.clear();
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return status_.code;
    }
    status_ = MakeStatus(nullptr, kStatusOk);
    return 0;
}

void CAnsiFile::CloseStream(bool commit)
{
    bool ok = true;
    int err = 0;
    if (stream_) {
        ok = std::fclose(stream_) == 0;
        err = errno;
        stream_ = nullptr;
    }
    if (Writing()) {
        if (!commit) {
            replacing_->Abandon();
        } else if (held_) {
            // Complete at its temporary name; the holder puts it in place.
            ok = replacing_->Flush();
            err = replacing_->Error();
            if (!ok) replacing_->Abandon();
        } else {
            ok = replacing_->Commit(nullptr);
            err = errno;
        }
    }
    writing_ = false; // a held file is its holder's from now on
    path_.clear();
    if (!ok && commit)
        SetFromErrno(err);
    else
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
    if (RequestTooLarge(itemSize, itemCount)) {
        status_ = MakeStatus(nullptr, kStatusBadArgument);
        return 0;
    }
    if (Writing()) { // a write-mode file cannot be read, as with "wb"
        SetFromErrno(EBADF);
        return 0;
    }
    if (!stream_) {
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return 0;
    }
    errno = 0;
    std::size_t n = std::fread(buffer, itemSize, itemCount, stream_);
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
    if (Writing()) {
        if (!replacing_->Write(buffer, itemSize * itemCount)) {
            SetFromErrno(replacing_->Error());
            return 0;
        }
        status_ = MakeStatus(nullptr, kStatusOk);
        return itemCount;
    }
    if (!stream_) {
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return 0;
    }
    errno = 0;
    std::size_t n = std::fwrite(buffer, itemSize, itemCount, stream_);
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
    if (!stream_ && !Writing()) {
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return -1;
    }
    if (origin < kSeekStart || origin > kSeekEnd) {
        status_ = MakeStatus(nullptr, kStatusBadArgument);
        return -1;
    }
    errno = 0;
    if (Writing()) {
        const std::int64_t base = origin == kSeekStart     ? 0
                                  : origin == kSeekCurrent ? static_cast<std::int64_t>(replacing_->Tell())
                                                           : static_cast<std::int64_t>(replacing_->Size());
        if (offset < -base) {
            SetFromErrno(EINVAL);
            return -1;
        }
        if (!replacing_->Seek(static_cast<std::uint64_t>(base + offset))) {
            SetFromErrno(replacing_->Error());
            return -1;
        }
    } else {
        static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
        if (std::fseek(stream_, static_cast<long>(offset), kWhence[origin]) != 0) {
            SetFromErrno(errno);
            return -1;
        }
    }
    status_ = MakeStatus(nullptr, kStatusOk);
    return 0;
}

std::int64_t CAnsiFile::Tell()
{
    if (Writing()) {
        status_ = MakeStatus(nullptr, kStatusOk);
        return static_cast<std::int64_t>(replacing_->Tell());
    }
    if (!stream_) {
        status_ = MakeStatus(nullptr, kStatusNotOpen);
        return -1;
    }
    errno = 0;
    long pos = std::ftell(stream_);
    if (pos < 0) {
        SetFromErrno(errno);
        return -1;
    }
    status_ = MakeStatus(nullptr, kStatusOk);
    return static_cast<std::int64_t>(pos);
}
