#pragma once
// CMainMixerView: the one view of the mixer's document, a scroll view that
// fills the main frame and owns every window of the mixer surface: the
// channel strips in their sections (mono analog, stereo digital, Wave and
// MIDI, user), the right-hand panel (aux bus panel, record panel, command
// button panel, stereo-mix strip) and, on demand, the internal-sources
// dialog. Those windows are made by class name (surface_windows.h).
//
// Where everything goes is CSurfaceLayout's answer for the view state
// (CSurfaceViewState: strip counts, view flags, focused strip); the view
// only turns hints, commands and messages into state changes and applies
// the layout to its windows, moving only those whose place changed. It
// keeps the frame exactly as wide as the visible sections need, paints the
// skin behind everything from one back buffer, runs the mixer's 20 ms
// refresh timer and keeps the view flags in the registry.
//
// Strip arrays: element i of a section shows strip index i of that
// StripType. Every index a hint or a caller names is checked against the
// arrays; an index the view does not hold makes it rebuild its strips from
// the document. A strip window that could not be made keeps its slot empty,
// so later strips keep their indices.
//
// UI thread only.

#include "mixer/app/mixer_update_hints.h"
#include "mixer/surface/surface_view_state.h"
#include "mixer/surface/surface_windows.h"

#include "platform/afx/view.h"

#include <memory>
#include <vector>

class CMixdeskDoc;

// The child window ids of the surface.
namespace surface_ids {
constexpr UINT kWaveStrip = 14;
constexpr UINT kMidiStrip = 15;
constexpr UINT kCommandPanel = 16;
constexpr UINT kRecordPanel = 17;
constexpr UINT kStereoMixStrip = 18;
constexpr UINT kAuxBusPanel = 19;
constexpr UINT kFirstMonoStrip = 20;
constexpr UINT kFirstDigitalStrip = 24;
constexpr UINT kFirstUserStrip = 26;
} // namespace surface_ids

// The refresh timer: id 2, every 20 ms.
constexpr UINT_PTR kRefreshTimerId = 2;
constexpr UINT kRefreshPeriodMs = 20;

class CMainMixerView : public CScrollView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CMainMixerView();
    ~CMainMixerView() override;

    CMixdeskDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    void OnDraw(CDC*) override {}
    // The framework's print commands go to the framework (printing.h), which
    // finds the printer here.
    BOOL OnPreparePrinting(CPrintInfo* info) override { return DoPreparePrinting(info); }
    BOOL PreTranslateMessage(MSG* msg) override;

    // The strip window of (type, index) for StripType 0, 1, 4 (new strips
    // from the document); FALSE when the index is not the next one of its
    // section or the window could not be made.
    BOOL AddStripWindow(WORD type, WORD index);
    // The strip window of (type, index) goes; later strips are renumbered.
    // FALSE when the view holds no such strip.
    BOOL RemoveStripWindow(WORD type, WORD index);
    // The engine strip of (type, index) removed through the document, when
    // its section is shown; type 0xFFFF names the focused strip. FALSE when
    // nothing was asked of the engine.
    BOOL RemoveEngineStrip(WORD type, WORD index);
    // The record source changed: the aux bus panel, the record panel and the
    // stereo-mix strip are told, then every strip.
    void OnRecordSourceChanged(int previous, int current);
    void BroadcastRecordSourceChange(int previous, int current);
    void RefreshStripAuxBusButtons();
    void ToggleInternalSourcesWindow();
    void ToggleEffectsListFlag();
    void SetStereoMixMute(BOOL mute);
    void ToggleStereoMixLink();
    void OnSkinPaletteChanged();
    // The frame fitted to the sections again (after a display change).
    void RefitFrame();
    // The frame's width for the sections now visible.
    int GetRequiredWidth() const { return state_.Layout().FrameWidth(); }

    // Every strip of sections 0, 1 and 4 destroyed; both sections shown.
    void RemoveAllStripWindows();
    // Only the Wave and MIDI strips and the panel, at their first places.
    void ResetLayout();
    // The strip windows of the document's strips; the frame fitted unless keepFrame.
    void BuildStripsFromEngine(BOOL keepFrame);
    // Everything rebuilt and re-read after the document reloaded the mixer.
    void ReloadMixer();

    // For those who watch the surface (tests, the frame).
    const CSurfaceViewState& State() const { return state_; }
    // The strip window of (type, index); null when the view holds none.
    CWnd* GetStripWindow(WORD type, WORD index) const;
    CWnd* GetPanelWindow(UINT id) const;
    CWnd* GetInternalSourcesWindow() const { return internalSources_.window.get(); }
    BOOL IsEffectsListShown() const { return effectsListShown_; }
    BOOL IsInternalSourcesShown() const { return internalSourcesShown_; }

  private:
    template <class I> struct Slot {
        std::unique_ptr<CWnd> window;
        I* as = nullptr;
        explicit operator bool() const { return as != nullptr; }
    };
    using StripSlot = Slot<IMixerStripWindow>;
    using StripArray = std::vector<StripSlot>;

    // Window and life.
    int OnCreate(CREATESTRUCT* cs);
    void OnDestroy();
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    LRESULT OnStripFocused(WPARAM index, LPARAM type);
    LRESULT OnSoloChanged(WPARAM change, LPARAM);
    LRESULT OnReopenEditors(WPARAM, LPARAM);
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    // Prepares a popup the view owns (marks, front-unit items, record output).
    void PrepareOwnedPopup(HMENU popup);
    // The popups the view owns are drawn in the skin's look.
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu);
    LRESULT OnUninitMenuPopup(WPARAM popup, LPARAM);

    // Commands (main_mixer_view_commands.cpp).
    void OnAddMonoStrip();
    void OnAddDigitalStrip();
    void OnAddUserStrip();
    void OnUpdateAddMonoStrip(CCmdUI* ui);
    void OnUpdateAddDigitalStrip(CCmdUI* ui);
    void OnUpdateAddUserStrip(CCmdUI* ui);
    void OnToggleInputs(UINT);
    void OnToggleUser(UINT);
    void OnToggleCollapsed(UINT);
    void OnToggleWave(UINT);
    void OnToggleMidi(UINT);
    void OnUpdateToggleInputs(CCmdUI* ui);
    void OnUpdateToggleUser(CCmdUI* ui);
    void OnUpdateToggleCollapsed(CCmdUI* ui);
    void OnUpdateToggleWave(CCmdUI* ui);
    void OnUpdateToggleMidi(CCmdUI* ui);
    void OnShowEffectsList();
    void OnUpdateShowEffectsList(CCmdUI* ui);
    void OnShowInternalSources();
    void OnUpdateShowInternalSources(CCmdUI* ui);
    // WM_HELP: F1 in a popup the view owns opens the popup's context id;
    // other requests (a child's, passed on) go the framework's way.
    LRESULT OnHelp(WPARAM, LPARAM helpInfo);
    void OnHelpRecord();
    void OnHelpViewOptions();
    void OnOpenEffectEditor(UINT id);
    void OnRecordSource(UINT id);
    void OnRecordOutput(UINT id);
    // Shows the error `textId` when an add command found no room.
    void ReportAddFailed(WORD created, UINT textId);

    // Strips and layout (main_mixer_view.cpp, main_mixer_view_strips.cpp).
    StripArray* ArrayOf(WORD type);
    const StripArray* ArrayOf(WORD type) const;
    IMixerStripWindow* StripOf(WORD type, WORD index) const;
    // The (type, index) of the strip whose window is `window`.
    bool FindStrip(HWND window, WORD* type, WORD* index) const;
    // Whether (type, index) names a strip the view holds (types 0-4).
    bool HoldsStrip(WORD type, WORD index) const;
    StripSlot MakeStrip(CStripParamSet* params, WORD type, WORD index, const char* name);
    // Calls f(strip) for every strip: mono, digital, user, MIDI, Wave.
    template <class F> void ForEachStrip(F f) const;
    void DestroyStrips(StripArray& strips);
    void UpdateAddButtons();
    // Every window to its place in the layout, shown as its section is.
    void ApplyLayout();
    // The frame: its left edge at `left`, the required width, the height
    // the menu bar needs at that width.
    void FitFrame(int left);
    // The frame moved back whole onto the work area where it leaves it
    // (KeepWholeOnWorkArea): as it opens at its stored place.
    void KeepFrameWholeOnWorkArea();
    RECT FrameRect() const;
    // A hint named something the view does not hold: strips rebuilt.
    void Resync();

    // Hints (main_mixer_view_hints.cpp).
    void OnStripCreatedHint(DWORD param);
    void OnStripRemovedHint(DWORD param);
    void OnStripAttributeHint(DWORD param);
    void OnRevealInsertHint(const InsertLocationHint* location);
    // Hint 20: another program changed the record selection.
    void OnRecordSelectHint();
    // The record source index the windows were last told of, read back from
    // the engine.
    void NoteRecordSource();
    void AfterStripAdded(WORD type);
    void AfterStripRemoved(WORD type);

    // The view flags in the registry (view_state_store.h).
    void LoadViewState();
    void SaveViewState() const;
    void CreateBackBuffer();

    StripArray mono_;
    StripArray digital_;
    StripArray user_;
    StripSlot wave_;
    StripSlot midi_;
    Slot<IAuxBusPanelWindow> auxPanel_;
    Slot<IRecordPanelWindow> recordPanel_;
    Slot<IStereoMixStripWindow> stereoMix_;
    Slot<ICommandButtonPanelWindow> commandPanel_;
    Slot<IInternalSourcesWindow> internalSources_;

    CSurfaceViewState state_;
    // The popups open with the view as owner (WM_INITMENUPOPUP until WM_UNINITMENUPOPUP).
    std::vector<HMENU> ownedPopups_;
    BOOL effectsListShown_ = FALSE;
    BOOL internalSourcesShown_ = FALSE;
    // The record source index (controls/source_names.h) the windows show.
    int recordSource_ = -1;
    int baseHeight_ = 0;
    HBITMAP backBuffer_ = nullptr;
};

template <class F> inline void CMainMixerView::ForEachStrip(F f) const
{
    for (const StripArray* strips : {&mono_, &digital_, &user_})
        for (const StripSlot& slot : *strips)
            if (slot) f(slot.as);
    if (midi_) f(midi_.as);
    if (wave_) f(wave_.as);
}
