#pragma once
// CEffectPanelView: the shared mechanism of the effect editors. A
// CEffectsView whose panel, below the header band, is built from one
// EffectEditorRecord (effect_editor_record.h): skin knobs and value displays
// bound to the document's parameter objects of the effect, toggle switches
// written straight to the engine, the labels, the built-in presets behind
// the Presets button, and the help topic. Each editor is a small class over
// it that passes its record and overrides a step only where it differs.
//
// The controls follow the engine: every change the engine reports is pulled
// into the document's parameter object (the knobs and displays follow), a
// toggle is re-read when its parameter changes and after any bulk change
// (default mixer, mixer or effect snapshot loaded, a settings load).
// User-interface thread only.

#include "mixer/editors/effect_editor_record.h"
#include "mixer/editors/effects_frame_wnd.h"
#include "mixer/editors/effects_view.h"

#include "controls/knob.h"
#include "controls/numeric_control.h"
#include "controls/taper.h"

#include <memory>
#include <vector>

class CEffectParamSet;

class CEffectPanelView : public CEffectsView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CEffectPanelView(const EffectEditorRecord& record);
    ~CEffectPanelView() override;

    const EffectEditorRecord& Record() const { return record_; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    void OnDraw(CDC* dc) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe) override;

    // The presets menu's submenu of the editor at a screen point; a chosen
    // preset is applied and named in the frame's title.
    void ShowPresetMenu(POINT screenPoint) override;
    // Writes the preset's values to the engine in the record's order, then
    // shows the toggles as the preset sets them and runs OnPresetApplied.
    // A command outside the editor's presets does nothing.
    virtual void ApplyPreset(UINT command);
    // Pulls the engine's value of (effect, parameter) into the document's
    // parameter object that models it; a toggle of this editor on that
    // parameter is re-read.
    void OnEffectParamChanged(WORD effect, WORD parameter) override;
    void OnSettingsLoaded() override;
    // Every toggle pressed as the engine's value of its parameter says.
    void RefreshToggles();

    // Where label `index` of the record is drawn (the cells of its text in
    // the font it is drawn in); empty for no such label or without a window.
    RECT LabelRect(std::size_t index) const;
    static std::string LabelText(const EditorLabel& label);
    // The label font, or its narrower form where a one-line label would run
    // into the next label of its row or past the view's edge.
    HFONT LabelFont(HDC dc, std::size_t index) const;

    // The controls, in the record's order (for the editors' own steps and tests).
    CKnob* GetKnob(std::size_t index) const { return index < knobs_.size() ? knobs_[index].get() : nullptr; }
    CNumericControl* GetDisplay(std::size_t index) const
    {
        return index < displays_.size() ? displays_[index].get() : nullptr;
    }
    COwnerDrawButton* GetToggle(std::size_t index) const
    {
        return index < toggles_.size() ? toggles_[index].get() : nullptr;
    }
    DWORD GetHelpContext() const { return helpContext_; }

    // Control ids of the knobs and displays (window ids only; nothing looks
    // them up).
    static constexpr UINT kFirstKnobId = 1000;
    static constexpr UINT kFirstDisplayId = 1100;

  protected:
    // Knob styles and tapers, and every knob and display bound to its
    // parameter object; FALSE when the document has no set for the effect.
    virtual BOOL BindControls();
    // The knobs, displays and toggles created at their places.
    virtual BOOL PositionControls();
    // The editor's own refresh after a preset's values were written.
    virtual void OnPresetApplied(int) {}
    // Where the panel shows under a control at view point (x, y), in the skin.
    POINT PanelBackground(int x, int y) const;
    CEffectParamSet* ParamSet() const;

    int OnCreate(CREATESTRUCT* cs);
    // The header band, then the panel from the skin below it; answers 1.
    BOOL OnEraseBkgnd(HDC dc);
    LRESULT OnHelp(WPARAM, LPARAM helpInfo);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu);
    void OnLButtonDown(UINT flags, POINT point);

  private:
    void FillKnobStyles();
    KnobStyle* StyleFor(EditorKnobSize size);
    NumericControlStyle DisplayStyle(const EditorDisplay& display) const;
    RECT LabelRect(HDC dc, std::size_t index) const;
    void DrawLabel(HDC dc, std::size_t index) const;
    void OnToggle(std::size_t index);

    const EffectEditorRecord& record_;
    KnobStyle largeKnob_;
    KnobStyle smallKnob_;
    KnobStyle mediumKnob_;
    std::vector<std::unique_ptr<CLinearTaper>> tapers_;
    std::vector<std::unique_ptr<CKnob>> knobs_;
    std::vector<std::unique_ptr<CNumericControl>> displays_;
    std::vector<std::unique_ptr<COwnerDrawButton>> toggles_;
    DWORD helpContext_ = 0;
};

// An editor that is the mechanism with its record alone, created by the
// class name the frame asks for its effect. Its source file registers it:
//   using CEffectReverbView = TEffectEditorView<kReverbEditor>;
//   const bool kReverbEditorRegistered = RegisterCreatableClass<CEffectReverbView>();
template <const EffectEditorRecord& EditorRecord> class TEffectEditorView final : public CEffectPanelView {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kEditorViewClassNames[EditorRecord.effect], &CEffectPanelView::Class,
                                       &CreatorOf<TEffectEditorView>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    TEffectEditorView() : CEffectPanelView(EditorRecord) {}
};
