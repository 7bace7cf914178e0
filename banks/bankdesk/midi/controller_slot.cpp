// CControllerSlot: a controller list over a slider, bound to the controller state.

#include "banks/bankdesk/midi/controller_slot.h"

#include "banks/bankdesk/drawing/custom_slider.h"
#include "banks/bankdesk/midi/midi_controller_state.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/combo_box.h"
#include "platform/afx/dc.h"
#include "platform/base/format.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"

#include <algorithm>

namespace {

// Armed until a drag's first failed send; shared by the four slots, as one
// drag happens at a time.
std::atomic<bool> g_revertArmed{true};

// Pitch wheel arrow and page steps are 128 and 512; every other controller uses 1 and 16.
constexpr int kPitchSmallStep = 128;
constexpr int kPitchLargeStep = 512;
constexpr int kSmallStep = 1;
constexpr int kLargeStep = 16;

} // namespace

// Pitch wheel and pan are shown relative to their centre, so a value at the centre shows as 0 and
// lower values show as negative.
int CControllerSlot::ShownValue(int controller, int value)
{
    if (controller == PitchWheel) return value - kPitchWheelCentre;
    if (controller == Pan) return value - kPanCentre;
    return value;
}

// The listener index is kept so that Detach can remove exactly this registration; a null state
// registers nothing.
void CControllerSlot::AttachControllerState(CMidiControllerState* state)
{
    state_ = state;
    if (state_) listenerIndex_ = state_->AddListener(this);
}

// The names come from consecutive string IDs starting at IDS_CONTROLLER_FIRST, one for each of the
// 14 entries of names_.
void CControllerSlot::AttachCombo(CComboBox* list)
{
    list_ = list;
    if (!list_) return;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        names_[i] = LoadResString(static_cast<UINT>(IDS_CONTROLLER_FIRST + i));
        list_->AddString(names_[i].c_str());
        longest = std::max(longest, names_[i].size());
    }
    // As many letters Z as the longest name has characters, plus five.
    const std::string measure(longest, 'Z');
    CClientDC dc(list_);
    // The list's own font is selected for measuring, so the width matches the drawn text; the old
    // object is put back afterwards.
    const HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(list_->SendMessage(WM_GETFONT, 0, 0)));
    const int width = dc.GetTextExtent(measure.c_str(), static_cast<int>(measure.size())).cx + 5;
    dc.SelectObject(old);
    // The drop-down may be wider than the closed combo, so the longest name fits without being
    // cut.
    list_->SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void CControllerSlot::SetSlider(CCustomSlider* slider)
{
    slider_ = slider;
    // The window handle and ID are copied into atomics because OnNotify reads them on the worker
    // thread.
    sliderWindow_.store(slider ? slider->GetSafeHwnd() : nullptr);
    sliderId_.store(slider ? slider->GetDlgCtrlID() : 0);
}

int CControllerSlot::SliderId() const
{
    return sliderId_.load();
}

// Publishes the list's selection in selection_, which OnSliderScroll, OnNotify and GetHintText
// read. The state's entry supplies the slider's range and position.
void CControllerSlot::Refresh()
{
    if (!Attached()) return;
    const int index = list_->GetCurSel();
    // CB_ERR (-1) when nothing is selected: the slider and selection_ keep their previous values.
    if (index < 0 || index >= kNamedControllerCount) return;
    selection_.store(index);
    ControllerEntry entry;
    state_->GetEntry(index, &entry);
    slider_->SetRange(entry.minimum, entry.maximum);
    slider_->SetPos(entry.value, TRUE);
    slider_->SetLineSize(index == PitchWheel ? kPitchSmallStep : kSmallStep);
    slider_->SetPageSize(index == PitchWheel ? kPitchLargeStep : kLargeStep);
    slider_->Invalidate(TRUE);
    slider_->UpdateWindow();
}

int CControllerSlot::GetPosition() const
{
    return slider_ ? slider_->GetPos() : 0;
}

bool CControllerSlot::SelectController(int index)
{
    if (index < 0 || index >= kNamedControllerCount || !Attached()) return false;
    list_->SetCurSel(index);
    Refresh();
    return true;
}

// Returns SetValue's result, where 0 means the value was not sent. A failed drag is undone when it
// ends.
int CControllerSlot::OnSliderScroll(UINT code, int)
{
    if (!Attached()) return 0;
    const int controller = selection_.load();
    if (controller < 0) return 0;
    // The slider's ID goes with the value, so OnNotify in this slot can recognise the echo and
    // ignore it.
    const WORD id = static_cast<WORD>(SliderId());
    const int before = state_->GetValue(controller);
    const int result = state_->SetValue(controller, slider_->GetPos(), id);
    // The value the synthesizer last had before this drag's first failure.
    if (result == 0 && g_revertArmed.exchange(false)) savedValue_ = before;
    if (hint_.IsShown()) hint_.Close();
    switch (code) {
    case SB_THUMBTRACK: {
        RECT r{};
        slider_->GetWindowRect(&r);
        const int maximum = std::max(1, slider_->GetRangeMax());
        // The hint goes 0.8 of the slider's width in proportion to the position. For example,
        // width 200, maximum 127 and position 127 give r.left + 160. A maximum of at least 1
        // avoids dividing by zero.
        const int left = r.left + static_cast<int>((r.right - r.left) * 0.8 / maximum * slider_->GetPos());
        hint_.SetText(Format("  %d ", ShownValue(controller, slider_->GetPos())));
        // ShowAt takes the popup's right edge: its left edge goes where the value is.
        hint_.ShowAt(left + hint_.PopupSize().cx, 2 * r.top - r.bottom, CWnd::FromHandle(GetActiveWindow()));
        break;
    }
    case SB_ENDSCROLL:
        // Every drag ends re-armed, so the next one saves its own starting value.
        g_revertArmed.store(true);
        // A failure during the drag puts both the slider and the controller back to the value
        // saved before that failure.
        if (result == 0) {
            slider_->SetPos(savedValue_, TRUE);
            state_->SetValue(controller, savedValue_, id);
        }
        // The pitch wheel springs back to its centre at the end of every drag, failed or not.
        if (controller == PitchWheel) {
            slider_->SetPos(kPitchWheelCentre, TRUE);
            state_->SetValue(PitchWheel, kPitchWheelCentre, id);
        }
        break;
    // Only pan reacts to a reset request; it returns to its centre.
    case kSliderResetRequest:
        if (controller == Pan) {
            slider_->SetPos(kPanCentre, TRUE);
            state_->SetValue(Pan, kPanCentre, id);
        }
        break;
    default:
        break;
    }
    return result;
}

// Runs on the worker thread, so it touches only the atomic copies and the state, and returns 1
// only when it posted a move.
int CControllerSlot::OnNotify(UINT code, NotifyParam p1, NotifyParam p2)
{
    if (code != BNC_CONTROLLER_CHANGED || state_ == nullptr) return 0;
    const HWND slider = sliderWindow_.load();
    const int index = static_cast<int>(p1 & 0xFFFF);
    // Skips when there is no slider, when the change came from this slot's own slider (same ID in
    // p2's low word), or when it concerns a controller the slot is not showing.
    if (slider == nullptr || static_cast<int>(p2 & 0xFFFF) == sliderId_.load() || index != selection_.load()) return 0;
    // A post, not a send, so the worker never waits on the dialog's thread.
    PostMessage(slider, TBM_SETPOS, TRUE, state_->GetValue(index));
    return 1;
}

std::string CControllerSlot::GetHintText() const
{
    const int controller = selection_.load();
    // Empty when the slot is not fully attached or nothing is selected yet.
    if (!Attached() || controller < 0) return {};
    return names_[static_cast<std::size_t>(controller)] +
           Format("   %d ", ShownValue(controller, slider_->GetPos()));
}

// Also called by the destructor. Removing the listener first stops the worker's notifications
// before the pointers are cleared.
int CControllerSlot::Detach()
{
    if (state_ && listenerIndex_ >= 0) state_->RemoveListener(listenerIndex_);
    if (hint_.IsShown()) hint_.Close();
    state_ = nullptr;
    listenerIndex_ = -1;
    list_ = nullptr;
    slider_ = nullptr;
    sliderWindow_.store(nullptr);
    selection_.store(-1);
    return 0;
}
