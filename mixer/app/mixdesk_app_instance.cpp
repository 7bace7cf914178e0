// CMixdeskApp: the single-instance check and the hand-over of the command
// line's snapshot to the running instance.

#include "mixer/app/absolute_path.h"
#include "mixer/app/mixdesk_app.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/shell_file_handover.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

BOOL CMixdeskApp::CheckRunningInstance()
{
    // 0: the count cannot be had; this instance runs as the first.
    if (instances_.CountThisStart() <= 1) return FALSE;
    foundWindow_ = host_->FindWindowOfClass(LoadResString(IDS_MAIN_FRAME_CLASS));
    // The first instance has no main window yet: this one ends quietly.
    if (!foundWindow_) return TRUE;
    CCommandLineInfo info;
    TakeCommandLineSnapshot(info);
    HandOverShellFile();
    ShowWindow(foundWindow_, SW_SHOWNORMAL);
    SetForegroundWindow(foundWindow_);
    return TRUE;
}

void CMixdeskApp::HandOverShellFile()
{
    if (commandLineSnapshot_.empty() || !foundWindow_) return;
    WriteShellFileHandOver(settings_, commandLineSnapshot_);
    PostMessage(foundWindow_, WM_MIXDESK_OPEN_SHELL_FILE, 0, 0);
}
