// COctaveSelector: the octave range slider, its hint and its notification.

#include "banks/bankdesk/midi/octave_selector.h"

#include "banks/bankdesk/drawing/custom_slider.h"
#include "banks/bankdesk/midi/keyboard_geometry.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/input/focus.h"

void COctaveSelector::AttachSlider(CCustomSlider* slider, HWND timerWindow)
{
    slider_ = slider;
    timerWindow_ = timerWindow;
    // The names are loaded from consecutive ids starting at IDS_OCTAVE_RANGE_1, one per entry of
    // names_.
    for (std::size_t i = 0; i < names_.size(); ++i)
        names_[i] = LoadResString(static_cast<UINT>(IDS_OCTAVE_RANGE_1 + i));
    if (slider_) {
        slider_->SetRange(0, kOctaveRangeCount - 1);
        // The slider is set without an announcement; listeners hear of the range only from
        // SetRange or from a scroll that changes it.
        slider_->SetPos(current_, TRUE);
    }
}

void COctaveSelector::SetSkin(CDib* skin, int x, int y)
{
    skin_ = skin;
    if (slider_) slider_->SetSkin(skin, x, y);
}

void COctaveSelector::Announce()
{
    // Copied to a local so that the listener gets a pointer to a 16-bit value that stays alive for
    // the whole broadcast.
    WORD index = current_;
    Broadcast(BNC_OCTAVE_CHANGED, PointerParam(&index), 0);
}

void COctaveSelector::CloseHint()
{
    if (hint_.IsShown()) hint_.Close();
}

void COctaveSelector::OnSliderScroll(UINT code)
{
    if (slider_ == nullptr) return;
    // The position is held to the range table before the comparison, so a stray slider position
    // cannot index names_.
    const int value = ClampOctaveRange(slider_->GetPos());
    if (value != current_) {
        current_ = static_cast<WORD>(value);
        Announce();
    }
    CloseHint();
    // When the thumb is released or scrolling ends, the pending hint timer is dropped; each
    // SB_THUMBTRACK restarts the 100 ms timer, so the hint appears only once the thumb rests.
    if (code == SB_THUMBPOSITION || code == SB_ENDSCROLL) {
        if (timerWindow_) KillTimer(timerWindow_, kOctaveHintTimer);
    } else if (code == SB_THUMBTRACK) {
        if (timerWindow_) SetTimer(timerWindow_, kOctaveHintTimer, kOctaveHintDelay, nullptr);
    }
}

void COctaveSelector::ShowHint()
{
    CloseHint();
    if (slider_ == nullptr || !slider_->GetSafeHwnd()) return;
    RECT window{};
    slider_->GetWindowRect(&window);
    const int value = slider_->GetPos();
    // For example, a range of 0-3 on a 180-pixel slider gives a span of 8 and a step of 180/8 = 22
    // pixels, so value 1 puts the hint (3-1)*22 = 44 pixels below the top.
    const int span = slider_->GetRangeMax() - slider_->GetRangeMin() + 5;
    const int y = window.top + (slider_->GetRangeMax() - value) * ((window.bottom - window.top) / span);
    hint_.SetText(names_[static_cast<std::size_t>(ClampOctaveRange(value))]);
    hint_.ShowAt(window.left, y, CWnd::FromHandle(GetActiveWindow()));
}

std::string COctaveSelector::GetHintText() const
{
    // current_ is written only with ClampOctaveRange results (or its initial 1), so it indexes
    // names_ directly.
    return names_[current_];
}

void COctaveSelector::SetRange(int index)
{
    index = ClampOctaveRange(index);
    // The slider moves even when the range is unchanged, but only a real change is announced.
    if (slider_) slider_->SetPos(index, TRUE);
    if (index != current_) {
        current_ = static_cast<WORD>(index);
        Announce();
    }
}
