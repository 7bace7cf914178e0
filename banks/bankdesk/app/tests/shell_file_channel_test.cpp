// The hand-over channel: a second start's path reaches the running
// instance's receiver, whose word on it (taken or not, or none) is the
// second start's answer; malformed messages, a peer of another user and a
// channel nobody listens on are refused; the socket is private and a stale
// one is taken over.

#include "banks/bankdesk/app/shell_file_channel.h"

#include "platform/testing/bounded_call.h"
#include "platform/testing/patience.h"
#include "platform/testing/stuck_listener.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/test_clock.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Serves the channel from this thread's message loop until done() holds.
template <typename Done> bool ServeUntil(Done&& done)
{
    return testing_support::Eventually([&] {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        return done();
    });
}

class ShellFileChannelTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(channel.Open(
            [this](const std::string& path, CHandOverReply reply) {
                received.push_back(path);
                reply.Send(true);
            },
            &why))
            << why;
    }

    // Hands path over from another thread while this one serves the
    // channel; the sender's result.
    HandOverResult HandOverFor(const std::string& path, std::string* why)
    {
        std::atomic<bool> done{false};
        HandOverResult result = HandOverResult::Failed;
        std::thread sender([&] {
            result = HandShellFileOver(path, why);
            done = true;
        });
        EXPECT_TRUE(ServeUntil([&] { return done.load(); }));
        sender.join();
        return result;
    }
    // Whether the running instance took it.
    bool HandOver(const std::string& path, std::string* why)
    {
        return HandOverFor(path, why) == HandOverResult::Taken;
    }

    // Sends raw bytes as a peer and reads the answer: the byte, or -1 when
    // the channel closed without one.
    int SendRaw(const std::vector<unsigned char>& bytes, bool closeAfterSending = false)
    {
        std::atomic<int> answer{-2};
        std::thread peer([&] {
            std::string why;
            LocalSocket socket = LocalSocket::Connect(*ShellFileChannelPath(), &why);
            socket.Send(bytes.data(), bytes.size());
            if (closeAfterSending) {
                socket.Close();
                answer = -1;
                return;
            }
            unsigned char byte = 0;
            std::size_t count = 0;
            socket.WaitReadable(-1);
            answer = socket.Receive(&byte, 1, &count) == LocalSocket::Received::Data ? byte : -1;
        });
        EXPECT_TRUE(ServeUntil([&] { return answer > -2; }));
        peer.join();
        return answer;
    }

    CShellFileChannel channel;
    std::vector<std::string> received;
};

std::vector<unsigned char> Message(std::uint32_t length, const std::string& text)
{
    std::vector<unsigned char> bytes{
        static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

TEST_F(ShellFileChannelTest, HandsAPathOrJustTheCallToTheRunningInstance)
{
    std::string why;
    EXPECT_TRUE(HandOver("/home/someone/My Banks/piano set.sbs", &why)) << why;
    EXPECT_TRUE(HandOver("", &why)) << why;
    EXPECT_THAT(received, ElementsAre("/home/someone/My Banks/piano set.sbs", ""));
}

// The second start's answer is the running instance's word on its file,
// given when the receiver says it (after it has tried to load the file): a
// file it could not load is refused, and a word never given (the running
// instance ended first) is no answer.
TEST_F(ShellFileChannelTest, TheSecondStartsAnswerIsTheReceiversWordOnItsFile)
{
    std::string why;
    ASSERT_TRUE(channel.Open(
        [this](const std::string& path, CHandOverReply reply) {
            received.push_back(path);
            if (path == "/tmp/damaged.sbs") reply.Send(false);
            if (path == "/tmp/loaded.sbs") {
                reply.Send(true);
                reply.Send(false); // said once: a second word is not sent
            }
        },
        &why))
        << why;
    EXPECT_EQ(HandOverFor("/tmp/damaged.sbs", &why), HandOverResult::Refused);
    EXPECT_EQ(HandOverFor("/tmp/loaded.sbs", &why), HandOverResult::Taken) << why;
    EXPECT_EQ(HandOverFor("/tmp/never told.sbs", &why), HandOverResult::Failed);
    EXPECT_EQ(why, "the running bank manager closed the channel without an answer");
    EXPECT_THAT(received, ElementsAre("/tmp/damaged.sbs", "/tmp/loaded.sbs", "/tmp/never told.sbs"));
}

TEST_F(ShellFileChannelTest, RefusesMessagesThatAreNotAnAbsolutePath)
{
    const std::string relative = "banks/piano.sbs";
    const std::string withZero = std::string("/tmp/a\0b.sbs", 12);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"relative", Message(static_cast<std::uint32_t>(relative.size()), relative)},
        {"zero byte", Message(static_cast<std::uint32_t>(withZero.size()), withZero)},
        {"too long", Message(kHandOverPathCap + 1, "/x")},
        {"longer than it says", Message(2, "/abc")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendRaw(c.bytes), 0) << c.what;
    // A message cut short by its sender's end gets no answer.
    EXPECT_EQ(SendRaw(Message(10, "/ab"), true), -1);
    EXPECT_THAT(received, IsEmpty());
    // The channel still serves.
    std::string why;
    EXPECT_TRUE(HandOver("/tmp/after.sbs", &why)) << why;
    EXPECT_THAT(received, ElementsAre("/tmp/after.sbs"));
}

// Peers that connect and say nothing: a start made while they wait is
// served all the same, and each of them is dropped, unanswered, once it has
// been silent for the limit (on the message clock, which the test moves).
TEST_F(ShellFileChannelTest, SilentPeersNeitherKeepAStartOutNorStay)
{
    TestClock clock(1000);
    std::vector<LocalSocket> silent;
    for (std::size_t i = 0; i < CShellFileChannel::kConnectionCap + 2; ++i) {
        std::string why;
        silent.push_back(LocalSocket::Connect(*ShellFileChannelPath(), &why));
        ASSERT_TRUE(silent.back().IsOpen()) << why;
    }
    ASSERT_TRUE(ServeUntil([&] { return channel.ConnectionCount() == CShellFileChannel::kConnectionCap; }));

    std::string why;
    EXPECT_TRUE(HandOver("/tmp/while they wait.sbs", &why)) << why;
    EXPECT_THAT(received, ElementsAre("/tmp/while they wait.sbs"));
    const std::size_t waiting = channel.ConnectionCount();
    EXPECT_EQ(waiting, CShellFileChannel::kConnectionCap - 1);

    clock.Advance(kHandOverSilenceLimitMs - 1);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(channel.ConnectionCount(), waiting) << "dropped too early";
    clock.Advance(1);
    ASSERT_TRUE(ServeUntil([&] { return channel.ConnectionCount() == 0; }));
    for (LocalSocket& peer : silent) {
        unsigned char byte = 0;
        std::size_t count = 0;
        EXPECT_EQ(peer.Receive(&byte, 1, &count), LocalSocket::Received::Ended);
    }
    EXPECT_THAT(received, ElementsAre("/tmp/while they wait.sbs"));
}

// A message that arrives just as its connection runs out of time is still
// taken; the receiver then runs a loop of its own (a load's progress, a
// message box), in which a new connection comes and may get the closed
// connection's descriptor number. That new connection is served like any
// other, never closed for the old one.
TEST_F(ShellFileChannelTest, AConnectionMadeWhileTheReceiverRunsItsOwnLoopIsServed)
{
    TestClock clock(1000);
    // Made before the late connection is closed, so that the channel's end
    // of the next connection is the one to take the freed number.
    const int next = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(next, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, ShellFileChannelPath()->c_str(), sizeof address.sun_path - 1);
    bool nextAccepted = false;
    std::string why;
    ASSERT_TRUE(channel.Open(
        [&](const std::string& path, CHandOverReply reply) {
            received.push_back(path);
            reply.Send(true);
            if (received.size() > 1) return;
            nextAccepted = ::connect(next, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           ServeUntil([&] { return channel.ConnectionCount() == 1; });
        },
        &why))
        << why;

    LocalSocket late = LocalSocket::Connect(*ShellFileChannelPath(), &why);
    ASSERT_TRUE(late.IsOpen()) << why;
    ASSERT_TRUE(ServeUntil([&] { return channel.ConnectionCount() == 1; }));
    // The whole message arrives as the clock passes the limit.
    const std::vector<unsigned char> message = Message(13, "/tmp/late.sbs");
    ASSERT_TRUE(late.Send(message.data(), message.size()));
    clock.Advance(kHandOverSilenceLimitMs);
    ASSERT_TRUE(ServeUntil([&] { return !received.empty(); }));
    EXPECT_TRUE(nextAccepted);

    const std::vector<unsigned char> second = Message(13, "/tmp/next.sbs");
    SendAllBytes(next, second.data(), second.size()); // fails when the channel closed it
    int answer = -2;
    ASSERT_TRUE(ServeUntil([&] {
        pollfd ready{next, POLLIN, 0};
        if (::poll(&ready, 1, 0) != 1) return false;
        unsigned char byte = 0;
        answer = ::recv(next, &byte, 1, 0) == 1 ? byte : -1;
        return true;
    }));
    ::close(next);
    EXPECT_EQ(answer, 1) << "the new connection was closed unanswered";
    EXPECT_THAT(received, ElementsAre("/tmp/late.sbs", "/tmp/next.sbs"));
}

TEST_F(ShellFileChannelTest, IsAPrivateSocketOfTheRuntimeFolderGoneWithTheChannel)
{
    const fs::path path = *ShellFileChannelPath();
    EXPECT_EQ(path.parent_path(), testing_support::CurrentPlaces().runtime());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second listener is refused while this one listens.
    CShellFileChannel second;
    std::string why;
    EXPECT_FALSE(second.Open({}, &why));
    EXPECT_THAT(why, HasSubstr("already listens"));

    channel.Close();
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_EQ(HandShellFileOver("/tmp/x.sbs", &why), HandOverResult::Failed);
    EXPECT_THAT(why, HasSubstr("cannot connect"));
}

// A process that listens at the channel but never accepts, its queue full
// (a running instance that hangs): a second start gives up once the connect
// deadline (shortened here) has passed, saying which socket did not take the
// connection, and a first start does not take the channel from it. A start
// that still waits long after the deadline is interrupted.
TEST_F(ShellFileChannelTest, AListenerThatNeverAcceptsHoldsNoStartBeyondTheConnectDeadline)
{
    channel.Close();
    const fs::path path = *ShellFileChannelPath();
    testing_support::StuckListener stuck(path);
    ASSERT_TRUE(stuck.ok());
    ::setenv("ZARN_CONNECT_WAIT_MS", "200", 1);
    std::string why;
    HandOverResult done = HandOverResult::Taken;
    EXPECT_TRUE(testing_support::ReturnsWithin(
        testing_support::kPromptly, [&] { done = HandShellFileOver("/tmp/x.sbs", &why); },
        testing_support::InterruptSystemCall))
        << "the hand-over waits past the connect deadline";
    EXPECT_EQ(done, HandOverResult::Failed);
    EXPECT_EQ(why, "cannot connect to " + path.string() +
                       ": the process listening there took no connection within 200 ms");
    CShellFileChannel second;
    bool opened = true;
    EXPECT_TRUE(testing_support::ReturnsWithin(
        testing_support::kPromptly, [&] { opened = second.Open({}, &why); },
        testing_support::InterruptSystemCall))
        << "the channel's opening waits past the connect deadline";
    EXPECT_FALSE(opened);
    EXPECT_THAT(why, HasSubstr("already listens"));
    ::unsetenv("ZARN_CONNECT_WAIT_MS");
}

TEST_F(ShellFileChannelTest, TakesOverTheSocketOfAnInstanceThatDied)
{
    channel.Close();
    // A socket file nobody listens on, as a killed instance leaves it.
    const fs::path path = *ShellFileChannelPath();
    {
        std::string why;
        LocalSocket dead = LocalSocket::Listen(path, &why);
        ASSERT_TRUE(dead.IsOpen()) << why;
        const fs::path kept = path.string() + ".kept";
        fs::create_hard_link(path, kept); // the file outlives the listener
        dead.Close();
        fs::rename(kept, path);
    }
    ASSERT_TRUE(fs::exists(fs::symlink_status(path)));
    std::string why;
    ASSERT_TRUE(channel.Open(
        [this](const std::string& p, CHandOverReply reply) {
            received.push_back(p);
            reply.Send(true);
        },
        &why))
        << why;
    EXPECT_TRUE(HandOver("/tmp/taken.sbs", &why)) << why;
    EXPECT_THAT(received, ElementsAre("/tmp/taken.sbs"));
}

TEST_F(ShellFileChannelTest, APeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can connect as another user";
    // Let the other user reach the socket, so that only the channel's own
    // check stands in its way.
    const fs::path socket = *ShellFileChannelPath();
    const fs::path dirs[] = {testing_support::CurrentPlaces().root(), socket.parent_path()};
    for (const fs::path& dir : dirs)
        ASSERT_EQ(::chmod(dir.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(socket.c_str(), 0666), 0);
    const std::vector<unsigned char> bytes = Message(11, "/tmp/x.sbs\n");
    const pid_t child = ::fork();
    if (child == 0) {
        // Exit code: 0 closed without an answer, 1 answered, 2 no connection.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
        const int fd = ConnectLocalSocket(socket);
        if (fd < 0) ::_exit(2);
        SendAllBytes(fd, bytes.data(), bytes.size());
        char c;
        ::_exit(::recv(fd, &c, 1, 0) > 0 ? 1 : 0);
    }
    ASSERT_TRUE(ServeUntil([&] { return channel.RefusedPeers() == 1; }));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (const fs::path& dir : dirs)
        ::chmod(dir.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_THAT(received, IsEmpty());
}

} // namespace
