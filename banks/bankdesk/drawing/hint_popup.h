#pragma once
// CHintPopup: the small top-most text window the bank manager's sliders
// show beside themselves while they are moved (the controller's value, the
// octave range). It holds one text; ShowAt makes and shows its window, which
// its owner closes with WM_CLOSE (Close). The window never takes the
// activation or the focus, paints a raised border on the button face with
// the text centred in black in the system's variable-pitch font, and lies
// wholly inside the work area. User-interface thread.

#include "platform/afx/wnd.h"

#include <string>

class CHintPopup : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CHintPopup() = default;
    ~CHintPopup() override;

    void SetText(const std::string& text) { text_ = text; }
    const std::string& GetText() const { return text_; }

    // Shows the text with the popup's right edge at x and its top at y
    // (screen coordinates), owned by `owner` (a window shown before closes
    // first). The text and "MM" measured in the variable-pitch font give the
    // width w and height h; x is pulled left of the full-screen width's edge
    // and y above the full-screen height's by the popup's size, both held at
    // 0 or more; the w x 2h window then starts at (x - w, y), moved inside the
    // work area where that falls outside it. FALSE when the window cannot be
    // made.
    BOOL ShowAt(int x, int y, CWnd* owner);
    // WM_CLOSE to a shown popup.
    void Close();
    bool IsShown() const { return GetSafeHwnd() != nullptr; }

    // The popup's size for the text: w x 2h as above.
    SIZE PopupSize() const;

  protected:
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();

  private:
    std::string text_;
};
