#pragma once
// CInternalSourcesDlg: the modeless internal-sources dialog (template 4000)
// of the main mixer view. It lists the internal source channels routed to
// user input strips (CInternalSourceView inside a CInternalSourceFrame, in
// place of the template's control 4005) and offers Add, Remove, Change,
// Remove all and Help as buttons drawn over the main frame's skin. Add and
// Change ask with the modal assign dialog (CInternalSourceAssignDlg).
//
// The main view makes it on the first use of its command 32773, through
// IInternalSourcesWindow, and owns it for its own lifetime; afterwards the
// dialog is only shown and hidden (Escape and the close box hide it through
// the view, so the command panel's button follows). Its place on the screen
// is kept in the registry. UI thread only.

#include "mixer/surface/surface_windows.h"

#include "platform/afx/dialog.h"

class CInternalSourceFrame;
class CInternalSourceView;
class CMainMixerView;
class CMixdeskDoc;

class CInternalSourcesDlg : public CDialog, public IInternalSourcesWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The help topic of the dialog and of its source list.
    static constexpr UINT kHelpContext = 177;

    CInternalSourcesDlg();
    ~CInternalSourcesDlg() override;

    // IInternalSourcesWindow. The view must be the main mixer view.
    BOOL CreateForView(CWnd* view) override;
    // Every row read again from the engine (the whole mixer was reloaded).
    void Refresh() override;
    void RefreshUserSourceNames() override;

    void SetOwnerView(CMainMixerView* view) { ownerView_ = view; }
    // The list; null before the dialog is made.
    CInternalSourceView* GetListView() const;

    BOOL OnInitDialog() override;
    void OnCancel() override;

  private:
    void OnAdd();
    void OnRemove();
    void OnRemoveAll();
    void OnChange();
    void OnHelp();
    void OnDestroy();
    void OnMoving(UINT edge, RECT* rect);
    void OnSettingChange(UINT flags, const char* section);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    BOOL OnEraseBkgnd(HDC dc);
    HBRUSH OnCtlColor(HDC dc, CWnd* control, UINT kind);
    LRESULT OnHelpInfo(WPARAM, LPARAM helpInfo);
    LRESULT OnCommandHelp(WPARAM, LPARAM);

    // The assign dialog for Add or Change, filled from the engine.
    void PrepareAssign(class CInternalSourceAssignDlg& assign, CInternalSourceView& list) const;
    // The dialog's place from the registry, or the screen's left edge.
    POINT StoredPosition() const;
    void SavePosition() const;
    void EnableButton(int id, BOOL enable);
    // The message box of text 4005, owned by the dialog.
    void AskForSelection();

    CMixdeskDoc* document_ = nullptr;
    CMainMixerView* ownerView_ = nullptr;
    // The list's frame by its window: the frame deletes itself with it.
    HWND frameWindow_ = nullptr;
    int helpId_ = -1;
};
