#pragma once
// CStripPairPage: pages 2 to 5, two input strips side by side, each with
// its volume, pan and two aux sends. Page 2 also shows above each aux send
// where the bus that the send feeds goes.

#include "midiremote/slider_page.h"

#include <array>

class CStripPairPage : public CSliderPage {
  public:
    // pageNumber 2 ("Analog 1 & 2") to 5 ("Wave & Midi").
    CStripPairPage(int pageNumber, RemoteState& state);

    bool HasRouting() const { return PageNumber() == 2; }
    // Page 2's routing labels: left Aux 1, Aux 2, right Aux 1, Aux 2.
    const CString& RoutingText(int send) const { return routing_[send]; }

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnRowRefreshed(int row) override;

  private:
    std::array<CString, 4> routing_{"Aux 1", "Aux 2", "Aux 1", "Aux 2"};
};
