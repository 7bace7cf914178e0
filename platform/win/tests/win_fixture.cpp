/*
 * Provides the shared test helpers. LogProc takes the WindowLog that CreateLogged or
 * CreateLoggedAt passed as lpCreateParams and keeps it in GWLP_USERDATA. It records each later
 * message, then lets the log's handler answer or falls back to DefWindowProc. The file also
 * queries the log, runs queued menu-idle actions, registers both logging classes and drives the
 * message loop with Pump and RunLoop.
 */
#include "platform/win/tests/win_fixture.h"

#include "platform/os/thread.h"
#include "platform/win/windows/window_geometry.h"

namespace win_tests {
namespace {

LRESULT LogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the creation parameter, and storing it lets later messages find the log.
    // Any message before it finds no log and reaches DefWindowProc unrecorded.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* log = reinterpret_cast<WindowLog*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (log) {
        // A message is recorded before the handler runs, so the log includes messages the handler
        // answers.
        log->messages.push_back({hwnd, msg, wParam, lParam, GetCurrentThreadId()});
        if (log->handler)
            if (auto answer = log->handler(hwnd, msg, wParam, lParam)) return *answer;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

std::vector<UINT> WindowLog::MessagesOf(HWND hwnd) const
{
    std::vector<UINT> out;
    for (const auto& m : messages)
        if (m.hwnd == hwnd) out.push_back(m.message);
    return out;
}

int WindowLog::Count(UINT message) const
{
    int n = 0;
    for (const auto& m : messages)
        n += m.message == message;
    return n;
}

std::optional<LRESULT> MenuIdleActions::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // An action is used only for a menu's idle (wParam MSGF_MENU) while one is queued; other
    // messages return nullopt so the caller answers them.
    if (msg != WM_ENTERIDLE || wParam != MSGF_MENU || queue.empty()) return std::nullopt;
    // The action is removed before it runs, so a WM_ENTERIDLE it causes meets the next action, not
    // the same one.
    auto next = std::move(queue.front());
    queue.pop_front();
    next(reinterpret_cast<HWND>(lParam));
    return 0;
}

void RegisterLogClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = kLogClass;
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    ASSERT_NE(RegisterClass(&wc), 0);
    // The same WNDCLASS is reused, so the second class differs only in its name and CS_DBLCLKS.
    wc.lpszClassName = kLogDblClass;
    wc.style = CS_DBLCLKS;
    ASSERT_NE(RegisterClass(&wc), 0);
}

RECT WindowRectOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

HWND CreateLoggedAt(WindowLog* log, const char* className, DWORD style, RECT place, HWND parent, UINT_PTR id,
                    DWORD exStyle)
{
    return CreateWindowEx(exStyle, className, "", style, place.left, place.top, place.right - place.left,
                          place.bottom - place.top, parent, reinterpret_cast<HMENU>(id), nullptr, log);
}

void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

HWND CreateLogged(WindowLog* log, HWND parent, DWORD style, const char* title)
{
    return CreateWindowEx(0, kLogClass, title, style, 0, 0, 10, 10, parent, nullptr, nullptr, log);
}

int RunLoop()
{
    MSG msg;
    BOOL r;
    while ((r = GetMessage(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage gives -1 on error, which turns into -1 here. It gives 0 on WM_QUIT, whose wParam
    // is the exit code.
    return r < 0 ? -1 : static_cast<int>(msg.wParam);
}

} // namespace win_tests
