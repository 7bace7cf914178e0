/*
 * Keeps a list of linked parameters together with each member's back pointer to its group; Add,
 * Remove and Clear always update both. PropagateDelta moves the other members when one of them
 * changes.
 */
#include "controls/link_group.h"

#include <algorithm>

CLinkGroup::~CLinkGroup()
{
    Clear();
}

void CLinkGroup::Add(CParameter* parameter)
{
    if (!parameter || parameter->linkGroup_ == this) return;
    if (parameter->linkGroup_) parameter->linkGroup_->Remove(parameter);
    members_.push_back(parameter);
    parameter->linkGroup_ = this;
}

void CLinkGroup::Remove(CParameter* parameter)
{
    auto found = std::find(members_.begin(), members_.end(), parameter);
    if (found == members_.end()) return;
    members_.erase(found);
    parameter->linkGroup_ = nullptr;
}

void CLinkGroup::Clear()
{
    for (CParameter* member : members_)
        member->linkGroup_ = nullptr;
    members_.clear();
}

BOOL CLinkGroup::Contains(const CParameter* parameter) const
{
    return std::find(members_.begin(), members_.end(), parameter) != members_.end();
}

void CLinkGroup::PropagateDelta(CParameter* source, double oldValue, double newValue)
{
    const double delta = newValue - oldValue;
    // The active flag is checked before each member, so a SetValue that deactivates the group
    // stops the rest.
    for (std::size_t i = 0; i < members_.size() && active_ == 1; ++i) {
        CParameter* member = members_[i];
        if (member == source) continue;
        const double current = member->GetValue();
        double target = current + delta;
        // Clamped by comparing before adding: value 100 with delta -250 gives 0, and 65500 with
        // +100 gives 65535.
        if (delta < 0 && -delta > current)
            target = 0.0;
        else if (delta > 0 && delta > 65535.0 - current)
            target = 65535.0;
        const BOOL propagate = member->GetPropagate();
        // With its propagate flag off, the member's change does not start another round of moving
        // the group.
        member->SetPropagate(FALSE);
        member->SetValue(target);
        member->SetPropagate(propagate);
    }
}
