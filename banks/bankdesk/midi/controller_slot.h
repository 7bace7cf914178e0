#pragma once
// CControllerSlot: one of the four controller slots of the main dialog: a
// drop-down list of the 14 controller names (2005 + i) above a horizontal
// slider (2000 + i). Moving the slider sends the chosen controller through
// the controller state; the slider follows that controller when it changes
// elsewhere (another slot, a MIDI Reset, incoming MIDI: notification 30).
//
// Everything runs on the main dialog's thread except OnNotify, which the
// controller state's worker calls: it reads only the slot's atomic copies
// of its selection and slider, and moves the slider by posting TBM_SETPOS.
// Detach removes the slot from the state's listeners before the main
// dialog's windows go.

#include "banks/bankdesk/drawing/hint_popup.h"
#include "banks/bankdesk/model/bank_notifier.h"

#include <array>
#include <atomic>
#include <string>

class CComboBox;
class CCustomSlider;
class CMidiControllerState;

class CControllerSlot : public IBankListener {
  public:
    CControllerSlot() = default;
    ~CControllerSlot() { Detach(); }
    CControllerSlot(const CControllerSlot&) = delete;
    CControllerSlot& operator=(const CControllerSlot&) = delete;

    // Stores the state and listens to it.
    void AttachControllerState(CMidiControllerState* state);
    // Fills the list with texts 2000-2013 and sizes its drop-down.
    void AttachCombo(CComboBox* list);
    void SetSlider(CCustomSlider* slider);

    // The list's controller applied to the slider: range, value, steps.
    // Nothing without a selection.
    void Refresh();
    // Selects controller 0-13 and refreshes; false for 14 or more, or
    // when the state, the slider or the list is missing.
    bool SelectController(int index);
    // WM_HSCROLL of the slider: 1 when the value was sent, 0 when not.
    int OnSliderScroll(UINT code, int position);
    // Code 30 (worker thread).
    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override;
    // The slider's tooltip: the controller's name and its shown value.
    std::string GetHintText() const;
    int Detach();

    int Selection() const { return selection_.load(); }
    // The slider's position (0 without a slider): what a bank snapshot stores.
    int GetPosition() const;
    const CHintPopup& Hint() const { return hint_; }
    // The value shown to the user: centred for the pitch wheel and pan.
    static int ShownValue(int controller, int value);

  private:
    bool Attached() const { return state_ && slider_ && list_; }
    int SliderId() const;

    CMidiControllerState* state_ = nullptr;
    int listenerIndex_ = -1;
    CComboBox* list_ = nullptr;
    CCustomSlider* slider_ = nullptr;
    std::atomic<HWND> sliderWindow_{nullptr};
    std::atomic<int> sliderId_{0};
    std::atomic<int> selection_{-1};
    std::array<std::string, 14> names_;
    CHintPopup hint_;
    int savedValue_ = 0;
};
