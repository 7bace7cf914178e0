#pragma once
// The splash window: the splash picture (a packed DIB resource of the
// program) with two text lines, the first across rows 0-15, the second
// across rows 282-298, centred on the screen at the bottom of the z-order.
// It shows the start-up line and the version; closing it shows the
// "complete" line once before the window goes. Main thread only.

#include "platform/gdi/gdi.h"
#include "platform/resources/module_resources.h"
#include "platform/win/core/window_types.h"

#include <span>
#include <string>

namespace mixcore {

class SplashWindow {
  public:
    SplashWindow() = default;
    ~SplashWindow() { Close(); }
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // Loads the picture and the two lines from `module`, creates the window
    // and shows it. False when the window cannot be created.
    bool Show(HINSTANCE module, UINT bitmapId);
    // Loads the "complete" line into line 1, repaints it, destroys the window.
    void Close();

    HWND window() const { return window_; }
    bool loaded() const { return !dib_.empty(); }
    int width() const;
    int height() const;
    const std::string& line(int n) const { return n == 1 ? line1_ : line2_; }
    RECT lineRect(int n) const { return n == 1 ? rect1_ : rect2_; }

    // The picture with both lines, 1:1 in a new bitmap compatible with
    // `reference` (the caller deletes it); nullptr while nothing is loaded.
    HBITMAP Draw(HDC reference) const;

  private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void LoadPicture(UINT bitmapId);
    void Paint(HWND hwnd);

    HINSTANCE module_ = nullptr;
    UINT bitmapId_ = 0;
    HWND window_ = nullptr;
    std::span<const BYTE> dib_;  // the packed DIB: header, colours, bits
    const BYTE* bits_ = nullptr; // its pixel bits
    HPALETTE palette_ = nullptr;
    std::string line1_, line2_;
    RECT rect1_{}, rect2_{};
};

} // namespace mixcore
