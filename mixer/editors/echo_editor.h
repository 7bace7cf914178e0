#pragma once
// CEffectEchodelayView: the stereo echo's editor (effect 3), the shared
// panel with the panned-delay switch (parameter 3) and the link of the left
// and right delays (echo_link_control.h). It is the only editor that takes
// the engine's reports of effect 3 and it ignores every other effect's. Its
// own settings loads suspend the link for their length; every value from
// the engine is kept from crossing to the other side by the link itself.

#include "mixer/editors/echo_link_control.h"
#include "mixer/editors/effect_panel_view.h"

class CEffectEchodelayView final : public CEffectPanelView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    static constexpr UINT kPannedCommand = 44;

    CEffectEchodelayView();

    CEchoLinkControl& LinkControl() { return link_; }

    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    BOOL LoadSettings(const std::string& path) override;

  protected:
    BOOL PositionControls() override;

  private:
    void OnLink();
    void OnDestroyEditor();

    CEchoLinkControl link_;
};
