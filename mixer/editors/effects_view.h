#pragma once
// CEffectsView: the base of the eight effect editor views. It draws the
// 39-pixel header band every editor shares (caption, channel letters and
// the two routing labels that say which strip or bus feeds the effect),
// owns the Save, Load and Presets buttons, keeps the path of the last
// effect settings file (.FXS) saved or loaded, takes a settings file dropped
// from the shell, and turns the document's hints into title changes and
// parameter refreshes. Everything reaching the engine goes through the
// mixer's document (CMixdeskDoc). The panel below the header is the derived
// views' (effect_panel_view.h). User-interface thread only.

#include "mixer/app/mixdesk_windows.h"
#include "mixer/surface/inserts/settings_file_drop_target.h"

#include "controls/owner_draw_button.h"
#include "platform/afx/afx_string.h"
#include "platform/afx/view.h"

#include <array>
#include <memory>
#include <string>

class CEffectsFrameWnd;
class CMixdeskDoc;

// The header band's buttons.
constexpr UINT ID_EFFECT_SAVE_SETTINGS = 100;
constexpr UINT ID_EFFECT_LOAD_SETTINGS = 101;
constexpr UINT ID_EFFECT_PRESETS = 102;

// What the two routing labels say about effect `effect`, asked of the
// document: the source feeding input 0, and for input 1 (when the effect's
// output 1 is in use) its own source, or the same one when an aux bus feeds
// input 0; the "nothing connected" text for a free input.
std::array<std::string, 2> DescribeEffectRouting(CMixdeskDoc& document, WORD effect);

class CEffectsView : public CView, public IEffectEditorView, public ISettingsFileDropView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The header band's height; the panels start one row above its end.
    static constexpr int kHeaderHeight = 39;

    explicit CEffectsView(WORD effect);
    ~CEffectsView() override;

    // Called by the frame right after the view is made.
    void SetFrame(CEffectsFrameWnd* frame) { frame_ = frame; }
    CEffectsFrameWnd* GetFrame() const { return frame_; }
    WORD GetEffectId() const { return effect_; }
    CMixdeskDoc* GetMixdeskDoc() const;

    // Asks the document what feeds the effect and shows it; a label is
    // repainted only when its text changed.
    void UpdateRoutingLabels() override;
    const std::string& GetRoutingLabel(int label) const { return routingLabels_[label & 1]; }

    // A settings file dropped from the shell (CSettingsFileDropTarget),
    // loaded into the effect; FALSE
    // (and the kept path forgotten) when the load failed.
    BOOL LoadDroppedFile(const char* path) override;
    // The path of the last settings file saved or loaded; empty after a
    // failed load.
    const std::string& GetSettingsPath() const { return settingsPath_; }

    // The editor's own steps.
    // After a successful settings load: refresh the controls not bound to a
    // parameter object (toggles, the phase selector).
    virtual void OnSettingsLoaded() {}
    // Loads `path` (empty: the document asks for a file) into the effect.
    virtual BOOL LoadSettings(const std::string& path);
    // Shows the editor's preset menu at a screen point.
    virtual void ShowPresetMenu(POINT) {}
    // The engine reports a new value of (effect, parameter).
    virtual void OnEffectParamChanged(WORD, WORD) {}

    // The frame's title: the effect's title, then " - " and the kept
    // settings file's name (without folders) when there is one.
    void RefreshTitle();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    void OnDraw(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Without the view's default client edge: the panel fills the frame's client area.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  protected:
    int OnCreate(CREATESTRUCT* cs);
    // The header band from the skin; answers 1.
    BOOL OnEraseBkgnd(HDC dc);
    void OnDestroy();
    void OnSaveSettings();
    void OnLoadSettings();
    void OnPresets();

    const RECT& ClientRect() const { return client_; }

  private:
    void CreateHeaderButtons();
    // Once: a drop target for settings files, registered on the view.
    void CreateDropTarget();

    const WORD effect_;
    CEffectsFrameWnd* frame_ = nullptr;
    std::array<std::string, 2> routingLabels_;
    std::string settingsPath_;
    RECT client_{};
    COwnerDrawButton save_;
    COwnerDrawButton load_;
    COwnerDrawButton presets_;
    std::unique_ptr<CSettingsFileDropTarget> dropTarget_;
};
