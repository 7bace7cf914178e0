#pragma once
// CChorusFlangerView: the chorus's (effect 1) and flanger's (effect 2)
// editor, the shared panel with the LFO waveform switch (parameter 5) and
// the LFO phase selector (parameter 4). Neither parameter has a parameter
// object in the document, so the view keeps the selector in step with the
// engine itself: after a settings load, a default mixer, a mixer or effect
// snapshot, and whenever the engine reports the parameter for this effect.
// A flanger preset shows its phase at once; a chorus preset's phase follows
// the engine's report.

#include "mixer/editors/effect_panel_view.h"
#include "mixer/editors/lfo_phase_selector.h"

class CChorusFlangerView : public CEffectPanelView {
  public:
    static constexpr UINT kSelectorId = 15;
    static constexpr UINT kWaveformCommand = 95;

    // showPresetPhaseAtOnce: a preset refreshes the selector right away.
    CChorusFlangerView(const EffectEditorRecord& record, bool showPresetPhaseAtOnce);

    CLfoPhaseSelector& Selector() { return selector_; }

    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    void OnEffectParamChanged(WORD effect, WORD parameter) override;
    void OnSettingsLoaded() override;

  protected:
    BOOL PositionControls() override;
    void OnPresetApplied(int row) override;

  private:
    const bool showPresetPhaseAtOnce_;
    CLfoPhaseSelector selector_;
};
