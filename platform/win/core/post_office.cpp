#include "platform/win/core/post_office.h"

#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/runtime_slot.h"
#include "platform/win/core/window_types.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace win_detail {
namespace {

// Outlets are kept open for speed; beyond this many, idle ones are closed.
constexpr std::size_t kMaxIdleOutlets = 64;
// Datagrams read per wake-up before the outlets get their turn.
constexpr int kReadBurst = 256;
// Datagrams taken from the inbox by one system call (recvmmsg).
constexpr unsigned kReadBatch = 16;
// While threads wait for messages the post-office thread leaves the inbox to
// them. While they come and go (messages flow) it looks this often whether
// they all stopped waiting for good; once a look finds no thread has left its
// wait since the last one, it sleeps until the last waiting thread leaves.
constexpr int kLoopReaderCheckMs = 100;

bool MakeAddress(const fs::path& path, sockaddr_un* addr)
{
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    const std::string& s = path.native();
    if (s.size() >= sizeof addr->sun_path) return false;
    std::memcpy(addr->sun_path, s.c_str(), s.size() + 1);
    return true;
}

// Room for one datagram from the inbox and its sender's credentials.
struct InboxDatagram {
    BYTE data[kPostedDatagramSize + 1]; // one byte more: a longer datagram shows as too long
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    iovec iov;

    // Points a fresh receive header at this room.
    void Aim(msghdr* header)
    {
        iov = {data, sizeof data};
        *header = msghdr{};
        header->msg_iov = &iov;
        header->msg_iovlen = 1;
        header->msg_control = control;
        header->msg_controllen = sizeof control;
    }
};

bool IsPeerGone(int err)
{
    return err == ECONNREFUSED || err == ENOENT || err == ENOTCONN || err == ECONNRESET || err == EPIPE;
}

} // namespace

PostOffice::PostOffice(DeliverFn deliver, std::function<void()> wakeLoops)
    : deliver_(std::move(deliver)), wakeLoops_(std::move(wakeLoops)),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), uid_(::getuid())
{
    if (wakeFd_ < 0) throw std::runtime_error("cannot create the post office's eventfd");
}

PostOffice::~PostOffice()
{
    Shutdown();
    ::close(wakeFd_);
}

void PostOffice::Wake()
{
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void PostOffice::EnsureThreadLocked()
{
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

bool PostOffice::OpenInbox(const fs::path& winDir, DWORD slot, std::string* error)
{
    fs::path path = InboxPath(winDir, slot);
    sockaddr_un addr;
    if (!MakeAddress(path, &addr)) {
        if (error) *error = "inbox path too long for a socket: " + path.string();
        return false;
    }
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = std::string("cannot create the inbox socket: ") + std::strerror(errno);
        return false;
    }
    int on = 1;
    // The kernel then attaches each sender's credentials to its datagrams.
    ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    ::unlink(path.c_str()); // a dead owner's socket file; the slot is ours now
    // Bound with the umask's mode; private (0600) like every file of the
    // runtime folder, which itself lets nobody else in meanwhile.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(path.c_str(), 0600) != 0) {
        if (error) *error = "cannot bind " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    std::lock_guard lock(mutex_);
    ++inboxGeneration_;
    inboxFd_ = fd;
    inboxPath_ = path;
    inboxDir_ = winDir;
    EnsureThreadLocked();
    Wake();
    return true;
}

std::map<DWORD, PostOffice::Outlet>::iterator PostOffice::ConnectLocked(DWORD slot, const fs::path& winDir,
                                                                        int* err)
{
    const fs::path path = InboxPath(winDir, slot);
    sockaddr_un addr;
    if (!MakeAddress(path, &addr)) {
        *err = ENAMETOOLONG;
        return outlets_.end();
    }
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *err = errno;
        return outlets_.end();
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        *err = errno;
        ::close(fd);
        return outlets_.end();
    }
    if (outlets_.size() >= kMaxIdleOutlets) {
        for (auto it = outlets_.begin(); it != outlets_.end(); ++it)
            if (it->second.pending.empty()) {
                DropOutletLocked(it);
                break;
            }
    }
    auto [it, inserted] = outlets_.try_emplace(slot);
    if (!inserted) ::close(it->second.fd);
    it->second.winDir = winDir.native();
    it->second.fd = fd;
    return it;
}

void PostOffice::DropOutletLocked(std::map<DWORD, Outlet>::iterator it)
{
    ::close(it->second.fd);
    outlets_.erase(it);
}

BOOL PostOffice::Send(DWORD slot, const PostedMessage& message)
{
    const auto bytes = EncodePostedMessage(message);
    std::lock_guard lock(mutex_);
    std::optional<fs::path> runtimeDir;
    if (inboxFd_ < 0) {
        // A process without windows finds the inboxes in the runtime folder.
        runtimeDir = WinRuntimeDir(nullptr);
        if (!runtimeDir) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
    }
    const fs::path& winDir = runtimeDir ? *runtimeDir : inboxDir_;
    // The connected socket of an earlier post is the receiver's address,
    // looked up once: while the process that bound it lives, sends go
    // straight to it; once it has ended they are refused, and the slot's
    // inbox is looked up again below.
    auto it = outlets_.find(slot);
    if (it != outlets_.end() && it->second.winDir != winDir.native()) {
        DropOutletLocked(it);
        it = outlets_.end();
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (it == outlets_.end()) {
            int err = 0;
            it = ConnectLocked(slot, winDir, &err);
            if (it == outlets_.end()) {
                // Nobody holds the slot (no socket, or nobody bound to it): the
                // window's process is gone. Fail now; nothing is retried later.
                SetLastError(IsPeerGone(err) ? ERROR_INVALID_WINDOW_HANDLE
                                             : os_detail::Win32ErrorFromErrno(err));
                return FALSE;
            }
        }
        Outlet& outlet = it->second;
        if (!outlet.pending.empty()) {
            // Earlier posts still wait: keep the order.
            if (outlet.pending.size() >= kMaxPendingPerProcess) {
                SetLastError(ERROR_NOT_ENOUGH_QUOTA);
                return FALSE;
            }
            outlet.pending.push_back(bytes);
            return TRUE;
        }
        ssize_t n = ::send(outlet.fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(bytes.size())) return TRUE;
        int err = n < 0 ? errno : EMSGSIZE;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            outlet.pending.push_back(bytes);
            EnsureThreadLocked();
            Wake();
            return TRUE;
        }
        DropOutletLocked(it);
        it = outlets_.end();
        // The process we were connected to has ended; its slot may have a new
        // owner, so connect once more to whoever holds it now.
        if (!IsPeerGone(err) || attempt == 1) {
            SetLastError(IsPeerGone(err) ? ERROR_INVALID_WINDOW_HANDLE : os_detail::Win32ErrorFromErrno(err));
            return FALSE;
        }
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

std::size_t PostOffice::PendingFor(DWORD slot) const
{
    std::lock_guard lock(mutex_);
    auto it = outlets_.find(slot);
    return it == outlets_.end() ? 0 : it->second.pending.size();
}

int PostOffice::BeginLoopWait(std::uint64_t* generation)
{
    if (generation) *generation = inboxGeneration_.load();
    // While a datagram is held for a full queue the inbox is left alone.
    if (holding_.load()) return -1;
    const int fd = inboxFd_.load();
    if (fd >= 0) ++loopReaders_;
    return fd;
}

void PostOffice::EndLoopWait()
{
    loopLeaves_.fetch_add(1, std::memory_order_relaxed);
    // The post-office thread sleeps without a timeout only while armed; the
    // last reader leaving then hands the inbox over to it, once.
    if (--loopReaders_ == 0 && handOverArmed_.exchange(false)) Wake();
}

void PostOffice::ReadInboxOnLoop()
{
    // Another reader has the inbox: it delivers what came in.
    std::unique_lock read(readMutex_, std::try_to_lock);
    if (!read.owns_lock() || !held_.empty()) return;
    const int fd = inboxFd_.load();
    if (fd >= 0) ReadOneDatagram(fd);
}

void PostOffice::TakeInArrived()
{
    const int fd = inboxFd_.load();
    if (fd < 0) return;
    std::lock_guard read(readMutex_);
    if (held_.empty()) ReadInbox(fd);
}

void PostOffice::PauseThreadReads(bool paused)
{
    threadReadsPaused_ = paused;
    Wake();
}

void PostOffice::ReadOneDatagram(int fd)
{
    InboxDatagram datagram;
    msghdr header;
    datagram.Aim(&header);
    const ssize_t n = ::recvmsg(fd, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (n >= 0) TakeDatagram(header, static_cast<std::size_t>(n), datagram.data);
}

void PostOffice::Run()
{
    std::uint64_t seenLeaves = loopLeaves_.load();
    for (;;) {
        std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
        int inbox = -1;
        int timeoutMs = -1;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            // While a datagram is held for a full queue the inbox is left alone,
            // and while threads wait for messages it is theirs to read.
            if (inboxFd_ >= 0 && !holding_ && !threadReadsPaused_) {
                bool readersWait = loopReaders_.load() > 0;
                if (readersWait) {
                    const std::uint64_t leaves = loopLeaves_.load();
                    if (leaves != seenLeaves) {
                        seenLeaves = leaves; // messages flow: look again soon
                        timeoutMs = kLoopReaderCheckMs;
                    } else {
                        // Quiet: sleep until the last reader leaves. Armed
                        // before the second look, so a reader that leaves in
                        // between either sees the arming or is seen gone.
                        handOverArmed_ = true;
                        readersWait = loopReaders_.load() > 0;
                        if (!readersWait) handOverArmed_ = false;
                    }
                }
                if (!readersWait) {
                    inbox = inboxFd_;
                    fds.push_back({inbox, POLLIN, 0});
                }
            }
            for (auto& [slot, outlet] : outlets_)
                if (!outlet.pending.empty()) fds.push_back({outlet.fd, POLLOUT, 0});
        }
        sleepsWithoutTimeout_ = timeoutMs < 0;
        const int polled = ::poll(fds.data(), fds.size(), timeoutMs);
        sleepsWithoutTimeout_ = false;
        if (polled < 0) {
            // Never give up: without this thread nothing reaches our windows
            // from other processes. Out of memory passes; wait a little.
            if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        wakeUps_.fetch_add(1, std::memory_order_relaxed);
        std::uint64_t value;
        [[maybe_unused]] ssize_t n = ::read(wakeFd_, &value, sizeof value);

        bool resumed = false;
        bool more = false;
        {
            std::lock_guard read(readMutex_);
            if (!held_.empty() && DeliverHeld()) {
                holding_ = false;
                resumed = true;
            }
            if (inbox >= 0 && held_.empty()) more = ReadInbox(inbox);
        }
        // Threads waiting for messages take the inbox up again.
        if (resumed) wakeLoops_();
        // A full burst: more may wait; come back after the outlets had their turn.
        if (more) Wake();
        FlushOutlets();
    }
}

bool PostOffice::SleepsWithoutTimeout() const
{
    if (!sleepsWithoutTimeout_.load()) return false;
    // A wake-up given before the thread went to sleep ends that sleep at once.
    pollfd wake{wakeFd_, POLLIN, 0};
    return ::poll(&wake, 1, 0) == 0;
}

bool PostOffice::ReadInbox(int fd)
{
    InboxDatagram datagrams[kReadBatch];
    mmsghdr headers[kReadBatch];
    for (int taken = 0; taken < kReadBurst;) {
        if (!held_.empty()) return false;
        for (unsigned i = 0; i < kReadBatch; ++i) {
            headers[i] = mmsghdr{};
            datagrams[i].Aim(&headers[i].msg_hdr);
        }
        // Without waiting, recvmmsg answers as soon as the inbox is empty: one
        // call takes everything that waits, up to the batch.
        const int n = ::recvmmsg(fd, headers, kReadBatch, MSG_DONTWAIT | MSG_CMSG_CLOEXEC, nullptr);
        if (n <= 0) return false; // drained
        for (int i = 0; i < n; ++i)
            TakeDatagram(headers[i].msg_hdr, headers[i].msg_len, datagrams[i].data);
        taken += n;
        if (static_cast<unsigned>(n) < kReadBatch) return false; // that was all
    }
    return true;
}

void PostOffice::TakeDatagram(const msghdr& header, std::size_t length, const BYTE* data)
{
    const ucred* cred = nullptr;
    // CMSG_NXTHDR takes a non-const header; it only reads it.
    msghdr& msg = const_cast<msghdr&>(header);
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
            c->cmsg_len == CMSG_LEN(sizeof(ucred)))
            cred = reinterpret_cast<const ucred*>(CMSG_DATA(c));
        else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            // Nobody should send us descriptors; close any that came along.
            std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t k = 0; k < count; ++k) {
                int passed;
                std::memcpy(&passed, CMSG_DATA(c) + k * sizeof(int), sizeof passed);
                ::close(passed);
            }
        }
    }
    if (!cred || cred->uid != uid_) return; // another user's datagram: dropped
    if (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) return;
    auto decoded = DecodePostedMessage(std::span<const BYTE>(data, length));
    if (!decoded) return;
    // Behind a held datagram every later one waits too, to keep the order.
    if (!held_.empty() || deliver_(*decoded, [this] { Wake(); }) == DeliverResult::Full) {
        held_.push_back(*decoded);
        holding_ = true;
    }
}

bool PostOffice::DeliverHeld()
{
    while (!held_.empty()) {
        if (deliver_(held_.front(), [this] { Wake(); }) == DeliverResult::Full) return false;
        held_.pop_front();
    }
    return true;
}

void PostOffice::DrainPending(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    drained_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        for (const auto& [slot, outlet] : outlets_)
            if (!outlet.pending.empty()) return false;
        return true;
    });
}

void PostOffice::FlushOutlets()
{
    std::lock_guard lock(mutex_);
    for (auto it = outlets_.begin(); it != outlets_.end();) {
        Outlet& outlet = it->second;
        bool gone = false;
        while (!outlet.pending.empty()) {
            const auto& bytes = outlet.pending.front();
            ssize_t n = ::send(outlet.fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n == static_cast<ssize_t>(bytes.size())) {
                outlet.pending.pop_front();
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            gone = true; // the receiver ended: what waited for it is dropped
            break;
        }
        if (gone) {
            auto dead = it++;
            DropOutletLocked(dead);
        } else {
            ++it;
        }
    }
    drained_.notify_all();
}

void PostOffice::Shutdown()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    std::lock_guard read(readMutex_);
    std::lock_guard lock(mutex_);
    stopping_ = false;
    if (inboxFd_ >= 0) {
        ::close(inboxFd_);
        ::unlink(inboxPath_.c_str());
        inboxFd_ = -1;
        ++inboxGeneration_;
        inboxPath_.clear();
        inboxDir_.clear();
    }
    while (!outlets_.empty())
        DropOutletLocked(outlets_.begin());
    drained_.notify_all();
    held_.clear();
    holding_ = false;
    thread_ = std::thread();
}

} // namespace win_detail
