/*
 * Takes the bank manager's posted messages out of one window's queue for a test. Take drains what
 * is already waiting without blocking. WaitFor blocks until enough have arrived, then drains the
 * rest through Take.
 */
#include "banks/bankdesk/testing/posted_message_recorder.h"

#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "platform/win/core/message_queue.h"

// The message number is printed in hex and the parameters in decimal; std::dec is restored so
// later output on the same stream is not left in hex.
std::ostream& operator<<(std::ostream& out, const PostedBankMessage& m)
{
    return out << "0x" << std::hex << m.message << std::dec << " (" << m.wParam << ", " << m.lParam << ")";
}

std::vector<PostedBankMessage> PostedMessageRecorder::Take()
{
    std::vector<PostedBankMessage> taken;
    MSG msg{};
    // WM_QUIT passes every filter: it is looked at, never taken.
    while (PeekMessage(&msg, window_, WM_BANKDESK_PROGRAM_CHANGE, WM_BANKDESK_OPEN_SHELL_FILE, PM_NOREMOVE) &&
           msg.message >= WM_BANKDESK_PROGRAM_CHANGE && msg.message <= WM_BANKDESK_OPEN_SHELL_FILE) {
        // Removes the message the looking call just found, so the loop never takes one it has not
        // first checked to be in range.
        PeekMessage(&msg, window_, WM_BANKDESK_PROGRAM_CHANGE, WM_BANKDESK_OPEN_SHELL_FILE, PM_REMOVE);
        taken.push_back({msg.message, msg.wParam, msg.lParam});
    }
    return taken;
}

std::vector<PostedBankMessage> PostedMessageRecorder::WaitFor(size_t count)
{
    std::vector<PostedBankMessage> taken;
    MSG msg{};
    // GetMessage returns 0 on WM_QUIT and -1 on failure, and either ends the wait, so the result
    // may hold fewer than count messages.
    while (taken.size() < count &&
           GetMessage(&msg, window_, WM_BANKDESK_PROGRAM_CHANGE, WM_BANKDESK_OPEN_SHELL_FILE) > 0)
        taken.push_back({msg.message, msg.wParam, msg.lParam});
    // Messages posted beyond count are taken too, so they cannot leak into the next Take.
    for (PostedBankMessage& more : Take())
        taken.push_back(more);
    return taken;
}
