#pragma once
// CAuxBusButton: the send button of one aux bus on the aux bus panel, a text
// button that names where the bus is sent and opens the send menu. An effect
// dragged from the effects list or from an insert popup can be dropped on
// it: the bus is then sent to that effect (a dragged insert is taken out of
// its chain first). UI thread only.

#include "controls/owner_draw_button.h"

class CAuxBusPanel;

class CAuxBusButton : public COwnerDrawButton {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CAuxBusButton(CAuxBusPanel* panel, WORD bus);
    ~CAuxBusButton() override;

    // The button window at `place` in the panel with the control id.
    BOOL CreateAt(const RECT& place, UINT id);
    WORD GetBus() const { return bus_; }

  private:
    BOOL OnEraseBkgnd(HDC) { return TRUE; }

    CAuxBusPanel* panel_;
    WORD bus_;
};
