#pragma once
// The windows the main mixer view places on the surface: the channel strips
// (mono, digital, user, Wave and MIDI), the stereo-mix strip, the record
// panel, the aux bus panel, the command button panel and the internal-sources
// dialog. The view creates each by runtime class name (the classes register
// themselves as creatable, platform/afx/runtime_class.h) and talks to it
// through these small interfaces and the mixer's window messages
// (mixdesk_messages.h): WM_MIXDESK_SET_MUTE to a strip or the command button
// panel, WM_MIXDESK_SET_AUX_BUS_SELECT to a strip, WM_MIXDESK_AUX_BUS_ROUTING
// to the aux bus panel. A class registered under a name must derive from
// CWnd and from the interface. Where no class of a name is registered when
// the view is created, a plain stand-in of the right size takes its place
// (standin_windows.h); the internal-sources dialog has none.
//
// The view owns every object it creates here (it deletes them after their
// windows are gone); none deletes itself.

#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

#include <string>

class CMixdeskDoc;
class CStripParamSet;
class CWnd;

inline constexpr const char* kMixerStripClassName = "CMixerStrip";
inline constexpr const char* kStereoMixStripClassName = "CStereoMixStrip";
inline constexpr const char* kRecordPanelClassName = "CRecordPanel";
inline constexpr const char* kAuxBusPanelClassName = "CAuxBusPanel";
inline constexpr const char* kCommandButtonPanelClassName = "CCommandButtonPanel";
inline constexpr const char* kInternalSourcesClassName = "CInternalSourcesDlg";


// A channel strip, bound to one strip's parameter set.
class IMixerStripWindow {
  public:
    virtual ~IMixerStripWindow() = default;
    // Creates the window (hidden) at `rect` in the view with the control id;
    // `name` is shown on the strip ("" for the sections' strips, which show
    // their kind and number); monoLayout for the mono analog strips.
    virtual BOOL CreateStrip(CWnd* view, CStripParamSet* params, const RECT& rect, UINT id, const char* name,
                             BOOL monoLayout) = 0;
    virtual CStripParamSet* GetParams() const = 0;
    // The engine's user tag of the strip.
    virtual void SetUserTag(const std::string& tag) = 0;
    // Hint 13 or 14 with its parameter (bytes type, index, channel, position).
    virtual void OnInsertEvent(LPARAM hint, DWORD param) = 0;
    // Opens (or focuses) the insert popup of a channel (hint 1134).
    virtual void RevealInsertPopup(WORD channel) = 0;
    // Leaves the link group it is in (hint 1135).
    virtual void ReleaseLink() = 0;
    // Re-reads everything it shows from the document (after a reload).
    virtual void RefreshFromEngine() = 0;
    // Draws its background into the view's back buffer at (x, y).
    virtual void PaintBackground(HDC dc, int x, int y) = 0;
    // The 20 ms refresh: the front unit is connected or not.
    virtual void UpdateFrontUnitLook(BOOL frontUnitConnected) = 0;
    // A strip's solo button changed (WM_MIXDESK_SOLO_CHANGED's wParam).
    virtual void OnSoloChanged(WPARAM change) = 0;
    virtual void OnRecordSourceChanged(int previous, int current) = 0;
    // Re-reads its two aux bus buttons.
    virtual void RefreshAuxBusButtons() = 0;
    // Repaints its open insert popup (after a palette change).
    virtual void InvalidateInsertPopup() = 0;
    // The engine removed the strip (hint 6), before its window goes: a solo
    // it held ends and its link is forgotten.
    virtual void OnEngineStripRemoved() = 0;
};

// A window of the right-hand panel: created (hidden) at `rect` in the view
// with the control id, bound to what it shows of the document.
class ISurfacePanelWindow {
  public:
    virtual ~ISurfacePanelWindow() = default;
    virtual BOOL CreatePanel(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id) = 0;
};

// The stereo-mix strip (116 x 216): the document's stereo-mix levels and
// master meters.
class IStereoMixStripWindow : public ISurfacePanelWindow {
  public:
    virtual void RefreshOutputRouting() = 0;
    virtual void RefreshRecordIndicator() = 0;
    virtual void OnRecordSourceChanged(int previous, int current) = 0;
    virtual void ToggleLink() = 0;
    // One fall-back step of both master peak meters.
    virtual void DecayMeters() = 0;
};

// The record panel (43 x 65): the document's record level.
class IRecordPanelWindow : public ISurfacePanelWindow {
  public:
    // The record selection (mode, values a and b) and its output variant.
    virtual void ShowRecordSelection(WORD mode, WORD a, WORD b, int variant) = 0;
    virtual void OnRecordSourceChanged(int previous, int current) = 0;
    // A record-source command of its menu (32808-33046) turned into the new
    // selection, from the one in force (mode, a, b): FALSE when the command
    // is not one of its sources. It remembers the new source index.
    virtual BOOL TranslateRecordCommand(UINT command, WORD* mode, WORD* a, WORD* b, int* sourceIndex) = 0;
};

// The aux bus panel (130 x 142): the document's four aux return levels.
class IAuxBusPanelWindow : public ISurfacePanelWindow {
  public:
    virtual void RefreshAllBuses() = 0;
    virtual void OnRecordSourceChanged(int previous, int current) = 0;
};

// The command button panel (52 x 65).
class ICommandButtonPanelWindow : public ISurfacePanelWindow {
  public:
    virtual void SetAddMonoDisabled(BOOL disabled) = 0;
    virtual void SetAddDigitalDisabled(BOOL disabled) = 0;
    virtual void SetAddUserDisabled(BOOL disabled) = 0;
    // Each flips its button and answers the new state.
    virtual BOOL ToggleEffectsListState() = 0;
    virtual BOOL ToggleInternalSourcesState() = 0;
    // The stereo-mix mute button pressed or released.
    virtual void SetMuteButton(BOOL pressed) = 0;
    virtual void RestoreStereoMixLink() = 0;
};

// The internal-sources dialog (template 4000), modeless.
class IInternalSourcesWindow {
  public:
    virtual ~IInternalSourcesWindow() = default;
    // Creates the dialog (hidden) owned by the view it serves.
    virtual BOOL CreateForView(CWnd* view) = 0;
    // Every row read again (the whole mixer was reloaded).
    virtual void Refresh() = 0;
    // The user strips' names read again (a user strip came or went).
    virtual void RefreshUserSourceNames() = 0;
};
