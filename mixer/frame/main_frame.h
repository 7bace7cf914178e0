#pragma once
// CMainFrame: the mixer program's main window, the single-document frame
// around the mixer view (CMainMixerView). It owns the skin that every
// control draws from (bitmap 168 of Mixtext, borrowed in place, with a
// palette of its colour table) and makes its menu bar and system menu
// owner-drawn in the skin's look. Its window class is registered under the
// name a second instance looks for (text 11395); it takes the engine's
// notifications to the document, a snapshot handed over by a second
// instance, and one dropped snapshot file. Its height is fixed, its width
// kept within the tracking limits, and its place kept in the registry
// (main_frame_rules.h says where it opens).
// Made by the document template by class name. UI thread.

#include "controls/dib.h"
#include "controls/owner_draw_menu.h"
#include "platform/afx/control_bars.h"
#include "platform/afx/frame_wnd.h"

#include <string>

class CMainFrame : public CFrameWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // Skin points: the menu bar's items and free part, and the popups'.
    static constexpr POINT kMenuBarSkinPoint{966, 463};
    static constexpr int kMenuBarTileWidth = 360;
    static constexpr POINT kPopupSkinPoint{931, 463};

    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Realises the skin's palette in the window's DC; when colours changed,
    // the menu bar, the surface and the effect editors are redrawn.
    void RealizeSkinPalette(BOOL forceBackground);
    // The rows the menu bar wraps into in a frame `width` wide.
    int CountMenuBarRows(int width);
    // The skin every picture of the mixer and its editors is cut from.
    CDib& GetSkin() { return skin_; }
    BOOL IsAlwaysOnTop() const { return alwaysOnTop_; }
    CQorOwnerDrawMenu& MenuBar() { return menuBar_; }

  private:
    int OnCreate(CREATESTRUCT* cs);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnDestroy();
    LRESULT OnPaletteChanged(WPARAM changer, LPARAM);
    LRESULT OnQueryNewPalette(WPARAM, LPARAM);
    void OnDropFiles(HDROP drop);
    LRESULT OnHelp(WPARAM, LPARAM helpInfo);
    void OnSettingChange(UINT flag, const char* section);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    LRESULT OnNcPaint(WPARAM, LPARAM);
    LRESULT OnGetMinMaxInfo(WPARAM, LPARAM info);
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu);
    LRESULT OnVarimixNotify(WPARAM code, LPARAM param);
    LRESULT OnEngineLostMessage(WPARAM, LPARAM);
    LRESULT OnDisplayChange(WPARAM, LPARAM);
    BOOL OnNoToolTipText(UINT, NMHDR*, LRESULT*) { return FALSE; }
    LRESULT OnCommandHelp(WPARAM, LPARAM) { return 0; }
    // WM_MIXDESK_OPEN_SHELL_FILE: the handed-over path (shell_file_handover.h)
    // opened by the active document. Answers 1.
    LRESULT OnOpenShellFile(WPARAM, LPARAM);

    // OnCreate's steps.
    BOOL CreateHiddenToolBar();
    BOOL LoadSkin();
    void BuildSystemMenu();
    BOOL BuildMenuBar();
    void ToggleAlwaysOnTop();

    std::string className_;
    CDib skin_;
    CToolBar toolBar_;
    CQorOwnerDrawMenu menuBar_;
    CQorOwnerDrawMenu systemMenu_;
    BOOL alwaysOnTop_ = FALSE;
};
