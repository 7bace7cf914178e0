/*
 * Keeps the member list and each member's back pointer in step. Clear, which the destructor also
 * runs, drops every back pointer before emptying the list. Broadcast and Limit pass the group flag
 * through unchanged.
 */
#include "controls/observer_group.h"

#include <algorithm>

CObserverGroup::~CObserverGroup()
{
    Clear();
}

void CObserverGroup::Add(CObserver* observer)
{
    // Adding a member again does nothing, so Add never creates duplicate entries.
    if (!observer || observer->group_ == this) return;
    if (observer->group_) observer->group_->Remove(observer);
    members_.push_back(observer);
    observer->group_ = this;
}

void CObserverGroup::Remove(CObserver* observer)
{
    auto found = std::find(members_.begin(), members_.end(), observer);
    if (found == members_.end()) return;
    members_.erase(found);
    observer->group_ = nullptr;
}

void CObserverGroup::Clear()
{
    for (CObserver* member : members_)
        member->group_ = nullptr;
    members_.clear();
}

BOOL CObserverGroup::Contains(const CObserver* observer) const
{
    return std::find(members_.begin(), members_.end(), observer) != members_.end();
}

void CObserverGroup::Broadcast(CObserver* source, int delta)
{
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (members_[i] != source) members_[i]->OnGroupDelta(source, delta, groupFlag_);
    }
}

int CObserverGroup::Limit(CObserver* source, int delta)
{
    int limited = delta;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        int answer = members_[i]->LimitGroupDelta(source, delta, groupFlag_);
        // Example: delta -5 with answers -3 and -4 gives -3. Delta 5 with answers 2 and 7 gives 2.
        limited = delta < 0 ? std::max(limited, answer) : std::min(limited, answer);
    }
    return limited;
}
