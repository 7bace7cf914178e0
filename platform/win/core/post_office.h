#pragma once
// Posting between processes. Each process with windows binds a datagram inbox
// (inbox-N in the runtime "win" folder, N its slot); a post to another
// process's window is one datagram (post_wire.h) to that process's inbox.
//
// Sending never blocks: one connected, non-blocking socket per receiving
// process. When the receiver's socket queue is full (the kernel keeps only a
// few datagrams per inbox), posts wait in order in an outgoing queue of this
// process, up to kMaxPendingPerProcess, and the post-office thread sends them
// as the receiver reads. A receiver that has died makes the post fail at once
// (the connection is refused); pending posts to it are dropped.
//
// Receiving: every thread waiting for messages watches the inbox in its own
// wait and reads it itself when a datagram comes in, so a post reaches a
// window's thread without a hop through another thread. Only datagrams from
// processes of our own user (checked on each datagram's kernel credentials)
// that decode cleanly are handed to the deliver function, which queues each to
// its window's thread. A waiting thread reads one datagram per wake-up: a
// batch read costs the kernel a further, failing attempt, which is most of the
// price of the usual single post, and any further datagram wakes the wait
// again at once. While no thread waits for messages the post-office thread
// reads the inbox instead, taking every datagram that waits (up to a batch) in
// one system call. It learns that the last waiting thread left without a
// wake-up per message: while messages flow it looks every 100 ms, and once
// things are quiet it sleeps until the last waiting thread, leaving, wakes it. When a window's queue is full
// the datagram, and any read after it, is held and the inbox is not read until the queue has room, so the
// back-pressure reaches the senders instead of messages being lost.

#include "platform/win/core/post_wire.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/types.h>

namespace win_detail {

enum class DeliverResult { Delivered, Dropped, Full };

class PostOffice {
  public:
    // Queues one message from the inbox; on Full it calls onRoom later.
    using DeliverFn = std::function<DeliverResult(const PostedMessage&, std::function<void()> onRoom)>;

    // wakeLoops wakes every thread waiting for messages, so that its wait
    // takes up the inbox again after a hold; called with no lock held.
    PostOffice(DeliverFn deliver, std::function<void()> wakeLoops);
    ~PostOffice();
    PostOffice(const PostOffice&) = delete;
    PostOffice& operator=(const PostOffice&) = delete;

    // Binds this process's inbox for the slot (removing a dead owner's socket
    // file first: the caller holds the slot). False with a reason. Threads
    // already waiting for messages take it up once woken.
    bool OpenInbox(const std::filesystem::path& winDir, DWORD slot, std::string* error);

    // Sends one message to the inbox of the process holding `slot`, found in
    // the folder of our own inbox (or, without one, the runtime "win" folder).
    // Sets the last error and answers FALSE as PostMessage documents
    // (ERROR_PATH_NOT_FOUND when there is no runtime folder).
    BOOL Send(DWORD slot, const PostedMessage& message);

    // Stops the thread, closes and removes the inbox, drops every outlet and
    // pending post (tests; a process that simply exits needs none of this).
    void Shutdown();

    // A thread's message wait: BeginLoopWait answers the inbox to watch (-1:
    // none now) and counts the thread as a reader; EndLoopWait ends that; when
    // the inbox was readable, ReadInboxOnLoop then reads and delivers the
    // first datagram that waits on the calling thread.
    // *generation (when not null) changes whenever the inbox is opened or
    // closed, so that a wait that keeps the descriptor registered (epoll)
    // knows when a number it holds names another socket.
    int BeginLoopWait(std::uint64_t* generation = nullptr);
    void EndLoopWait();
    void ReadInboxOnLoop();
    // Takes in, on the calling thread, every post that reached the inbox so
    // far: a read under way on another thread is waited for, then what
    // still waits is read. A look at a queue without waiting thus sees a post
    // another process made before it, as a post lands in its queue at once
    // on Windows.
    void TakeInArrived();

    // While paused, the post-office thread reads nothing from the inbox
    // (tests: a datagram then waits until a thread takes it in itself).
    void PauseThreadReads(bool paused);

    // Posts waiting for one receiver (tests and benchmarks).
    std::size_t PendingFor(DWORD slot) const;

    // True while datagrams wait for room in a full queue and the inbox is not
    // read (tests).
    bool IsHolding() const { return holding_.load(); }

    // How often the post-office thread has woken (tests).
    std::uint64_t WakeUps() const { return wakeUps_.load(); }

    // True while the post-office thread sleeps with no timeout, until a
    // datagram, a wake-up or room for a pending post comes, and no wake-up
    // waits for it already (tests).
    bool SleepsWithoutTimeout() const;

    // Waits up to timeoutMs until every pending post has been sent (or dropped
    // because its receiver ended). Runs at process exit, so that a program
    // that posts and then ends does not lose what still waited.
    void DrainPending(int timeoutMs);

  private:
    struct Outlet {
        std::string winDir; // the runtime "win" folder the inbox was found in
        int fd = -1;
        std::deque<std::array<BYTE, kPostedDatagramSize>> pending;
    };

    void EnsureThreadLocked();
    void Wake();
    void Run();
    // Reads the datagram that waits first, if any; the caller holds readMutex_.
    void ReadOneDatagram(int fd);
    // Reads up to a burst of datagrams; the caller holds readMutex_.
    // Answers true when the burst was used up (more may wait).
    bool ReadInbox(int fd);
    // Checks and delivers one datagram read from the inbox (or holds it, and
    // every one after it, while a queue is full); the caller holds readMutex_.
    void TakeDatagram(const msghdr& header, std::size_t length, const BYTE* data);
    // Delivers held datagrams in order until a queue is full again; true when
    // none is left. The caller holds readMutex_.
    bool DeliverHeld();
    void FlushOutlets();
    void DropOutletLocked(std::map<DWORD, Outlet>::iterator it);
    std::map<DWORD, Outlet>::iterator ConnectLocked(DWORD slot, const std::filesystem::path& winDir,
                                                    int* err);

    const DeliverFn deliver_;
    const std::function<void()> wakeLoops_;
    const int wakeFd_;
    mutable std::mutex mutex_;
    std::condition_variable drained_;
    std::thread thread_;
    bool stopping_ = false;
    std::atomic<int> inboxFd_{-1};
    std::atomic<std::uint64_t> inboxGeneration_{0};
    // Threads in a message wait that watch the inbox; how often one left its
    // wait; whether the post-office thread sleeps until the last one leaves.
    std::atomic<int> loopReaders_{0};
    std::atomic<std::uint64_t> loopLeaves_{0};
    std::atomic<bool> handOverArmed_{false};
    std::atomic<std::uint64_t> wakeUps_{0};
    std::atomic<bool> sleepsWithoutTimeout_{false};
    // One reader of the inbox at a time, so that datagrams are delivered in
    // the order they came; guards held_.
    std::mutex readMutex_;
    std::filesystem::path inboxPath_;
    std::filesystem::path inboxDir_; // the folder of inboxPath_
    std::map<DWORD, Outlet> outlets_;
    // Datagrams read but not yet delivered because a window's queue was full,
    // in the order they came (a read takes several datagrams at once).
    std::deque<PostedMessage> held_;
    // Our own user: only its datagrams are taken (read once, at the start).
    const uid_t uid_;
    std::atomic<bool> holding_{false};
    std::atomic<bool> threadReadsPaused_{false};
};

} // namespace win_detail
