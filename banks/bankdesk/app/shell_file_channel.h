#pragma once
// The hand-over of a snapshot file from a second start of the bank manager
// to the running instance: a per-user channel, a stream socket in the
// user's runtime folder (mode 0600) on which the running instance listens,
// every peer's user checked by the kernel's word (SO_PEERCRED), so no other
// user's process can hand a file over even where file modes would let it
// reach the socket. A hand-over is one message: a 32-bit little-endian
// length and that many bytes of the file's absolute path (0: no file, only
// "come to the front"); the running instance answers one byte: 0 at once
// for a message it refuses (a path too long, not absolute or holding a zero
// byte), else its word once it has dealt with the file (CHandOverReply),
// 1 when it loaded it (or came to the front), 0 when it could not load it;
// a connection closed without a word is no answer.
//
// The running instance reads its connections from its message loop without
// ever waiting on a peer; the second start waits for the answer at most
// kHandOverWaitMs. A connection whose whole message has not come within
// kHandOverSilenceLimitMs (on the message clock) is closed unanswered, and
// so is the longest-waiting one when a new one would pass the cap: peers
// that connect and say nothing neither stay nor keep a start out. UI thread.

#include "platform/os/local_socket.h"
#include "platform/win/core/window_types.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The longest path a hand-over carries.
inline constexpr std::size_t kHandOverPathCap = 4096;
// How long a second start waits for the running instance's answer.
inline constexpr int kHandOverWaitMs = 10000;
// How long the running instance waits for a connection's whole message.
inline constexpr unsigned kHandOverSilenceLimitMs = 5000;

// <runtime folder>/bankdesk-instance: where the running instance listens;
// nullopt when the runtime folder is refused.
std::optional<std::filesystem::path> ShellFileChannelPath();

// The running instance's word on one hand-over, owed to the second start
// that is waiting for it: sent once, before the user is told why a file was
// not loaded. An object gone without sending it closes the connection
// unanswered. A default object owes nobody. Moves only; UI thread.
class CHandOverReply {
  public:
    CHandOverReply() = default;
    explicit CHandOverReply(LocalSocket connection) : connection_(std::move(connection)) {}

    // Tells the second start whether its file was taken (loaded, or for no
    // file, the front reached); nothing once told.
    void Send(bool taken);
    bool Owed() const { return connection_.IsOpen(); }

  private:
    LocalSocket connection_;
};

// The running instance's end.
class CShellFileChannel {
  public:
    // Called on the UI thread with each path handed over ("" for none) and
    // the word owed to its sender.
    using Receiver = std::function<void(const std::string& path, CHandOverReply reply)>;
    // At most this many hand-overs are read at once; a later connection
    // takes the place of the one that has waited longest.
    static constexpr std::size_t kConnectionCap = 8;

    CShellFileChannel() = default;
    ~CShellFileChannel();
    CShellFileChannel(const CShellFileChannel&) = delete;
    CShellFileChannel& operator=(const CShellFileChannel&) = delete;

    // Listens at ShellFileChannelPath() (a stale socket there is taken
    // over) and serves the channel from the calling thread's message loop.
    // false with the reason in *why.
    bool Open(Receiver receiver, std::string* why);
    void Close();
    bool IsOpen() const { return listener_.IsOpen(); }
    // Peers of another user refused so far.
    int RefusedPeers() const { return refusedPeers_; }
    // The connections whose message is still awaited.
    std::size_t ConnectionCount() const { return connections_.size(); }

  private:
    // A connection is known by a number of its own, never by its descriptor:
    // the receiver may run a loop of its own after a connection has closed,
    // in which a new connection gets that descriptor's number.
    using ConnectionId = std::uint64_t;
    struct Connection {
        LocalSocket socket;
        std::vector<unsigned char> bytes;
        DWORD acceptedAt = 0; // on the message clock
    };

    void OnListenerReady();
    void OnConnectionReady(ConnectionId id);
    // The message is complete or wrong: true, a wrong one answered, a
    // complete one's path in *taken (for the receiver, who answers it).
    // false while more is to come.
    bool Finish(Connection& connection, bool ended, std::optional<std::string>* taken);
    void Drop(ConnectionId id);
    // The connection's socket, no longer served by the channel.
    LocalSocket Release(ConnectionId id);
    // The connection waited for longest, closed unanswered.
    void DropLongestWaiting();
    // Sets the silence timer to the moment the first connection runs out of
    // time, or stops it when none waits.
    void WatchSilence();
    void StopSilenceTimer();
    // Reads what the connections out of time have sent after all, and closes
    // those still without a whole message.
    void DropSilentConnections();
    static void OnSilenceTimer(HWND, UINT, UINT_PTR timer, DWORD);

    LocalSocket listener_;
    std::map<ConnectionId, Connection> connections_;
    ConnectionId nextId_ = 1;
    Receiver receiver_;
    int refusedPeers_ = 0;
    UINT_PTR silenceTimer_ = 0;
};

// What became of a hand-over.
enum class HandOverResult {
    Taken,   // the running instance loaded the file (or, for none, came to the front)
    Refused, // it could not load the file (it tells the user why), or refused the message
    Failed,  // no word came: nobody listens, another user's listener, no answer (*why says)
};

// The second start's end: hands path ("" for none) to the running instance
// and waits for its word.
HandOverResult HandShellFileOver(const std::string& path, std::string* why);
