#pragma once
// CAnsiFile: CByteFile named "ANSI File I/O" (its status source is always 0).
// Read and update modes go through the C library's buffered streams. Write
// modes go through the platform's ReplacingFile: a temporary file beside the
// target ("<name>.tmp-XXXXXX") that Close syncs and renames over the target
// once complete. A target that is a symbolic link is written as editors do:
// the link's target gets the new content and the link stays.

#include "wavrate/core/byte_file.h"

#include "platform/os/replacing_file.h"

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
    bool Writing() const { return replacing_.IsOpen(); }

    std::FILE* stream_ = nullptr; // read and update modes
    ReplacingFile replacing_;     // write modes
    std::string path_;
};

// The factory the WAV file gives its RIFF reader and writer.
std::unique_ptr<CByteFile> CreateAnsiFile();
