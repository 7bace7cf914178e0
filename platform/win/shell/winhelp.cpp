// The help engine of the headless shell: it records what it is asked.

#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_record.h"
#include "platform/win/shell/shell_testing.h"

namespace {

win_detail::ShellRecord<win_shell::HelpRequest> g_requests;

} // namespace

BOOL WinHelp(HWND hwnd, const char* helpFile, UINT command, ULONG_PTR data)
{
    if (!helpFile && command != HELP_QUIT) return FALSE;
    g_requests.Add({hwnd, helpFile ? helpFile : "", command, data});
    return TRUE;
}

namespace win_shell {

std::vector<HelpRequest> HelpRequests()
{
    return g_requests.All();
}

} // namespace win_shell

namespace win_detail {

void ResetHelp()
{
    g_requests.Clear();
}

} // namespace win_detail
