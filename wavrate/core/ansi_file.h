#pragma once
// CAnsiFile: CByteFile over the C library's buffered streams, named
// "ANSI File I/O" (its status source is always 0). Write modes create a
// temporary file beside the target ("<dir>/.<name>.tmp-XXXXXX") and Close
// renames it over the target once everything is flushed and synced.

#include "wavrate/core/byte_file.h"

#include <cstdio>
#include <string>

class CAnsiFile final : public CByteFile {
  public:
    CAnsiFile() = default;
    ~CAnsiFile() override; // abandons a file still open for writing
    CAnsiFile(const CAnsiFile&) = delete;
    CAnsiFile& operator=(const CAnsiFile&) = delete;

    std::uint32_t Open(const char* path, int mode) override;
    std::uint32_t Close() override;
    std::size_t Read(void* buffer, std::size_t itemSize, std::size_t itemCount) override;
    std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t itemCount) override;
    int Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;
    const char* Path() const override { return path_.empty() ? nullptr : path_.c_str(); }
    void Abandon() override;

    static constexpr const char* kName = "ANSI File I/O";

  private:
    void SetFromErrno(int err);
    void CloseStream(bool commit);

    std::FILE* stream_ = nullptr;
    std::string path_;
    std::string tempPath_; // set while a write-mode file is being written
};

// The factory the WAV file gives its RIFF reader and writer.
std::unique_ptr<CByteFile> CreateAnsiFile();
