/*
 * Builds and reassembles length-prefixed frames. BeginFrame and FinishFrame bracket a writer's
 * payload, and FrameAssembler collects one incoming frame through the states Header, Body and then
 * Ready or Malformed. have_ counts header bytes first, then body bytes. Once a frame is Ready,
 * callId, code and Payload read body_, and Reset must be called before the next frame.
 */
#include "platform/com/rpc/frames.h"

#include <algorithm>
#include <cstring>

void BeginFrame(WireWriter& out, std::uint32_t callId, std::uint32_t code)
{
    out.clear();
    // This is a placeholder for the length, which FinishFrame patches once the size is known.
    out.Put<std::uint32_t>(0);
    out.Put(callId);
    out.Put(code);
}

void FinishFrame(WireWriter& out)
{
    // The length excludes its own four bytes: a frame with no arguments is 12 bytes with length 8.
    out.PatchU32(0, static_cast<std::uint32_t>(out.size() - 4));
}

namespace {

// A frame's first four bytes: its length, little-endian.
std::uint32_t LengthField(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

std::size_t FrameAssembler::Wanted() const
{
    switch (state_) {
    case State::Header:
        return sizeof header_ - have_;
    case State::Body:
        // The body is read in steps: a length of 10000 takes reads of 4096, 4096 and then 1808
        // bytes.
        return std::min<std::size_t>(length_ - have_, kFrameReadStep);
    default:
        // Ready and Malformed want nothing, which stops the reads until Reset.
        return 0;
    }
}

unsigned char* FrameAssembler::Space()
{
    if (state_ == State::Header) return header_ + have_;
    if (body_.size() < have_ + Wanted()) body_.resize(have_ + Wanted());
    return body_.data() + have_;
}

void FrameAssembler::Accepted(std::size_t n)
{
    have_ += n;
    if (state_ == State::Header && have_ == sizeof header_) {
        length_ = LengthField(header_);
        // A bad length leaves the frame Malformed for good, because the next frame's start can no
        // longer be found; only Reset leaves this state.
        if (!IsValidFrameLength(length_)) {
            state_ = State::Malformed;
            return;
        }
        body_.clear();
        // have_ is reused from here on to count body bytes.
        have_ = 0;
        state_ = State::Body;
    } else if (state_ == State::Body && have_ == length_) {
        state_ = State::Ready;
    }
}

std::size_t FrameAssembler::Accept(const unsigned char* p, std::size_t n)
{
    // The usual case, a whole frame in one piece: taken at once.
    if (state_ == State::Header && have_ == 0 && n >= sizeof header_) {
        const std::uint32_t length = LengthField(p);
        if (IsValidFrameLength(length) && n - sizeof header_ >= length) {
            std::memcpy(header_, p, sizeof header_);
            length_ = length;
            body_.assign(p + sizeof header_, p + sizeof header_ + length);
            have_ = length;
            state_ = State::Ready;
            return sizeof header_ + length;
        }
    }
    std::size_t taken = 0;
    // The loop stops at a frame's end, and the bytes left in p belong to the next frame.
    while (taken < n && Wanted() > 0) {
        std::size_t step = std::min(Wanted(), n - taken);
        std::memcpy(Space(), p + taken, step);
        Accepted(step);
        taken += step;
    }
    return taken;
}

std::uint32_t FrameAssembler::callId() const
{
    WireReader r(body_.data(), body_.size());
    return r.Get<std::uint32_t>();
}

std::uint32_t FrameAssembler::code() const
{
    WireReader r(body_.data(), body_.size());
    r.Get<std::uint32_t>();
    return r.Get<std::uint32_t>();
}

WireReader FrameAssembler::Payload() const
{
    // This skips the callId and code, which are the first eight body bytes.
    return WireReader(body_.data() + kFrameHeaderBody, body_.size() - kFrameHeaderBody);
}

void FrameAssembler::Reset()
{
    state_ = State::Header;
    have_ = 0;
    length_ = 0;
    // A buffer of up to 16 KiB is kept for reuse, and a larger one is freed by swapping it with an
    // empty vector.
    if (body_.capacity() > kFrameKeptBytes) std::vector<unsigned char>().swap(body_);
}
