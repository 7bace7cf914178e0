#pragma once
// A 64-bit counter that every process of the user shares: one small file,
// mapped by each process that opens it. A writer counts it up when it has
// changed what the counter stands for (a file it replaced, under the lock its
// writers share); a reader that remembered the count of the moment it read
// knows, while the count still shows that value, that nobody has written
// since, and looks at the counter without a system call. The card state and
// the registry hives keep one each.
//
// The file is made 0600 when missing, opened as OpenFile does (a link or
// anything but a regular file of this user is refused) and never made
// shorter. Thread-safe once open; Open itself is called by the owner.

#include <cstdint>
#include <filesystem>

class SharedCounter {
  public:
    SharedCounter() = default;
    ~SharedCounter();
    SharedCounter(const SharedCounter&) = delete;
    SharedCounter& operator=(const SharedCounter&) = delete;

    // Maps the counter of the file at path, closing one mapped before; false
    // when it cannot be (no such folder, a file that is not ours), and then
    // IsOpen() is false.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return word_ != nullptr; }

    // The count (0 while not open).
    std::uint64_t Load() const;
    // Counts one change; the new count (0 while not open).
    std::uint64_t Increment();

  private:
    std::uint64_t* word_ = nullptr;
};
