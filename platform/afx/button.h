#pragma once
// CButton: an object over a button control ("BUTTON"); the members are the
// button messages. An owner-drawn button (BS_OWNERDRAW) with an object of
// this class draws itself: its parent's WM_DRAWITEM is reflected to DrawItem
// (unless the parent's own map handles WM_DRAWITEM first).
//
// CBitmapButton: an owner-drawn button that shows one of up to four bitmaps
// of the resource chain: normal, pressed (selected), focused and disabled.
// A state without its own bitmap shows the normal one; without any bitmap
// the button draws nothing (its parent paints it).

#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/win/controls/control_types.h"

class CButton : public CWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    // A button child `id` of parent (WS_CHILD is added).
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
    int GetCheck() const;
    void SetCheck(int check);
    // BST_ states: checked, pushed (BST_PUSHED) and focused (BST_FOCUS).
    UINT GetState() const;
    void SetState(BOOL pushed);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);

    // Draws an owner-drawn button; the base draws nothing (a class that
    // makes owner-drawn buttons overrides it).
    virtual void DrawItem(DRAWITEMSTRUCT* item);

    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CBitmapButton : public CButton {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    CBitmapButton() = default;
    ~CBitmapButton() override;

    // Loads the bitmaps (0: none for that state) from the resource chain,
    // replacing any loaded before; FALSE when the normal one or any other
    // named one is missing (nothing is kept then).
    BOOL LoadBitmaps(UINT normalId, UINT selectedId = 0, UINT focusId = 0, UINT disabledId = 0);
    // Sizes the button to its normal bitmap (nothing without one).
    void SizeToContent();

    void DrawItem(DRAWITEMSTRUCT* item) override;

  private:
    void FreeBitmaps();
    // The bitmap of a state as DrawItem chooses it.
    HBITMAP BitmapFor(UINT itemState) const;

    HBITMAP normal_ = nullptr;
    HBITMAP selected_ = nullptr;
    HBITMAP focus_ = nullptr;
    HBITMAP disabled_ = nullptr;
};
