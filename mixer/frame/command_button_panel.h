#pragma once
// CCommandButtonPanel: the block of nine bitmap buttons in the mixer
// surface's right-hand panel (command_buttons.h has the table). It passes
// each click to the mixer view (its parent) or to the application: the
// effects list and the internal-sources window shown or hidden, the bank
// manager, strips added, the stereo mix muted and linked, the view options
// menu. The view tells it which add buttons to disable and how the mute
// button stands; the panel answers the buttons' tool tips (cut to the 79
// characters a tip holds) and their help contexts.
// Made by the view by class name (surface_windows.h). UI thread.

#include "mixer/surface/surface_windows.h"

#include "controls/owner_draw_button.h"

#include <memory>
#include <vector>

class CMainMixerView;

class CCommandButtonPanel : public CWnd, public ICommandButtonPanelWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CCommandButtonPanel();
    ~CCommandButtonPanel() override;

    // ICommandButtonPanelWindow.
    BOOL CreatePanel(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id) override;
    void SetAddMonoDisabled(BOOL disabled) override { SetDisabled(34, disabled); }
    void SetAddDigitalDisabled(BOOL disabled) override { SetDisabled(35, disabled); }
    void SetAddUserDisabled(BOOL disabled) override { SetDisabled(36, disabled); }
    BOOL ToggleEffectsListState() override;
    BOOL ToggleInternalSourcesState() override;
    void SetMuteButton(BOOL pressed) override;
    // The stereo mix's link as stored (missing: linked): when linked, the
    // view links the faders and the link button is pressed.
    void RestoreStereoMixLink() override;

    // The button of a control id (31-39); nullptr when it was not made.
    COwnerDrawButton* GetButton(UINT id) const;
    // The tool tip of a control id as it stands now; empty outside 31-39.
    std::string TipText(UINT id) const;
    // The help context last asked for; -1 when none.
    int HelpContext() const { return helpContext_; }
    BOOL HasFocus() const { return hasFocus_; }

  private:
    int OnCreate(CREATESTRUCT* cs);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC) { return TRUE; }
    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    void OnLButtonDown(UINT flags, POINT point);
    LRESULT OnHelp(WPARAM, LPARAM helpInfo);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    LRESULT OnHelpHitTest(WPARAM, LPARAM) { return 1; }
    void OnButton(UINT id);
    BOOL OnToolTipText(UINT, NMHDR* header, LRESULT* result);
    LRESULT OnSetMuteMessage(WPARAM mute, LPARAM);

    void SetDisabled(UINT id, BOOL disabled);
    void ShowViewOptions();
    CMainMixerView* View() const;

    int helpContext_ = -1;
    std::vector<std::unique_ptr<COwnerDrawButton>> buttons_;
    BOOL hasFocus_ = FALSE;
    bool effectsListShown_ = false;
    bool internalSourcesShown_ = false;
};
