#pragma once
// The datagram that carries a posted message to another process's inbox:
// 32 bytes, little-endian.
//   0  u32 magic "ZPM1"     4  u32 window handle value
//   8  u32 message         12  u32 reserved, 0
//  16  u64 wParam          24  u64 lParam (two's complement)
// A receiver accepts a datagram only when it has exactly this size, the magic
// and a zero reserved word, and a message whose arguments are plain values.

#include "platform/base/types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace win_detail {

constexpr std::size_t kPostedDatagramSize = 32;
constexpr DWORD kPostedDatagramMagic = 0x314D505A; // "ZPM1"

struct PostedMessage {
    DWORD hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// True for messages that may cross processes: WM_NULL, WM_CLOSE, WM_COMMAND,
// the window layer's request to show or bring forward a window, and the
// private ranges WM_USER..0xFFFF. Other system messages carry pointers
// or handles that mean nothing (or harm) in another process.
bool IsPostableAcrossProcesses(UINT message);

std::array<BYTE, kPostedDatagramSize> EncodePostedMessage(const PostedMessage& m);

// nullopt for anything but a well-formed datagram of a postable message.
std::optional<PostedMessage> DecodePostedMessage(std::span<const BYTE> bytes);

} // namespace win_detail
