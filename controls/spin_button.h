#pragma once
// CSpinButton: one of the numeric value control's two spin buttons
// (numeric_control.h), an owner-drawn button of the bitmap look with a
// normal and a pressed picture that repeats while held. Its commands and
// repeat steps go to the control that owns it; so do the keys it gets while
// it has the focus (Up and Down step the control, Tab gives the focus back
// to it) and the loss of its focus, so that the control can take its focus
// frame away. User-interface thread only.

#include "controls/owner_draw_button.h"

class CSpinButton : public COwnerDrawButton {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    static constexpr UINT kUpId = 1001;
    static constexpr UINT kDownId = 1002;

    CSpinButton(int normalId, int pressedId);

    // A visible child of the control covering `place` (its client
    // coordinates), repeating while held, with the control's palette.
    BOOL Create(CWnd* control, UINT id, const RECT& place, HPALETTE palette);

  protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSpinKillFocus(HWND next);
};
