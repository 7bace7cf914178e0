#pragma once
// CInsertSlotButton: a channel strip's insert button. A click opens the
// strip's insert popup (the strip's command 7); an effect dragged from the
// effects list and dropped on it is appended to the strip's insert chain
// (DropEffectOnStrip). When the button loses the focus to a window outside
// it, the strip is told, so that the strip's focus follows. User-interface
// thread only.

#include "mixer/surface/inserts/effect_drop_target.h"

#include "controls/owner_draw_button.h"

#include <memory>

class CMixdeskDoc;
class CMixerStrip;

enum class DropOutcome {
    Inserted,       // the engine was asked to insert it
    AlreadyInChain, // refused with text 11331
    NeedsBothInputs, // refused with text 11330
    Refused,        // nothing done (no input named, an existing insert)
};

// The drop of an effect on the insert button of strip (type, index): the
// effect is appended to the chain of channel 0 (a mono strip) or inserted
// as a stereo effect. Errors are shown to the user as message boxes owned
// by `owner`.
DropOutcome DropEffectOnStrip(CMixdeskDoc& doc, WORD type, WORD index, BOOL mono, const EffectDragRecord& drop,
                              HWND owner);

class CInsertSlotButton : public COwnerDrawButton, public IEffectDropWindow {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CInsertSlotButton(CMixerStrip& strip);
    // Revokes and deletes its drop target.
    ~CInsertSlotButton() override;

    // The button's window, then its drop target (the button's own window
    // procedure keeps WM_CREATE from the message map, so the target is made
    // once the window exists).
    BOOL Create(CWnd* owner, UINT id, int x, int y, DWORD style);

    // The drop target's handler (a checked record).
    void OnEffectDropped(const EffectDragRecord* record) override;
    // The effect into the strip's chain, then the editors' routing and the
    // button refreshed.
    DropOutcome DropEffect(const EffectDragRecord& record);
    CEffectDropTarget* GetDropTarget() const { return dropTarget_.get(); }

  private:
    void OnKillFocus(HWND next);
    BOOL OnEraseBkgnd(HDC) { return FALSE; }

    CMixerStrip& strip_;
    std::unique_ptr<CEffectDropTarget> dropTarget_;
};
