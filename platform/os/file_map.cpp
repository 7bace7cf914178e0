/*
 * FileMap owns one descriptor, either a duplicate of the caller's file or a memfd, plus a size
 * checked against the file when the mapping is created. MapView mmaps pages from that descriptor
 * and records each view, with its fault-guard slot, in views_. UnmapView and the destructor use
 * that record to unguard and unmap. Both Create calls close any earlier descriptor first but leave
 * existing views mapped. A file view that cannot get a guard slot is refused; anonymous views take
 * no slot.
 */
#include "platform/os/file_map.h"

#include "platform/os/fault_guard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Refuse(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return false;
}

// Every mapping reads, so a write-only descriptor is refused. ReadOnly and WriteCopy need only
// read access, since Copy views are private; ReadWrite needs O_RDWR.
bool ModeAllows(int fd, FileMap::Protection protection)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    int access = flags & O_ACCMODE;
    if (access == O_WRONLY) return false; // a mapping always reads
    return protection != FileMap::Protection::ReadWrite || access == O_RDWR;
}

} // namespace

FileMap::~FileMap()
{
    // Each guard is ended before its munmap, so the SIGBUS handler never matches a freed range
    // that a later mapping may reuse.
    for (const View& v : views_) {
        os_detail::UnguardView(v.guard);
        ::munmap(v.address, v.length);
    }
    CloseMapping();
}

std::uint64_t FileMap::PageSize()
{
    static const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

bool FileMap::CreateOverFile(int fd, Protection protection, std::uint64_t size, std::string* error)
{
    CloseMapping();
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return Refuse(error, "no open file to map");
    if (!S_ISREG(st.st_mode)) return Refuse(error, "only a regular file can be mapped");
    if (!ModeAllows(fd, protection)) return Refuse(error, "the file is not open for the mapping's access");
    const auto length = static_cast<std::uint64_t>(st.st_size);
    // Size 0 means the whole file. For a 10000-byte file, size 4096 maps 4096 bytes, while size
    // 20000 is refused below.
    const std::uint64_t bytes = size == 0 ? length : size;
    if (bytes == 0) return Refuse(error, "an empty file cannot be mapped");
    if (bytes > length) return Refuse(error, "the mapping would be larger than the file");
    // The old descriptor is already closed at the top, so a refused call leaves no mapping at all;
    // fd_ is set only after every check passes.
    int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return Refuse(error, std::string("cannot keep the file open: ") + std::strerror(errno));
    fd_ = own;
    anonymous_ = false;
    protection_ = protection;
    size_ = bytes;
    return true;
}

bool FileMap::CreateAnonymous(std::uint64_t size, std::string* error)
{
    CloseMapping();
    if (size == 0) return Refuse(error, "anonymous memory of no size");
    // A memfd sized by ftruncate reads as zeros, which is how anonymous memory starts zeroed.
    int fd = ::memfd_create("zarn-mapping", MFD_CLOEXEC);
    if (fd < 0) return Refuse(error, std::string("cannot make anonymous memory: ") + std::strerror(errno));
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        const int err = errno;
        ::close(fd);
        return Refuse(error, std::string("cannot size anonymous memory: ") + std::strerror(err));
    }
    fd_ = fd;
    anonymous_ = true;
    protection_ = Protection::ReadWrite;
    size_ = size;
    return true;
}

void* FileMap::MapView(ViewAccess access, std::uint64_t offset, std::uint64_t size)
{
    // With size_ 10000 and 4096-byte pages, offset 8192 with size 0 gives length 1808, and offset
    // 8192 with size 4096 is refused because 4096 exceeds 1808.
    if (fd_ < 0 || offset % PageSize() != 0 || offset >= size_) return nullptr;
    const std::uint64_t length = size == 0 ? size_ - offset : size;
    if (length > size_ - offset) return nullptr;
    int prot = PROT_READ;
    int flags = MAP_SHARED;
    switch (access) {
    case ViewAccess::Read:
        break;
    case ViewAccess::Write:
        if (protection_ != Protection::ReadWrite) return nullptr;
        prot |= PROT_WRITE;
        break;
    // A private writable view is allowed over any protection: its writes never reach the file, so
    // read access to the descriptor is enough.
    case ViewAccess::Copy:
        prot |= PROT_WRITE;
        flags = MAP_PRIVATE;
        break;
    }
    const auto bytes = static_cast<std::size_t>(length);
    void* address = ::mmap(nullptr, bytes, prot, flags, fd_, static_cast<off_t>(offset));
    if (address == MAP_FAILED) return nullptr;
    // The guard records the view's own prot, so the zero pages the handler maps in keep the view's
    // access.
    const int guard = anonymous_ ? -1 : os_detail::GuardView(address, bytes, prot);
    if (!anonymous_ && guard < 0) { // an unguarded file view could end the program
        ::munmap(address, bytes);
        return nullptr;
    }
    // If push_back throws, the view is unguarded and unmapped, so no mapping is left that views_
    // does not track.
    try {
        views_.push_back(View{address, bytes, guard});
    } catch (...) {
        os_detail::UnguardView(guard);
        ::munmap(address, bytes);
        return nullptr;
    }
    return address;
}

bool FileMap::UnmapView(void* view)
{
    // Views are matched only by their start address; a pointer into the middle of a view is not
    // found.
    auto it = std::find_if(views_.begin(), views_.end(), [view](const View& v) { return v.address == view; });
    if (it == views_.end()) return false;
    os_detail::UnguardView(it->guard);
    ::munmap(it->address, it->length);
    views_.erase(it);
    return true;
}

bool FileMap::ViewFaulted(const void* view) const
{
    auto it = std::find_if(views_.begin(), views_.end(), [view](const View& v) { return v.address == view; });
    return it != views_.end() && os_detail::GuardedViewFaulted(it->guard);
}

bool FileMap::CloseMapping()
{
    if (fd_ < 0) return true;
    // fd_ is cleared even when close fails, and views_ is left untouched.
    const int closed = ::close(fd_);
    fd_ = -1;
    size_ = 0;
    return closed == 0;
}
