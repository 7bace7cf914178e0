#pragma once
// Frames of the local-server transport. Both ways a frame is
//
//     u32 length      bytes after this field, 8..kMaxFrameBody
//     u32 callId      chosen by the client, echoed by the reply
//     u32 code        request: the method slot (or a control code below);
//                     reply: the call's HRESULT
//     ...             request: the arguments; reply: the outs (none when the
//                     call never ran)
//
// all little-endian (wire.h). A client sends one request and waits for its
// reply; the server answers every well-formed frame, refuses a malformed one
// with an error HRESULT, and drops a connection whose length field is out of
// range (it can no longer find the next frame).

#include "platform/com/rpc/wire.h"

#include "platform/base/hresult.h"

#include <cstdint>
#include <vector>

constexpr std::uint32_t kFrameHeaderBody = 8; // callId and code
constexpr std::uint32_t kMaxFrameBody = 64 * 1024;

// Control codes of requests, above every method slot.
constexpr std::uint32_t kFrameActivate = 0xFFFF0001u;   // args: CLSID, IID
constexpr std::uint32_t kFrameLockServer = 0xFFFF0002u; // args: i32 lock

// A frame's length field: within [kFrameHeaderBody, kMaxFrameBody].
constexpr bool IsValidFrameLength(std::uint32_t length)
{
    return length >= kFrameHeaderBody && length <= kMaxFrameBody;
}

// Starts a frame in `out` (cleared first); FinishFrame fills in its length.
void BeginFrame(WireWriter& out, std::uint32_t callId, std::uint32_t code);
void FinishFrame(WireWriter& out);

// Gathers one frame from a byte stream that arrives in pieces. The reader asks
// Wanted() bytes at most (never more than the current frame needs, so the
// bytes of the next frame stay in the socket) and hands them to Accept.
// The body's buffer grows with the bytes that arrive, a step of at most
// kFrameReadStep at a time, never by what a length field merely claims: a
// peer that sends a header and stalls holds a few bytes, not kMaxFrameBody.
// Between frames a buffer grown past kFrameKeptBytes is let go.
constexpr std::size_t kFrameReadStep = 4096;
constexpr std::size_t kFrameKeptBytes = 16 * 1024;

class FrameAssembler {
  public:
    enum class State { Header, Body, Ready, Malformed };

    std::size_t Wanted() const;
    unsigned char* Space(); // where the next Wanted() bytes go (made room for)
    void Accepted(std::size_t n);

    // Copies up to Wanted() bytes from p; the count taken.
    std::size_t Accept(const unsigned char* p, std::size_t n);

    State state() const { return state_; }
    std::uint32_t callId() const;
    std::uint32_t code() const;
    // The arguments or outs of a Ready frame.
    WireReader Payload() const;
    // Forgets the Ready frame and waits for the next one.
    void Reset();

  private:
    State state_ = State::Header;
    unsigned char header_[4] = {};
    std::size_t have_ = 0;
    std::uint32_t length_ = 0;
    std::vector<unsigned char> body_;
};
