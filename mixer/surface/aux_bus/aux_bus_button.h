#pragma once
// CAuxBusButton: the send button of one aux bus on the aux bus panel, a text
// button that names where the bus is sent and opens the send menu. An effect
// dragged from the effects list or from an insert popup can be dropped on
// it: the bus is then sent to that effect (a dragged insert is taken out of
// its chain first). UI thread only.

#include "mixer/surface/inserts/effect_drop_target.h"

#include "controls/owner_draw_button.h"

#include <memory>

class CAuxBusPanel;
class CMixerEngineCalls;

class CAuxBusButton : public COwnerDrawButton, public IEffectDropWindow {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CAuxBusButton(CAuxBusPanel* panel, WORD bus);
    ~CAuxBusButton() override;

    // The button window at `place` in the panel with the control id, taking
    // drops checked against `engine`.
    BOOL CreateAt(const RECT& place, UINT id, CMixerEngineCalls* engine);
    WORD GetBus() const { return bus_; }
    CEffectDropTarget* GetDropTarget() const { return dropTarget_.get(); }

    // IEffectDropWindow: handed on to the panel.
    void OnEffectDropped(const EffectDragRecord* record) override;

  private:
    BOOL OnEraseBkgnd(HDC) { return TRUE; }

    CAuxBusPanel* panel_;
    WORD bus_;
    // Revoked and deleted with the button.
    std::unique_ptr<CEffectDropTarget> dropTarget_;
};
