// CMixdeskApp: the single-instance check and the hand-over of the command
// line's snapshot to the running instance, whose word on it this instance
// waits for.

#include "mixer/app/absolute_path.h"
#include "mixer/app/mixdesk_app.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/shell_file_handover.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdio>

BOOL CMixdeskApp::CheckRunningInstance()
{
    // 0: the count cannot be had; this instance runs as the first.
    if (instances_.CountThisStart() <= 1) return FALSE;
    foundWindow_ = host_->FindWindowOfClass(LoadResString(IDS_MAIN_FRAME_CLASS));
    // The first instance has no main window yet: this one ends quietly.
    if (!foundWindow_) return TRUE;
    CCommandLineInfo info;
    TakeCommandLineSnapshot(info);
    std::unique_ptr<CShellFileAnswer> answer = HandOverShellFile();
    ShowWindow(foundWindow_, SW_SHOWNORMAL);
    SetForegroundWindow(foundWindow_);
    if (answer) {
        const CShellFileAnswer::Result result = answer->Wait();
        if (result != CShellFileAnswer::Result::Loaded) {
            handOverRefused_ = true;
            std::fprintf(stderr, "mixdesk: the running mixer %s %s\n",
                         result == CShellFileAnswer::Result::Refused ? "could not load"
                                                                     : "did not answer about",
                         commandLineSnapshot_.c_str());
        }
    }
    return TRUE;
}

std::unique_ptr<CShellFileAnswer> CMixdeskApp::HandOverShellFile()
{
    if (commandLineSnapshot_.empty() || !foundWindow_) return nullptr;
    WriteShellFileHandOver(settings_, commandLineSnapshot_);
    auto answer = std::make_unique<CShellFileAnswer>();
    PostMessage(foundWindow_, WM_MIXDESK_OPEN_SHELL_FILE, HwndValue(answer->Handle()), 0);
    // Without a window to answer to, the running instance's word cannot come.
    if (!answer->Handle()) return nullptr;
    return answer;
}
