#pragma once
// CFileMapping: a memory mapping of a file, or of anonymous memory, from which
// views are mapped. The sample buffer uses it to see a 16-bit PCM file's
// samples in place through a copy-on-write view, and to keep converted samples
// in anonymous memory instead of the heap. It is the converter's face of the
// platform's FileMap, which does the work.
//
// The mapping holds its own descriptor of the file, so the caller may close
// its descriptor after Create. A mapping is never larger than its file. A
// file cut short by another process while a view of it is in use does not
// end the program: the view reads zeros past the file's new end and
// ViewFaulted tells, after which the reader must treat the file as unreadable
// (a read error for that file). Views stay valid after CloseMapping and are
// unmapped by UnmapView or when the object is destroyed. Used by one thread.

#include "platform/os/file_map.h"

#include <cstddef>
#include <cstdint>

class CFileMapping {
  public:
    enum class Protection { ReadOnly, ReadWrite, WriteCopy };
    // Read: a read-only view. Write: writes reach the mapping (and the file);
    // needs ReadWrite protection. Copy: a private view whose writes stay in it,
    // allowed over any protection.
    enum class ViewAccess { Read, Write, Copy };

    static constexpr int kNoHandle = -1;

    CFileMapping() = default;
    CFileMapping(const CFileMapping&) = delete;
    CFileMapping& operator=(const CFileMapping&) = delete;

    // Creates a mapping of size bytes over the open file descriptor fileHandle,
    // or over anonymous zeroed memory when fileHandle is kNoHandle. Size 0
    // maps the whole file (an empty file or anonymous size 0 is refused). A
    // size beyond the file's length, a descriptor that is not an open regular
    // file, or protection beyond the descriptor's access mode is refused.
    // Returns 1 on success (an earlier mapping is closed first), else 0 and
    // the mapping handle stays kNoHandle.
    int Create(int fileHandle, Protection protection, std::uint32_t size);
    // Maps size bytes of the mapping from offset (a multiple of the page size;
    // size 0 = to the end of the mapping). The view's address, or null when
    // there is no mapping, the range lies outside it, or the access exceeds
    // the protection.
    void* MapView(ViewAccess access, std::uint32_t offset, std::uint32_t size);
    // Unmaps a view returned by MapView; false for any other address.
    bool UnmapView(void* view);
    // True when reading the view met bytes its file no longer holds (cut
    // short, or unreadable): the view's content is then not the file's.
    bool ViewFaulted(const void* view) const { return map_.ViewFaulted(view); }
    // Closes the mapping handle; views stay. Returns 1 when it closed or there
    // was none, 0 when closing failed.
    int CloseMapping();
    // Closes the mapping handle and forgets the file handle; views stay.
    void Close();

    int MappingHandle() const { return map_.IsOpen() ? map_.Descriptor() : kNoHandle; }
    int FileHandle() const { return file_; }
    std::uint64_t Size() const { return map_.Size(); }

  private:
    FileMap map_;
    int file_ = kNoHandle; // the descriptor the caller created the mapping over
};
