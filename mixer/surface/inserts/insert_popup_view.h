#pragma once
// CInsertPopupView: the scroll view that fills an insert popup
// (insert_popup_frame.h). Top to bottom: the header (100 x 18: the strip's
// title and "[Mono]" or "[Stereo]"; no drops), one panel per insert of the
// strip's chain (channel 0) in chain order (insert_controls.h), and the
// append area (100 x 20), whose click opens the menu of effects to append.
//
// Chain changes go through the document's engine wrappers only: adding from
// the menu, dropping an effect from the effects list, moving an insert by
// dragging its panel (within the chain, from another strip), removing it
// from the panel's context menu. The panels change only when the engine
// reports InsertAdded or InsertRemoved (OnInsertEvent, from the strip); an
// event that does not agree with the panels (a stereo call reporting both
// channels, a position past the chain) makes the view read the whole chain
// from the engine again, so it never shows a panel the chain lacks.
//
// Who calls: the frame (creation, sizing), the strip (OnInsertEvent), the
// view's CEffectDropTarget (drops), the panels (context point, menus, drag
// positions). UI thread only.

#include "mixer/surface/inserts/effect_drop_target.h"

#include "platform/afx/view.h"

#include <memory>
#include <vector>

class CInsertControls;
class CInsertPopupFrameWnd;
class CMixdeskDoc;
class CQorOwnerDrawMenu;

class CInsertPopupView : public CScrollView, public IInsertChainDropWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CInsertPopupView();
    // The panels' windows die with the view; the drop target is revoked.
    ~CInsertPopupView() override;

    // The document of the strip that owns the popup.
    CMixdeskDoc* GetDocument() const;
    WORD StripType() const;
    WORD StripIndex() const;
    BOOL IsStereo() const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

    // Engine event 13 (InsertAdded) or 14 (InsertRemoved) with its bytes
    // {type, index, channel, position}; null bytes or another event change
    // nothing.
    void OnInsertEvent(LPARAM event, const BYTE* param);
    // The panel of the first insert of `effect`; -1 when none shows it.
    int FindInsertPosition(WORD effect) const;
    // Where the right button last went down on a panel (client coordinates).
    void SetContextPoint(POINT point) { contextPoint_ = point; }
    // The panels' context menu (menu 4110) at a screen point.
    void ShowPanelMenu(POINT screen);

    // IInsertChainDropWindow (the view's drop target).
    void GetHeaderRect(RECT* rect, BOOL toDevice) override;
    void GetChainRect(RECT* rect, BOOL toDevice) override;
    void DropAtEnd(const EffectDragRecord* record) override;
    void DropAtPoint(const EffectDragRecord* record, POINT point) override;

    // The chain's insert at `position` of this strip: moved there, or the
    // effect inserted there, by the rules of dragging and dropping inserts.
    void InsertDroppedEffect(const EffectDragRecord& record, WORD position);
    // Removes the insert of the panel under the context point (menu command).
    void OnRemoveInsert();
    void OnEffectHelp();
    // An add-effect command of the append-area menu (32789-61458).
    void OnAddEffect(UINT command);

    // For the frame's sizing and those who watch the popup (tests).
    int FitWidth() const { return fitWidth_; }
    int FitHeight() const { return fitHeight_; }
    int ContentHeight() const { return contentHeight_; }
    WORD InsertCount() const { return insertCount_; }
    const std::vector<CInsertControls*>& Panels() const { return panels_; }
    CEffectDropTarget* DropTarget() const { return dropTarget_.get(); }
    int HelpId() const { return helpId_; }
    // The frame size for the client being `clientHeight` high (WM_SIZE).
    void OnFrameSized(int clientHeight);

  private:
    CInsertPopupFrameWnd* Frame() const;
    // The engine's chain of the strip (channel 0), in order.
    std::vector<WORD> ReadChain();
    std::vector<WORD> PanelEffects() const;
    // A panel for `effect` made at (0, y) as chain position `position`;
    // null when the effect has no panel class or the window failed.
    CInsertControls* MakePanel(WORD effect, WORD position, int y);
    void DestroyPanels();
    void BuildInsertPanels();
    // The panels made again from the engine's chain.
    void RebuildFromChain(const std::vector<WORD>& chain);
    void RelayoutInsertPanels();
    // The frame's window rectangle that shows the whole chain.
    RECT FittingFrameRect() const;
    void FitFrame(RECT rect);
    // The panel under a client point; -1 for none.
    int PanelAt(POINT client) const;
    BOOL RemoveInsertAt(WORD type, WORD index, WORD position);
    // Moving an insert of another place here: FALSE when the move ends.
    BOOL TakeInsertFromItsPlace(const EffectDragRecord& record, WORD* position);
    BOOL UsedByThisStrip(WORD effect);
    void ShowError(UINT textId);
    void ShowAppendMenu(POINT client);
    void PaintAreas(HDC dc, POINT origin);

    int OnCreate(CREATESTRUCT* cs);
    BOOL OnEraseBkgnd(HDC dc);
    void OnLButtonDown(UINT flags, POINT point);
    BOOL OnMouseWheel(UINT flags, short delta, POINT point);
    LRESULT OnHelpMessage(WPARAM, LPARAM lParam);
    BOOL OnHelpInfo(HELPINFO* info);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu);
    void OnAddEffectCommand(UINT command);

    POINT contextPoint_{0, 0};
    int fitWidth_ = 0;
    int fitHeight_ = 0;
    int contentHeight_ = 0;
    std::vector<CInsertControls*> panels_;
    WORD insertCount_ = 0;
    RECT chainRect_{};
    BOOL wasScrolling_ = FALSE;
    std::unique_ptr<CEffectDropTarget> dropTarget_;
    int helpId_ = -1;
};
