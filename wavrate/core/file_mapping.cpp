#include "wavrate/core/file_mapping.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ModeAllows(int fd, CFileMapping::Protection protection)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    int access = flags & O_ACCMODE;
    if (access == O_WRONLY) return false; // a mapping always reads
    return protection != CFileMapping::Protection::ReadWrite || access == O_RDWR;
}

} // namespace

CFileMapping::~CFileMapping()
{
    for (const View& v : views_)
        ::munmap(v.address, v.length);
    Close();
}

int CFileMapping::Create(int fileHandle, Protection protection, std::uint32_t size)
{
    CloseMapping();
    int fd = kNoHandle;
    std::uint64_t bytes = size;
    if (fileHandle == kNoHandle) {
        if (size == 0) return 0;
        fd = ::memfd_create("zarn-mapping", MFD_CLOEXEC);
        if (fd < 0) return 0;
        if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
            ::close(fd);
            return 0;
        }
    } else {
        struct stat st {};
        if (::fstat(fileHandle, &st) != 0 || !S_ISREG(st.st_mode) || !ModeAllows(fileHandle, protection))
            return 0;
        auto length = static_cast<std::uint64_t>(st.st_size);
        if (bytes == 0) bytes = length;
        if (bytes == 0 || bytes > length) return 0;
        fd = ::fcntl(fileHandle, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return 0;
    }
    mapping_ = fd;
    file_ = fileHandle;
    protection_ = fileHandle == kNoHandle ? Protection::ReadWrite : protection;
    size_ = bytes;
    return 1;
}

void* CFileMapping::MapView(ViewAccess access, std::uint32_t offset, std::uint32_t size)
{
    if (mapping_ == kNoHandle) return nullptr;
    auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    if (offset % page != 0 || offset >= size_) return nullptr;
    std::uint64_t length = size == 0 ? size_ - offset : size;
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
    case ViewAccess::Copy:
        prot |= PROT_WRITE;
        flags = MAP_PRIVATE;
        break;
    }
    void* address =
        ::mmap(nullptr, static_cast<std::size_t>(length), prot, flags, mapping_, static_cast<off_t>(offset));
    if (address == MAP_FAILED) return nullptr;
    try {
        views_.push_back(View{address, static_cast<std::size_t>(length)});
    } catch (...) {
        ::munmap(address, static_cast<std::size_t>(length));
        return nullptr;
    }
    return address;
}

bool CFileMapping::UnmapView(void* view)
{
    auto it = std::find_if(views_.begin(), views_.end(), [view](const View& v) { return v.address == view; });
    if (it == views_.end()) return false;
    ::munmap(it->address, it->length);
    views_.erase(it);
    return true;
}

int CFileMapping::CloseMapping()
{
    if (mapping_ == kNoHandle) return 1;
    int closed = ::close(mapping_);
    mapping_ = kNoHandle;
    size_ = 0;
    return closed == 0 ? 1 : 0;
}

void CFileMapping::Close()
{
    CloseMapping();
    file_ = kNoHandle;
}
