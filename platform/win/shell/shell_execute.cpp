// Opening documents and addresses through the headless shell: it records
// what it is asked and answers as the shell does.

#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"

#include <mutex>
#include <string_view>

namespace {

std::mutex g_mutex;
std::vector<win_shell::ShellOpenRequest> g_requests;

// Above 32: the request was taken.
constexpr INT_PTR kTaken = 42;

std::string Text(const char* text)
{
    return text ? text : "";
}

} // namespace

INT_PTR ShellExecute(HWND hwnd, const char* verb, const char* file, const char* parameters,
                     const char* directory, int showCommand)
{
    INT_PTR result = kTaken;
    if (!verb || std::string_view(verb) != "open")
        result = SE_ERR_NOASSOC;
    else if (!file || !*file)
        result = SE_ERR_FNF;
    std::lock_guard lock(g_mutex);
    g_requests.push_back(
        {hwnd, Text(verb), Text(file), Text(parameters), Text(directory), showCommand, result});
    return result;
}

namespace win_shell {

std::vector<ShellOpenRequest> ShellOpenRequests()
{
    std::lock_guard lock(g_mutex);
    return g_requests;
}

} // namespace win_shell

namespace win_detail {

void ResetShellOpen()
{
    std::lock_guard lock(g_mutex);
    g_requests.clear();
}

} // namespace win_detail
