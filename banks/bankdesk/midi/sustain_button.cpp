// CSustainButton: the sustain switch over the controller state.

#include "banks/bankdesk/midi/sustain_button.h"

#include "banks/bankdesk/midi/midi_controller_state.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/wnd.h"
#include "platform/os/thread.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"

// Records the calling thread as the UI thread that Show compares against, so SetButton must run on
// the thread that owns the button; both captions are loaded once here.
void CSustainButton::SetButton(CWnd* button)
{
    button_.store(button ? button->GetSafeHwnd() : nullptr);
    uiThread_ = GetCurrentThreadId();
    onCaption_ = LoadResString(IDS_SWITCH_ON);
    offCaption_ = LoadResString(IDS_SWITCH_OFF);
}

void CSustainButton::AttachControllerState(CMidiControllerState* state)
{
    state_ = state;
    // The index returned by AddListener is kept so Detach can remove exactly this registration.
    if (state_) listenerIndex_ = state_->AddListener(this);
}

void CSustainButton::Detach()
{
    // Removes the listener only when one was registered; clearing button_ afterwards makes any
    // later Show return early.
    if (state_ && listenerIndex_ >= 0) state_->RemoveListener(listenerIndex_);
    state_ = nullptr;
    listenerIndex_ = -1;
    button_.store(nullptr);
}

bool CSustainButton::IsOn() const
{
    // Without a controller state the switch reads as off; only a stored sustain of exactly 1
    // counts as on.
    return state_ != nullptr && state_->GetSustain() == 1;
}

void CSustainButton::Show(int state)
{
    const HWND button = button_.load();
    if (button == nullptr) return;
    const std::string& caption = state != 0 ? onCaption_ : offCaption_;
    // On the UI thread the check, caption and repaint happen at once; from any other thread, such
    // as the worker, both changes are posted to the button instead.
    if (GetCurrentThreadId() == uiThread_) {
        SendMessage(button, BM_SETCHECK, state != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        SetWindowText(button, caption.c_str());
        InvalidateRect(button, nullptr, TRUE);
        UpdateWindow(button);
    } else {
        // The captions live as long as the button; the window's own thread takes them.
        PostMessage(button, BM_SETCHECK, state != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        PostMessage(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    }
}

void CSustainButton::Toggle()
{
    if (!state_) return;
    state_->ToggleSustain();
    // Reads the sustain back after toggling, so when a failed send puts the state back, the switch
    // shows the restored value rather than the toggled one.
    Show(state_->GetSustain());
}

void CSustainButton::SetState(int state)
{
    Show(state);
    if (state_) state_->SetSustain(state != 0 ? 1 : 0);
}

int CSustainButton::OnNotify(UINT code, NotifyParam p1, NotifyParam)
{
    if (code != BNC_SUSTAIN_CHANGED || state_ == nullptr) return 0;
    // Only a pedal value of exactly 127 in the low word counts as on, so 100 and 0 both give off.
    const BYTE on = (p1 & 0xFFFF) == 127 ? 1 : 0;
    state_->SetSustain(on);
    Show(on);
    return 1;
}

std::string CSustainButton::GetHintText() const
{
    return LoadResString(IsOn() ? IDS_SUSTAIN_ON : IDS_SUSTAIN_OFF);
}
