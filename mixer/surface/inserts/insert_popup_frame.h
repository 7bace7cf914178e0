#pragma once
// CInsertPopupFrameWnd: a channel strip's insert popup, a small tool window
// (caption "Inserts", thick frame) owned by the strip, around one
// CInsertPopupView (insert_popup_view.h) that shows the strip's insert chain.
//
// The strip opens it with OpenInsertPopup (a new one at the strip's insert
// button, or the open one brought forward) and keeps the answer; the popup
// deletes itself when its window goes, telling the strip first
// (IInsertPopupStrip::ForgetInsertPopup). The strip hands it the engine's
// insert events (OnInsertEvent) and its new name (UpdateTitle).
//
// Registry (section string 4113 of the application's settings): the last
// position, as the DWORD values prefix + string 4114 (left) and prefix +
// string 4115 (top), prefix = string 4107 formatted with the strip type's
// name and the strip's physical input; a stored position is used only when
// it lies on the screen. When the popup closes because the mixer closes
// (the main window is hidden by then), the reopen flag DWORD 1 is written
// under the strip's registry prefix + string 61204: the name the strip
// reads at start-up to reopen it.
//
// The frame allows only its height to change, by its bottom edge, between
// 70 pixels and the height that shows the whole chain; its width follows
// the vertical scroll bar. UI thread only.

#include "platform/afx/frame_wnd.h"

#include <memory>

#include <string>

class CInsertPopupScrollBar;
class CInsertPopupView;
class CMixdeskDoc;
class CStripParamSet;

// What the popup needs of the strip that owns it (CMixerStrip).
class IInsertPopupStrip {
  public:
    virtual ~IInsertPopupStrip() = default;
    // The strip's window: the popup's owner.
    virtual CWnd* GetStripWindow() = 0;
    virtual CMixdeskDoc* GetDocument() = 0;
    // The popup is going: the strip forgets it.
    virtual void ForgetInsertPopup() = 0;
    // The strip's registry value prefix (string 4013 formatted with its type
    // name and physical input); the reopen flag is this + string 61204.
    virtual std::string GetRegistryPrefix() = 0;
};

class CInsertPopupFrameWnd : public CFrameWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The strip's entry point. With `open` (the strip's popup, or null): a
    // popup whose window still exists gets the focus and is answered;
    // otherwise a new popup is made at (x, y) on the screen (the insert
    // button's top-left corner, or the remembered place) titled `title`,
    // stereo unless the strip is a mono strip, showing the chain of the
    // strip `params` names. Null when the window could not be made (nothing
    // is left behind). The framework owns the popup: it deletes itself.
    static CInsertPopupFrameWnd* OpenInsertPopup(CInsertPopupFrameWnd* open, IInsertPopupStrip* strip, int x,
                                                 int y, const std::string& title, BOOL stereo,
                                                 CStripParamSet* params);

    // Stores the values and makes the window; `unused` is not read.
    BOOL Create(IInsertPopupStrip* strip, int x, int y, const std::string& title, int unused, BOOL stereo,
                CStripParamSet* params);

    // The strip's new display name; the header is repainted.
    void UpdateTitle(const std::string& title);
    // Engine event 13 or 14 with its parameter (bytes type, index, channel,
    // position), handed to the view.
    void OnInsertEvent(LPARAM event, DWORD param);

    CInsertPopupView* GetInsertView() const;
    IInsertPopupStrip* GetStrip() const { return strip_; }
    CMixdeskDoc* GetDocument() const;
    BOOL IsStereo() const { return stereo_; }
    WORD StripType() const;
    WORD StripIndex() const;
    const std::string& GetTitle() const { return title_; }

    // The registry value names of the popup's position and the reopen flag.
    std::string PositionValueName(UINT suffixId) const;
    std::string ReopenValueName() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The view fills the client area; while the chain is taller than the
    // view, the scroll bar stands at the right edge beside it.
    void RecalcLayout(BOOL notify = TRUE) override;
    // The scroll bar shows the view's scroll position again.
    void SyncScrollBar();
    // Whether the scroll bar is shown.
    BOOL IsScrolling() const;

    CInsertPopupFrameWnd();
    ~CInsertPopupFrameWnd() override;

  private:
    int OnCreate(CREATESTRUCT* cs);
    void OnDestroy();
    BOOL OnEraseBkgnd(HDC) { return TRUE; }
    void OnSize(UINT kind, int width, int height);
    LRESULT OnSizingMessage(WPARAM edge, LPARAM rect);
    void OnSizing(UINT edge, RECT* rect);

    IInsertPopupStrip* strip_ = nullptr;
    BOOL stereo_ = TRUE;
    CStripParamSet* params_ = nullptr;
    std::string title_;
    std::unique_ptr<CInsertPopupScrollBar> scrollBar_;
};
