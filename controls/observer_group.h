#pragma once
// A group of controls that move together: a drag on one member moves every
// other member by the same number of steps (the analog strips' ganged gain
// knobs, the strips' ganged faders). The dragging control first asks Limit,
// so that no member is pushed past its end, moves itself, then Broadcasts
// the delta it moved. Members are not owned; an observer leaves its group
// when it is destroyed, and the group's destructor clears every member's
// back pointer. User-interface thread only.

#include "controls/observable.h"

#include <vector>

class CObserverGroup : public CObject {
  public:
    CObserverGroup() = default;
    ~CObserverGroup() override; // Clear()
    CObserverGroup(const CObserverGroup&) = delete;
    CObserverGroup& operator=(const CObserverGroup&) = delete;

    // Appends the observer and makes this its group. An observer already in
    // this group stays where it is (no second entry); one in another group
    // leaves that group first. Null is ignored.
    void Add(CObserver* observer);
    // Removes the observer and clears its group; nothing when absent.
    void Remove(CObserver* observer);
    // Clears every member's group and empties the list.
    void Clear();
    BOOL Contains(const CObserver* observer) const;
    int GetCount() const { return static_cast<int>(members_.size()); }

    // Calls OnGroupDelta(source, delta, group flag) of every member but the
    // source, in list order.
    void Broadcast(CObserver* source, int delta);
    // Asks LimitGroupDelta(source, delta, group flag) of every member, the
    // source included, and answers the most restrictive of the delta and
    // all answers: the largest for a negative delta, else the smallest.
    int Limit(CObserver* source, int delta);

    // Passed to every member; the controls follow a group delta only when it
    // is 1 (the value at construction).
    int GetGroupFlag() const { return groupFlag_; }
    void SetGroupFlag(int flag) { groupFlag_ = flag; }

  private:
    std::vector<CObserver*> members_;
    int groupFlag_ = 1;
};
