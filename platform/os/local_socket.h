#pragma once
// Local stream sockets between the user's own processes: a socket file in a
// private folder (the runtime folder), made 0600, and on every connection the
// peer's user checked (SO_PEERCRED), so that neither a file mode gone wrong
// nor another user's process can make itself a peer. The COM transport's
// class sockets and the single-instance channels of the programs are built
// on them. Thread-safe; every descriptor is close-on-exec.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

// The poll events of a socket with something to read or a connection to
// accept (POLLIN): what a message loop watches a local socket for
// (WatchDescriptor of the window layer's message_queue.h).
inline constexpr short kLocalSocketReadable = 0x0001;

// How long a connect waits for the listener to take it:
// ZARN_CONNECT_WAIT_MS when it holds a whole number from 1 to 2^31 - 1 (read
// at every call), else 10 s.
std::chrono::milliseconds ConnectWaitLimit();

// Connects a stream socket to path. The descriptor, or -1 with errno set:
// ENAMETOOLONG for a path that does not fit a socket address; ETIMEDOUT when
// the listener took no connection within ConnectWaitLimit() (it hangs with
// its queue full); EINTR when a signal the process catches came meanwhile
// (SIGTERM or Ctrl-C routed to a program's loop, which can then serve it).
int ConnectLocalSocket(const std::filesystem::path& path);

// Why a connect to path failed with errno err, in words that name the socket.
std::string ConnectProblem(const std::filesystem::path& path, int err);

// Why a call over fd, connected to path, got no answer within waitedMs, in
// words that name the socket, the process listening there (its program and
// process id, when the system tells them) and the reason: it is stopped
// (SIGSTOP, a debugger), or it runs and has not answered.
std::string NoAnswerProblem(const std::filesystem::path& path, int fd, int waitedMs);

// The process id of the peer of a connected socket when it runs as this
// process's user; nullopt for another user's, or when the system does not say.
std::optional<pid_t> SameUserPeer(int fd);

// Sends all bytes; false when the peer is gone or the send fails. Never
// raises SIGPIPE.
bool SendAllBytes(int fd, const void* data, std::size_t size);

// A non-blocking listening socket at path, mode 0600. It listens under a
// temporary name of its own in the same folder (made from `tag`, which the
// caller keeps unique within the process) and is renamed into place, so a
// client woken by the name's appearance connects at once, never between the
// bind and the listen. A stale socket file that nobody listens on is taken
// over; the caller serialises binders of one path (a lock file) when two may
// race. -1 with *error = EEXIST when someone listens there, else the errno
// of the failing step.
int ListenLocalSocket(const std::filesystem::path& path, const std::string& tag, int* error);

// One end of a local stream socket, owned: closed with the object. A
// listening end made by Listen also removes its socket file when it goes,
// unless another listener has taken the name since.
class LocalSocket {
  public:
    LocalSocket() = default;
    ~LocalSocket();
    LocalSocket(LocalSocket&& other) noexcept;
    LocalSocket& operator=(LocalSocket&& other) noexcept;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    // ListenLocalSocket at path; a closed socket with the reason in *why
    // ("... already listens" when someone listens there).
    static LocalSocket Listen(const std::filesystem::path& path, std::string* why);
    // Connects to path and checks that the listener runs as this user; a
    // closed socket with the reason in *why otherwise.
    static LocalSocket Connect(const std::filesystem::path& path, std::string* why);

    bool IsOpen() const { return fd_ >= 0; }
    // For the message loop's watch (WatchDescriptor); -1 when closed.
    int Descriptor() const { return fd_; }
    void Close();

    // A listening end: the next waiting connection, non-blocking, when its
    // peer runs as this user. A connection of another user's process is
    // closed unanswered and counted in *refused (when not null); a closed
    // socket when none waits.
    LocalSocket Accept(int* refused = nullptr);

    // What Receive found.
    enum class Received { Data, NothingYet, Ended };
    // Reads what has arrived, without waiting: Data with the count in
    // *count, NothingYet when nothing is there, Ended at the peer's end or
    // a failure.
    Received Receive(void* buffer, std::size_t size, std::size_t* count);
    // Waits up to timeoutMs for something to read (or the peer's end);
    // false when the time passed first.
    bool WaitReadable(int timeoutMs) const;
    bool Send(const void* data, std::size_t size) { return fd_ >= 0 && SendAllBytes(fd_, data, size); }

  private:
    explicit LocalSocket(int fd) : fd_(fd) {}

    int fd_ = -1;
    std::filesystem::path listening_; // a listener's socket file
    ino_t inode_ = 0;                 // ... and its inode, to know it is still ours
};
