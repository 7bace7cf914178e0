#include "platform/win/painting/display_link.h"

#include "platform/win/windows/window_geometry.h"

#include <atomic>

namespace {
std::atomic<TopLevelWatcher> watcher{nullptr};
} // namespace

TopLevelWatcher SetTopLevelWatcher(TopLevelWatcher w)
{
    return watcher.exchange(w);
}

namespace win_detail {

void NotifyTopLevelWatcher(HWND hwnd)
{
    TopLevelWatcher w = watcher.load();
    if (!w || !hwnd) return;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    w(top ? top : hwnd);
}

} // namespace win_detail
