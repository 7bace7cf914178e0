#pragma once
// Text metrics that do not depend on the machine's fonts: every character is
// the same number of pixels wide, so a drop-down width is known exactly.

#include "banks/bankdesk/model/sound_configuration.h"

class FixedTextMetrics : public IComboTextMetrics {
  public:
    explicit FixedTextMetrics(int pixelsPerCharacter) : perCharacter_(pixelsPerCharacter) {}
    virtual ~FixedTextMetrics() = default;

    int TextWidth(CComboBox&, const std::string& text) const override
    {
        return perCharacter_ * static_cast<int>(text.size());
    }

  private:
    int perCharacter_;
};
