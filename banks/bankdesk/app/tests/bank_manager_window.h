#pragma once
// The running bank manager's main dialog as another process finds it: the
// first visible top-level window of the user's whose title begins with the
// dialog's ("Qor Zarn SoundFont Bank Manager", followed by the MIDI output
// port in use when there is one); nullptr when none shows. Header only.

#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/windows/window_geometry.h"

#include <string>

inline constexpr char kBankManagerTitle[] = "Qor Zarn SoundFont Bank Manager";

inline HWND FindBankManagerWindow()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM into) -> BOOL {
            char text[128] = {};
            GetWindowText(window, text, sizeof text);
            if (std::string(text).rfind(kBankManagerTitle, 0) != 0 || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(into) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}
