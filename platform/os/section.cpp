// Shared memory sections over descriptors: a file in the runtime folder for a
// named section, a memfd for an unnamed one. Views are plain mmaps, tracked
// so that UnmapViewOfFile refuses an address that is not a view.

#include "platform/os/section.h"

#include "platform/os/kernel_object.h"
#include "platform/os/named_object.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os_detail {
namespace {

// Owns one descriptor with the size and protection fixed when the section was made. Copying is
// deleted, so the destructor closes the descriptor exactly once. A view mmapped from it keeps its
// mapping after that close, which is why a view outlives its handle.
class Section : public KernelObject {
public:
    Section(int fd, std::uint64_t size, bool readOnly) : fd_(fd), size_(size), readOnly_(readOnly) {}
    ~Section() override { ::close(fd_); }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    int Fd() const { return fd_; }
    std::uint64_t Size() const { return size_; }
    bool ReadOnly() const { return readOnly_; }

private:
    int fd_;
    std::uint64_t size_;
    bool readOnly_;
};

// Maps each view's base address to its mapped length. munmap needs the length, and only base
// addresses found here are accepted for unmapping.
struct Views {
    std::mutex lock;
    std::map<const void*, size_t> lengths;
};

Views& AllViews()
{
    static Views* views = new Views;  // outlives every static destructor
    return *views;
}

// Answers 0 when fstat fails, so a failed stat is treated like an empty file.
std::uint64_t FileSize(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

HANDLE OpenNamedSection(const char* name, NamedOpen how, std::uint64_t size, bool readOnly)
{
    // Truncating to 0 before setting the size drops any old bytes, so the grown file reads as
    // zeros.
    auto initFresh = [&](int fd) {
        return ::ftruncate(fd, 0) == 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    };
    DWORD error = 0;
    auto file = OpenNamedFile("section", name, how, initFresh, &error);
    if (!file) return Fail(error, HANDLE(nullptr));
    // The size comes from the file, not the argument. An existing section keeps its created size,
    // and OpenFileMapping passes 0. No Section owns the descriptor yet, so it is closed here.
    std::uint64_t actual = FileSize(file->fd);
    if (actual == 0) {
        ::close(file->fd);
        return Fail(ERROR_INVALID_HANDLE, HANDLE(nullptr));
    }
    HANDLE h = AddHandle(std::make_shared<Section>(file->fd, actual, readOnly));
    SetLastError(file->existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

}  // namespace
}  // namespace os_detail

using namespace os_detail;

HANDLE CreateFileMapping(HANDLE file, void*, DWORD protect, DWORD sizeHigh, DWORD sizeLow, const char* name)
{
    // Joins the two halves: sizeHigh 1 and sizeLow 0x10 give 0x100000010 bytes.
    std::uint64_t size = (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow;
    // The INT64_MAX limit keeps the size non-negative when cast to off_t below.
    if (file != INVALID_HANDLE_VALUE || size == 0 || size > static_cast<std::uint64_t>(INT64_MAX) ||
        (protect != PAGE_READWRITE && protect != PAGE_READONLY))
        return Fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
    bool readOnly = protect == PAGE_READONLY;
    // An empty name makes an unnamed section, as nullptr does.
    if (name && *name) return OpenNamedSection(name, NamedOpen::CreateOrOpen, size, readOnly);

    int fd = ::memfd_create("zarn-section", MFD_CLOEXEC);
    if (fd < 0) return Fail(Win32ErrorFromErrno(errno), HANDLE(nullptr));
    // errno is read before close, which could change it.
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        DWORD error = Win32ErrorFromErrno(errno);
        ::close(fd);
        return Fail(error, HANDLE(nullptr));
    }
    HANDLE h = AddHandle(std::make_shared<Section>(fd, size, readOnly));
    SetLastError(ERROR_SUCCESS);
    return h;
}

HANDLE OpenFileMapping(DWORD access, BOOL, const char* name)
{
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
    // FILE_MAP_ALL_ACCESS contains the FILE_MAP_WRITE bit, so it opens writable.
    bool readOnly = (access & (FILE_MAP_WRITE | FILE_MAP_COPY)) == 0;
    return OpenNamedSection(name, NamedOpen::OpenExisting, 0, readOnly);
}

void* MapViewOfFile(HANDLE handle, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes)
{
    auto section = FindHandleOf<Section>(handle);
    if (!section) return Fail(ERROR_INVALID_HANDLE, static_cast<void*>(nullptr));

    std::uint64_t offset = (static_cast<std::uint64_t>(offsetHigh) << 32) | offsetLow;
    // mmap needs a page-aligned offset. If sysconf fails (page ≤ 0), the alignment test is
    // skipped.
    long page = ::sysconf(_SC_PAGESIZE);
    std::uint64_t size = section->Size();
    if (offset >= size || (page > 0 && offset % static_cast<std::uint64_t>(page) != 0))
        return Fail(ERROR_INVALID_PARAMETER, static_cast<void*>(nullptr));
    // With bytes 0, size 8192 and offset 4096, the view covers the last 4096 bytes. size - offset
    // cannot underflow, because offset < size was checked.
    if (bytes == 0) bytes = static_cast<size_t>(size - offset);
    if (bytes > size - offset) return Fail(ERROR_INVALID_PARAMETER, static_cast<void*>(nullptr));

    int prot = PROT_READ;
    int flags = MAP_SHARED;
    // Only exactly FILE_MAP_COPY takes this branch. MAP_PRIVATE copies pages on write, so even a
    // read-only section allows it. FILE_MAP_COPY | FILE_MAP_WRITE falls to the write branch.
    if (access == FILE_MAP_COPY) {
        prot |= PROT_WRITE;
        flags = MAP_PRIVATE;
    } else if (access & FILE_MAP_WRITE) {
        if (section->ReadOnly()) return Fail(ERROR_ACCESS_DENIED, static_cast<void*>(nullptr));
        prot |= PROT_WRITE;
    } else if (!(access & FILE_MAP_READ)) {
        return Fail(ERROR_INVALID_PARAMETER, static_cast<void*>(nullptr));
    }
    void* view = ::mmap(nullptr, bytes, prot, flags, section->Fd(), static_cast<off_t>(offset));
    if (view == MAP_FAILED) return Fail(Win32ErrorFromErrno(errno), static_cast<void*>(nullptr));
    auto& views = AllViews();
    std::lock_guard<std::mutex> hold(views.lock);
    views.lengths[view] = bytes;
    return view;
}

BOOL UnmapViewOfFile(const void* base)
{
    // The entry is erased under the lock before munmap, so two threads cannot unmap the same base.
    // An address inside a view but not at its start is refused.
    size_t length = 0;
    {
        auto& views = AllViews();
        std::lock_guard<std::mutex> hold(views.lock);
        auto it = views.lengths.find(base);
        if (it == views.lengths.end()) return Fail(ERROR_INVALID_ADDRESS, FALSE);
        length = it->second;
        views.lengths.erase(it);
    }
    ::munmap(const_cast<void*>(base), length);
    return TRUE;
}

std::uint64_t GetSectionSize(HANDLE handle)
{
    auto section = FindHandleOf<Section>(handle);
    if (!section) return Fail(ERROR_INVALID_HANDLE, std::uint64_t(0));
    return section->Size();
}
