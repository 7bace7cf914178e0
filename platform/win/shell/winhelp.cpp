// The help engine of the headless shell: it records what it is asked.

#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::vector<win_shell::HelpRequest> g_requests;

} // namespace

BOOL WinHelp(HWND hwnd, const char* helpFile, UINT command, ULONG_PTR data)
{
    if (!helpFile && command != HELP_QUIT) return FALSE;
    std::lock_guard lock(g_mutex);
    g_requests.push_back({hwnd, helpFile ? helpFile : "", command, data});
    return TRUE;
}

namespace win_shell {

std::vector<HelpRequest> HelpRequests()
{
    std::lock_guard lock(g_mutex);
    return g_requests;
}

} // namespace win_shell

namespace win_detail {

void ResetHelp()
{
    std::lock_guard lock(g_mutex);
    g_requests.clear();
}

} // namespace win_detail
