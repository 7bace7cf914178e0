#include "platform/com/rpc/local_client.h"

#include "platform/com/com.h"
#include "platform/com/rpc/class_socket.h"
#include "platform/com/rpc/socket_channel.h"

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/registry/registry.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool NobodyListens(int error)
{
    return error == ECONNREFUSED || error == ENOENT;
}

// Wakes the waiting client when something is created in the class sockets'
// folder or changes its attributes (the server binds its socket, then sets its
// mode and listens). Made before the server starts, so no creation is missed.
class SocketFolderWatch {
  public:
    explicit SocketFolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SocketFolderWatch()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketFolderWatch(const SocketFolderWatch&) = delete;
    SocketFolderWatch& operator=(const SocketFolderWatch&) = delete;

    // Sleeps up to ms (without a watch: ms); true when the folder changed.
    bool Wait(int ms)
    {
        if (fd_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return false;
        }
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, ms) <= 0) return false;
        alignas(inotify_event) char events[1024];
        while (::read(fd_, events, sizeof events) > 0) {
        }
        return true;
    }

  private:
    int fd_;
};

// Connects to the class's server, starting it when nobody listens.
HRESULT ConnectToServer(REFCLSID clsid, const std::string& program, int* fd)
{
    std::optional<fs::path> path = rpc_detail::ClassSocketPath(clsid);
    if (!path) return CO_E_SERVER_EXEC_FAILURE;
    *fd = rpc_detail::ConnectUnixSocket(*path);
    if (*fd >= 0) return S_OK;
    if (!NobodyListens(errno)) return CO_E_SERVER_EXEC_FAILURE;

    // One client at a time starts the server; the others find it listening
    // once they hold the lock.
    ExclusiveFileLock starting(rpc_detail::ClassLockPath(clsid, ".start"));
    if (!starting.ok()) return CO_E_SERVER_EXEC_FAILURE;
    *fd = rpc_detail::ConnectUnixSocket(*path);
    if (*fd >= 0) return S_OK;

    SocketFolderWatch watch(path->parent_path());
    const ProcessResult server = StartProcess({program, "-Embedding"});
    if (!server.started) return CO_E_SERVER_EXEC_FAILURE;
    // The server is waited for here while it starts, and reaped in the
    // background once it runs on its own.
    bool running = true;
    struct Reaper {
        const int pid;
        const bool* running;
        ~Reaper()
        {
            if (*running) std::thread([pid = pid] { WaitProcess(pid, INFINITE, nullptr); }).detach();
        }
    } reaper{server.pid, &running};

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kServerStartTimeoutMs);
    bool changed = false;
    while (Clock::now() < deadline) {
        *fd = rpc_detail::ConnectUnixSocket(*path);
        if (*fd >= 0) return S_OK;
        if (!NobodyListens(errno)) break;
        int exitCode = 0;
        if (running && WaitProcess(server.pid, 0, &exitCode)) {
            running = false;
            // A server that failed does not come; one that ended at once with
            // 0 left the class to another instance, which may still be starting.
            if (exitCode != 0) return CO_E_SERVER_EXEC_FAILURE;
        }
        // Right after a change the socket is about to listen; otherwise the
        // watch wakes this loop, and the timeout only bounds a missed event.
        changed = watch.Wait(changed ? 1 : 20);
    }
    return CO_E_SERVER_EXEC_FAILURE;
}

HRESULT ConnectChannel(REFCLSID clsid, const std::string& program, ComPtr<IRpcChannel>& channel)
{
    int fd = -1;
    RETURN_IF_FAILED(ConnectToServer(clsid, program, &fd));
    return CreateSocketChannel(fd, channel.Receive());
}

// The client's stand-in for the server's class object.
class CLocalClassFactory : public IClassFactory, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IClassFactory>;

    void Init(const CLSID& clsid, std::string program, ComPtr<IRpcChannel> channel)
    {
        clsid_ = clsid;
        program_ = std::move(program);
        spare_ = std::move(channel);
    }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        ComPtr<IProxyStubFactory> marshal;
        RETURN_IF_FAILED(GetProxyStubFactory(riid, marshal.Receive()));
        ComPtr<IRpcChannel> channel;
        {
            auto hold = LockObject();
            channel = std::move(spare_);
        }
        if (!channel) RETURN_IF_FAILED(ConnectChannel(clsid_, program_, channel));
        WireWriter args;
        args.PutGuid(clsid_);
        args.PutGuid(riid);
        HRESULT result = E_FAIL;
        std::vector<unsigned char> outs;
        RETURN_IF_FAILED(channel->Call(kFrameActivate, args, &result, &outs));
        RETURN_IF_FAILED(result);
        return marshal->CreateProxy(channel.Get(), riid, ppv);
    }

    // Locks the server through a connection of its own, which the server
    // gives back when this class object goes (or this process dies).
    HRESULT LockServer(BOOL lock) override
    {
        auto hold = LockObject();
        if (!lockChannel_) RETURN_IF_FAILED(ConnectChannel(clsid_, program_, lockChannel_));
        WireWriter args;
        args.Put<std::int32_t>(lock ? 1 : 0);
        args.PutGuid(clsid_);
        HRESULT result = E_FAIL;
        std::vector<unsigned char> outs;
        RETURN_IF_FAILED(lockChannel_->Call(kFrameLockServer, args, &result, &outs));
        return result;
    }

  private:
    CLSID clsid_{};
    std::string program_;
    ComPtr<IRpcChannel> spare_; // the connection made by CoGetClassObject, until used
    ComPtr<IRpcChannel> lockChannel_;
};

} // namespace

namespace local_client {

HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    std::string key = "CLSID\\" + GuidToString(clsid) + "\\LocalServer32";
    std::optional<std::string> program = RegGetString(HKEY_CLASSES_ROOT, key.c_str(), nullptr);
    if (!program) return REGDB_E_CLASSNOTREG;
    if (program->empty() || program->front() != '/') return CO_E_SERVER_EXEC_FAILURE;
    ComPtr<IRpcChannel> channel;
    RETURN_IF_FAILED(ConnectChannel(clsid, *program, channel));
    CLocalClassFactory* raw = nullptr;
    RETURN_IF_FAILED(CreateComInstance(&raw));
    raw->Init(clsid, *program, std::move(channel));
    HRESULT hr = raw->QueryInterface(riid, ppv);
    raw->Release();
    return hr;
}

} // namespace local_client
