/*
 * Connects to and listens on Unix stream sockets named by paths, keeping only peers that run as
 * the same effective user. ListenLocalSocket first probes the path for a live listener, then
 * binds, restricts and listens on a temporary name beside it and renames that over the path, so
 * the name appears only once the socket is ready. LocalSocket owns one descriptor and, when
 * listening, the path it renamed into. Accepted sockets are non-blocking and Receive never blocks,
 * so a reader polls with WaitReadable and then drains with Receive until NothingYet.
 */
#include "platform/os/local_socket.h"

#include "platform/os/process_state.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Lets callers use kLocalSocketReadable wherever poll event bits are compared.
static_assert(kLocalSocketReadable == POLLIN);

namespace {

bool FillAddress(const fs::path& path, sockaddr_un* address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    // The zeroed address supplies the terminating NUL, so a path must be shorter than sun_path;
    // with Linux's 108 bytes, 107 fits and 108 is refused.
    if (path.native().size() >= sizeof address->sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address->sun_path, path.c_str(), path.native().size());
    return true;
}

// Whether a process is stopped: by a signal (SIGSTOP, SIGTSTP) or by its tracer.
bool Stopped(pid_t pid)
{
    const std::optional<ProcessStat> stat = ReadProcessStat(static_cast<DWORD>(pid));
    // 'T' is a stop by signal and 't' a stop under a tracer in the kernel's process state letters.
    return stat && (stat->state == 'T' || stat->state == 't');
}

} // namespace

std::chrono::milliseconds ConnectWaitLimit()
{
    constexpr std::chrono::milliseconds kDefault(10000);
    const char* text = std::getenv("ZARN_CONNECT_WAIT_MS");
    if (!text || !*text) return kDefault;
    char* end = nullptr;
    errno = 0;
    const long ms = std::strtol(text, &end, 10);
    // For example "250" gives 250 ms, while "0", "-5", "12x" or an out-of-range number falls back
    // to 10000 ms.
    return errno == 0 && *end == '\0' && ms >= 1 && ms <= INT_MAX ? std::chrono::milliseconds(ms) : kDefault;
}

int ConnectLocalSocket(const fs::path& path)
{
    sockaddr_un address{};
    if (!FillAddress(path, &address)) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // A listener whose queue is full holds a connect until it takes one. The
    // send timeout bounds that wait, and makes a signal the process catches
    // end it (EINTR) instead of restarting it.
    const long long ms = ConnectWaitLimit().count();
    // For example 2500 ms becomes 2 seconds and 500000 microseconds.
    timeval wait{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)};
    int err = ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) == 0 ? 0 : errno;
    if (err == 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        err = errno == EAGAIN ? ETIMEDOUT : errno;
    const timeval none{};
    // A zero timeval removes the limit, so later sends on the returned socket are not cut short by
    // the connect wait.
    if (err == 0 && ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none) != 0) err = errno;
    if (err == 0) return fd;
    ::close(fd);
    errno = err;
    return -1;
}

std::string ConnectProblem(const fs::path& path, int err)
{
    std::string why = "cannot connect to " + path.string() + ": ";
    if (err == ETIMEDOUT)
        return why + "the process listening there took no connection within " +
               std::to_string(ConnectWaitLimit().count()) + " ms";
    if (err == EINTR) return why + "interrupted by a signal while waiting for the process listening there";
    return why + std::strerror(err);
}

std::string NoAnswerProblem(const fs::path& path, int fd, int waitedMs)
{
    const std::string why = "no answer from " + path.string() + " within " + std::to_string(waitedMs) +
                            " ms: the process listening there";
    const std::optional<pid_t> pid = SameUserPeer(fd);
    // The pid is only known for a peer of the same user; any other peer gets the plain message.
    if (!pid || *pid <= 0) return why + " has not answered";
    const std::string program = ProcessExecutable(static_cast<DWORD>(*pid)).filename().string();
    const std::string who =
        why + ", " + (program.empty() ? "" : program + " ") + "(pid " + std::to_string(*pid) + "),";
    return Stopped(*pid) ? who + " is stopped" : who + " runs but has not answered";
}

std::optional<pid_t> SameUserPeer(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
    // A short credential record is not trusted to hold a uid and pid.
    if (size != sizeof credentials || credentials.uid != ::geteuid()) return std::nullopt;
    return credentials.pid;
}

bool SendAllBytes(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE failure instead of a SIGPIPE.
        ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        // A zero-byte send counts as failure so the loop cannot spin; EAGAIN on a non-blocking
        // socket also ends it with false.
        if (sent <= 0) return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

int ListenLocalSocket(const fs::path& path, const std::string& tag, int* error)
{
    // A listener that takes no connection (hung, or its queue full) still
    // listens there: it is not a stale socket to take over.
    const int live = ConnectLocalSocket(path);
    const int probed = live >= 0 ? 0 : errno;
    if (live >= 0) ::close(live);
    // A timeout or interruption means something is still listening, so the name is not taken over;
    // refused or missing names fall through and are replaced.
    if (live >= 0 || probed == ETIMEDOUT || probed == EINTR) {
        *error = probed == EINTR ? EINTR : EEXIST;
        return -1;
    }
    // The pid and the caller's tag keep temporary names apart between processes and between
    // listens in one process.
    const fs::path listening = path.parent_path() / (".listen-" + std::to_string(::getpid()) + "-" + tag);
    sockaddr_un address{};
    // The name must fit as well as the temporary one (filled last).
    if (!FillAddress(path, &address) || !FillAddress(listening, &address)) {
        *error = errno;
        return -1;
    }
    ::unlink(listening.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The rename replaces any stale socket at the path in one step; on any failure the temporary
    // name is removed and *error keeps the failing call's errno.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(listening.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::rename(listening.c_str(), path.c_str()) != 0) {
        *error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(listening.c_str());
        return -1;
    }
    return fd;
}

LocalSocket::~LocalSocket()
{
    Close();
}

LocalSocket::LocalSocket(LocalSocket&& other) noexcept
    : fd_(other.fd_), listening_(std::move(other.listening_)), inode_(other.inode_)
{
    other.fd_ = -1;
    other.listening_.clear();
}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        listening_ = std::move(other.listening_);
        inode_ = other.inode_;
        other.fd_ = -1;
        other.listening_.clear();
    }
    return *this;
}

LocalSocket LocalSocket::Listen(const fs::path& path, std::string* why)
{
    // Relaxed ordering suffices because the counter only has to yield distinct tags.
    static unsigned counter = 0; // the temporary names of one process differ
    int error = 0;
    int fd =
        ListenLocalSocket(path, std::to_string(__atomic_add_fetch(&counter, 1, __ATOMIC_RELAXED)), &error);
    if (fd < 0) {
        if (why)
            *why = error == EEXIST ? "another process already listens at " + path.string()
                                   : "cannot listen at " + path.string() + ": " + std::strerror(error);
        return {};
    }
    LocalSocket socket(fd);
    struct stat st {};
    // The inode lets Close remove the file only while it is still this listener's.
    if (::stat(path.c_str(), &st) == 0) socket.inode_ = st.st_ino;
    socket.listening_ = path;
    return socket;
}

LocalSocket LocalSocket::Connect(const fs::path& path, std::string* why)
{
    int fd = ConnectLocalSocket(path);
    if (fd < 0) {
        if (why) *why = ConnectProblem(path, errno);
        return {};
    }
    LocalSocket socket(fd);
    // Returning here destroys socket, which closes the connection to the other user's process.
    if (!SameUserPeer(fd)) {
        if (why) *why = "the process listening at " + path.string() + " runs as another user";
        return {};
    }
    return socket;
}

void LocalSocket::Close()
{
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    // Only our own socket file: a later listener may have taken the name.
    struct stat st {};
    if (!listening_.empty() && ::stat(listening_.c_str(), &st) == 0 && st.st_ino == inode_)
        ::unlink(listening_.c_str());
    listening_.clear();
}

LocalSocket LocalSocket::Accept(int* refused)
{
    while (fd_ >= 0) {
        int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // ECONNABORTED is a connection that went away before it was taken; the next queued one
            // is tried. Other errors, including EAGAIN on the non-blocking listener with an empty
            // queue, return an empty socket.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return {};
        }
        // Peers of other users are closed and counted, and the loop moves on to the next queued
        // connection.
        if (SameUserPeer(fd)) return LocalSocket(fd);
        ::close(fd);
        if (refused) ++*refused;
    }
    return {};
}

LocalSocket::Received LocalSocket::Receive(void* buffer, std::size_t size, std::size_t* count)
{
    *count = 0;
    if (fd_ < 0) return Received::Ended;
    for (;;) {
        ssize_t n = ::recv(fd_, buffer, size, MSG_DONTWAIT);
        if (n > 0) {
            *count = static_cast<std::size_t>(n);
            return Received::Data;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Received::NothingYet;
        // Zero bytes means the peer closed its end; any other error also ends the stream.
        return Received::Ended;
    }
}

bool LocalSocket::WaitReadable(int timeoutMs) const
{
    // A closed socket counts as readable so the caller goes on to Receive, which reports Ended.
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    for (;;) {
        int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        // True on readiness or a poll error, false only on timeout; a negative timeout waits
        // without limit, and each interruption restarts the full wait.
        return n != 0;
    }
}
