#pragma once
// Records the window messages posted to the bank manager's main dialog
// (WM_BANKDESK_PROGRAM_CHANGE 0x503 to WM_BANKDESK_OPEN_SHELL_FILE 0x506)
// by taking them out of the queue of the window a test gives (the test's
// main window). Take looks without waiting; WaitFor waits for messages
// posted from another thread (the MIDI worker, the MIDI input callback).
// On the window's thread.

#include "platform/win/core/window_types.h"

#include <ostream>
#include <vector>

struct PostedBankMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool operator==(const PostedBankMessage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PostedBankMessage& m);

class PostedMessageRecorder {
  public:
    explicit PostedMessageRecorder(HWND window) : window_(window) {}

    // The bank manager's messages waiting in the window's queue, in posting
    // order (taken out; other messages stay).
    std::vector<PostedBankMessage> Take();
    // Waits until `count` of them have been posted, then takes them out
    // (and any others waiting).
    std::vector<PostedBankMessage> WaitFor(size_t count);

  private:
    HWND window_;
};
