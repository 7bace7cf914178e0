// A test peer that posts to a window of another process twice: first as the
// user it was started as (WM_USER + 1), then, with its real user id changed
// to another user's (only root can), WM_MIXDESK_OPEN_SHELL_FILE. Argument:
// the window handle's value. Prints "posted" when both posts were sent.

#include "mixer/app/mixdesk_messages.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/core/window_types.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const HWND target = HwndFromValue(static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)));
    if (!PostMessage(target, WM_USER + 1, 0, 0)) return 1;
    // Another user's real id; the effective id stays, so the runtime folder
    // can still be reached and only the sender's identity differs.
    constexpr uid_t kNobody = 65534;
    if (::setresuid(kNobody, static_cast<uid_t>(-1), static_cast<uid_t>(-1)) != 0) return 1;
    PostMessage(target, WM_MIXDESK_OPEN_SHELL_FILE, 0, 0);
    std::puts("posted");
    return 0;
}
