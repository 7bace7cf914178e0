#pragma once
// FileMap: a file-mapping object, a file's bytes or anonymous memory from
// which views are mapped into memory. It holds its own descriptor, so the
// caller may close its own after Create; views stay valid after CloseMapping
// and are unmapped by UnmapView or when the object goes.
//
// A mapping is never larger than its file when created. Should another
// process cut the file short later, a view of it does not end the program:
// its pages past the new end read as zeros from then on and ViewFaulted
// tells the owner, who treats the file as unreadable (fault_guard.h). Used by
// one thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FileMap {
  public:
    enum class Protection { ReadOnly, ReadWrite, WriteCopy };
    // Read: a read-only view. Write: writes reach the mapping (and the file);
    // needs ReadWrite protection. Copy: a private view whose writes stay in it,
    // allowed over any protection.
    enum class ViewAccess { Read, Write, Copy };

    FileMap() = default;
    ~FileMap();
    FileMap(const FileMap&) = delete;
    FileMap& operator=(const FileMap&) = delete;

    // Creates a mapping of size bytes over the open descriptor fd (size 0:
    // the whole file), closing an earlier one first. Refused (false, *error
    // set when not null): a descriptor that is not an open regular file, an
    // empty file, a size beyond the file's length, or protection beyond the
    // descriptor's access mode.
    bool CreateOverFile(int fd, Protection protection, std::uint64_t size, std::string* error);
    // Creates a mapping of size zeroed bytes of anonymous memory (more than 0),
    // readable and writable.
    bool CreateAnonymous(std::uint64_t size, std::string* error);

    // Maps size bytes from offset (a multiple of PageSize(); size 0: to the
    // end of the mapping). Null when there is no mapping, the range lies
    // outside it, the access exceeds the protection, or the system refuses.
    void* MapView(ViewAccess access, std::uint64_t offset, std::uint64_t size);
    // Unmaps a view MapView returned; false for any other address.
    bool UnmapView(void* view);
    // True when an access of the view touched a page its file no longer
    // holds (or could not read): from that page on the view reads zeros, and
    // its content is no longer the file's. Always false for anonymous memory.
    bool ViewFaulted(const void* view) const;

    // Closes the mapping's descriptor; views stay. False when closing failed.
    bool CloseMapping();

    bool IsOpen() const { return fd_ >= 0; }
    // The mapping's own descriptor, -1 when there is none.
    int Descriptor() const { return fd_; }
    std::uint64_t Size() const { return size_; }
    static std::uint64_t PageSize();

  private:
    struct View {
        void* address;
        std::size_t length;
        int guard; // fault guard slot, -1 for anonymous memory
    };

    int fd_ = -1;
    bool anonymous_ = false;
    Protection protection_ = Protection::ReadOnly;
    std::uint64_t size_ = 0;
    std::vector<View> views_;
};
