// IZarnVarimix between processes: activation that starts the server once,
// notifications from one client's change to another client's window, a
// server that dies in the middle of a call, a flood of connections, one
// process holding thousands of idle connections while others are served,
// and a client that dies while registered.

#include "server/tests/varimix_test_support.h"

#include "varimix/varimix_events.h"

#include "platform/com/com.h"
#include "platform/com/rpc/class_socket.h"
#include "platform/com/rpc/frames.h"
#include "platform/com/rpc/local_server.h"
#include "platform/com/rpc/rpc.h"
#include "platform/os/places.h"
#include "platform/testing/file_text.h"
#include "platform/testing/patience.h"
#include "platform/win/testing/peer_process.h"
#include "platform/win/win.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <future>
#include <latch>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace varimix_tests;
using win_testing::PeerProcess;
using Clock = std::chrono::steady_clock;

namespace {

HRESULT CreateVarimix(ComPtr<IZarnVarimix>& varimix)
{
    return CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                            varimix.ReceiveVoid());
}

int ServerStarts()
{
    std::istringstream lines(
        testing_support::ReadFileText(*places::Runtime() / "varimix_test_server.starts"));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        ++count;
    return count;
}

using testing_support::Eventually;

// The test server, started as a peer (not by activation).
class ServerProcess : public VarimixTest {
  protected:
    void SetUp() override
    {
        VarimixTest::SetUp();
        server_ = std::make_unique<PeerProcess>("varimix_test_server", std::vector<std::string>{});
        ASSERT_TRUE(server_->started());
        ASSERT_EQ(server_->ReadLine(), "ready");
    }
    std::unique_ptr<PeerProcess> server_;
};

LRESULT ClientWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(VarimixTest, ConcurrentClientsStartTheServerOnceAndItEndsWhenTheyHaveGone)
{
    constexpr int kClients = 4;
    // Every client holds its object until all have theirs, so the server
    // (which ends once its clients have come and gone) serves them all.
    std::latch allConnected(kClients);
    std::vector<std::future<HRESULT>> results;
    for (int n = 0; n < kClients; ++n)
        results.push_back(std::async(std::launch::async, [&allConnected] {
            CoInitialize(nullptr);
            ComPtr<IZarnVarimix> varimix;
            HRESULT hr = CreateVarimix(varimix);
            if (SUCCEEDED(hr)) hr = varimix->ZarnVarimixInitialisedOk(); // no effects linked: S_FALSE
            allConnected.arrive_and_wait();
            varimix = nullptr;
            CoUninitialize();
            return hr;
        }));
    for (auto& result : results)
        EXPECT_EQ(result.get(), S_FALSE);
    EXPECT_EQ(ServerStarts(), 1);

    // With every client gone the server ends and its socket with it.
    const auto socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    EXPECT_TRUE(testing_support::Eventually([&] { return !std::filesystem::exists(socket); }));
}

TEST_F(VarimixTest, AnActivatedServerWritesToItsOwnLogWhichStaysSmall)
{
    // A log grown large by earlier runs is put aside when the server starts again.
    const std::filesystem::path log = *rpc_detail::ComRuntimeDir() / "varimix_test_server.log";
    const std::string earlier(300 * 1024, 'x');
    std::ofstream(log) << earlier;

    ComPtr<IZarnVarimix> varimix;
    ASSERT_EQ(CreateVarimix(varimix), S_OK);
    const std::string started = "varimix_test_server: started (pid ";
    EXPECT_TRUE(Eventually([&] { return testing_support::ReadFileText(log).rfind(started, 0) == 0; }))
        << testing_support::ReadFileText(log);
    EXPECT_EQ(testing_support::ReadFileText(log.string() + ".old"), earlier);
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Its next start writes on behind what it said before (a server started
    // by activation ends once it has served a client and every client went).
    EXPECT_TRUE(SUCCEEDED(varimix->ZarnVarimixInitialisedOk()));
    varimix = nullptr;
    EXPECT_TRUE(
        Eventually([&] { return testing_support::ReadFileText(log).find("ended\n") != std::string::npos; }));
    ASSERT_EQ(CreateVarimix(varimix), S_OK);
    EXPECT_TRUE(Eventually([&] {
        const std::string text = testing_support::ReadFileText(log);
        return text.find(started, text.find("ended\n")) != std::string::npos;
    })) << testing_support::ReadFileText(log);
    EXPECT_TRUE(SUCCEEDED(varimix->ZarnVarimixInitialisedOk())); // served: it ends when we go
}

// A client process whose runtime folder or home may not be used says why on
// standard error in its own program's name, naming the user whose folder,
// link or file stands there, and makes nothing in another user's folder;
// so it does in a home where the engine server was never registered (it
// refuses that runtime folder too), as much as in one where it was.
TEST_F(VarimixTest, AClientWhoseFoldersAreRefusedSaysWhyInItsOwnName)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder or a link to another user";
    namespace fs = std::filesystem;
    constexpr uid_t kAnotherUser = 54321;
    const fs::path root = testing_support::CurrentPlaces().root(), theirs = root / "theirs";
    const auto give = [](const fs::path& path) {
        ASSERT_EQ(::lchown(path.c_str(), kAnotherUser, kAnotherUser), 0);
    };
    fs::create_directory(theirs);
    ::chmod(theirs.c_str(), 0755);
    give(theirs);
    fs::create_directory(root / "their home");
    ::chmod((root / "their home").c_str(), 0700);
    give(root / "their home");
    fs::create_directory_symlink(theirs, root / "linked run");
    give(root / "linked run");
    testing_support::WriteFileText(root / "planted run", "");
    give(root / "planted run");
    fs::create_directory(root / "fresh home");
    ::chmod((root / "fresh home").c_str(), 0700);
    const std::string owner = "another user (uid " + std::to_string(kAnotherUser) + ")";
    const struct {
        const char* variable;
        fs::path folder;
        std::string reason;
        bool freshHome;
    } cases[] = {
        {"ZARN_RUNTIME", root / "linked run", "is a link that belongs to " + owner, false},
        {"ZARN_RUNTIME", root / "linked run", "is a link that belongs to " + owner, true},
        {"ZARN_RUNTIME", root / "planted run", "is a file that belongs to " + owner, true},
        {"ZARN_RUNTIME", theirs / "run", "lies in " + theirs.string() + ", which " + owner + " can write",
         true},
        {"ZARN_HOME", root / "their home", "belongs to " + owner, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string() + (c.freshHome ? " with a fresh home" : ""));
        std::vector<std::string> environment{std::string(c.variable) + "=" + c.folder.string()};
        if (c.freshHome) environment.push_back("ZARN_HOME=" + (root / "fresh home").string());
        ::testing::internal::CaptureStderr();
        PeerProcess client("varimix_test_client", {"register", "0x1"}, environment);
        ASSERT_TRUE(client.started());
        const std::string answered = client.ReadLine();
        client.CloseInput();
        EXPECT_EQ(client.Wait(), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(answered.starts_with("id -1 ")) << answered;
        const std::string what = std::string(c.variable) == "ZARN_HOME" ? "home folder " : "runtime folder ";
        EXPECT_TRUE(said.starts_with("varimix_test_client: " + what + c.folder.string() + " " + c.reason))
            << said;
        EXPECT_EQ(said.find("zarn: "), std::string::npos) << said;
        EXPECT_TRUE(fs::is_empty(theirs));
    }
}

TEST_F(ServerProcess, AChangeByOneClientIsPostedToTheWindowOfAnother)
{
    WNDCLASS wc;
    wc.lpfnWndProc = ClientWindowProc;
    wc.lpszClassName = "VarimixTestClient";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND window = CreateWindowEx(0, "VarimixTestClient", "mixer", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    ComPtr<IZarnVarimix> mixer, remote;
    ASSERT_EQ(CreateVarimix(mixer), S_OK);
    ASSERT_EQ(CreateVarimix(remote), S_OK);
    WORD id = 0xFFFF;
    ASSERT_EQ(mixer->ZarnRegisterVarimixClient(HwndValue(window), 0, &id), S_OK);
    ASSERT_EQ(id, 0);
    ASSERT_EQ(remote->ZarnSetStripLevel(2, 0, 40000), S_OK);

    MSG msg{};
    ASSERT_TRUE(testing_support::Eventually(
        [&] { return PeekMessage(&msg, window, WM_VARIMIX_NOTIFY, WM_VARIMIX_NOTIFY, PM_REMOVE) != FALSE; }));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VarimixLevel));
    EXPECT_EQ(static_cast<DWORD>(msg.lParam), VarimixParamBytes(2, 0, 0, 0));
    EXPECT_EQ(mixer->ZarnUnRegisterVarimixClient(id), S_OK);
    DestroyWindow(window);
}

TEST_F(ServerProcess, AServerKilledInTheMiddleOfACallFailsTheCallAtOnce)
{
    ComPtr<IZarnVarimix> varimix;
    ASSERT_EQ(CreateVarimix(varimix), S_OK);
    auto call = std::async(std::launch::async, [&] { return varimix->ZarnInitialiseToDefaultMixer(); });
    ASSERT_EQ(server_->ReadLine(), "in-call");
    server_->Kill();
    // A call that waited for its cut-off would answer RPC_E_TIMEOUT.
    ASSERT_EQ(call.wait_for(testing_support::kPatience), std::future_status::ready) << "the call hangs";
    EXPECT_EQ(call.get(), RPC_E_DISCONNECTED);
    // Later calls fail at once too.
    EXPECT_EQ(varimix->ZarnVarimixInitialisedOk(), RPC_E_DISCONNECTED);
}

// The client says which socket, which process and why: the server is stopped.
TEST_F(ServerProcess, ACallToAStoppedServerEndsAtTheCutOffSetInTheEnvironment)
{
    ComPtr<IZarnVarimix> varimix;
    ASSERT_EQ(CreateVarimix(varimix), S_OK);
    ASSERT_TRUE(server_->Stop());
    ::setenv("ZARN_RPC_TIMEOUT_MS", "300", 1);
    const auto start = Clock::now();
    ::testing::internal::CaptureStderr();
    auto call = std::async(std::launch::async, [&] { return varimix->ZarnVarimixInitialisedOk(); });
    const bool ended = call.wait_for(testing_support::kPatience) == std::future_status::ready;
    server_->Signal(SIGCONT); // lets a call that still waits come back
    ::unsetenv("ZARN_RPC_TIMEOUT_MS");
    ASSERT_TRUE(ended) << "the call waits past the cut-off";
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(call.get(), RPC_E_TIMEOUT);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    const std::string socket = rpc_detail::ClassSocketPath(CLSID_ZarnVarimix)->string();
    EXPECT_EQ(said, places::ProgramFile().filename().string() + ": no answer from " + socket +
                        " within 300 ms: the process listening there, varimix_test_server (pid " +
                        std::to_string(server_->pid()) + "), is stopped\n");
    // The connection is given up: later calls fail at once.
    EXPECT_EQ(varimix->ZarnVarimixInitialisedOk(), RPC_E_DISCONNECTED);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedAllocator = true;
#else
constexpr bool kSanitizedAllocator = false;
#endif

// The resident memory of a process in KiB, from /proc.
long ResidentKiB(pid_t pid)
{
    std::istringstream status(testing_support::ReadFileText("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// How many connections this process opens to flood the server: up to 5000,
// with its descriptor limit raised as far as it goes (it holds them all).
int FloodSize()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    return static_cast<int>(std::min<rlim_t>(5000, limit.rlim_cur - 100));
}

TEST_F(ServerProcess, AFloodOfStalledConnectionsCostsLittleAndIsRefusedPastTheCapWhileClientsAreServed)
{
    const int floodSize = FloodSize();
    ASSERT_GT(floodSize, 2000) << "too few descriptors to flood the server past its cap";

    ComPtr<IZarnVarimix> early;
    ASSERT_EQ(CreateVarimix(early), S_OK);
    ASSERT_EQ(early->ZarnVarimixInitialisedOk(), S_FALSE);
    const long before = ResidentKiB(server_->pid());

    // Each flooding connection sends a frame header claiming the largest body, then nothing.
    const std::filesystem::path socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    WireWriter header;
    header.Put<std::uint32_t>(kMaxFrameBody);
    std::vector<int> flood;
    for (int n = 0; n < floodSize; ++n) {
        const int fd = rpc_detail::ConnectUnixSocket(socket);
        ASSERT_GE(fd, 0) << "connection " << n;
        flood.push_back(fd);
        rpc_detail::SendAll(fd, header.bytes().data(), header.size()); // a refused one may be closed already
    }

    // A new client is refused with a clear reason instead of waiting; one
    // connected before the flood is still answered (a call left waiting
    // would end at its cut-off with RPC_E_TIMEOUT).
    ComPtr<IZarnVarimix> late;
    EXPECT_EQ(CreateVarimix(late), HRESULT_FROM_WIN32(RPC_S_SERVER_TOO_BUSY));
    EXPECT_EQ(early->ZarnVarimixInitialisedOk(), S_FALSE);

    // Memory stays flat: the stalled headers hold no frame buffers.
    const long flooded = ResidentKiB(server_->pid());
    EXPECT_LT(flooded - before, 8 * 1024) << "KiB before " << before << ", flooded " << flooded;
    // The connections past the cap were closed by the server.
    int closed = 0;
    for (int fd : flood) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) == 1) ++closed;
    }
    EXPECT_GE(closed, floodSize - 1024);
    EXPECT_LT(closed, floodSize);

    // When the flood ends, its memory goes and a new client is served at once.
    for (int fd : flood)
        ::close(fd);
    EXPECT_TRUE(testing_support::Eventually([&] { return CreateVarimix(late) == S_OK; }));
    ComPtr<IZarnVarimix> after;
    EXPECT_EQ(CreateVarimix(after), S_OK);
    EXPECT_EQ(after->ZarnVarimixInitialisedOk(), S_FALSE);
    // AddressSanitizer keeps freed memory in quarantine; the system
    // allocator is what hands it back.
    const long ended = ResidentKiB(server_->pid());
    if (!kSanitizedAllocator) {
        EXPECT_LT(ended - before, 4 * 1024)
            << "KiB before " << before << ", flooded " << flooded << ", after " << ended;
    }
}

TEST_F(ServerProcess, OneProcessHoldingThousandsOfIdleConnectionsLocksOutNoOtherClient)
{
    const int floodSize = FloodSize();
    ASSERT_GT(floodSize, 2000) << "too few descriptors to hold more connections than the server serves";

    // This process connects again and again and never says a word.
    const std::filesystem::path socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    std::vector<int> idle;
    for (int n = 0; n < floodSize; ++n) {
        const int fd = rpc_detail::ConnectUnixSocket(socket);
        ASSERT_GE(fd, 0) << "connection " << n;
        idle.push_back(fd);
    }

    // Another process is served at once.
    PeerProcess other("varimix_test_client", {"register", "0x123456"});
    ASSERT_TRUE(other.started());
    EXPECT_EQ(other.ReadLine(), "id 0 00000000");
    other.CloseInput();
    EXPECT_EQ(other.Wait(), 0);

    // The server kept only a few of the idle ones and told the rest why it closed them.
    int refused = 0;
    for (int fd : idle) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) == 1) ++refused;
    }
    EXPECT_GE(refused, floodSize - static_cast<int>(local_server::kMaxConnectionsPerProcess));
    for (int fd : idle)
        ::close(fd);
}

TEST_F(ServerProcess, AClientKilledWhileRegisteredLosesItsSlot)
{
    PeerProcess client("varimix_test_client", {"register", "0x123456"});
    ASSERT_TRUE(client.started());
    ASSERT_EQ(client.ReadLine(), "id 0 00000000");
    client.Kill();

    // Once the server has run the dead client down, slot 0 is free again.
    ComPtr<IZarnVarimix> varimix;
    ASSERT_EQ(CreateVarimix(varimix), S_OK);
    WORD id = 0xFFFF;
    EXPECT_TRUE(testing_support::Eventually([&] {
        if (varimix->ZarnRegisterVarimixClient(0x654321, 0, &id) != S_OK || id == 0) return true;
        varimix->ZarnUnRegisterVarimixClient(id);
        return false;
    }));
    EXPECT_EQ(id, 0);
}

} // namespace
