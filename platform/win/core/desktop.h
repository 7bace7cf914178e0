#pragma once
// The desktop state the window system keeps besides the windows: the stacking
// order of the top-level windows, the active, focus and capture windows, the
// cursor and the keyboard. One desktop per process, guarded by the window
// system's mutex (WindowSystem::mutex()).

#include "platform/win/core/window_types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace win_detail {

struct Desktop {
    // Top-level windows (not message-only), top of the stacking order first;
    // WS_EX_TOPMOST windows always come before the others.
    std::vector<HWND> zOrder;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    POINT cursor{};
    // Per virtual key: 0x80 while down, 0x01 toggled by each press.
    std::array<BYTE, 256> keys{};

    // The last button press, for telling a double click from two clicks.
    struct Click {
        HWND hwnd = nullptr;
        int button = 0;
        std::uint64_t timeMs = 0;
        POINT pt{};
    };
    Click lastClick;
    // The windows given the default place (CW_USEDEFAULT) so far, where the
    // user's count (WindowSystem::CountDefaultPlaceLocked) cannot be had.
    std::uint64_t defaultPlaces = 0;
};

} // namespace win_detail
