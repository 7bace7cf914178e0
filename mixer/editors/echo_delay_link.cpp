/*
 * Keeps the echo's two delay parameters together in one link group only while the choice is on, no
 * load is running and no engine-reported change is in flight. Attach hands each delay to a guard
 * observer. A guard's before and after events raise and lower a counter, and every state change
 * runs Apply, which adds or removes both delays. The free functions read and write the remembered
 * choice in the registry.
 */
#include "mixer/editors/echo_delay_link.h"

#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/registry_settings.h"
#include "controls/resource_strings.h"

void CEchoDelayLink::CEngineValueGuard::Watch(CEchoDelayLink* link, CDoubleParameter* parameter)
{
    // A guard observes at most one parameter, so it leaves the previous one before taking the new
    // one.
    if (GetSubject()) GetSubject()->Detach(this, FALSE);
    link_ = link;
    parameter_ = parameter;
    suspending_ = false;
    if (parameter) parameter->Attach(this, FALSE);
}

void CEchoDelayLink::CEngineValueGuard::OnNotify(CObservable*, ParamEvent event, void*)
{
    if (!link_ || !parameter_) return;
    // Only changes flagged as coming from the engine suspend the link. suspending_ pairs each such
    // before-event with exactly one resume, so a user's change never lowers the count.
    if (event == ParamBeforeChange && parameter_->GetFromEngine() && !suspending_) {
        suspending_ = true;
        link_->SuspendForEngine();
    } else if (event == ParamAfterChange && suspending_) {
        suspending_ = false;
        link_->ResumeAfterEngine();
    } else if (event == ParamDetached) {
        // The parameter is going (its set with it): the link lets go of both.
        link_->Detach();
    }
}

CEchoDelayLink::CEchoDelayLink() = default;

CEchoDelayLink::~CEchoDelayLink()
{
    Detach();
}

void CEchoDelayLink::Attach(CDoubleParameter* left, CDoubleParameter* right)
{
    Detach();
    // Null or identical parameters leave the link detached. The choice survives, and Apply re-adds
    // the pair once a valid pair is attached.
    if (!left || !right || left == right) return;
    delays_ = {left, right};
    guards_[0].Watch(this, left);
    guards_[1].Watch(this, right);
    Apply();
}

void CEchoDelayLink::Detach()
{
    // Clearing the group first means no delay stays linked while the guards let go.
    group_.Clear();
    for (CEngineValueGuard& guard : guards_)
        guard.Watch(nullptr, nullptr);
    delays_ = {nullptr, nullptr};
    engineChanges_ = 0;
}

void CEchoDelayLink::SetChosen(bool linked)
{
    chosen_ = linked;
    Apply();
}

bool CEchoDelayLink::IsEngaged() const
{
    return delays_[0] && group_.Contains(delays_[0]) && group_.Contains(delays_[1]);
}

void CEchoDelayLink::BeginLoad()
{
    loading_ = true;
    Apply();
}

void CEchoDelayLink::EndLoad()
{
    loading_ = false;
    Apply();
}

void CEchoDelayLink::SuspendForEngine()
{
    // A count rather than a flag handles overlapping reports. For example, left before (1), right
    // before (2), left after (1): the link stays out until the right after brings the count to 0.
    ++engineChanges_;
    Apply();
}

void CEchoDelayLink::ResumeAfterEngine()
{
    if (engineChanges_ > 0) --engineChanges_;
    Apply();
}

void CEchoDelayLink::Apply()
{
    if (!delays_[0]) return;
    // Example: chosen, not loading, count 0 gives engage, so both delays are added. Any one
    // condition failing removes both.
    const bool engage = chosen_ && !loading_ && engineChanges_ == 0;
    for (CDoubleParameter* delay : delays_) {
        if (engage)
            group_.Add(delay); // a member stays where it is
        else
            group_.Remove(delay); // nothing when absent
    }
}

namespace {

std::string SettingsSubkey()
{
    return LoadResString(IDS_SETTINGS_SECTION);
}

} // namespace

bool LoadRememberedEchoLink()
{
    const CRegistrySettings settings; // the mixer's key of HKEY_LOCAL_MACHINE
    DWORD value = CRegistrySettings::kMissingDword;
    settings.GetDword(SettingsSubkey().c_str(), LoadResString(IDS_ECHO_LINK_VALUE).c_str(), &value);
    // A missing value stays kMissingDword, and it, 0 or any other number reads as unlinked.
    return value == 1;
}

void SaveRememberedEchoLink(bool linked)
{
    const CRegistrySettings settings;
    settings.SetDword(SettingsSubkey().c_str(), LoadResString(IDS_ECHO_LINK_VALUE).c_str(), linked ? 1 : 0);
}
