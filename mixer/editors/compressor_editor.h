#pragma once
// CEffectCompressorView: the compressor's editor, the shared panel with two
// horizontal peak meters (input level over -90..0 dB in 30 segments, gain
// reduction over 0..60 dB in 20) bound to the document's meter members of
// the compressor's set. The meters draw no segment for a reading below
// their floor (controls/peak_meter.h).

#include "mixer/editors/effect_panel_view.h"

#include "controls/peak_meter.h"

class CEffectCompressorView final : public CEffectPanelView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    static constexpr UINT kInputMeterId = 20;
    static constexpr UINT kReductionMeterId = 21;

    CEffectCompressorView();
    ~CEffectCompressorView() override;

    CPeakMeter& InputMeter() { return inputMeter_; }
    CPeakMeter& ReductionMeter() { return reductionMeter_; }

  protected:
    BOOL BindControls() override;
    BOOL PositionControls() override;

  private:
    MeterStyle inputStyle_;
    MeterStyle reductionStyle_;
    CInputMeterTaper inputTaper_;
    CReductionMeterTaper reductionTaper_;
    CPeakMeter inputMeter_;
    CPeakMeter reductionMeter_;
};
