#pragma once
// A link group: parameters that move together by the same amount (the echo
// editor's linked delays, linked levels). When one member changes from old to
// new, every other member moves by new - old, held within 0..65535 whatever
// its kind, with its own notifications and write-through but without moving
// the group again. Members are not owned; a parameter leaves its group when
// it is destroyed, and the group's destructor clears every member's link.
// User-interface thread only.

#include "controls/parameter.h"

#include <vector>

class CLinkGroup : public CObject {
  public:
    CLinkGroup() = default;
    ~CLinkGroup() override; // Clear()
    CLinkGroup(const CLinkGroup&) = delete;
    CLinkGroup& operator=(const CLinkGroup&) = delete;

    // Appends the parameter and sets its link group. A member of this group
    // stays where it is (no second entry); a member of another group leaves
    // that group first. Null is ignored.
    void Add(CParameter* parameter);
    // Removes the parameter and clears its link group; nothing when absent.
    void Remove(CParameter* parameter);
    // Clears every member's link group and empties the list.
    void Clear();
    BOOL Contains(const CParameter* parameter) const;
    int GetCount() const { return static_cast<int>(members_.size()); }

    // Moves every member but the source, in list order, while the group is
    // active: target = the member's value + (newValue - oldValue), held within
    // 0..65535; the member's propagate flag is off during its SetValue and
    // then back to what it was.
    void PropagateDelta(CParameter* source, double oldValue, double newValue);

    // A group that is not active (flag other than 1) moves nobody. Active at
    // construction.
    int GetActive() const { return active_; }
    void SetActive(int active) { active_ = active; }

  private:
    std::vector<CParameter*> members_;
    int active_ = 1;
};
