#include "platform/com/rpc/local_client.h"

#include "platform/com/com.h"
#include "platform/com/rpc/class_socket.h"
#include "platform/com/rpc/local_server.h"
#include "platform/com/rpc/socket_channel.h"

#include "platform/os/files.h"
#include "platform/os/local_socket.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/registry/registry.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <poll.h>
#include <sys/inotify.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool NobodyListens(int error)
{
    return error == ECONNREFUSED || error == ENOENT;
}

// How a connection to the class's socket went.
enum class Reached { Server, Nobody, Failed, Stranger };

// Connects to the class's socket and checks that the listener runs as this
// user, as the server checks its clients: a socket of another user's process
// at the class's path is no server of ours and is never spoken to.
Reached ConnectToOwnServer(const fs::path& path, int* fd)
{
    *fd = rpc_detail::ConnectUnixSocket(path);
    if (*fd < 0 && NobodyListens(errno)) return Reached::Nobody;
    if (*fd < 0) {
        rpc_detail::SayToUser(ConnectProblem(path, errno));
        return Reached::Failed;
    }
    if (rpc_detail::SameUserPeerProcess(*fd)) return Reached::Server;
    ::close(*fd);
    *fd = -1;
    rpc_detail::SayToUser("the socket " + path.string() +
                          " belongs to a process of another user, which is no server of ours");
    return Reached::Stranger;
}

// The result of a connection that did not reach the server.
HRESULT NotReached(Reached reached)
{
    return reached == Reached::Stranger ? E_ACCESSDENIED : CO_E_SERVER_EXEC_FAILURE;
}

// Wakes the waiting client when a name appears in the class sockets' folder
// (a server renames its socket into place once it listens, so the name's
// appearance means a connection will be taken) or when the started server
// ends. Made before the server starts, so no appearance is missed.
class ServerStartWatch {
  public:
    explicit ServerStartWatch(const fs::path& folder) : folderFd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (folderFd_ >= 0 && ::inotify_add_watch(folderFd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            ::close(folderFd_);
            folderFd_ = -1;
        }
    }
    ~ServerStartWatch()
    {
        if (exitFd_ >= 0) ::close(exitFd_);
        if (folderFd_ < 0) return;
        // Closing a watching inotify instance waits for the kernel's grace
        // period, several milliseconds: done beside the client, not before its call.
        try {
            std::thread([fd = folderFd_] { ::close(fd); }).detach();
        } catch (const std::system_error&) {
            ::close(folderFd_);
        }
    }
    ServerStartWatch(const ServerStartWatch&) = delete;
    ServerStartWatch& operator=(const ServerStartWatch&) = delete;

    // From now on an end of the started server wakes the wait too.
    void FollowServer(int pid) { exitFd_ = OpenProcessExitDescriptor(pid); }

    // Sleeps until the folder changes, the server ends (while serverRuns) or
    // ms pass. Without a descriptor for either, it looks again every
    // kBlindLookMs.
    void Wait(int ms, bool serverRuns)
    {
        constexpr int kBlindLookMs = 20;
        pollfd ready[2] = {{folderFd_, POLLIN, 0}, {serverRuns ? exitFd_ : -1, POLLIN, 0}};
        if (folderFd_ < 0 || (serverRuns && exitFd_ < 0)) ms = std::min(ms, kBlindLookMs);
        if (::poll(ready, 2, ms) <= 0 || !(ready[0].revents & POLLIN)) return;
        alignas(inotify_event) char events[1024];
        while (::read(folderFd_, events, sizeof events) > 0) {
        }
    }

  private:
    int folderFd_;
    int exitFd_ = -1;
};

// A log grown past this is put aside (one older log kept) when its server starts again.
constexpr std::uintmax_t kMaxServerLogBytes = 256 * 1024;

// The size of the server's log before a start: what the start adds follows it.
std::uintmax_t LogSize(const fs::path& log)
{
    std::error_code error;
    const std::uintmax_t size = log.empty() ? 0 : fs::file_size(log, error);
    return error ? 0 : size;
}

// Why a server started for a client ended at its start: the lines it added
// to its log from `from` on (the last few, each without its "<program>: "),
// as the server itself said it.
std::string StartFailure(const fs::path& program, int exitCode, const fs::path& log, std::uintmax_t from)
{
    constexpr std::size_t kMaxLogBytes = 1 << 20, kLinesTold = 3;
    const std::string name = program.filename().string();
    const std::string ended =
        "the server " + name + " ended at its start with exit code " + std::to_string(exitCode);
    std::string text;
    if (log.empty() || ReadWholeFile(log, kMaxLogBytes, &text, nullptr, nullptr) != ReadFileStatus::Ok ||
        from > text.size())
        return ended;
    std::vector<std::string> lines;
    for (std::size_t at = from; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (line.starts_with(name + ": ")) line.erase(0, name.size() + 2);
        if (!line.empty()) lines.push_back(std::move(line));
        at = end + 1;
    }
    if (lines.empty()) return ended + " (its log " + log.string() + " says no more)";
    std::string why;
    for (std::size_t i = lines.size() > kLinesTold ? lines.size() - kLinesTold : 0; i < lines.size(); ++i)
        why += (why.empty() ? "" : "; ") + lines[i];
    return ended + ": " + why;
}

// How a server is started for a client: on its own, holding none of the
// client's standard streams (a client whose output is piped would otherwise
// keep its reader waiting for as long as the server runs), in a session of
// its own (Ctrl-C at the client's terminal goes to the client's process
// group, and ends the client, never the server that its other clients
// share), and with its standard error appended to its log in the runtime
// folder.
ProcessOptions ServerStartOptions(const std::string& program)
{
    ProcessOptions options;
    options.hidden = true;
    options.newSession = true;
    if (std::optional<fs::path> log = rpc_detail::ServerLogPath(program)) {
        std::error_code error;
        if (fs::file_size(*log, error) > kMaxServerLogBytes && !error)
            fs::rename(*log, log->string() + ".old", error);
        options.errorLog = *log;
    }
    return options;
}

// Connects to the class's server, starting it when nobody listens; while the
// started server comes up, whileStarting does what the client can do ahead.
HRESULT ConnectToServer(REFCLSID clsid, const std::string& program, int* fd, fs::path* socket,
                        const std::function<void()>& whileStarting)
{
    std::string why;
    std::optional<fs::path> path = rpc_detail::ClassSocketPath(clsid, &why);
    if (!path) {
        rpc_detail::SayToUser(why);
        return CO_E_SERVER_EXEC_FAILURE;
    }
    *socket = *path;
    Reached reached = ConnectToOwnServer(*path, fd);
    if (reached == Reached::Server) return S_OK;
    if (reached != Reached::Nobody) return NotReached(reached);

    // One client at a time starts the server; the others find it listening
    // once they hold the lock.
    ExclusiveFileLock starting(rpc_detail::ClassLockPath(clsid, ".start"));
    if (!starting.ok()) return CO_E_SERVER_EXEC_FAILURE;
    reached = ConnectToOwnServer(*path, fd);
    if (reached == Reached::Server) return S_OK;
    if (reached != Reached::Nobody) return NotReached(reached);

    ServerStartWatch watch(path->parent_path());
    const ProcessOptions options = ServerStartOptions(program);
    const std::uintmax_t logStart = LogSize(options.errorLog);
    const ProcessResult server = StartProcess({program, "-Embedding"}, options);
    if (!server.started) return CO_E_SERVER_EXEC_FAILURE;
    watch.FollowServer(server.pid);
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
    if (whileStarting) whileStarting();

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kServerStartTimeoutMs);
    for (;;) {
        reached = ConnectToOwnServer(*path, fd);
        if (reached == Reached::Server) return S_OK;
        if (reached != Reached::Nobody) return NotReached(reached);
        int exitCode = 0;
        if (running && WaitProcess(server.pid, 0, &exitCode)) {
            running = false;
            // A server that failed does not come, and says why in its log;
            // one that ended at once with 0 left the class to another
            // instance, which may still be starting.
            if (exitCode != 0) {
                rpc_detail::SayToUser(StartFailure(program, exitCode, options.errorLog, logStart));
                return CO_E_SERVER_EXEC_FAILURE;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        watch.Wait(static_cast<int>(left), running);
    }
    return CO_E_SERVER_EXEC_FAILURE;
}

HRESULT ConnectChannel(REFCLSID clsid, const std::string& program, ComPtr<IRpcChannel>& channel,
                       const std::function<void()>& whileStarting = {})
{
    int fd = -1;
    fs::path socket;
    RETURN_IF_FAILED(ConnectToServer(clsid, program, &fd, &socket, whileStarting));
    return CreateSocketChannel(fd, socket, channel.Receive());
}

// The client's stand-in for the server's class object.
class CLocalClassFactory : public IClassFactory, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IClassFactory>;

    // prepared: the proxy/stub factory of `preparedIid`, found while the
    // server started (null when none was).
    void Init(const CLSID& clsid, std::string program, ComPtr<IRpcChannel> channel, const IID& preparedIid,
              ComPtr<IProxyStubFactory> prepared)
    {
        clsid_ = clsid;
        program_ = std::move(program);
        spare_ = std::move(channel);
        preparedIid_ = preparedIid;
        prepared_ = std::move(prepared);
    }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        ComPtr<IProxyStubFactory> marshal;
        ComPtr<IRpcChannel> channel;
        {
            auto hold = LockObject();
            channel = std::move(spare_);
            if (riid == preparedIid_) marshal = prepared_;
        }
        if (!marshal) RETURN_IF_FAILED(GetProxyStubFactory(riid, marshal.Receive()));
        const bool madeAhead = channel != nullptr;
        if (!channel) RETURN_IF_FAILED(ConnectChannel(clsid_, program_, channel));
        WireWriter args;
        args.PutGuid(clsid_);
        args.PutGuid(riid);
        HRESULT result = E_FAIL;
        std::vector<unsigned char> outs;
        HRESULT called = channel->Call(kFrameActivate, args, &result, &outs);
        // A fresh connection asks again when this one was lost before the
        // server answered: made by CoGetClassObject and kept unused past the
        // server's limit, or taken in by a server that died meanwhile (its
        // socket takes connections until its end closes it); the next one
        // reaches the server that runs then, or starts it.
        if ((madeAhead && called == local_server::kSilentConnectionDropped) || called == RPC_E_DISCONNECTED) {
            channel = nullptr;
            RETURN_IF_FAILED(ConnectChannel(clsid_, program_, channel));
            called = channel->Call(kFrameActivate, args, &result, &outs);
        }
        RETURN_IF_FAILED(called);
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
    IID preparedIid_{};
    ComPtr<IProxyStubFactory> prepared_;
};

} // namespace

namespace local_client {

HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv, const IID* instanceIid)
{
    // A runtime folder that may not be used is what the client hears of,
    // before anything the registry says: no server of the user's could
    // register there, so a class that is not registered says nothing of why.
    std::string why;
    if (!rpc_detail::ComRuntimeDir(&why)) {
        rpc_detail::SayToUser(why);
        return CO_E_SERVER_EXEC_FAILURE;
    }
    std::string key = "CLSID\\" + GuidToString(clsid) + "\\LocalServer32";
    std::optional<std::string> program = RegGetString(HKEY_CLASSES_ROOT, key.c_str(), nullptr);
    if (!program) return REGDB_E_CLASSNOTREG;
    if (program->empty() || program->front() != '/') return CO_E_SERVER_EXEC_FAILURE;
    // While a started server comes up, the proxy's library is loaded: by the
    // time the server answers, the client is ready to talk to it.
    ComPtr<IProxyStubFactory> prepared;
    auto prepare = [&] {
        if (instanceIid) GetProxyStubFactory(*instanceIid, prepared.Receive());
    };
    ComPtr<IRpcChannel> channel;
    RETURN_IF_FAILED(ConnectChannel(clsid, *program, channel, prepare));
    CLocalClassFactory* raw = nullptr;
    RETURN_IF_FAILED(CreateComInstance(&raw));
    raw->Init(clsid, *program, std::move(channel), instanceIid ? *instanceIid : GUID_NULL,
              std::move(prepared));
    HRESULT hr = raw->QueryInterface(riid, ppv);
    raw->Release();
    return hr;
}

} // namespace local_client
