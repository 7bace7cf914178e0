/*
 * Keeps the one top-level watcher and the one desktop watcher as atomic pointers, so setting and
 * notifying need no lock. Each notify loads the pointer once and calls it only when one is set.
 */
#include "platform/win/painting/display_link.h"

#include "platform/win/windows/window_geometry.h"

#include <atomic>

namespace {
std::atomic<TopLevelWatcher> watcher{nullptr};
std::atomic<DesktopWatcher> desktopWatcher{nullptr};
} // namespace

TopLevelWatcher SetTopLevelWatcher(TopLevelWatcher w)
{
    return watcher.exchange(w);
}

DesktopWatcher SetDesktopWatcher(DesktopWatcher w)
{
    return desktopWatcher.exchange(w);
}

namespace win_detail {

void NotifyDesktopWatcher(DesktopChange change)
{
    if (DesktopWatcher w = desktopWatcher.load()) w(change);
}

void NotifyTopLevelWatcher(HWND hwnd)
{
    TopLevelWatcher w = watcher.load();
    if (!w || !hwnd) return;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    w(top ? top : hwnd);
}

} // namespace win_detail
