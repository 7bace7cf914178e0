#pragma once
// The X11 backend: one connection and one thread that owns it. The window
// system's watcher hands it the top-level windows that changed; the thread
// brings their X windows up to date and turns X events into input and window
// requests. Only this backend calls Xlib.

#include "platform/win/core/window_types.h"

#include <memory>
#include <string>

namespace display_detail {

class X11Backend {
  public:
    // nullptr with the reason when the server cannot be used.
    static std::unique_ptr<X11Backend> Open(std::string* error);
    ~X11Backend();
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    void Changed(HWND topLevel);
    void Sync();
    unsigned long XWindowOf(HWND topLevel);

    struct State;

  private:
    explicit X11Backend(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace display_detail
