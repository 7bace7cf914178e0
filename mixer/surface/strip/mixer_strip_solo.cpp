// The channel strip's mute and solo buttons over the solo/mute logic
// (solo_mute_logic.h): each click becomes the logic's step, whose outcome
// sets the buttons, writes the mute to the engine and tells the other
// strips through the view.

#include "mixer/surface/strip/mixer_strip.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/surface/main_mixer_view.h"

CSoloMuteLogic::Buttons CMixerStrip::CurrentButtons() const
{
    return {muteButton_.IsPressed() != FALSE, soloButton_.IsPressed() != FALSE};
}

void CMixerStrip::Apply(const CSoloMuteLogic::Outcome& outcome, const CSoloMuteLogic::Buttons& buttons)
{
    if (muteButton_.IsPressed() != (buttons.muted ? TRUE : FALSE)) muteButton_.SetPressed(buttons.muted);
    if (soloButton_.IsPressed() != (buttons.soloed ? TRUE : FALSE)) soloButton_.SetPressed(buttons.soloed);
    if (outcome.engineMute) GetDocument()->SetStripMute(Type(), Index(), *outcome.engineMute);
    if (outcome.broadcast && view_)
        view_->SendMessage(WM_MIXDESK_SOLO_CHANGED, static_cast<WPARAM>(*outcome.broadcast), 0);
}

void CMixerStrip::OnMuteButton()
{
    CSoloMuteLogic::Buttons buttons = CurrentButtons();
    Apply(solo_.Mute(buttons), buttons);
}

void CMixerStrip::OnSoloButton()
{
    CSoloMuteLogic::Buttons buttons = CurrentButtons();
    Apply(solo_.Solo(buttons), buttons);
}

void CMixerStrip::OnSoloChanged(WPARAM change)
{
    CSoloMuteLogic::Buttons buttons = CurrentButtons();
    Apply(solo_.OnSoloChanged(static_cast<int>(change), buttons), buttons);
}

LRESULT CMixerStrip::OnSetMute(WPARAM mute, LPARAM)
{
    // Another client's mute: shown, and written back unchanged (quietly).
    muteButton_.SetPressed(mute != 0);
    GetDocument()->SetStripMute(Type(), Index(), mute != 0);
    return 0;
}
