// The channel strip's link: its fader (and, on a mono strip fed by an input
// with a gain, its gain knob) in the program's link groups, and the link
// state kept in the registry under the strip's name.

#include "mixer/surface/strip/mixer_strip.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/surface/strip/strip_links.h"

#include "controls/observer_group.h"
#include "varimix/varimix_ids.h"

namespace {

// Analog inputs 1 and 2 have a gain; only their strips show a gain knob.
bool HasGain(WORD input)
{
    return input < 2;
}

} // namespace

void CMixerStrip::RefreshRegistryPrefix()
{
    // A name that cannot be made now (the engine no longer knows the strip)
    // leaves the one the strip had.
    if (std::optional<std::string> prefix = StripRegistryPrefix(Type(), PhysicalInput())) registryPrefix_ = prefix;
}

void CMixerStrip::OnLinkButton()
{
    const BOOL linked = linkButton_.IsPressed();
    if (linked) FaderLinkGroup().Add(fader_.GetObserver());
    else FaderLinkGroup().Remove(fader_.GetObserver());
    if (gainKnob_ && HasGain(PhysicalInput())) {
        if (linked) GainLinkGroup().Add(gainKnob_->GetObserver());
        else GainLinkGroup().Remove(gainKnob_->GetObserver());
    }
}

void CMixerStrip::RestoreLink()
{
    if (!registryPrefix_ || !LoadStripLink(*registryPrefix_)) return;
    FaderLinkGroup().Add(fader_.GetObserver());
    if (gainKnob_ && HasGain(PhysicalInput())) GainLinkGroup().Add(gainKnob_->GetObserver());
    linkButton_.SetPressed(TRUE);
}

void CMixerStrip::JoinGainGroupIfLinked()
{
    if (gainKnob_ && FaderLinkGroup().Contains(fader_.GetObserver())) GainLinkGroup().Add(gainKnob_->GetObserver());
}

void CMixerStrip::SaveLinkState()
{
    if (registryPrefix_) SaveStripLink(*registryPrefix_, FaderLinkGroup().Contains(fader_.GetObserver()));
}

void CMixerStrip::LeaveLinkGroups()
{
    FaderLinkGroup().Remove(fader_.GetObserver());
    if (gainKnob_) GainLinkGroup().Remove(gainKnob_->GetObserver());
}

void CMixerStrip::ReleaseLink()
{
    // The mixer goes back to its defaults: no strip is linked any more,
    // whether its window survives the reset (Wave, MIDI) or not.
    LeaveLinkGroups();
    linkButton_.SetPressed(FALSE);
    SaveLinkState();
}

void CMixerStrip::OnEngineStripRemoved()
{
    // A strip made again on the same input starts unlinked.
    ReleaseLink();
    CSoloMuteLogic::Buttons buttons = CurrentButtons();
    Apply(solo_.StripRemoved(buttons), buttons);
}
