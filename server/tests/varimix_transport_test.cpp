// What the transport refuses: frames that do not decode (they never reach the
// engine), client ids of another connection, peers of another user; what a
// connection that ends gives back, one that never speaks; and how the
// class's socket comes and goes.

#include "server/tests/recording_engine.h"
#include "server/tests/varimix_test_support.h"

#include "platform/com/com.h"
#include "platform/com/rpc/class_socket.h"
#include "platform/com/rpc/frames.h"
#include "platform/com/rpc/local_client.h"
#include "platform/com/rpc/local_server.h"
#include "platform/com/rpc/rpc.h"
#include "platform/os/local_socket.h"
#include "platform/os/places.h"
#include "platform/testing/bounded_call.h"
#include "platform/testing/patience.h"
#include "platform/testing/stuck_listener.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/test_clock.h"

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varimix;
using namespace varimix_tests;

namespace {

constexpr int kPatienceMs = static_cast<int>(testing_support::kPatience.count());

// A connection that speaks frames by hand.
class RawClient {
  public:
    RawClient() : fd_(rpc_detail::ConnectUnixSocket(*rpc_detail::ClassSocketPath(CLSID_ZarnVarimix))) {}
    ~RawClient()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return fd_ >= 0; }

    void SendBytes(const std::vector<unsigned char>& bytes)
    {
        ASSERT_TRUE(rpc_detail::SendAll(fd_, bytes.data(), bytes.size()));
    }
    void Send(std::uint32_t code, const WireWriter& args)
    {
        WireWriter frame;
        BeginFrame(frame, 42, code);
        frame.Append(args.bytes().data(), args.size());
        FinishFrame(frame);
        SendBytes(frame.bytes());
    }
    // The reply's HRESULT; nullopt when the server closed instead.
    std::optional<HRESULT> Reply()
    {
        FrameAssembler reply;
        while (reply.state() == FrameAssembler::State::Header ||
               reply.state() == FrameAssembler::State::Body) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, kPatienceMs) != 1) return std::nullopt;
            ssize_t n = ::recv(fd_, reply.Space(), reply.Wanted(), 0);
            if (n <= 0) return std::nullopt;
            reply.Accepted(static_cast<std::size_t>(n));
        }
        if (reply.state() != FrameAssembler::State::Ready) return std::nullopt;
        return static_cast<HRESULT>(reply.code());
    }
    bool ClosedByServer()
    {
        pollfd p{fd_, POLLIN, 0};
        char c;
        return ::poll(&p, 1, kPatienceMs) == 1 && ::recv(fd_, &c, 1, 0) <= 0;
    }
    std::optional<HRESULT> Activate()
    {
        WireWriter args;
        args.PutGuid(CLSID_ZarnVarimix);
        args.PutGuid(IID_IZarnVarimix);
        Send(kFrameActivate, args);
        return Reply();
    }

  private:
    int fd_;
};

class Transport : public VarimixTest {
  protected:
    RecordingEngine engine_;
};

struct MalformedCall {
    const char* name;
    std::uint32_t slot;
    std::function<void(WireWriter&)> args;
};

TEST_F(Transport, CallsThatDoNotDecodeAreRefusedWithoutReachingTheEngine)
{
    ServerThread server(engine_.Table());
    const MalformedCall cases[] = {
        {"slot past the table", kSlotCount, [](WireWriter&) {}},
        {"slot far past the table", 0xFFFF0000u, [](WireWriter&) {}},
        {"short arguments", VarimixSlot::ZarnSetStripLevel,
         [](WireWriter& w) {
             w.Put<WORD>(1);
             w.Put<WORD>(2);
         }},
        {"arguments left over", VarimixSlot::ZarnSetStripLevel,
         [](WireWriter& w) {
             for (WORD v : {1, 2, 3, 4})
                 w.Put(v);
         }},
        {"text over its cap", VarimixSlot::ZarnSaveMixerSnapShot,
         [](WireWriter& w) {
             std::string path(kMaxWireArray + 1, 'p');
             w.PutBytes(path.data(), static_cast<std::uint32_t>(path.size()));
         }},
        {"text shorter than its length", VarimixSlot::ZarnSaveMixerSnapShot,
         [](WireWriter& w) {
             w.Put<std::uint32_t>(10);
             w.Append("abc", 3);
         }},
        {"negative tag size", VarimixSlot::ZarnSetStripUserTag,
         [](WireWriter& w) {
             w.Put<WORD>(0);
             w.Put<WORD>(0);
             w.Put<std::int32_t>(-1);
         }},
        {"huge buffer size", VarimixSlot::ZarnHardwareSerialNumber,
         [](WireWriter& w) {
             w.Put<WORD>(1);
             w.Put<std::int32_t>(0x7FFFFFFF);
         }},
    };
    RawClient client;
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(client.Activate(), S_OK);
    for (const MalformedCall& c : cases) {
        SCOPED_TRACE(c.name);
        WireWriter args;
        c.args(args);
        client.Send(c.slot, args);
        EXPECT_EQ(client.Reply(), RPC_E_INVALID_DATA);
    }
    // The connection still serves well-formed calls.
    WireWriter level;
    for (WORD v : {1, 2, 3})
        level.Put(v);
    client.Send(VarimixSlot::ZarnSetStripLevel, level);
    EXPECT_EQ(client.Reply(), S_OK);
    std::vector<EngineCall> calls = engine_.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slot, VarimixSlot::ZarnSetStripLevel);
}

TEST_F(Transport, FramesWithoutAnObjectOrWithABadLengthAreRefused)
{
    ServerThread server(engine_.Table());
    {
        RawClient client;
        client.Send(VarimixSlot::ZarnTesselVxDEnabled, WireWriter{});
        EXPECT_EQ(client.Reply(), CO_E_OBJNOTCONNECTED);
        WireWriter wrongClass;
        wrongClass.PutGuid(IID_IZarnVarimix);
        wrongClass.PutGuid(IID_IZarnVarimix);
        client.Send(kFrameActivate, wrongClass);
        EXPECT_EQ(client.Reply(), REGDB_E_CLASSNOTREG);
    }
    for (std::uint32_t length : {0u, 7u, kMaxFrameBody + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE(length);
        RawClient client;
        WireWriter frame;
        frame.Put(length);
        client.SendBytes(frame.bytes());
        EXPECT_EQ(client.Reply(), RPC_E_INVALID_DATA);
        EXPECT_TRUE(client.ClosedByServer());
    }
    EXPECT_TRUE(engine_.TakeCalls().empty());
}

TEST_F(Transport, RequestsSentTogetherOrInPiecesAreEachServedInTurn)
{
    ServerThread server(engine_.Table());
    RawClient client;
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(client.Activate(), S_OK);
    auto frameOf = [](std::uint32_t slot, const WireWriter& args) {
        WireWriter frame;
        BeginFrame(frame, 7, slot);
        frame.Append(args.bytes().data(), args.size());
        FinishFrame(frame);
        return frame.bytes();
    };
    auto level = [&](WORD value) {
        WireWriter args;
        for (WORD v : {WORD(1), WORD(0), value})
            args.Put(v);
        return frameOf(VarimixSlot::ZarnSetStripLevel, args);
    };
    // A frame longer than one receive (text over its cap) and two small ones
    // behind it, in one send: each is answered, in the order sent.
    WireWriter longText;
    const std::string path(kMaxWireArray + 1, 'p');
    longText.PutBytes(path.data(), static_cast<std::uint32_t>(path.size()));
    std::vector<unsigned char> together = frameOf(VarimixSlot::ZarnSaveMixerSnapShot, longText);
    for (WORD value : {WORD(10), WORD(11)}) {
        const std::vector<unsigned char> next = level(value);
        together.insert(together.end(), next.begin(), next.end());
    }
    client.SendBytes(together);
    EXPECT_EQ(client.Reply(), RPC_E_INVALID_DATA);
    EXPECT_EQ(client.Reply(), S_OK);
    EXPECT_EQ(client.Reply(), S_OK);
    // One request cut in two, the cut inside its length field.
    const std::vector<unsigned char> cut = level(12);
    client.SendBytes({cut.begin(), cut.begin() + 2});
    client.SendBytes({cut.begin() + 2, cut.end()});
    EXPECT_EQ(client.Reply(), S_OK);

    std::vector<std::string> levels;
    for (const EngineCall& call : engine_.TakeCalls())
        if (call.slot == VarimixSlot::ZarnSetStripLevel && call.args.size() == 3) levels.push_back(call.args[2]);
    EXPECT_EQ(levels, (std::vector<std::string>{"10", "11", "12"}));
}

TEST_F(Transport, AConnectionManagesOnlyTheClientIdsItRegistered)
{
    ServerThread server(engine_.Table());
    ComPtr<IZarnVarimix> mixer, other;
    ASSERT_EQ(ConnectProxy(mixer), S_OK);
    ASSERT_EQ(ConnectProxy(other), S_OK);
    WORD id = 0;
    engine_.Answer(3);
    ASSERT_EQ(mixer->ZarnRegisterVarimixClient(0x100001, 0, &id), S_OK);
    ASSERT_EQ(id, 3);
    engine_.Answer(0xFFFF); // a refused registration owns nothing
    ASSERT_EQ(other->ZarnRegisterVarimixClient(0x100002, 0, &id), S_OK);
    engine_.TakeCalls();

    EXPECT_EQ(other->ZarnDisableNotification(3), E_ACCESSDENIED);
    EXPECT_EQ(other->ZarnEnableNotification(3), E_ACCESSDENIED);
    EXPECT_EQ(other->ZarnUnRegisterVarimixClient(3), E_ACCESSDENIED);
    EXPECT_EQ(other->ZarnUnRegisterVarimixClient(0xFFFF), E_ACCESSDENIED);
    EXPECT_TRUE(engine_.TakeCalls().empty());

    EXPECT_EQ(mixer->ZarnDisableNotification(3), S_OK);
    EXPECT_EQ(mixer->ZarnUnRegisterVarimixClient(3), S_OK);
    EXPECT_EQ(mixer->ZarnEnableNotification(3), E_ACCESSDENIED); // no longer its own
    EXPECT_EQ(engine_.TakeCalls(),
              (std::vector<EngineCall>{{VarimixSlot::ZarnDisableNotification, {"3"}},
                                       {VarimixSlot::ZarnUnRegisterVarimixClient, {"3"}}}));
}

// Lets the server's loop run until its lock count is back at `count`: the
// loop notices a closed connection only when it next waits, which on a busy
// machine can take many steps.
void WaitForServerLocks(ServerThread& server, LONG count)
{
    testing_support::Eventually([&] {
        server.RunOnServer([] {});
        return server.ServerLocks() == count;
    });
}

std::size_t ServerConnections(ServerThread& server)
{
    std::size_t count = 0;
    server.RunOnServer([&] { count = local_server::ConnectionCount(); });
    return count;
}

// Lets the server's loop run until it has accepted `count` connections.
void WaitForServerConnections(ServerThread& server, std::size_t count)
{
    EXPECT_TRUE(testing_support::Eventually([&] { return ServerConnections(server) == count; }))
        << "the server never had " << count << " connections";
}

TEST_F(Transport, AConnectionThatNeverSendsItsFirstFrameIsDroppedAfterAShortWhile)
{
    TestClock clock(1000);
    ServerThread server(engine_.Table());
    RawClient silent;
    RawClient partial;
    partial.SendBytes({0x10, 0x00}); // half a length field, then nothing
    RawClient speaking;
    ASSERT_EQ(speaking.Activate(), S_OK);
    // A class object kept for later holds a connection it has not used yet.
    ComPtr<IClassFactory> kept;
    ASSERT_EQ(local_client::GetClassObject(CLSID_ZarnVarimix, IID_IClassFactory, kept.ReceiveVoid()), S_OK);
    WaitForServerConnections(server, 4);
    ASSERT_EQ(ServerConnections(server), 4u);

    clock.Advance(local_server::kFirstFrameLimitMs - 1);
    EXPECT_EQ(ServerConnections(server), 4u) << "dropped too early";
    clock.Advance(1);
    // Each silent one is told why and closed; the one that spoke stays.
    EXPECT_EQ(silent.Reply(), local_server::kSilentConnectionDropped);
    EXPECT_TRUE(silent.ClosedByServer());
    EXPECT_EQ(partial.Reply(), local_server::kSilentConnectionDropped);
    WaitForServerConnections(server, 1);
    EXPECT_EQ(ServerConnections(server), 1u);
    speaking.Send(VarimixSlot::ZarnTesselVxDEnabled, WireWriter{});
    EXPECT_TRUE(speaking.Reply().has_value());

    // The kept class object still makes its object, on a connection of its own.
    ComPtr<IZarnVarimix> proxy;
    ASSERT_EQ(kept->CreateInstance(nullptr, IID_IZarnVarimix, proxy.ReceiveVoid()), S_OK);
    EXPECT_TRUE(SUCCEEDED(proxy->ZarnTesselVxDEnabled()));
}

TEST_F(Transport, AConnectionThatEndsUnregistersItsClientsAndUnlocksTheServer)
{
    ServerThread server(engine_.Table());
    const LONG base = server.ServerLocks();
    ComPtr<IZarnVarimix> proxy;
    ASSERT_EQ(ConnectProxy(proxy), S_OK);
    WORD id = 0;
    for (WORD answer : {4, 6}) {
        engine_.Answer(answer);
        ASSERT_EQ(proxy->ZarnRegisterVarimixClient(0x200000u + answer, 0, &id), S_OK);
    }
    EXPECT_EQ(server.ServerLocks(), base + 1);
    engine_.TakeCalls();
    proxy = nullptr;
    // A later step of the server's loop sees the connection end.
    WaitForServerLocks(server, base);
    EXPECT_EQ(server.ServerLocks(), base);
    EXPECT_EQ(engine_.TakeCalls(),
              (std::vector<EngineCall>{{VarimixSlot::ZarnUnRegisterVarimixClient, {"4"}},
                                       {VarimixSlot::ZarnUnRegisterVarimixClient, {"6"}}}));
}

TEST_F(Transport, ServerLocksOfAClassObjectAreGivenBackWhenItsConnectionEnds)
{
    ServerThread server(engine_.Table());
    const LONG base = server.ServerLocks();
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(local_client::GetClassObject(CLSID_ZarnVarimix, IID_IClassFactory, factory.ReceiveVoid()),
              S_OK);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(server.ServerLocks(), base + 1);
    factory = nullptr; // one lock still held: the server takes it back
    WaitForServerLocks(server, base);
    EXPECT_EQ(server.ServerLocks(), base);
}

TEST_F(Transport, APeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can connect as another user";
    ServerThread server(engine_.Table());
    // Let the other user reach the socket, so that only the server's own
    // check stands in its way.
    std::filesystem::path socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    const std::filesystem::path dirs[] = {testing_support::CurrentPlaces().root(),
                                          socket.parent_path().parent_path(), socket.parent_path()};
    for (const std::filesystem::path& dir : dirs)
        ASSERT_EQ(::chmod(dir.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(socket.c_str(), 0666), 0);

    WireWriter activate;
    BeginFrame(activate, 1, kFrameActivate);
    activate.PutGuid(CLSID_ZarnVarimix);
    activate.PutGuid(IID_IZarnVarimix);
    FinishFrame(activate);
    pid_t child = ::fork();
    if (child == 0) {
        // Exit code: 0 the server closed without answering, 1 it answered, 2 no connection.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
        int fd = rpc_detail::ConnectUnixSocket(socket);
        if (fd < 0) ::_exit(2);
        rpc_detail::SendAll(fd, activate.bytes().data(), activate.size());
        char c;
        ::_exit(::recv(fd, &c, 1, 0) > 0 ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (const std::filesystem::path& dir : dirs)
        ::chmod(dir.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(engine_.TakeCalls().empty());
}

// A socket of another user at the class's path is no server of ours: the
// client refuses it before it sends a byte and fails at once with a message
// that names the socket, rather than hand it the activation and wait for an
// answer. Nothing is started in its place.
TEST_F(Transport, AListenerOfAnotherUserIsRefusedByTheClientBeforeItSpeaks)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can listen as another user";
    const std::filesystem::path socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    // Bound at the class's path here; the other user's process listens on it,
    // and the kernel takes the listener's user from the process that listens.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Exit code: 0 the client closed without a byte, 1 it sent something, 2 a failure here.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
        if (::listen(listening, 4) != 0 || ::write(ready[1], "+", 1) != 1) ::_exit(2);
        const int client = ::accept(listening, nullptr, nullptr);
        if (client < 0) ::_exit(2);
        char c;
        ::_exit(::recv(client, &c, 1, 0) > 0 ? 1 : 0);
    }
    ::close(ready[1]);
    char listens = 0;
    ASSERT_EQ(::read(ready[0], &listens, 1), 1);
    ::close(ready[0]);

    ComPtr<IZarnVarimix> proxy;
    ::testing::internal::CaptureStderr();
    const HRESULT hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                        proxy.ReceiveVoid());
    const std::string said = ::testing::internal::GetCapturedStderr();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(listening);
    ::unlink(socket.c_str());
    EXPECT_EQ(hr, E_ACCESSDENIED) << std::hex << hr;
    EXPECT_NE(said.find(socket.string()), std::string::npos) << said;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's process received the activation";
    EXPECT_TRUE(engine_.TakeCalls().empty());
}

// A process that listens at the class's socket but never accepts, its queue
// full: the activation gives up once the connect deadline (shortened here)
// has passed, and says (in the program's name) which socket did not take
// the connection. An activation that still waits long after the deadline
// is interrupted.
TEST_F(Transport, AListenerThatNeverAcceptsFailsTheActivationOnceTheConnectDeadlinePasses)
{
    const std::filesystem::path socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    testing_support::StuckListener stuck(socket);
    ASSERT_TRUE(stuck.ok());
    ::setenv("ZARN_CONNECT_WAIT_MS", "200", 1);
    HRESULT hr = S_OK;
    ::testing::internal::CaptureStderr();
    const bool returned = testing_support::ReturnsWithin(
        testing_support::kPromptly,
        [&] {
            CoInitialize(nullptr);
            ComPtr<IZarnVarimix> proxy;
            hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                  proxy.ReceiveVoid());
            proxy = nullptr;
            CoUninitialize();
        },
        testing_support::InterruptSystemCall);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(returned) << "the activation waits past the connect deadline";
    ::unsetenv("ZARN_CONNECT_WAIT_MS");
    EXPECT_EQ(hr, CO_E_SERVER_EXEC_FAILURE) << std::hex << hr;
    EXPECT_EQ(said, places::ProgramFile().filename().string() + ": cannot connect to " + socket.string() +
                        ": the process listening there took no connection within 200 ms\n");
    EXPECT_TRUE(engine_.TakeCalls().empty());
}

// A process that takes the activation's connection and never answers: the
// activation gives up once the call deadline (shortened here) has passed,
// and says which socket, which process and that it runs but has not answered.
TEST_F(Transport, AListenerThatNeverAnswersFailsTheActivationOnceTheCallDeadlinePassesAndSaysWhoDidNot)
{
    const std::filesystem::path socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    std::string why;
    LocalSocket silent = LocalSocket::Listen(socket, &why);
    ASSERT_TRUE(silent.IsOpen()) << why;
    ::setenv("ZARN_RPC_TIMEOUT_MS", "300", 1);
    ComPtr<IZarnVarimix> proxy;
    ::testing::internal::CaptureStderr();
    const HRESULT hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                        proxy.ReceiveVoid());
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::unsetenv("ZARN_RPC_TIMEOUT_MS");
    EXPECT_EQ(hr, RPC_E_TIMEOUT) << std::hex << hr;
    EXPECT_EQ(said, places::ProgramFile().filename().string() + ": no answer from " + socket.string() +
                        " within 300 ms: the process listening there, " +
                        places::ProgramFile().filename().string() + " (pid " + std::to_string(::getpid()) +
                        "), runs but has not answered\n");
    EXPECT_TRUE(engine_.TakeCalls().empty());
}

// A runtime folder that may not be used (open to others, or another
// user's): the activation fails, saying why as a program that refuses to
// start there says it.
TEST_F(Transport, AnActivationInARefusedRuntimeFolderSaysWhy)
{
    const struct {
        const char* name;
        mode_t mode;
        uid_t owner; // 0: the user's own
        const char* reason;
    } cases[] = {
        {"open", 0755, 0, " is open to other users; chmod 700 %s closes it"},
        {"squatted", 0700, 65533, " belongs to another user (uid 65533)"},
    };
    for (const auto& c : cases) {
        if (c.owner != 0 && ::geteuid() != 0) continue; // only root can give a folder to another user
        const std::filesystem::path runtime = testing_support::CurrentPlaces().root() / c.name;
        std::filesystem::create_directory(runtime);
        ASSERT_EQ(::chmod(runtime.c_str(), c.mode), 0);
        if (c.owner != 0) {
            ASSERT_EQ(::chown(runtime.c_str(), c.owner, c.owner), 0);
        }
        ::setenv("ZARN_RUNTIME", runtime.c_str(), 1);
        ComPtr<IZarnVarimix> proxy;
        ::testing::internal::CaptureStderr();
        const HRESULT hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                            proxy.ReceiveVoid());
        const std::string said = ::testing::internal::GetCapturedStderr();
        ::setenv("ZARN_RUNTIME", testing_support::CurrentPlaces().runtime().c_str(), 1);
        EXPECT_EQ(hr, CO_E_SERVER_EXEC_FAILURE) << c.name << std::hex << hr;
        std::string reason = c.reason;
        if (const std::size_t at = reason.find("%s"); at != std::string::npos)
            reason.replace(at, 2, runtime.string());
        EXPECT_EQ(said, places::ProgramFile().filename().string() + ": runtime folder " + runtime.string() +
                            reason + "\n");
    }
}

// A client waiting for a started server wakes when the class's socket
// appears in its folder, and connects at once: the name appears only when a
// listening socket is renamed onto it (never bound in place, where it would
// exist before it listens), no temporary name is left behind, and the name
// goes with the server.
TEST_F(Transport, TheClassSocketAppearsInItsFolderOnlyOnceItListens)
{
    const std::filesystem::path socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, socket.parent_path().c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE),
              0);
    std::vector<std::uint32_t> ofTheSocket; // the event masks naming the class's socket
    auto readEvents = [&] {
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len && socket.filename() == event->name) ofTheSocket.push_back(event->mask);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    };
    {
        ServerThread server(engine_.Table());
        ASSERT_EQ(server.registered(), S_OK);
        readEvents();
        EXPECT_EQ(ofTheSocket, std::vector<std::uint32_t>{IN_MOVED_TO})
            << "renamed into place, never created";
        RawClient client;
        EXPECT_TRUE(client.connected());
        for (const auto& entry : std::filesystem::directory_iterator(socket.parent_path()))
            EXPECT_EQ(entry.path().filename().string().rfind(".listen", 0), std::string::npos)
                << entry.path();
    }
    readEvents();
    EXPECT_EQ(ofTheSocket, (std::vector<std::uint32_t>{IN_MOVED_TO, IN_DELETE}));
    EXPECT_FALSE(std::filesystem::exists(socket));
    ::close(watch);
}

} // namespace
