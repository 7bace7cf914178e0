#pragma once
// ReplacingFile: a new version of a file written as a stream, for files the
// user names (a converted WAV file, a SoundFont). The bytes go to a temporary
// file beside the target; Commit syncs it and renames it over the target, so
// the target holds its old content or the complete new one, never a part,
// and a crash leaves at most a stray temporary file. A file never committed
// is removed. The temporary file is locked while it is written, so that
// RemoveUnlockedTemporaries (files.h) tells a live writer's from a dead one's.
//
// A target that is a symbolic link is written the way editors write it: the
// new content replaces the file the link leads to (through any chain of
// links) and the link stays a link. A dangling link's target is created.
// Every link on the way, in the target's folders as at its name, is followed
// by the file layer's rules (link_rules.h): below the user's roots
// (ZARN_HOME, ZARN_RUNTIME) no link is followed, and no link leads a save
// into them; in a folder that other users can write and that has the sticky
// bit (a shared temporary folder) a link is followed only when it is the
// user's own or the folder owner's, so that nobody else's link there sends
// the save to a file of the user's. A save refused for a link says which
// link and why.
//
// A target that exists but is not a regular file (a folder, a FIFO, a
// device), or that is read-only (no write permission for anyone, or none for
// this user), is refused. The new file keeps the permissions of the file it
// replaces; a new file gets 0666 less the umask, never writable by other
// users whatever the umask (NewDocumentMode, files.h). Below the user's
// roots every file it writes is 0600.
//
// Writes are buffered; the stream has a position that Seek moves (patching
// a header written earlier), and a write past the end leaves a hole of
// zeros. The first failure is kept: every later call fails and Commit
// refuses. Used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace os_detail {
class Replacement;
}

class ReplacingFile {
  public:
    ReplacingFile();
    ~ReplacingFile(); // abandons a file that was never committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Starts a new version of target (abandoning one in progress). False with
    // *error set (when not null) and errno telling why. No call throws.
    bool Begin(const std::filesystem::path& target, std::string* error);
    // Writes n bytes at the position and moves it on.
    bool Write(const void* bytes, std::size_t n);
    // Moves the position to an offset from the start.
    bool Seek(std::uint64_t position);
    std::uint64_t Tell() const { return position_; }
    // The file's length so far, buffered bytes included.
    std::uint64_t Size() const;
    // Copies length bytes of the file open on `from`, read from fromOffset on
    // (its position untouched), to the position and moves it on. The bytes
    // stay in the kernel where it can (see CopyFileRange), and each stretch
    // copied starts on its way to the disk at once, so that the sync at the
    // commit finds little left to write. ENODATA when `from` ends early,
    // which fails the stream like any other failure.
    bool CopyFrom(int from, std::uint64_t fromOffset, std::uint64_t length);
    // Writes the buffered bytes to the temporary file.
    bool Flush();
    // The temporary file's descriptor (-1 when none), for a caller that
    // writes it itself: call Flush first, and Seek past what it wrote.
    int Descriptor() const;
    // Puts the new version in place of the target. False, with *error set
    // and the target as it was, when a write failed earlier or any step of
    // the replace fails; the temporary file is then removed.
    bool Commit(std::string* error);
    // Drops the new version; the target keeps its old content.
    void Abandon();

    bool IsOpen() const;
    // errno of the first failure of a write, or of a failed Begin or Commit;
    // 0 while everything succeeded. A failure is kept when the file is
    // abandoned, until the next Begin.
    int Error() const { return error_; }
    // What a failed Begin or Commit said (their *error): which link or
    // folder was refused and why. Empty otherwise (a failed write tells only
    // its Error() until Commit refuses); kept as Error() is.
    const std::string& ErrorText() const { return errorText_; }
    // The file that is being replaced (the end of a target's chain of links).
    const std::filesystem::path& Target() const { return target_; }

  private:
    bool Start(const std::filesystem::path& target, std::string* error);
    bool Finish(std::string* error);
    bool Fail(int err);
    bool WriteOut(const char* bytes, std::size_t n, std::uint64_t at);

    std::unique_ptr<os_detail::Replacement> replacement_;
    std::filesystem::path target_;
    std::unique_ptr<char[]> buffer_;
    std::size_t buffered_ = 0;      // bytes in buffer_
    std::uint64_t bufferStart_ = 0; // file offset of buffer_[0]
    std::uint64_t position_ = 0;
    std::uint64_t written_ = 0; // the file's length, not counting the buffer
    int error_ = 0;
    std::string errorText_;
};
