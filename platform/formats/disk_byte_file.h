#pragma once
// CAnsiFile: CByteFile named "ANSI File I/O" (its status source is always 0).
// Read and update modes go through the C library's buffered streams, over a
// file opened as the platform opens one a user names (safe_open.h): only a
// regular file is opened, and never by waiting (a FIFO, a folder or a device
// is refused at once, as not open). Write modes go through the platform's
// ReplacingFile: a temporary file beside the target (named as the platform
// names its temporaries) that Close syncs and renames over the target once
// complete. A target that is a symbolic link is written as editors do: the
// link's target gets the new content and the link stays.
//
// A file made with a held replacement writes into that ReplacingFile instead
// of its own, and Close only flushes it: its owner commits or abandons it
// later, so that a finished file can wait at its temporary name until the
// steps that must come before it (a backup) are done.

#include "platform/formats/byte_file.h"

#include "platform/os/replacing_file.h"

#include <cstdio>
#include <string>

class CAnsiFile final : public CByteFile {
  public:
    CAnsiFile() = default;
    // Write modes go into *held, which the caller commits (see above).
    explicit CAnsiFile(ReplacingFile* held) : replacing_(held ? held : &own_), held_(held != nullptr) {}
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
    bool Writing() const { return writing_; }

    std::FILE* stream_ = nullptr; // read and update modes
    ReplacingFile own_;
    ReplacingFile* replacing_ = &own_; // write modes: own_, or the held file
    bool held_ = false;
    bool writing_ = false; // open in a write mode
    std::string path_;
};

// The factory the WAV file gives its RIFF reader and writer.
std::unique_ptr<CByteFile> CreateAnsiFile();
// The same, writing into a held replacement (null: the file's own).
std::unique_ptr<CByteFile> CreateHeldAnsiFile(ReplacingFile* held);
