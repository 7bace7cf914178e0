#pragma once
// CMixdeskDoc: the one document of the mixer program and its only link to
// the engine.
//
// It holds the program's copy of the mixer as observable parameters, grouped
// in parameter sets per strip (CStripParamSet) and per effect
// (CEffectParamSet); the engine owns the state, the document's values are
// copies. Controls attach to those parameters:
//   - a control's change is written through to the engine (OnParamChanged,
//     the document being every parameter's sink) with this program's
//     notifications disabled around the call, so it does not come back;
//   - a change made elsewhere (another program, or a structural change made
//     here) arrives as the engine's WM_VARIMIX_NOTIFY, which the main frame
//     hands to DispatchVarimixEvent: the document re-reads what changed,
//     assigns it "from the engine" (the controls follow, nothing is written
//     back) and tells the views with a MixerUpdateHint (mixer_update_hints.h).
// The tags of the parameters are param_tags.h's table. Every engine call the
// mixer makes goes through the document's wrappers
// (engine_wrappers.h); views, strips, panels and editors never call the
// engine.
//
// Who calls what (all on the program's one UI thread; no locks):
//   - the framework: creates the document through the document template
//     (OnNewDocument once, at start-up, which reads the whole mixer);
//   - the main frame: DispatchVarimixEvent for every WM_VARIMIX_NOTIFY,
//     OnEngineLost for WM_MIXDESK_ENGINE_LOST;
//   - the main view: OnTimer(2) every 20 ms from its window timer (master
//     meters, compressor meters, hardware flags);
//   - views, strips, panels, editors: the model accessors and the wrappers.
//
// Engine events and what the document does (lParam unpacked as
// engine/varimix_events.h says; "hint n" = UpdateAllViews(nullptr, n, the
// event's parameter)):
//
// | event                     | action                                                          |
// |---------------------------|-----------------------------------------------------------------|
// | 0 card enabled            | nothing                                                         |
// | 1 card away               | message of its cause (param: IDS_CARD_DISABLED or               |
// |                           | IDS_CARD_UNPLUGGED), then the main window closes; told once     |
// | 2 default mixer set       | hint 2; strip sets deleted; strips, effects, mix levels read; 1133 |
// | 3 mixer snapshot loaded   | as 2 with hint 3 first                                          |
// | 4 effect snapshot loaded  | effect values and ranges read; hint 4                           |
// | 5 strip created           | types 0,1,4: a set appended; the strip's values read; hint 5    |
// | 6 strip removed           | hint 6 (the set still exists); then the set deleted             |
// | 7, 8, 9, 11, 12           | level, pan, send amount read into the set; mute, bus: hint 1128 |
// | 10 user tag               | hint 10                                                         |
// | 13, 14 insert added/gone  | hint 13 / 14                                                    |
// | 16, 18, 20, 23, 24, 26    | hint 16, 18, 20, 23, 24, 26                                     |
// | 19 aux return level       | that bus's return level read                                    |
// | 21 record level           | the record level read                                           |
// | 28 analog gain            | that input's gain read (no hint)                                |
// | 30 primary client gone    | question (IDS_PRIMARY_CLIENT_GONE): yes quits with exit code -1 |
// |                           | (nothing once the card's going or the engine's loss was told)   |
// | 15, 17, 22, 25, 27, 29    | nothing                                                         |
//
// Every index an event carries (strip type and index, send, channel, insert
// position, bus, MIDI device and channel, effect and parameter) is checked
// against the document's model first. An event for something the document
// does not hold (a strip it has no set for, a new strip whose index is not
// the next free one, a bus past 3) makes it read the whole mixer again:
// hint 1136, strip sets rebuilt, hint 1133.
//
// Ownership: the document owns every parameter set and the effects-list
// window; the editor frames own themselves. Observers (controls) must detach
// from a set's parameters before the set is deleted: the views drop the strip
// windows on hints 2, 3 and 1136, before the sets go, and on hint 6.

#include "mixer/app/effect_param_sets.h"
#include "mixer/app/engine_wrappers.h"
#include "mixer/app/mixer_update_hints.h"
#include "mixer/app/param_tags.h"
#include "mixer/app/strip_param_set.h"

#include "platform/afx/document.h"
#include "platform/afx/wnd.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCmdUI;
class CFrameWnd;

class CMixdeskDoc : public CDocument, public CMixerEngineCalls, public IParamSink, public ITimerTarget {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The newest document becomes the program-wide one (Current()).
    CMixdeskDoc();
    // Deletes every set, destroys the effects list, forgets the editors.
    ~CMixdeskDoc() override;

    // The program-wide document; null when none exists.
    static CMixdeskDoc* Current();

    // Binds the fixed parameters (Wave and MIDI strips, aux returns, record
    // level, stereo-mix levels, analog gains), creates the effect sets and
    // reads the whole mixer from the engine. FALSE when the base fails.
    BOOL OnNewDocument() override;

    // The engine event `code` with its parameter (see the table above), on
    // the program-wide document. Returns 0.
    static LRESULT DispatchVarimixEvent(WPARAM code, LPARAM lParam);
    // The engine went away (WM_MIXDESK_ENGINE_LOST): the user is told once
    // and the main window closes.
    static void OnEngineLost();

    // Model access; no engine call. Null outside the model.
    CStripParamSet* GetMonoAnalogStripParams(WORD index);
    CStripParamSet* GetStereoDigitalStripParams(WORD index);
    CStripParamSet* GetUserStripParams(WORD index);
    CStripParamSet* GetWaveStripParams() { return &waveStrip_; }
    CStripParamSet* GetMidiStripParams() { return &midiStrip_; }
    // The set of (type, index) for StripType 0-4.
    CStripParamSet* GetStripParams(WORD type, WORD index);
    CEffectParamSet* GetEffectParamSet(WORD effect);
    // The fixed parameters: aux bus 0-3 return level, record level,
    // stereo-mix level of channel 0 (left) or 1, master meter 0 or 1 (peak in
    // dB, refreshed by the timer, no sink), analog input 0 or 1 gain.
    CWordParameter* GetAuxReturnLevelParam(WORD bus);
    CWordParameter* GetRecordLevelParam() { return &recordLevel_; }
    CWordParameter* GetStereoMixLevelParam(WORD channel);
    CDoubleParameter* GetMasterMeter(WORD channel);
    CWordParameter* GetAnalogGainParam(WORD input);
    int GetMonoAnalogStripSetCount() const { return static_cast<int>(monoStrips_.size()); }
    int GetStereoDigitalStripSetCount() const { return static_cast<int>(digitalStrips_.size()); }
    int GetUserStripSetCount() const { return static_cast<int>(userStrips_.size()); }

    // A new set bound as (the document, type, its position) when the array
    // holds fewer than the engine's maximum for the type: its index, else -1.
    int AddMonoAnalogStripParams();
    int AddStereoDigitalStripParams();
    int AddUserStripParams();
    // Deletes the set at index and closes the gap; later sets keep their old
    // index until their strip windows renumber them (SetIndex). Nothing for
    // an index outside the array.
    void RemoveMonoAnalogStripParams(WORD index);
    void RemoveStereoDigitalStripParams(WORD index);
    void RemoveUserStripParams(WORD index);
    // Deletes the sets of StripType 0, 1 and 4 (with alsoEffects, the 16
    // effect sets too). The Wave and MIDI sets stay.
    void DeleteStripParamSets(BOOL alsoEffects);
    // The 16 effect sets in EffectId order, each bound (the document, 7, id).
    void CreateEffectParamSets();

    // Reading from the engine; each value is assigned "from the engine" and
    // a failed read leaves its parameter as it was.
    void LoadAllStripsFromEngine();
    void LoadStripFromEngine(WORD type, WORD index);
    void LoadMixLevelsFromEngine();
    // Effects in the order 1, 0, 2, 3, 5, 4, 6, 7, 8-15.
    void LoadAllEffectParamsFromEngine();
    // Values, then ranges (each member's range set directly and its range
    // limit switched on). Nothing while the effect sets do not exist.
    void LoadEffectParamsFromEngine(WORD effect);

    // The effects-list window: created on first show, then shown or hidden.
    void ShowEffectsList(BOOL show);
    // Redraws one row (-1: all) when the window exists and is visible.
    void RefreshEffectsList(int row);
    BOOL IsEffectsListVisible() const;
    // Effect editors (EffectIds 0-7; origin is not used): an open one gets
    // the focus, else a new frame is created at (x, y) owned by the main
    // window, with the title (empty: the effect's own).
    void OpenEffectEditor(WORD effect, int x, int y, const std::string& title, CWnd* origin);
    // Called by an editor's view when its window goes.
    void ForgetEffectEditor(WORD effect);
    CFrameWnd* GetEffectEditor(WORD effect) const;
    // Every open editor frame repainted with erase (after a palette change).
    void InvalidateEffectEditors();
    // The active view of every open editor refreshes its routing labels.
    void UpdateEffectEditorRouting();
    // For an EQ (7 < effect < GetEffectCount): hint 1134 with the insert's
    // location, so that the strip opens its insert popup.
    void RevealInsertedEffect(WORD usageType, WORD effect, WORD usageIndex, WORD channel);

    // With a snapshot path, the main window's text becomes the application
    // title + " - *" + file name (modified) or + " - " + file name; without
    // one nothing changes. The mark is remembered either way.
    void UpdateTitle(BOOL modified) override;
    // Whether the last UpdateTitle marked the mixer modified.
    BOOL IsTitleModified() const { return titleModified_; }

    // Snapshot and effect-settings commands (mixdesk_doc_files.cpp). The
    // mixer never reads or writes these files itself: it hands the path,
    // made absolute, to the engine. The framework's document path, recent
    // files and modified flag are not used; the snapshot path is the
    // document's own (GetSnapshotPath).
    //
    // Opens a snapshot: a file the framework cannot open is refused with
    // ReportOpenFailure and never reaches the engine; the engine's refusal
    // is told by ReportSnapshotRefused and keeps the path and the title.
    // Always FALSE, so the framework takes nothing of it (views learn of the
    // new mixer from the engine's event).
    BOOL OnOpenDocument(const char* path) override;
    // OnOpenDocument that first tells `decided` (when set) whether the mixer
    // now holds the file, before any message says why not.
    BOOL OpenSnapshot(const char* path, const std::function<void(bool loaded)>& decided);
    // WM_MIXDESK_OPEN_SHELL_FILE of the main frame: the file a second
    // instance handed over is opened and that instance's answer window
    // (wParam) told whether it was loaded (shell_file_handover.h).
    static LRESULT OpenShellFileHandOver(CDocument* active, WPARAM answerWindow);
    // The engine refused a snapshot: text 4147 naming the file, under the
    // mixer's caption, over the main window.
    void ReportSnapshotRefused(const std::string& path);
    // A snapshot file that cannot be opened: the mixer's message names the
    // file and the reason, under the mixer's caption, over the main window.
    void ReportOpenFailure(const char* path, const CString& reason) override;
    // Saves the mixer as path; a failure shows text 4148 with the path and
    // keeps the old path and the title's modified mark. Always TRUE.
    BOOL OnSaveDocument(const char* path) override;
    // Save (ID_FILE_SAVE): to the snapshot path, or Save As without one.
    void OnFileSave();
    // Save As (ID_FILE_SAVE_AS): the save dialog (it asks before replacing
    // a file) in the remembered folder, then OnSaveDocument.
    void OnFileSaveAs();
    // The default mixer (ID_DEFAULT_MIXER): hint 1135, the engine resets to
    // its default mixer, the snapshot path is forgotten and the title is
    // the application's. The engine's event rebuilds the model.
    void OnDefaultMixer();
    // The effect editors' save: the save dialog (".FXS") in the remembered
    // folder, then the engine. TRUE with the saved path; FALSE with an
    // empty path when cancelled or refused (no message).
    BOOL SaveEffectSettings(WORD effect, std::string& path);
    // The effect editors' load: an empty path first asks with the open
    // dialog (the choice comes back in path, empty on cancel: FALSE); the
    // engine's refusal shows text 4147 and answers FALSE.
    BOOL LoadEffectSettings(WORD effect, std::string& path);
    const std::string& GetSnapshotPath() const { return snapshotPath_; }
    void SetSnapshotPath(std::string path) { snapshotPath_ = std::move(path); }

    // IParamSink: a control changed a parameter of the document; written to
    // the engine by the tag's kind, quiet, and the title marked modified.
    void OnParamChanged(CParameter* parameter, WORD kind, WORD index, WORD control, WORD sub) override;
    // ITimerTarget: the main view's 20 ms tick (value 2): the master meters
    // get 12 - the engine's peak (0 full scale .. 186 silent); the
    // compressor's meters are updated and read, and the first observer of
    // each, when it is a peak meter's observer part (CPeakMeterObserver,
    // controls/peak_meter_observer.h), falls back a step; the hardware
    // flags are refreshed (the front unit on value 2 only).
    void OnTimer(int value) override;

  private:
    using StripArray = std::vector<std::unique_ptr<CStripParamSet>>;

    // An open editor: its frame and the window it had when it was created,
    // so that a frame gone without telling the document is never used.
    struct EditorSlot {
        CFrameWnd* frame = nullptr;
        HWND window = nullptr;
    };

    void OnVarimixEvent(DWORD code, VarimixEventParam param);
    void OnStripCreated(VarimixEventParam param);
    void OnStripRemoved(VarimixEventParam param);
    void ApplyStripEvent(VarimixEventParam param);
    // Hint `first`, strip sets rebuilt, everything read again, hint 1133.
    void ReloadFromEngine(LPARAM first);
    // An event named something the document does not hold.
    void Resync() { ReloadFromEngine(HintMixerResyncing); }
    bool HoldsStrip(WORD type, WORD index) const;
    void Hint(LPARAM hint, VarimixEventParam param);

    StripArray* ArrayOf(WORD type);
    // The engine's pool size of StripType 0, 1 or 4 (0 for the others).
    WORD GetMaxStripCount(WORD type);
    int AddStripParams(WORD type);
    void RemoveStripParams(WORD type, WORD index);
    void OnUpdateShowEffectsList(CCmdUI* state);
    void UpdateCompressorMeters();

    StripArray monoStrips_;
    StripArray digitalStrips_;
    StripArray userStrips_;
    CStripParamSet waveStrip_;
    CStripParamSet midiStrip_;
    std::array<CWordParameter, 4> auxReturnLevels_;
    CWordParameter recordLevel_;
    std::array<CWordParameter, 2> stereoMixLevels_;
    std::array<CDoubleParameter, 2> masterMeters_;
    std::array<CWordParameter, 2> analogGains_;
    std::vector<std::unique_ptr<CEffectParamSet>> effectSets_;
    std::unique_ptr<CWnd> effectsList_;
    std::array<EditorSlot, 8> editorFrames_{};
    std::string snapshotPath_;
    BOOL titleModified_ = FALSE;
};
