#pragma once
// The bars of a frame: a toolbar (its buttons send commands to the frame)
// and a status bar (a message pane, then indicator panes). Both sit among
// the frame's children with their bar ids (AFX_IDW_TOOLBAR,
// AFX_IDW_STATUS_BAR), where the frame's layout places them on their side
// (control_bar.h: a toolbar docks on any side the frame and the bar allow),
// and update the state of their items from the command routing when the
// program is idle (WM_IDLEUPDATECMDUI): a button is enabled and checked by
// the update handlers of its command and disabled when nobody handles it;
// an indicator shows its text while its update handler enables it.
//
// A toolbar with CBRS_TOOLTIPS shows each button's tip, the second line of
// the string of its command (the frame answers TTN_NEEDTEXT); with
// CBRS_FLYBY the status bar shows the first line while the mouse is on the
// button; with CBRS_GRIPPER it has a grip to drag it by at its start.

#include "platform/afx/afx_string.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/control_bar.h"
#include "platform/win/controls/common_controls.h"

#include <string>
#include <vector>

class CToolBar : public CControlBar {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // A toolbar control (TBSTYLE_ styles in controlStyle) as child `id` of
    // parent; style holds the window style and the bar style (CBRS_).
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // The button images: `count` images side by side in bitmap `bitmapId`
    // of the resource chain.
    BOOL LoadBitmap(UINT bitmapId, int count);
    // Buttons and images from toolbar resource `id` (type RT_TOOLBAR: WORD
    // version 1, button width, button height, item count, then one command id
    // per item, 0 for a separator) and bitmap `id` of the resource chain.
    // FALSE when either is missing or the toolbar resource is malformed.
    BOOL LoadToolBar(UINT id);
    // The buttons, one per id (ID_SEPARATOR: a separator); the n-th button
    // that is no separator shows image n.
    BOOL SetButtons(const UINT* ids, int count);
    int GetCount() const;
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;

    // Its buttons in a row, or a column when its side is left or right.
    SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

  protected:
    void OnBarStyleChange(DWORD previous, DWORD style) override;
    // Between the buttons and on the grip; not on a button.
    BOOL IsGrip(POINT point) override;

  private:
    LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);
    void OnPaint();
    void OnMouseMove(UINT flags, POINT point);
    void OnTimer(UINT_PTR id);
    // The fly-by prompt of command `id` (0: the idle prompt) in the frame's status bar.
    void ShowFlyBy(UINT id);
    // Sets the control's orientation, grip room and tooltips from the bar style.
    void ApplyBarStyle();

    UINT flyBy_ = 0;
};

class CStatusBar : public CControlBar {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // style holds the window style and the bar style (CBRS_).
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    // The panes, one per id: ID_SEPARATOR is the message pane (it takes the
    // room the others leave), any other id an indicator showing string `id`
    // of the resources ("CAP", "NUM", "SCRL" for the lock-key indicators
    // when the resources have none).
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(ids_.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void SetPaneText(int index, const char* text);
    CString GetPaneText(int index) const;
    // The indicator text of a pane, shown while its command is enabled.
    const CString& IndicatorText(int index) const { return texts_.at(static_cast<std::size_t>(index)); }

  private:
    void LayoutPanes();
    void OnSize(UINT kind, int width, int height);
    LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);

    std::vector<UINT> ids_;
    CStringArray texts_;
    std::vector<int> widths_;
};
