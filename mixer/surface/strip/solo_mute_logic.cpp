#include "mixer/surface/strip/solo_mute_logic.h"

CSoloCount& ProgramSoloCount()
{
    static CSoloCount count;
    return count;
}

CSoloMuteLogic::Outcome CSoloMuteLogic::Mute(Buttons& buttons)
{
    Outcome outcome;
    if (buttons.soloed) {
        // Muting a soloed strip ends its solo; the last one lets the others go.
        buttons.soloed = false;
        count_.Release();
        if (count_.Get() == 0) {
            skipNextSolo_ = true;
            outcome.broadcast = 0;
        }
    }
    mutedBeforeSolo_ = buttons.muted;
    outcome.engineMute = buttons.muted;
    return outcome;
}

CSoloMuteLogic::Outcome CSoloMuteLogic::Solo(Buttons& buttons)
{
    Outcome outcome;
    if (buttons.muted) {
        // A soloed strip is heard; a mute the user made before any solo
        // comes back when the solos end.
        if (count_.Get() == 0) mutedBeforeSolo_ = true;
        buttons.muted = false;
        outcome.engineMute = false;
    }
    if (buttons.soloed) {
        count_.Press();
        if (count_.Get() == 1) {
            skipNextSolo_ = true;
            outcome.broadcast = 1;
        }
        return outcome;
    }
    Outcome ended = EndOwnSolo(buttons);
    if (ended.engineMute) outcome.engineMute = ended.engineMute;
    outcome.broadcast = ended.broadcast;
    return outcome;
}

CSoloMuteLogic::Outcome CSoloMuteLogic::EndOwnSolo(Buttons& buttons)
{
    Outcome outcome;
    count_.Release();
    if (count_.Get() > 0) {
        // Others still solo: this strip joins the muted ones.
        buttons.muted = true;
        outcome.engineMute = true;
        mutedBySolo_ = true;
    } else if (mutedBeforeSolo_) {
        mutedBeforeSolo_ = false;
        buttons.muted = true;
        outcome.engineMute = true;
    }
    if (count_.Get() == 0) {
        skipNextSolo_ = true;
        outcome.broadcast = 0;
    }
    return outcome;
}

CSoloMuteLogic::Outcome CSoloMuteLogic::OnSoloChanged(int started, Buttons& buttons)
{
    Outcome outcome;
    if (skipNextSolo_) {
        skipNextSolo_ = false;
        return outcome;
    }
    if (started == 1) {
        if (!buttons.muted) {
            buttons.muted = true;
            outcome.engineMute = true;
            mutedBySolo_ = true;
        } else if (!mutedBySolo_) {
            mutedBeforeSolo_ = true;
        }
        if (buttons.soloed) {
            buttons.soloed = false;
            count_.Release();
        }
        return outcome;
    }
    if (mutedBeforeSolo_) {
        // The user's own mute outlives the solo.
        mutedBeforeSolo_ = false;
    } else {
        buttons.muted = false;
        outcome.engineMute = false;
    }
    // The solo's mute is over either way; a stale mark would take the
    // user's next mute for the next solo's.
    mutedBySolo_ = false;
    return outcome;
}

CSoloMuteLogic::Outcome CSoloMuteLogic::StripRemoved(Buttons& buttons)
{
    Outcome outcome;
    if (!buttons.soloed) return outcome;
    buttons.soloed = false;
    count_.Release();
    if (count_.Get() == 0) {
        skipNextSolo_ = true;
        outcome.broadcast = 0;
    }
    return outcome;
}

void CSoloMuteLogic::Forget(Buttons& buttons)
{
    Leave(buttons);
    buttons.soloed = false;
    skipNextSolo_ = false;
    mutedBeforeSolo_ = false;
    mutedBySolo_ = false;
}

void CSoloMuteLogic::Leave(const Buttons& buttons)
{
    if (buttons.soloed) count_.Release();
}
