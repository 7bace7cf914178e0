#pragma once
// CBankSkinDialog: what the bank manager's small modal dialogs share. Each
// paints its background from the bank manager's skin (the main dialog's
// picture, bitmap 152 of Banktext), draws its owner-drawn push buttons from
// the skin's large button faces, draws its static controls transparent and
// keeps the skin's palette realised. Without a skin (the main dialog not
// there yet) the background is plain black and the buttons are drawn flat.
//
// UI thread only.

#include "platform/afx/dialog.h"

class CDib;

class CBankSkinDialog : public CDialog {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CBankSkinDialog(UINT templateId, CWnd* parent, const CDib* skin);

    const CDib* Skin() const { return skin_; }

  protected:
    // The dialog's own texts over the background (after it is painted).
    virtual void DrawTexts(HDC dc);
    // Sizes the window to width x height, centred on its parent (the main
    // window when it has none).
    void PlaceCentred(int width, int height);
    // Moves a control to (x, y) with the skin's button size.
    void PlaceButton(UINT id, int x, int y);

  private:
    BOOL OnEraseBkgnd(HDC dc);
    HBRUSH OnCtlColor(HDC dc, CWnd* control, UINT kind);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    LRESULT OnQueryNewPalette(WPARAM, LPARAM);
    LRESULT OnPaletteChanged(WPARAM changedBy, LPARAM);

    const CDib* skin_;
};
