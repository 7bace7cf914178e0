// The message beep: rung by the display, recorded by the headless shell.

#include "platform/win/painting/display_link.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::vector<UINT> g_beeps;

} // namespace

BOOL MessageBeep(UINT type)
{
    {
        std::lock_guard lock(g_mutex);
        g_beeps.push_back(type);
    }
    win_detail::NotifyDesktopWatcher(DesktopChange::Bell);
    return TRUE;
}

namespace win_shell {

std::vector<UINT> Beeps()
{
    std::lock_guard lock(g_mutex);
    return g_beeps;
}

} // namespace win_shell

namespace win_detail {

void ResetBeeps()
{
    std::lock_guard lock(g_mutex);
    g_beeps.clear();
}

} // namespace win_detail
