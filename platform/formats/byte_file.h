#pragma once
// CByteFile: the abstract byte-stream file under the RIFF reader and writer.
// Every operation leaves a FileStatus behind (Status()); a new or closed file
// reports {0, 2, 4}: "not open" counts as an error state. Used by one thread.
//
// Files opened for writing ("wb", "w") are written under a temporary name
// beside the target and renamed over it by Close, so the target holds either
// its old content or the complete new one; Abandon drops such a file instead.

#include "platform/formats/file_status.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Open modes: index into "rb", "r", "wb", "w", "r+b", "r+".
enum ByteFileMode : int {
    kModeReadBinary = 0,
    kModeReadText = 1,
    kModeWriteBinary = 2,
    kModeWriteText = 3,
    kModeUpdateBinary = 4,
    kModeUpdateText = 5,
};

// Seek origins.
enum SeekOrigin : int { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

// The largest single read or write request, in bytes.
constexpr std::uint64_t kMaxByteRequest = 0x80000000u;

class CByteFile {
  public:
    virtual ~CByteFile() = default;

    // Opens path with one of the modes above (closing any open file first).
    // Returns the status code: 0, 4 (cannot open), 9 (no memory), 33 (no path or bad mode).
    virtual std::uint32_t Open(const char* path, int mode) = 0;
    // Closes the file; a file opened for writing is renamed into place. Returns
    // the code of a failed flush or rename, else 0. The status becomes {0, 2, 4}.
    virtual std::uint32_t Close() = 0;
    // Reads up to itemCount items of itemSize bytes; returns the whole items read.
    virtual std::size_t Read(void* buffer, std::size_t itemSize, std::size_t itemCount) = 0;
    // Writes itemCount items of itemSize bytes; returns the whole items written.
    virtual std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t itemCount) = 0;
    // Moves the position (origin: SeekOrigin); 0 on success.
    virtual int Seek(std::int64_t offset, int origin) = 0;
    // The position in bytes from the start, -1 when it cannot be told.
    virtual std::int64_t Tell() = 0;
    // The path given to Open, or null when closed.
    virtual const char* Path() const = 0;
    // Closes without committing: a file opened for writing is removed and the
    // target keeps its old content. Other files are simply closed.
    virtual void Abandon() = 0;

    const FileStatus& Status() const { return status_; }

  protected:
    FileStatus status_ = MakeStatus(nullptr, kStatusNotOpen);
};

// Creates the byte file a RIFF reader or writer works on; null when out of memory.
using ByteFileFactory = std::function<std::unique_ptr<CByteFile>()>;
