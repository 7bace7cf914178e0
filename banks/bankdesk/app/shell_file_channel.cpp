/*
 * Carries a file path from a newly started instance to the running one over a local socket in the
 * runtime folder. Open starts a listener that the message loop watches; each accepted connection
 * gathers bytes until a 4-byte little-endian length and that many path bytes have come, then the
 * path goes to the receiver with a CHandOverReply that answers 1 (taken) or 0 (refused). One
 * silence timer, keyed in a static map, drops connections that have waited
 * kHandOverSilenceLimitMs. HandShellFileOver is the sending side: it writes the message and waits
 * kHandOverWaitMs for the one-byte answer.
 */
#include "banks/bankdesk/app/shell_file_channel.h"

#include "platform/os/places.h"
#include "platform/win/core/message_queue.h"

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLengthBytes = 4;
constexpr unsigned char kTaken = 1;
constexpr unsigned char kRefused = 0;

// Little-endian; needs at least four bytes: 05 01 00 00 gives 5 + 256 = 261.
std::size_t ReadLength(const std::vector<unsigned char>& bytes)
{
    return std::size_t{bytes[0]} | std::size_t{bytes[1]} << 8 | std::size_t{bytes[2]} << 16 |
           std::size_t{bytes[3]} << 24;
}

// A path the running instance may take: absolute, no zero byte.
bool AcceptablePath(const std::string& path)
{
    // An empty path is accepted as well.
    return path.empty() || (path.find('\0') == std::string::npos && fs::path(path).is_absolute());
}

// The channel each running silence timer serves (UI thread).
std::map<UINT_PTR, CShellFileChannel*>& SilenceTimerChannels()
{
    // The timer callback gets only the timer id, so this map leads it back to its channel.
    static std::map<UINT_PTR, CShellFileChannel*> channels;
    return channels;
}

} // namespace

// Empty when the runtime folder is unavailable; otherwise the socket "bankdesk-instance" in it.
std::optional<fs::path> ShellFileChannelPath()
{
    const std::optional<fs::path> runtime = places::Runtime();
    if (!runtime) return std::nullopt;
    return *runtime / "bankdesk-instance";
}

CShellFileChannel::~CShellFileChannel()
{
    Close();
}

bool CShellFileChannel::Open(Receiver receiver, std::string* why)
{
    // Closing first lets Open be called again without leaving an old listener or its watches
    // behind.
    Close();
    const std::optional<fs::path> path = ShellFileChannelPath();
    if (!path) {
        if (why) *why = "the runtime folder cannot be used";
        return false;
    }
    listener_ = LocalSocket::Listen(*path, why);
    if (!listener_.IsOpen()) return false;
    receiver_ = std::move(receiver);
    // If the loop cannot watch the listener, the listener is closed again so no channel is left
    // half open.
    if (!WatchDescriptor(listener_.Descriptor(), kLocalSocketReadable, [this](int, short) { OnListenerReady(); })) {
        if (why) *why = "the message loop cannot watch the channel";
        listener_.Close();
        return false;
    }
    return true;
}

void CShellFileChannel::Close()
{
    StopSilenceTimer();
    for (auto& [id, connection] : connections_)
        UnwatchDescriptor(connection.socket.Descriptor());
    connections_.clear();
    if (listener_.IsOpen()) UnwatchDescriptor(listener_.Descriptor());
    listener_.Close();
}

void CShellFileChannel::OnListenerReady()
{
    // Takes every waiting connection until Accept returns one that is not open.
    for (;;) {
        LocalSocket socket = listener_.Accept(&refusedPeers_);
        if (!socket.IsOpen()) break;
        // At the cap, the connection that has waited longest is dropped to make room.
        if (connections_.size() >= kConnectionCap) DropLongestWaiting();
        const int fd = socket.Descriptor();
        const ConnectionId id = nextId_++;
        Connection& connection = connections_[id];
        connection.socket = std::move(socket);
        connection.acceptedAt = GetMessageClock();
        // A connection the loop cannot watch is removed straight away.
        if (!WatchDescriptor(fd, kLocalSocketReadable, [this, id](int, short) { OnConnectionReady(id); }))
            connections_.erase(id);
    }
    // Re-arms the silence timer so it also covers the connections just taken.
    WatchSilence();
}

void CShellFileChannel::DropLongestWaiting()
{
    const DWORD now = GetMessageClock();
    const auto longest =
        std::max_element(connections_.begin(), connections_.end(), [now](const auto& a, const auto& b) {
            // Unsigned subtraction keeps the wait right across the clock's wrap: acceptedAt
            // 0xFFFFFFF0 and now 0x10 give 0x20, that is 32 ms.
            return now - a.second.acceptedAt < now - b.second.acceptedAt;
        });
    if (longest != connections_.end()) Drop(longest->first);
}

void CShellFileChannel::WatchSilence()
{
    const DWORD now = GetMessageClock();
    std::optional<DWORD> due;
    for (const auto& [id, connection] : connections_) {
        const DWORD waited = now - connection.acceptedAt;
        // Time left before this connection is late: with a limit of 5000 and 1200 waited, 3800;
        // the timer is set for the smallest such value.
        const DWORD left = waited >= kHandOverSilenceLimitMs ? 0 : kHandOverSilenceLimitMs - waited;
        due = std::min(due.value_or(left), left);
    }
    if (!due) {
        StopSilenceTimer();
        return;
    }
    // With no window, the system may return an id other than the one passed, so the map is
    // re-keyed below; the delay is at least USER_TIMER_MINIMUM, so a due of 0 still fires soon.
    const UINT_PTR timer = SetTimer(nullptr, silenceTimer_, std::max<UINT>(*due, USER_TIMER_MINIMUM),
                                    &CShellFileChannel::OnSilenceTimer);
    // The same id is already mapped to this channel.
    if (timer == silenceTimer_) return;
    SilenceTimerChannels().erase(silenceTimer_);
    silenceTimer_ = timer;
    // A zero id means no timer was set; the channel then has none until the next WatchSilence.
    if (timer) SilenceTimerChannels()[timer] = this;
}

void CShellFileChannel::StopSilenceTimer()
{
    if (!silenceTimer_) return;
    KillTimer(nullptr, silenceTimer_);
    SilenceTimerChannels().erase(silenceTimer_);
    silenceTimer_ = 0;
}

// An id no longer in the map belongs to a stopped timer and is ignored.
void CShellFileChannel::OnSilenceTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    const auto found = SilenceTimerChannels().find(timer);
    if (found != SilenceTimerChannels().end()) found->second->DropSilentConnections();
}

void CShellFileChannel::DropSilentConnections()
{
    const DWORD now = GetMessageClock();
    std::vector<ConnectionId> late;
    for (const auto& [id, connection] : connections_)
        if (now - connection.acceptedAt >= kHandOverSilenceLimitMs) late.push_back(id);
    // The late ids are gathered first because reading and dropping erase entries from
    // connections_, which would break the loop above.
    for (ConnectionId id : late) {
        // A message that came while the loop was busy elsewhere is still taken.
        OnConnectionReady(id);
        // A connection still present after that read gets no answer and is dropped.
        if (connections_.count(id)) Drop(id);
    }
    WatchSilence();
}

void CShellFileChannel::OnConnectionReady(ConnectionId id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end()) return;
    Connection& connection = it->second;
    // Reads until the socket has nothing more or Finish ends the connection; the bytes gathered so
    // far stay in the connection between calls.
    unsigned char buffer[1024];
    for (;;) {
        std::size_t count = 0;
        const LocalSocket::Received received = connection.socket.Receive(buffer, sizeof buffer, &count);
        // Nothing more for now: the loop calls again when the socket is readable.
        if (received == LocalSocket::Received::NothingYet) return;
        const bool ended = received == LocalSocket::Received::Ended;
        connection.bytes.insert(connection.bytes.end(), buffer, buffer + count);
        std::optional<std::string> taken;
        if (Finish(connection, ended, &taken)) {
            // Out of the channel before the receiver runs: a loop the
            // receiver runs meets the connection no more; its answer goes
            // with the reply.
            LocalSocket socket = Release(id);
            // A refused message was answered in Finish already; its socket goes here.
            if (taken && receiver_) receiver_(*taken, CHandOverReply(std::move(socket)));
            return;
        }
    }
}

// True when the connection is done: refused, taken, or ended by the peer before a whole message
// came (then with no path and no answer). With length 10, 14 bytes give the path and 15 are
// refused.
bool CShellFileChannel::Finish(Connection& connection, bool ended, std::optional<std::string>* taken)
{
    const std::vector<unsigned char>& bytes = connection.bytes;
    // Fewer than four bytes: done only if the peer has ended.
    if (bytes.size() < kLengthBytes) return ended;
    const std::size_t length = ReadLength(bytes);
    // A length over the cap, or more bytes than it announces, is answered with a refusal at once.
    if (length > kHandOverPathCap || bytes.size() > kLengthBytes + length) {
        connection.socket.Send(&kRefused, 1);
        return true;
    }
    if (bytes.size() < kLengthBytes + length) return ended;
    // The path is every byte after the length, exactly length bytes here.
    const std::string path(bytes.begin() + kLengthBytes, bytes.end());
    if (!AcceptablePath(path)) {
        connection.socket.Send(&kRefused, 1);
        return true;
    }
    *taken = path;
    return true;
}

// The released socket is let go.
void CShellFileChannel::Drop(ConnectionId id)
{
    Release(id);
}

// An unknown id gives a socket that is not open.
LocalSocket CShellFileChannel::Release(ConnectionId id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end()) return {};
    UnwatchDescriptor(it->second.socket.Descriptor());
    LocalSocket socket = std::move(it->second.socket);
    connections_.erase(it);
    return socket;
}

// A reply whose connection is not open sends nothing; otherwise one byte goes and the connection
// closes.
void CHandOverReply::Send(bool taken)
{
    if (!connection_.IsOpen()) return;
    connection_.Send(taken ? &kTaken : &kRefused, 1);
    connection_.Close();
}

HandOverResult HandShellFileOver(const std::string& path, std::string* why)
{
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return HandOverResult::Failed;
    };
    // Checked before connecting, against the same cap the receiver uses, so a longer path never
    // reaches it.
    if (path.size() > kHandOverPathCap)
        return fail("the path is longer than " + std::to_string(kHandOverPathCap));
    const std::optional<fs::path> where = ShellFileChannelPath();
    if (!where) return fail("the runtime folder cannot be used");
    LocalSocket socket = LocalSocket::Connect(*where, why);
    // Connect has filled in why.
    if (!socket.IsOpen()) return HandOverResult::Failed;
    std::vector<unsigned char> message(kLengthBytes + path.size());
    // Length in little-endian byte order: 261 becomes 05 01 00 00.
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        message[i] = static_cast<unsigned char>(path.size() >> (8 * i));
    std::copy(path.begin(), path.end(), message.begin() + kLengthBytes);
    if (!socket.Send(message.data(), message.size()))
        return fail("the running bank manager closed the channel");
    // The wait for the answer is bounded by kHandOverWaitMs.
    if (!socket.WaitReadable(kHandOverWaitMs)) return fail("the running bank manager did not answer");
    unsigned char answer = kRefused;
    std::size_t count = 0;
    if (socket.Receive(&answer, 1, &count) != LocalSocket::Received::Data)
        return fail("the running bank manager closed the channel without an answer");
    // Any byte but kTaken counts as a refusal.
    return answer == kTaken ? HandOverResult::Taken : HandOverResult::Refused;
}
