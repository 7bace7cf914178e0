#pragma once
// CSustainButton: the main dialog's sustain switch (1024, "&OFF" / "&ON"),
// a view over the controller state's sustain: a click toggles the pedal
// (control change 64), and the switch follows sustain received from MIDI
// input or set off by a MIDI Reset (notification 32). On the worker thread
// the state is stored and the button updated by posting; on the main
// dialog's thread it is shown at once.

#include "banks/bankdesk/model/bank_notifier.h"

#include <atomic>
#include <string>

class CMidiControllerState;
class CWnd;

class CSustainButton : public IBankListener {
  public:
    CSustainButton() = default;
    ~CSustainButton() { Detach(); }
    CSustainButton(const CSustainButton&) = delete;
    CSustainButton& operator=(const CSustainButton&) = delete;

    // The button; loads its captions.
    void SetButton(CWnd* button);
    void AttachControllerState(CMidiControllerState* state);
    void Detach();

    void Toggle();
    // Shows and stores a state without sending anything.
    void SetState(int state);
    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override;
    std::string GetHintText() const;
    bool IsOn() const;

  private:
    void Show(int state);

    CMidiControllerState* state_ = nullptr;
    int listenerIndex_ = -1;
    std::atomic<HWND> button_{nullptr};
    DWORD uiThread_ = 0;
    std::string onCaption_;
    std::string offCaption_;
};
