// The message beep: rung by the display, recorded by the headless shell.

#include "platform/win/shell/shell_execute.h"
#include "platform/win/shell/shell_record.h"
#include "platform/win/shell/shell_testing.h"

#include <atomic>

namespace {

win_detail::ShellRecord<UINT> g_beeps;
std::atomic<BellRinger> g_ringer{nullptr};

} // namespace

BOOL MessageBeep(UINT type)
{
    g_beeps.Add(type);
    if (BellRinger ring = g_ringer.load()) ring();
    return TRUE;
}

BellRinger SetBellRinger(BellRinger ringer)
{
    return g_ringer.exchange(ringer);
}

namespace win_shell {

std::vector<UINT> Beeps()
{
    return g_beeps.All();
}

} // namespace win_shell

namespace win_detail {

void ResetBeeps()
{
    g_beeps.Clear();
}

} // namespace win_detail
