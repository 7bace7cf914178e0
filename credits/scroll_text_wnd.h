#pragma once
// CScrollTextWnd: a child window of the credits dialog that shows a text in
// the credits mark-up (credit_markup.h): headings in the heading font, links
// in the link font and colour, everything else in the normal font, aligned
// left, centred or right. Scrolling, it moves the text up one pixel per
// timer tick (4 ms, re-armed at each tick), wrapping to below the window once
// the whole text has left it at the top; only the uncovered bottom row is
// repainted. Over a link the pointer takes the link cursor, and a click on
// it opens the link's target through the desktop's opener.
//
// The object is made by its owner and adopted by its window: it deletes
// itself when the window goes (with the dialog).

#include "credits/credit_markup.h"
#include "platform/afx/wnd.h"

#include <memory>
#include <string_view>
#include <vector>

class CScrollTextWnd : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    static constexpr UINT_PTR kScrollTimer = 1001;
    static constexpr UINT kScrollMs = 4;

    // Makes the window as a child of `parent` filling `rect`; the window owns
    // the object from then on. nullptr when the window cannot be made.
    static CScrollTextWnd* Make(const char* name, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void AddText(std::string_view text);
    void SetTextColor(COLORREF color) { textColor_ = color; }
    void SetBackColor(COLORREF color) { backColor_ = color; }
    void SetAlignment(int alignment) { alignment_ = alignment; } // 0 left, 1 centred, 2 right
    void SetLinkCursor(HCURSOR cursor) { linkCursor_ = cursor; }
    void EnableScrolling(bool scrolling);
    // The offset 0 (top), or minus the client height: the text enters from below.
    void ResetScroll(bool top);

    // The line under a client point, -1 for none.
    int HitTest(POINT point) const;

    const std::vector<CreditLine>& Lines() const { return lines_; }
    int ScrollOffset() const { return offsetY_; }
    int LineHeight() const { return lineHeight_; }
    bool Scrolling() const { return scrolling_; }

  protected:
    int OnCreate(CREATESTRUCT* cs);
    void OnDestroy();
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    LRESULT OnSetCursor(WPARAM window, LPARAM hitTest);
    // The text of a tool tip asked of the window: "Tool Tips".
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    void PostNcDestroy() override;

  private:
    void UpdateCursor();
    void OpenLink(const CreditLine& line);

    int offsetY_ = 0;
    int lineHeight_ = 0;
    COLORREF backColor_ = 0x808080;
    int alignment_ = 1;
    COLORREF textColor_ = 0;
    std::vector<CreditLine> lines_;
    bool scrolling_ = false;
    HCURSOR linkCursor_ = nullptr;
    HCURSOR normalCursor_ = nullptr;
};
