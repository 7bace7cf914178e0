// Opening documents and addresses through the desktop's opener.

#include "platform/base/ascii.h"
#include "platform/os/errors.h"
#include "platform/os/process.h"
#include "platform/os/system_paths.h"
#include "platform/win/shell/shell_execute.h"
#include "platform/win/shell/shell_testing.h"

#include <cctype>
#include <cerrno>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_mutex;
std::string g_testOpener;

// The desktop's opener, looked for in the system's own folders only (never
// through PATH, which the user's environment could point anywhere).
std::string Opener()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_testOpener.empty()) return g_testOpener;
    }
    for (const char* candidate : {"/usr/bin/xdg-open", "/usr/local/bin/xdg-open", "/bin/xdg-open"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return {};
}

// "https://…", "mailto:…": a scheme of two or more letters, digits, '+', '-'
// or '.' (starting with a letter) and a colon. "C:" is a drive, not a scheme.
bool IsAddress(const std::string& target)
{
    const auto colon = target.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(target[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

HINSTANCE Answer(int code, DWORD error)
{
    SetLastError(error);
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

// The absolute path of a target named relative to `directory` (or the working directory).
std::string AbsoluteTarget(const std::string& file, const char* directory)
{
    std::string path = file;
    if (path.front() != '/' && directory && *directory) path = std::string(directory) + "/" + path;
    char full[4096];
    const DWORD n = GetFullPathName(path.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full, n) : std::string();
}

} // namespace

HINSTANCE ShellExecute(HWND, const char* operation, const char* file, const char*, const char* directory,
                       int showCommand)
{
    if (operation && !AsciiEqualIgnoringCase(operation, "open"))
        return Answer(SE_ERR_NOASSOC, ERROR_NOT_SUPPORTED);
    if (!file || !*file) return Answer(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    std::string target = file;
    if (!IsAddress(target)) {
        target = AbsoluteTarget(target, directory);
        struct stat st {};
        if (target.empty()) return Answer(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
        if (::stat(target.c_str(), &st) != 0) {
            const DWORD error = os_detail::Win32ErrorFromErrno(errno);
            if (error == ERROR_ACCESS_DENIED) return Answer(SE_ERR_ACCESSDENIED, error);
            const std::string folder = target.substr(0, target.rfind('/') + 1);
            if (error == ERROR_FILE_NOT_FOUND && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                return Answer(SE_ERR_FNF, error);
            return Answer(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
        }
    }
    const std::string opener = Opener();
    if (opener.empty()) return Answer(SE_ERR_NOASSOC, ERROR_FILE_NOT_FOUND);
    ProcessOptions options;
    options.detach = true;
    options.allowOutsideInstallDir = true;
    options.hidden = showCommand == SW_HIDE;
    if (directory && *directory) options.workingDirectory = directory;
    const ProcessResult started = StartProcess({opener, target}, options);
    if (!started.started) return Answer(0, GetLastError());
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(42));
}

namespace win_shell {

void SetOpenerForTesting(const std::string& program)
{
    std::lock_guard lock(g_mutex);
    g_testOpener = program;
}

} // namespace win_shell
