#pragma once
// CInsertSlotButton: a channel strip's insert button. A click opens the
// strip's insert popup (the strip's command 7); an effect dragged from the
// effects list and dropped on it is appended to the strip's insert chain
// (DropEffectOnStrip). When the button loses the focus to a window outside
// it, the strip is told, so that the strip's focus follows. User-interface
// thread only.

#include "controls/owner_draw_button.h"

class CMixdeskDoc;
class CMixerStrip;

// What a dropped effect carries (the drag record's words).
struct DroppedEffect {
    WORD effect = 0;
    // Origin 0: the effect's free inputs (bit 0 input 0, bit 1 input 1);
    // origin 1: the insert's position in its chain.
    WORD detail = 0;
    WORD stripType = 0; // origin 1: the strip whose chain holds the insert
    WORD stripIndex = 0;
    WORD origin = 0; // 0 from the effects list, 1 an existing insert
};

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
DropOutcome DropEffectOnStrip(CMixdeskDoc& doc, WORD type, WORD index, BOOL mono, const DroppedEffect& drop,
                              HWND owner);

class CInsertSlotButton : public COwnerDrawButton {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CInsertSlotButton(CMixerStrip& strip) : strip_(strip) {}

    // The drop handler: the effect into the strip's chain, then the
    // editors' routing and the button refreshed.
    DropOutcome OnEffectDropped(const DroppedEffect& drop);

  private:
    void OnKillFocus(HWND next);
    BOOL OnEraseBkgnd(HDC) { return FALSE; }

    CMixerStrip& strip_;
};
