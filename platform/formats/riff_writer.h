#pragma once
// CRiffWriter: writes a RIFF form as nested lists and chunks. Every open size
// is kept up to date as data is appended; a chunk is padded to the alignment
// (2) and each size field is patched when its chunk or list is closed. Used by
// the WAV file on one thread; it creates its byte file through a factory and
// owns it.
//
// The file is written under a temporary name (see CByteFile) and appears
// under its own name only when Close completes every size. Once a write has
// failed the file is incomplete: Close then discards it and reports the
// failure, so a half-written file never takes the target's place.
//
// Operations return a status code (0 success, codes in file_status.h); the
// status source is always 0.

#include "platform/formats/byte_file.h"
#include "platform/formats/riff_chunk.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CRiffWriter {
  public:
    CRiffWriter() = default;
    ~CRiffWriter(); // abandons a file that was never closed
    CRiffWriter(const CRiffWriter&) = delete;
    CRiffWriter& operator=(const CRiffWriter&) = delete;

    // Creates path through a byte file from factory and starts the "RIFF"
    // form of formType. 9: no byte file; the byte file's code when it cannot
    // open; CreateList's codes.
    std::uint32_t Create(const ByteFileFactory& factory, const char* path, std::uint32_t formType);
    // Opens a "LIST" of listType inside the current list. 33: a container id
    // as the type; 1: a chunk is open; 6: the write failed.
    std::uint32_t CreateList(std::uint32_t listType);
    // Opens a chunk. 2: a chunk is already open; 6: the write failed.
    std::uint32_t CreateChunk(std::uint32_t id);
    // Appends n bytes to the open chunk. 2: no open chunk; 33: the form would
    // pass 4 GiB; 6: the write failed (position restored).
    std::uint32_t Write(const void* buffer, std::size_t n);
    // Closes the open chunk: pads it and patches its size. 2: no open chunk.
    std::uint32_t Ascend();
    // Closes the current list and patches its size. 2: a chunk is open,
    // nothing is open, or the current list is the form (only Close ends it).
    std::uint32_t AscendList();
    // Closes everything still open, patches the form's size last and puts the
    // file in place. Returns 0, or the code of the first failure; a file with
    // a failed write is discarded. Without a byte file it does nothing.
    std::uint32_t Close();
    // Drops the file being written (the target keeps its old content).
    void Abandon();
    // 33 for n above 32768 or 0.
    std::uint32_t SetAlignment(std::uint32_t n);

    bool IsOpen() const { return file_ != nullptr; }
    bool ChunkOpen() const { return chunkOpen_; }
    const RiffChunk* Current() const { return stack_.empty() ? nullptr : &stack_.back(); }
    const FileStatus& Status() const { return status_; }

  private:
    std::uint32_t Fail(std::uint32_t code);
    std::uint32_t WriteRaw(const void* buffer, std::size_t n, std::int64_t restoreTo);
    std::uint32_t PatchSize(std::uint64_t at, std::uint32_t size);
    bool Grows(std::uint64_t n) const;

    FileStatus status_;
    bool creatingForm_ = false;
    bool chunkOpen_ = false;
    bool failed_ = false;
    std::uint32_t alignment_ = 2;
    std::unique_ptr<CByteFile> file_;
    std::vector<RiffChunk> stack_; // [0] is the form, back() the innermost open record
};
