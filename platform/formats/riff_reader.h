#pragma once
// CRiffReader: navigates a little-endian RIFF file as a tree of chunks
// (descend into a list, next sibling, ascend, depth-first walk, find by id)
// and reads chunk data within the chunk's bounds. Used by the WAV file on one
// thread; it creates its byte file through a factory and owns it.
//
// Every chunk is clamped to its parent, and the form to the file: a size that
// claims more than is there is cut to what is there (RiffChunk::Clamped tells),
// a header that does not fit its parent ends the level, and every step of a
// walk moves forward in the file, so no crafted size makes the reader loop or
// read outside the file. Lists nest at most kMaxDepth deep; a deeper list is
// passed over as if it had no children.
//
// Operations return a status code (0 success, codes in file_status.h) and
// leave it in Status(); the source is "RIFF" for the reader's own errors and
// the byte file's for its failures.

#include "platform/formats/byte_file.h"
#include "platform/formats/riff_chunk.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CRiffReader {
  public:
    static constexpr const char* kName = "RIFF";
    static constexpr std::size_t kMaxDepth = 64;

    CRiffReader() = default;
    ~CRiffReader() { Close(); }
    CRiffReader(const CRiffReader&) = delete;
    CRiffReader& operator=(const CRiffReader&) = delete;

    // Opens path read-only through a byte file from factory and reads the form
    // header; the form becomes the current chunk. 33: no path; 9: no byte
    // file; the byte file's code when it cannot open; 1: no complete "RIFF"
    // header (a file shorter than 12 bytes or another first id).
    std::uint32_t Open(const ByteFileFactory& factory, const char* path);
    // Ascends to the top, frees every record and closes the byte file.
    void Close();

    // Makes the first child of the current list current. 5: not a list, an
    // empty list, or too deep.
    std::uint32_t DescendList();
    // Makes the next sibling current. 5: there is none.
    std::uint32_t Next();
    // Makes the parent current; with keepParent false then its next sibling
    // (5 when there is none: the old chunk stays current). 5: no parent.
    std::uint32_t Ascend(bool keepParent);
    // The next chunk in depth-first order. 3 at the end of the form, with the
    // chunk the walk started from current again.
    std::uint32_t Walk();
    // Makes current the first chunk in depth-first order, the form included,
    // whose id or list type is id. The search stops, without success, at a
    // chunk that does not match and whose size field makes it end at or
    // beyond the form's end (a list there is not searched). 3 when absent
    // (the current chunk stays).
    std::uint32_t FindChunk(std::uint32_t id);

    // Opens the current chunk's data (its bytes and, for an odd size, its pad
    // byte) for reading from its start. 4: no current chunk; 5: a container.
    std::uint32_t OpenData();
    // Reads up to n bytes of the open data; returns the bytes delivered (0
    // without open data). The data closes itself once its end is reached.
    std::size_t ReadData(void* buffer, std::size_t n);
    // Goes back to the start of the open data and closes it. 4: no current
    // chunk; 5: no open data.
    std::uint32_t CloseData();
    // Moves n bytes on in the open data; 3 (data reopened at its start) when
    // that leaves the data or no data is open.
    std::uint32_t SkipData(std::int64_t n);
    // Reads the current chunk's whole content (for a list: its type and its
    // sub-chunks), as far as it lies in the file. 4: no current chunk; 9: no
    // memory; the byte file's code or 5 when the file delivers less.
    std::uint32_t ReadContent(std::vector<unsigned char>* content);

    bool IsOpen() const { return file_ != nullptr; }
    const RiffChunk* Current() const { return stack_.empty() ? nullptr : &stack_.back(); }
    std::size_t Depth() const { return stack_.size(); }
    std::uint32_t FormSize() const { return formSize_; }
    std::uint64_t FileLength() const { return fileLength_; }
    bool DataOpen() const { return dataOpen_; }
    std::uint64_t DataLength() const { return dataLength_; }
    std::uint64_t DataOffset() const { return dataOffset_; }
    const FileStatus& Status() const { return status_; }

  private:
    std::uint32_t Fail(std::uint32_t code);
    std::uint32_t FailFromFile(std::uint32_t fallback);
    std::uint32_t ReadFormHeader();
    std::uint32_t ReadChunkHeader(std::uint64_t at, std::uint64_t parentEnd, RiffChunk* chunk);
    bool ReadAt(std::uint64_t at, void* buffer, std::size_t n);
    std::uint32_t StepForward(); // one depth-first step without restoring
    void CloseDataQuietly();

    FileStatus status_;
    std::unique_ptr<CByteFile> file_;
    std::vector<RiffChunk> stack_; // [0] is the form, back() the current chunk
    std::uint32_t formSize_ = 0;
    std::uint64_t fileLength_ = 0;
    bool dataOpen_ = false;
    std::uint64_t dataLength_ = 0;
    std::uint64_t dataOffset_ = 0;
};
