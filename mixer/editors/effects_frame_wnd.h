#pragma once
// CEffectsFrameWnd: the small tool-window frame of one effect editor
// (EffectIds 0 reverb .. 7 compressor). The document creates it by class
// name (mixer/app/mixdesk_windows.h) and keeps it in its editor slot; the
// frame builds the effect's editor view (a CEffectsView made by class name),
// takes its fixed size and title from the tables below, remembers its place
// in the registry from one run to the next, and asks to be reopened at the
// next start when it goes with the mixer's main window already hidden. It
// deletes itself when its window goes. User-interface thread only.

#include "mixer/app/mixdesk_windows.h"

#include "platform/afx/afx_string.h"
#include "platform/afx/frame_wnd.h"
#include "platform/registry/registry.h"

class CEffectsView;

// The class name of each effect's editor view, by EffectId.
inline constexpr const char* kEditorViewClassNames[] = {
    "CEffectReverbView",       "CEffectChorusView",      "CEffectFlangerView",    "CEffectEchodelayView",
    "CEffectAutoWahView",      "CEffectPitchShifterView", "CEffectDistortionView", "CEffectCompressorView",
};
inline constexpr WORD kEditorEffectCount = 8;

// Where an editor opens: the caller's (x, y), unless the registry holds a
// place for it. A stored x (y) counts when it is not missing and, compared
// unsigned, lies below the screen's width (height); so a negative one is
// ignored. Whatever y is then, one above the work area's top is raised to it.
POINT EditorStartPosition(POINT given, DWORD storedX, DWORD storedY, SIZE screen, const RECT& workArea);

class CEffectsFrameWnd : public CFrameWnd, public IEffectEditorFrame {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // A frame without a window.
    CEffectsFrameWnd() = default;

    // The window at (x, y), 268 wide and as high as the effect's editor,
    // owned by `parent`: a visible popup with a dialog frame and a maximise
    // box, a tool window, no menu. An empty title becomes the effect's own.
    // Creating the window builds the effect's view. FALSE when the window
    // could not be made.
    BOOL CreateEditor(CWnd* parent, int x, int y, WORD effect, const std::string& title) override;

    WORD GetEffectId() const { return effect_; }
    // The frame's height for its effect; 0 for an id without an editor.
    int GetEditorHeight() const { return EditorHeight(effect_); }
    static int EditorHeight(WORD effect);
    // The effect's title (its text of the resource library); empty for an id
    // without an editor.
    static CString& GetEffectTitle(CString& out, WORD effect);
    // The editor view, once made.
    CEffectsView* GetEditorView() const;

    // The place from the registry (EditorStartPosition), then the frame's own.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // WM_SETTINGCHANGE: a work-area change pulls the frame back inside the
    // work area (window_rules.h).
    void OnSettingChange(UINT flag, const char* section);

  protected:
    int OnCreate(CREATESTRUCT* cs);
    // Stores the window's rectangle; with the main window hidden (the mixer
    // is closing), also the flag that reopens the editor at the next start.
    void OnDestroy();
    void OnMoving(UINT edge, RECT* rect);
    // WM_GETMINMAXINFO: maximised, the editor keeps its own size (its place
    // is the work area's corner).
    LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);

  private:
    // Creates the view registered for the effect as the frame's first pane,
    // makes it active, tells it its frame and gives it its initial update.
    BOOL CreateEditorView();
    // The registry value name of a corner: the title followed by `suffixId`.
    CString PositionValueName(UINT suffixId) const;

    WORD effect_ = 0xFFFF;
};
