#pragma once
// The client end of one connection to a local server: an IRpcChannel that
// sends a request frame and waits for its reply. The first failure that loses
// the connection (the server died, closed, refused it, or garbled a reply)
// breaks the channel for good, so every later call fails at once with
// RPC_E_DISCONNECTED instead of waiting. A server that refuses a connection
// says why in a frame of call id 0 (HRESULT_FROM_WIN32(RPC_S_SERVER_TOO_BUSY)
// past its cap): the call that meets it fails with that reason. A call that
// gets no answer within the deadline (RPC_E_TIMEOUT) is also told on
// standard error, naming the socket, the server's process and why
// (NoAnswerProblem of local_socket.h).

#include "platform/com/object.h"
#include "platform/com/rpc/frames.h"
#include "platform/com/rpc/rpc.h"

#include <filesystem>
#include <mutex>
#include <sys/types.h>

// How long a call may take before the client gives up on it, unless
// ZARN_RPC_TIMEOUT_MS says otherwise.
constexpr int kRpcCallTimeoutMs = 60000;

// The call deadline in milliseconds: ZARN_RPC_TIMEOUT_MS when it holds a
// whole number from 1 to 2^31 - 1 (read at every call, so tests and impatient
// programs can shorten it), else kRpcCallTimeoutMs.
int RpcCallTimeoutMs();

class CSocketChannel : public IRpcChannel, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IRpcChannel>;

    ~CSocketChannel() override;
    // Takes over a socket connected to the server listening at `socket`.
    void Attach(int fd, std::filesystem::path socket)
    {
        fd_ = fd;
        socket_ = std::move(socket);
    }

    HRESULT Call(std::uint32_t slot, const WireWriter& args, HRESULT* result,
                 std::vector<unsigned char>* outs) override;

  private:
    HRESULT ReadReply(std::uint32_t callId, HRESULT* result, std::vector<unsigned char>* outs);
    // Receives what comes within `waitMs`: the socket's receive timeout is
    // set to it when it differs from the one set before, so the usual wait
    // for a reply is one system call. 0 when nothing came in time (or a
    // signal came first), -1 when the connection failed, else the byte count.
    ssize_t ReceiveWithin(unsigned char* buffer, std::size_t size, int waitMs);
    HRESULT Break(HRESULT why);
    // Past the call's cut-off: says so and breaks the channel.
    HRESULT TimedOut(int cutOffMs);
    // After a failed send: the reason of a server that refused the
    // connection, when it sent one, else RPC_E_DISCONNECTED.
    HRESULT Refusal();

    std::mutex mutex_;
    int fd_ = -1;
    std::filesystem::path socket_;
    bool broken_ = false;
    std::uint32_t nextCallId_ = 1;
    int receiveTimeoutMs_ = 0; // the socket's receive timeout as last set; 0: none
    WireWriter request_;
    FrameAssembler reply_;
};

// A channel over a socket connected to the server listening at `socket`
// (which it owns from then on).
HRESULT CreateSocketChannel(int fd, const std::filesystem::path& socket, IRpcChannel** channel);
