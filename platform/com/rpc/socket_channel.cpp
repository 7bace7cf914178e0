#include "platform/com/rpc/socket_channel.h"

#include "platform/com/rpc/class_socket.h"

#include "platform/os/local_socket.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

int RpcCallTimeoutMs()
{
    const char* text = std::getenv("ZARN_RPC_TIMEOUT_MS");
    if (!text || !*text) return kRpcCallTimeoutMs;
    char* end = nullptr;
    errno = 0;
    const long ms = std::strtol(text, &end, 10);
    if (errno == 0 && *end == '\0' && ms >= 1 && ms <= INT_MAX) return static_cast<int>(ms);
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        std::fprintf(
            stderr,
            "zarn: ZARN_RPC_TIMEOUT_MS=\"%s\" is not a number of milliseconds from 1 up; calls wait %d ms\n",
            text, kRpcCallTimeoutMs);
    return kRpcCallTimeoutMs;
}

CSocketChannel::~CSocketChannel()
{
    if (fd_ >= 0) ::close(fd_);
}

HRESULT CSocketChannel::Break(HRESULT why)
{
    broken_ = true;
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    return why;
}

HRESULT CSocketChannel::Call(std::uint32_t slot, const WireWriter& args, HRESULT* result,
                             std::vector<unsigned char>* outs)
{
    std::lock_guard hold(mutex_);
    *result = E_FAIL;
    outs->clear();
    if (broken_ || fd_ < 0) return RPC_E_DISCONNECTED;
    if (args.size() > kMaxFrameBody - kFrameHeaderBody) return RPC_E_INVALID_DATA;
    std::uint32_t callId = nextCallId_++;
    BeginFrame(request_, callId, slot);
    request_.Append(args.bytes().data(), args.size());
    FinishFrame(request_);
    if (!rpc_detail::SendAll(fd_, request_.bytes().data(), request_.size())) return Break(Refusal());
    return ReadReply(callId, result, outs);
}

HRESULT CSocketChannel::TimedOut(int cutOffMs)
{
    rpc_detail::SayToUser(NoAnswerProblem(socket_, fd_, cutOffMs));
    return Break(RPC_E_TIMEOUT);
}

HRESULT CSocketChannel::Refusal()
{
    // The server may have refused the connection and closed it before the
    // request went out; its reason is still there to read.
    reply_.Reset();
    unsigned char chunk[64];
    for (;;) {
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || reply_.Accept(chunk, static_cast<std::size_t>(n)) != static_cast<std::size_t>(n))
            return RPC_E_DISCONNECTED;
        if (reply_.state() == FrameAssembler::State::Ready) break;
    }
    const auto why = static_cast<HRESULT>(reply_.code());
    return reply_.callId() == 0 && FAILED(why) ? why : RPC_E_DISCONNECTED;
}

ssize_t CSocketChannel::ReceiveWithin(unsigned char* buffer, std::size_t size, int waitMs)
{
    if (waitMs != receiveTimeoutMs_) {
        timeval limit{waitMs / 1000, (waitMs % 1000) * 1000};
        if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) return -1;
        receiveTimeoutMs_ = waitMs;
    }
    const ssize_t n = ::recv(fd_, buffer, size, 0);
    if (n > 0) return n;
    if (n == 0) {
        errno = ECONNRESET; // the server closed the connection
        return -1;
    }
    // Timed out, or a signal came first: the caller looks at what is left.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

HRESULT CSocketChannel::ReadReply(std::uint32_t callId, HRESULT* result, std::vector<unsigned char>* outs)
{
    using Clock = std::chrono::steady_clock;
    const int cutOffMs = RpcCallTimeoutMs();
    const auto deadline = Clock::now() + std::chrono::milliseconds(cutOffMs);
    reply_.Reset();
    unsigned char chunk[4096];
    // The first wait is the call's whole cut-off, which stays set on the
    // socket from call to call; only a reply that comes in pieces waits
    // for the rest with what is left of it.
    int waitMs = cutOffMs;
    while (reply_.state() != FrameAssembler::State::Ready) {
        if (reply_.state() == FrameAssembler::State::Malformed) return Break(RPC_E_INVALID_DATA);
        // A dead server closes the socket (we hear at once); a stuck one
        // costs at most the call's cut-off.
        const ssize_t n = ReceiveWithin(chunk, sizeof chunk, waitMs);
        if (n < 0) return Break(RPC_E_DISCONNECTED);
        if (n == 0) {
            // Nothing within the wait: the cut-off has passed unless the
            // timer of the receive was coarser than the clock.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return TimedOut(cutOffMs);
            waitMs = static_cast<int>(left);
            continue;
        }
        // A reply never comes with anything behind it: the client has one
        // call outstanding.
        if (reply_.Accept(chunk, static_cast<std::size_t>(n)) != static_cast<std::size_t>(n))
            return Break(RPC_E_INVALID_DATA);
        if (reply_.state() == FrameAssembler::State::Ready) break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return TimedOut(cutOffMs);
        waitMs = static_cast<int>(left);
    }
    if (reply_.callId() != callId) {
        // Call id 0: the server's word on the connection itself (too busy, or
        // a frame it could not read), given as it closes it.
        const auto why = static_cast<HRESULT>(reply_.code());
        return Break(reply_.callId() == 0 && FAILED(why) ? why : RPC_E_INVALID_DATA);
    }
    *result = static_cast<HRESULT>(reply_.code());
    WireReader payload = reply_.Payload();
    std::string_view rest = payload.GetRaw(static_cast<std::uint32_t>(payload.remaining()));
    outs->assign(rest.begin(), rest.end());
    return S_OK;
}

HRESULT CreateSocketChannel(int fd, const std::filesystem::path& socket, IRpcChannel** channel)
{
    CSocketChannel* raw = nullptr;
    HRESULT hr = CreateComInstance(&raw);
    if (FAILED(hr)) {
        ::close(fd);
        return hr;
    }
    raw->Attach(fd, socket);
    *channel = raw;
    return S_OK;
}
