#pragma once
// A DC on a control's client area for the duration of a draw outside
// WM_PAINT (thumb moves, segment changes): GetDC when made, ReleaseDC when
// gone. Null when the window has none (not created, or hidden).

#include "platform/gdi/gdi_types.h"
#include "platform/win/core/window_types.h"
#include "platform/win/painting/paint.h"

class ControlDc {
  public:
    explicit ControlDc(HWND window) : window_(window), dc_(window ? GetDC(window) : nullptr) {}
    ~ControlDc()
    {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ControlDc(const ControlDc&) = delete;
    ControlDc& operator=(const ControlDc&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

  private:
    HWND window_;
    HDC dc_;
};
