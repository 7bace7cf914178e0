#pragma once
// The window classes of the process, by name (ASCII case ignored).

#include "platform/win/core/window_types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace win_detail {

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    // A menu named by resource ordinal (a pointer value below 0x10000) is
    // kept as that value, never read as text.
    std::uintptr_t menuOrdinal = 0;
    ATOM atom = 0;
    std::atomic<int> windows{0}; // live windows of the class
};

class ClassRegistry {
  public:
    // The atom, or 0 with the last error set (see RegisterClass).
    ATOM Register(const WNDCLASS& wc, HICON smallIcon = nullptr);
    BOOL Unregister(const char* name);
    std::shared_ptr<WindowClass> Find(const char* name) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<WindowClass>> classes_;
    ATOM nextAtom_ = 0xC000;
};

} // namespace win_detail
