/*
 * Turns a posted message into a fixed-size datagram and back: encoding writes the magic, window
 * handle, message, a zero word, then wParam and lParam as 64-bit fields, all little-endian;
 * decoding takes only a datagram of exactly that size with matching magic, a zero word still zero
 * and a postable message.
 */
#include "platform/win/core/post_wire.h"

#include "platform/win/core/window_types.h"

namespace win_detail {
namespace {

// Least significant byte first on any host: 0x11223344 is stored as 44 33 22 11.
void Put32(BYTE* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

void Put64(BYTE* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

std::uint32_t Get32(const BYTE* p)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

std::uint64_t Get64(const BYTE* p)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

} // namespace

bool IsPostableAcrossProcesses(UINT message)
{
    // Every message from WM_USER up to 0xFFFF passes; larger numbers do not.
    if (message >= WM_USER) return message <= 0xFFFF;
    // kRemoteWindowRequest (ui_internal.h): show or bring forward a window.
    return message == WM_NULL || message == WM_CLOSE || message == WM_COMMAND || message == 0x03F5;
}

std::array<BYTE, kPostedDatagramSize> EncodePostedMessage(const PostedMessage& m)
{
    std::array<BYTE, kPostedDatagramSize> out{};
    Put32(&out[0], kPostedDatagramMagic);
    Put32(&out[4], m.hwnd);
    Put32(&out[8], m.message);
    Put32(&out[12], 0);
    // Widened to 64 bits, so a negative value keeps its bit pattern and casts back unchanged on
    // decoding.
    Put64(&out[16], static_cast<std::uint64_t>(m.wParam));
    Put64(&out[24], static_cast<std::uint64_t>(m.lParam));
    return out;
}

std::optional<PostedMessage> DecodePostedMessage(std::span<const BYTE> bytes)
{
    if (bytes.size() != kPostedDatagramSize) return std::nullopt;
    if (Get32(&bytes[0]) != kPostedDatagramMagic || Get32(&bytes[12]) != 0) return std::nullopt;
    PostedMessage m;
    m.hwnd = Get32(&bytes[4]);
    m.message = Get32(&bytes[8]);
    m.wParam = static_cast<WPARAM>(Get64(&bytes[16]));
    m.lParam = static_cast<LPARAM>(Get64(&bytes[24]));
    // Checked again on receipt, so a datagram naming another message is dropped.
    if (!IsPostableAcrossProcesses(m.message)) return std::nullopt;
    return m;
}

} // namespace win_detail
