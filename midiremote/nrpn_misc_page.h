#pragma once
// CNrpnMiscPage: page 6, "NRPN & Misc": the Wave source's filter (cutoff and
// resonance, set on both Wave channels; their controller numbers only echo
// and are not kept), the two analog input gains, the two sliders that send
// filter cutoff and resonance as NRPN sequences, and four lists that route
// each aux bus into one of the sixteen effects.

#include "midiremote/slider_page.h"

class CNrpnMiscPage : public CSliderPage {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CNrpnMiscPage(RemoteState& state);

    // The Wave filter's columns, then the engine's rows (analog gains, NRPN).
    void Refresh() override;

  protected:
    BOOL OnInitDialog() override;
    void OnSliderMoved(size_t column, int v) override;

  private:
    void OnAuxEffectChanged(UINT listId);
};
