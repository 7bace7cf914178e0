#pragma once
// COctaveSelector: the vertical slider beside the playback keyboard that
// chooses which part of the note range the keyboard covers ("Select Octave
// Range."): four ranges, index 1 (C2 to G5) at start. It drives the slider
// (item 1035 of the main dialog), shows the range's name in a hint popup
// once the thumb has rested for 100 ms (the main dialog's timer 1) and tells
// its listener, the keyboard, every change of the range (notification 17,
// BNC_OCTAVE_CHANGED, p1 pointing to the 16-bit index). UI thread.

#include "banks/bankdesk/drawing/hint_popup.h"
#include "banks/bankdesk/model/bank_notifier.h"

#include <array>
#include <string>

class CCustomSlider;
class CDib;

// The main dialog's timer that shows the octave hint, and its delay.
constexpr UINT_PTR kOctaveHintTimer = 1;
constexpr UINT kOctaveHintDelay = 100;

class COctaveSelector : public CBankNotifier {
  public:
    // The slider (range 0-3, value at the current range) and the window
    // whose timer 1 shows the hint (the main dialog); loads texts 116-119.
    void AttachSlider(CCustomSlider* slider, HWND timerWindow);
    // Kept, and passed on to the slider.
    void SetSkin(CDib* skin, int x, int y);
    // The main dialog's WM_VSCROLL of the slider.
    void OnSliderScroll(UINT code);
    // The main dialog's timer 1 (stopped before the call).
    void ShowHint();
    // The slider's tooltip: the current range's name.
    std::string GetHintText() const;
    // A bank snapshot's range; held to 0-3.
    void SetRange(int index);

    int GetRange() const { return current_; }
    const CHintPopup& Hint() const { return hint_; }
    void CloseHint();

  private:
    void Announce();

    CCustomSlider* slider_ = nullptr;
    HWND timerWindow_ = nullptr;
    WORD current_ = 1;
    std::array<std::string, 4> names_;
    CHintPopup hint_;
    CDib* skin_ = nullptr;
};
