/*
 * Both sides of the snapshot hand-over. The second instance writes the path under
 * HKEY_LOCAL_MACHINE, makes a CShellFileAnswer and waits in its own message loop. The running
 * instance takes the path (reads it, then deletes the subkey) and posts its answer to that window.
 * Procedure and Wait share result_ and ended_ through the object pointer stored in the window's
 * user data.
 */
#include "mixer/app/shell_file_handover.h"

#include "mixer/app/mixdesk_messages.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"

#include <cstring>

void WriteShellFileHandOver(CRegistrySettings& settings, const std::string& path)
{
    const HKEY root = settings.GetRoot();
    const std::string base = settings.GetBasePath();
    // A default CRegistrySettings gives the mixer key's base path, borrowed for this one write.
    const CRegistrySettings mixerKey;
    settings.SetRoot(HKEY_LOCAL_MACHINE);
    settings.SetBasePath(mixerKey.GetBasePath());
    settings.SetString(kShellFileKey, kShellFileValue, path.c_str());
    settings.SetRoot(root);
    settings.SetBasePath(base);
}

std::string TakeShellFileHandOver()
{
    const CRegistrySettings mixerKey;
    char path[CRegistrySettings::kStringCapacity] = {};
    mixerKey.GetString(kShellFileKey, kShellFileValue, path);
    mixerKey.DeleteKey(kShellFileKey);
    return path;
}

namespace {

// The timer that ends a wait for an answer that does not come.
constexpr UINT_PTR kAnswerTimer = 1;

} // namespace

void AnswerShellFileHandOver(WPARAM answerWindow, bool loaded)
{
    const HWND window = HwndFromValue(static_cast<DWORD>(answerWindow));
    // One byte more than the class name needs: a longer name that starts with the same text keeps
    // at least one extra character after truncation and fails the comparison.
    char className[sizeof kShellFileAnswerClass + 1] = {};
    if (!window || GetClassName(window, className, sizeof className) == 0 ||
        std::strcmp(className, kShellFileAnswerClass) != 0)
        return;
    PostMessage(window, WM_MIXDESK_SHELL_FILE_ANSWER, loaded ? 1 : 0, 0);
}

CShellFileAnswer::CShellFileAnswer()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = &CShellFileAnswer::Procedure;
    wc.lpszClassName = kShellFileAnswerClass;
    RegisterClass(&wc); // kept for the process once made
    window_ = CreateWindowEx(0, kShellFileAnswerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                             nullptr);
    if (window_) SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CShellFileAnswer::~CShellFileAnswer()
{
    if (window_) DestroyWindow(window_);
}

CShellFileAnswer::Result CShellFileAnswer::Wait(UINT waitMs)
{
    if (!window_) return Result::NoAnswer;
    // Reset, so the same object can wait again after an earlier answer.
    ended_ = false;
    result_ = Result::NoAnswer;
    SetTimer(window_, kAnswerTimer, waitMs, nullptr);
    MSG msg;
    // A mixer asked to end (a quit signal, its display gone) waits no longer.
    while (!ended_ && !ProgramEnding()) {
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the program's own loop
            break;
        }
        if (got < 0) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    KillTimer(window_, kAnswerTimer);
    return result_;
}

LRESULT CShellFileAnswer::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CShellFileAnswer*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!self || (msg != WM_MIXDESK_SHELL_FILE_ANSWER && msg != WM_TIMER))
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // WM_TIMER ends the wait with result_ still NoAnswer; the answer message sets Loaded for a
    // nonzero wParam and Refused for zero.
    if (msg == WM_MIXDESK_SHELL_FILE_ANSWER) self->result_ = wParam ? Result::Loaded : Result::Refused;
    self->ended_ = true;
    return 0;
}
