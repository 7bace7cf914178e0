#pragma once
// CMasterPage: page 1, "Master": the stereo mix levels, the four aux bus
// returns (each with where its bus goes above it) and the record level.

#include "midiremote/slider_page.h"

#include <array>

class CMasterPage : public CSliderPage {
  public:
    explicit CMasterPage(RemoteState& state);

    const CString& RoutingText(int bus) const { return routing_[bus]; }

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnRowRefreshed(int row) override;
    bool ValidatesNumber(size_t column) const override;

  private:
    std::array<CString, 4> routing_{"Aux 1", "Aux 2", "Aux 3", "Aux 4"};
};
