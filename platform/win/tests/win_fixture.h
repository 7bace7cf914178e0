#pragma once
// Shared pieces of the window-layer tests: a fixture that starts and ends every
// case with a fresh window system, and a window class whose procedure records
// every message into a WindowLog handed over as the creation parameter.

#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/testing/win_testing.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace win_tests {

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD threadId;
};

struct WindowLog {
    std::vector<LoggedMessage> messages;
    // Answers a message instead of DefWindowProc when it returns a value.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler;

    std::vector<UINT> MessagesOf(HWND hwnd) const;
    int Count(UINT message) const;
};

constexpr char kLogClass[] = "ZarnLogWindow";
// The same, with CS_DBLCLKS: presses can become double clicks.
constexpr char kLogDblClass[] = "ZarnLogDblWindow";

// Registers kLogClass and kLogDblClass (once per fresh window system).
void RegisterLogClass();

// Drains the calling thread's queue: retrieves, translates and dispatches
// until nothing is waiting.
void Pump();

// A window of kLogClass recording into log (several windows may share one log).
HWND CreateLogged(WindowLog* log, HWND parent = nullptr, DWORD style = 0, const char* title = "");
// A window of the given class at a place (client coordinates of parent for a child).
HWND CreateLoggedAt(WindowLog* log, const char* className, DWORD style, RECT place, HWND parent = nullptr,
                    UINT_PTR id = 0, DWORD exStyle = 0);

// The window's place on the screen (GetWindowRect).
RECT WindowRectOf(HWND hwnd);

// What a test does each time an open menu waits (the menu's WM_ENTERIDLE to
// its owner), as a person acts on what the menu shows: one action a wait,
// handed the innermost popup's window.
struct MenuIdleActions {
    std::deque<std::function<void(HWND popup)>> queue;
    void Then(std::function<void(HWND)> action) { queue.push_back(std::move(action)); }
    // Runs the next action on a menu's WM_ENTERIDLE; nullopt for other messages.
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
};

// Retrieves and dispatches messages until WM_QUIT; answers its exit code.
int RunLoop();

class WinTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_testing::ResetWindowSystem();
        RegisterLogClass();
    }
    void TearDown() override { win_testing::ResetWindowSystem(); }
};

} // namespace win_tests
