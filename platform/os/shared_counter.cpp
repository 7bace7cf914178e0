/*
 * Maps one 64-bit word of a file shared by processes, and reads it or counts it up atomically.
 * Open drops any earlier mapping, then maps the file's first 8 bytes read-write and shared. Close
 * unmaps it, and Load and Increment answer 0 while nothing is mapped.
 */
#include "platform/os/shared_counter.h"

#include "platform/os/safe_open.h"

#include <atomic>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

SharedCounter::~SharedCounter()
{
    Close();
}

void SharedCounter::Close()
{
    if (word_) ::munmap(word_, sizeof *word_);
    word_ = nullptr;
}

bool SharedCounter::Open(const std::filesystem::path& path)
{
    Close();
    // A file owned by another user is refused. A file shorter than the word is extended; a longer
    // one is left as is.
    UniqueFd fd = OpenFile(path, O_RDWR | O_CREAT, 0600, nullptr);
    if (!fd) return false;
    struct stat st {};
    // Only a file of our own, never made shorter: a mapping of a file cut
    // short under it would fault.
    const bool usable =
        ::fstat(fd.get(), &st) == 0 && st.st_uid == ::getuid() &&
        (st.st_size >= static_cast<off_t>(sizeof *word_) || ::ftruncate(fd.get(), sizeof *word_) == 0);
    void* view =
        usable ? ::mmap(nullptr, sizeof *word_, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0) : MAP_FAILED;
    if (view == MAP_FAILED) return false;
    word_ = static_cast<std::uint64_t*>(view);
    return true;
}

std::uint64_t SharedCounter::Load() const
{
    return word_ ? std::atomic_ref<std::uint64_t>(*word_).load(std::memory_order_acquire) : 0;
}

std::uint64_t SharedCounter::Increment()
{
    // fetch_add returns the old value, so a count of 5 answers 6.
    return word_ ? std::atomic_ref<std::uint64_t>(*word_).fetch_add(1) + 1 : 0;
}
