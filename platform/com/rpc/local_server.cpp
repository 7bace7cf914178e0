#include "platform/com/rpc/local_server.h"

#include "platform/com/class_table.h"
#include "platform/com/com.h"
#include "platform/com/rpc/class_socket.h"
#include "platform/com/rpc/frames.h"
#include "platform/com/rpc/rpc.h"

#include "platform/os/files.h"
#include "platform/os/local_socket.h"
#include "platform/win/core/message_queue.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Connection {
  public:
    Connection(int fd, pid_t peer, DWORD acceptedAt) : fd_(fd), peer_(peer), acceptedAt_(acceptedAt) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Reads what the socket has and serves each request once it is whole.
    // False when the connection is to be closed.
    bool OnReadable();

    // The identity (IUnknown) of the object the connection serves, or null.
    IUnknown* served() const { return served_; }
    pid_t peer() const { return peer_; }
    // Whether a whole frame has come; until then, when it was accepted (the
    // message clock), for the limit on silent connections.
    bool spoke() const { return spoke_; }
    DWORD acceptedAt() const { return acceptedAt_; }

  private:
    HRESULT Activate(WireReader& args);
    HRESULT LockServer(WireReader& args);
    void Serve();

    int fd_;
    pid_t peer_;
    DWORD acceptedAt_;
    bool spoke_ = false;
    FrameAssembler frame_;
    std::vector<unsigned char> pending_; // received past the current frame
    // The reply being written, kept from request to request while it stays
    // small, so that a call costs no allocation.
    WireWriter reply_;
    ComPtr<IRpcStub> stub_;
    IUnknown* served_ = nullptr;
    ComPtr<IClassFactory> lockedFactory_;
    int serverLocks_ = 0;
    bool broken_ = false;
};

struct Listener {
    DWORD cookie;
    CLSID clsid;
    int fd;
    fs::path path;
    ino_t inode;
};

// At most this many client connections are served at once (fewer when the
// process may open fewer descriptors), and at most
// local_server::kMaxConnectionsPerProcess of one peer process; a connection
// past either cap is answered with RPC_S_SERVER_TOO_BUSY and closed, so a
// flood of connections that send nothing costs neither memory nor
// descriptors, no one process takes the server from the others, and the
// server keeps accepting, refusing and answering its clients.
constexpr std::size_t kMaxConnections = 1024;
// Descriptors left for everything else the server opens (files, libraries).
constexpr rlim_t kDescriptorsKept = 64;

struct ServerState {
    std::mutex mutex;
    std::vector<Listener> listeners;
    std::map<int, std::unique_ptr<Connection>> connections;
    std::map<pid_t, std::size_t> perProcess; // open connections of each peer process
    std::size_t maxConnections = 0;  // set by the first Listen
    // The timer of the serving thread that drops connections silent for too
    // long; 0 while no silent connection is waited for.
    UINT_PTR silenceTimer = 0;
    std::size_t peakConnections = 0; // since memory was last handed back
    // A descriptor held in reserve: when the process has none left, it is
    // closed to accept and refuse one waiting client, so a full process
    // empties its listening queue instead of being woken by it again and again.
    int reserveFd = -1;
};

// Never destroyed: connections still open when the process exits are simply
// dropped with it, not run down against objects already gone.
ServerState& State()
{
    static ServerState* state = new ServerState;
    return *state;
}

// A burst of connections (a flood, or many clients at once) leaves the
// allocator holding the memory they used; once most of them have gone it is
// handed back to the system.
constexpr std::size_t kBurstConnections = 64;

void CloseConnection(int fd)
{
    UnwatchDescriptor(fd);
    std::unique_ptr<Connection> gone;
    bool burstOver = false;
    {
        ServerState& state = State();
        std::lock_guard hold(state.mutex);
        auto it = state.connections.find(fd);
        if (it == state.connections.end()) return;
        gone = std::move(it->second);
        state.connections.erase(it);
        auto peer = state.perProcess.find(gone->peer());
        if (peer != state.perProcess.end() && --peer->second == 0) state.perProcess.erase(peer);
        burstOver = state.peakConnections >= kBurstConnections &&
                    state.connections.size() * 4 < state.peakConnections;
        if (burstOver) state.peakConnections = state.connections.size();
    }
    // `gone` runs the rundown here, outside the lock: releasing the object may
    // call back into COM.
    gone.reset();
    if (burstOver) ::malloc_trim(0);
}

Connection::~Connection()
{
    if (stub_) stub_->Disconnect();
    stub_ = nullptr;
    for (; serverLocks_ > 0; --serverLocks_)
        lockedFactory_->LockServer(FALSE);
    ::close(fd_);
}

void WatchSilentConnections();

bool Connection::OnReadable()
{
    // One receive takes what the socket holds, up to a step's worth, so that
    // a request costs one receive instead of one for its length and one for
    // the rest. Bytes past the frame (a client's next request, sent already)
    // wait in pending_ and are served before the socket is read again.
    thread_local std::array<unsigned char, kFrameReadStep> received;
    for (;;) {
        if (!pending_.empty()) {
            const std::size_t taken = frame_.Accept(pending_.data(), pending_.size());
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
        }
        const FrameAssembler::State state = frame_.state();
        if (state == FrameAssembler::State::Header || state == FrameAssembler::State::Body) {
            const ssize_t n = ::recv(fd_, received.data(), received.size(), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (n <= 0) return false;
            const std::size_t taken = frame_.Accept(received.data(), static_cast<std::size_t>(n));
            pending_.assign(received.data() + taken, received.data() + n);
            continue;
        }
        if (state == FrameAssembler::State::Malformed) {
            // The stream has lost its frame boundaries: say why, then close.
            WireWriter reply;
            BeginFrame(reply, 0, RPC_E_INVALID_DATA);
            FinishFrame(reply);
            rpc_detail::SendAll(fd_, reply.bytes().data(), reply.size());
            return false;
        }
        if (!spoke_) {
            spoke_ = true;
            // The limit on silence waits for this connection no longer: with
            // no silent one left, the serving thread waits without a deadline.
            WatchSilentConnections();
        }
        Serve();
        frame_.Reset();
        if (broken_) return false;
        // Nothing kept: the socket tells when the next request comes.
        if (pending_.empty()) return true;
    }
}

void Connection::Serve()
{
    WireReader args = frame_.Payload();
    WireWriter& reply = reply_;
    BeginFrame(reply, frame_.callId(), 0);
    HRESULT result = S_OK;
    switch (frame_.code()) {
    case kFrameActivate:
        result = Activate(args);
        break;
    case kFrameLockServer:
        result = LockServer(args);
        break;
    default:
        if (!stub_) {
            result = CO_E_OBJNOTCONNECTED;
        } else {
            std::size_t start = reply.size();
            HRESULT invoked = stub_->Invoke(frame_.code(), args, &result, reply);
            if (FAILED(invoked)) {
                reply.bytes().resize(start);
                result = invoked;
            }
        }
        break;
    }
    reply.PatchU32(8, static_cast<std::uint32_t>(result));
    FinishFrame(reply);
    if (!rpc_detail::SendAll(fd_, reply.bytes().data(), reply.size())) broken_ = true;
    if (reply.bytes().capacity() > kFrameReadStep) reply = WireWriter();
}

HRESULT Connection::Activate(WireReader& args)
{
    CLSID clsid = args.GetGuid();
    IID iid = args.GetGuid();
    if (!args.finished()) return RPC_E_INVALID_DATA;
    if (stub_) return E_UNEXPECTED; // one object per connection
    ComPtr<IClassFactory> factory;
    RETURN_IF_FAILED(class_table::Find(clsid, CLSCTX_LOCAL_SERVER, IID_IClassFactory, factory.ReceiveVoid()));
    ComPtr<IUnknown> object;
    RETURN_IF_FAILED(factory->CreateInstance(nullptr, iid, object.ReceiveVoid()));
    ComPtr<IProxyStubFactory> marshal;
    RETURN_IF_FAILED(GetProxyStubFactory(iid, marshal.Receive()));
    RETURN_IF_FAILED(marshal->CreateStub(iid, object.Get(), stub_.Receive()));
    ComPtr<IUnknown> identity;
    if (SUCCEEDED(object->QueryInterface(IID_IUnknown, identity.ReceiveVoid()))) served_ = identity.Get();
    return S_OK;
}

HRESULT Connection::LockServer(WireReader& args)
{
    std::int32_t lock = args.Get<std::int32_t>();
    CLSID clsid = args.GetGuid();
    if (!args.finished()) return RPC_E_INVALID_DATA;
    if (!lock) {
        if (serverLocks_ == 0) return E_UNEXPECTED;
        --serverLocks_;
        return lockedFactory_->LockServer(FALSE);
    }
    ComPtr<IClassFactory> factory;
    RETURN_IF_FAILED(class_table::Find(clsid, CLSCTX_LOCAL_SERVER, IID_IClassFactory, factory.ReceiveVoid()));
    if (lockedFactory_ && lockedFactory_.Get() != factory.Get()) return E_UNEXPECTED;
    RETURN_IF_FAILED(factory->LockServer(TRUE));
    lockedFactory_ = factory;
    ++serverLocks_;
    return S_OK;
}

void OnConnectionReady(int fd, short revents)
{
    Connection* connection = nullptr;
    {
        ServerState& state = State();
        std::lock_guard hold(state.mutex);
        auto it = state.connections.find(fd);
        if (it == state.connections.end()) return;
        connection = it->second.get();
    }
    bool keep = (revents & POLLIN) ? connection->OnReadable() : false;
    if (!keep) CloseConnection(fd);
}

// Tells the client why its connection is closed at once: a reply frame of
// call id 0, which no request of its own carries.
void Refuse(int fd, HRESULT why)
{
    WireWriter reply;
    BeginFrame(reply, 0, static_cast<std::uint32_t>(why));
    FinishFrame(reply);
    rpc_detail::SendAll(fd, reply.bytes().data(), reply.size());
    ::close(fd);
}

// Out of descriptors: gives up the reserve to accept and refuse one client.
// False when there is no reserve or nobody to accept.
bool RefuseWithReserve(int listenFd)
{
    ServerState& state = State();
    if (state.reserveFd < 0) return false;
    ::close(state.reserveFd);
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) Refuse(fd, HRESULT_FROM_WIN32(RPC_S_SERVER_TOO_BUSY));
    state.reserveFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return fd >= 0;
}

// Adds the accepted connection of the peer process unless the server, or
// that process's share of it, is at its cap.
bool AddConnection(int fd, pid_t peer)
{
    try {
        ServerState& state = State();
        std::lock_guard hold(state.mutex);
        if (state.connections.size() >= state.maxConnections) return false;
        std::size_t& ofPeer = state.perProcess[peer];
        if (ofPeer >= local_server::kMaxConnectionsPerProcess) return false;
        state.connections.emplace(fd, std::make_unique<Connection>(fd, peer, GetMessageClock()));
        ++ofPeer;
        state.peakConnections = std::max(state.peakConnections, state.connections.size());
        return true;
    } catch (...) {
        return false;
    }
}

void DropSilentConnections(HWND, UINT, UINT_PTR, DWORD);

// Sets the serving thread's timer to the moment the first silent connection
// runs out of time, or stops it when none is silent. On the serving thread.
void WatchSilentConnections()
{
    ServerState& state = State();
    const DWORD now = GetMessageClock();
    std::optional<DWORD> firstDue;
    UINT_PTR timer = 0;
    {
        std::lock_guard hold(state.mutex);
        for (const auto& [fd, connection] : state.connections) {
            if (connection->spoke()) continue;
            const DWORD waited = now - connection->acceptedAt();
            const DWORD left =
                waited >= local_server::kFirstFrameLimitMs ? 0 : local_server::kFirstFrameLimitMs - waited;
            firstDue = std::min(firstDue.value_or(left), left);
        }
        timer = state.silenceTimer;
    }
    if (!firstDue) {
        if (timer) KillTimer(nullptr, timer);
        timer = 0;
    } else {
        timer =
            SetTimer(nullptr, timer, std::max<DWORD>(*firstDue, USER_TIMER_MINIMUM), DropSilentConnections);
    }
    std::lock_guard hold(state.mutex);
    state.silenceTimer = timer;
}

// Drops the connections that have not sent a whole frame within the limit,
// telling each why: a connection held open in silence only keeps a place
// from the clients that speak.
void DropSilentConnections(HWND, UINT, UINT_PTR, DWORD)
{
    const DWORD now = GetMessageClock();
    std::vector<int> silent;
    {
        ServerState& state = State();
        std::lock_guard hold(state.mutex);
        for (const auto& [fd, connection] : state.connections)
            if (!connection->spoke() && now - connection->acceptedAt() >= local_server::kFirstFrameLimitMs)
                silent.push_back(fd);
    }
    for (int fd : silent) {
        WireWriter reply;
        BeginFrame(reply, 0, static_cast<std::uint32_t>(local_server::kSilentConnectionDropped));
        FinishFrame(reply);
        rpc_detail::SendAll(fd, reply.bytes().data(), reply.size());
        CloseConnection(fd);
    }
    WatchSilentConnections();
}

void OnListenerReady(int listenFd, short)
{
    bool accepted = false;
    for (;;) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if ((errno == EMFILE || errno == ENFILE) && RefuseWithReserve(listenFd)) continue;
            break; // EAGAIN: nobody else waits
        }
        const std::optional<pid_t> peer = rpc_detail::SameUserPeerProcess(fd);
        if (!peer) {
            ::close(fd);
            continue;
        }
        if (!AddConnection(fd, *peer)) {
            Refuse(fd, HRESULT_FROM_WIN32(RPC_S_SERVER_TOO_BUSY));
            continue;
        }
        if (!WatchDescriptor(fd, POLLIN, OnConnectionReady)) CloseConnection(fd);
        accepted = true;
    }
    if (accepted) WatchSilentConnections();
}

// The cap for this process: kMaxConnections, or fewer when the descriptor
// limit leaves less beside kDescriptorsKept.
std::size_t ConnectionCap()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMaxConnections;
    const rlim_t room =
        limit.rlim_cur > 2 * kDescriptorsKept ? limit.rlim_cur - kDescriptorsKept : limit.rlim_cur / 2;
    return std::min<std::size_t>(kMaxConnections, static_cast<std::size_t>(room));
}

HRESULT ErrnoResult()
{
    return HRESULT_FROM_WIN32(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
}

// Binds a listening socket at path (ListenLocalSocket), taking over a stale
// socket file that nobody listens on any more.
int BindListener(const fs::path& path, DWORD cookie, HRESULT* failure)
{
    int error = 0;
    int fd = ListenLocalSocket(path, std::to_string(cookie), &error);
    if (fd >= 0) return fd;
    errno = error;
    *failure = error == EEXIST ? HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS) : ErrnoResult();
    return -1;
}

} // namespace

namespace local_server {

HRESULT Listen(DWORD cookie, REFCLSID clsid)
{
    std::optional<fs::path> path = rpc_detail::ClassSocketPath(clsid);
    if (!path) return E_ACCESSDENIED;
    HRESULT failure = S_OK;
    int fd = -1;
    {
        ExclusiveFileLock lock(rpc_detail::ClassLockPath(clsid, ".bind"));
        if (!lock.ok()) return E_ACCESSDENIED;
        fd = BindListener(*path, cookie, &failure);
    }
    if (fd < 0) return failure;
    struct stat st {};
    ::stat(path->c_str(), &st);
    try {
        ServerState& state = State();
        std::lock_guard hold(state.mutex);
        state.listeners.push_back({cookie, clsid, fd, *path, st.st_ino});
        if (state.maxConnections == 0) state.maxConnections = ConnectionCap();
        if (state.reserveFd < 0) state.reserveFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    } catch (...) {
        ::close(fd);
        ::unlink(path->c_str());
        return E_OUTOFMEMORY;
    }
    if (!WatchDescriptor(fd, POLLIN, OnListenerReady)) {
        StopListening(cookie);
        return E_UNEXPECTED;
    }
    return S_OK;
}

void StopListening(DWORD cookie)
{
    Listener gone{};
    {
        ServerState& state = State();
        std::lock_guard hold(state.mutex);
        auto it = state.listeners.begin();
        while (it != state.listeners.end() && it->cookie != cookie)
            ++it;
        if (it == state.listeners.end()) return;
        gone = *it;
        state.listeners.erase(it);
    }
    UnwatchDescriptor(gone.fd);
    ::close(gone.fd);
    // Only our own socket file: a later server may have bound the name since.
    struct stat st {};
    if (::stat(gone.path.c_str(), &st) == 0 && st.st_ino == gone.inode) ::unlink(gone.path.c_str());
}

void DisconnectObject(IUnknown* object)
{
    ComPtr<IUnknown> identity;
    if (!object || FAILED(object->QueryInterface(IID_IUnknown, identity.ReceiveVoid()))) return;
    std::vector<int> served;
    {
        ServerState& state = State();
        std::lock_guard hold(state.mutex);
        for (const auto& [fd, connection] : state.connections)
            if (connection->served() == identity.Get()) served.push_back(fd);
    }
    for (int fd : served)
        CloseConnection(fd);
}

std::size_t ConnectionCount()
{
    ServerState& state = State();
    std::lock_guard hold(state.mutex);
    return state.connections.size();
}

} // namespace local_server
