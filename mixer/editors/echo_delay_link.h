#pragma once
// CEchoDelayLink: the stereo echo editor's link of its left and right delay
// times. While it is engaged, the document's parameters of the two delays
// stand in one link group, so that moving one knob moves the other by the
// same amount (and both reach the engine). Values that come from the engine
// must never be carried across: a snapshot holding left 500 and right 200
// has to end as exactly that, not as a left value carried onto the right
// side and back. So the link is an explicit state:
//
//   chosen   the user's choice (the link button), remembered in the registry;
//   engaged  the group holds both delays: chosen, and not suspended.
//
// It is suspended
//   - around every value the engine reports for either delay: the document
//     assigns those "from the engine" (its reload after a default mixer, a
//     mixer or effect snapshot, a resync; an engine report of one
//     parameter), and the link drops out of the group just before such a
//     change and comes back right after it;
//   - while the editor loads a settings file of its own (BeginLoad to
//     EndLoad), whatever the load's outcome, so that a cancelled or failed
//     load leaves it exactly as it was.
// Link and unlink are idempotent: choosing what is already chosen changes
// nothing, and no event toggles the choice but the button.
//
// The parameters belong to the document and outlive the editor; the link
// leaves them (group and observers) when it is detached or destroyed.
// User-interface thread only.

#include "controls/link_group.h"
#include "controls/observable.h"
#include "controls/parameter.h"

#include <array>

class CEchoDelayLink {
  public:
    CEchoDelayLink();
    ~CEchoDelayLink();
    CEchoDelayLink(const CEchoDelayLink&) = delete;
    CEchoDelayLink& operator=(const CEchoDelayLink&) = delete;

    // The two delay parameters (the document's echo members of parameters 0
    // and 1); the choice is kept and applied to them. Null for either
    // detaches.
    void Attach(CDoubleParameter* left, CDoubleParameter* right);
    // Leaves the parameters; the choice is kept.
    void Detach();

    // The link button: link or unlink; nothing when already so.
    void SetChosen(bool linked);
    bool IsChosen() const { return chosen_; }
    // Whether the group holds both delays right now.
    bool IsEngaged() const;
    const CLinkGroup& Group() const { return group_; }

    // A settings load of the editor's own: suspended until EndLoad, which
    // restores the chosen state whatever the load did.
    void BeginLoad();
    void EndLoad();
    bool IsLoading() const { return loading_; }

  private:
    // Watches one delay parameter: a change assigned from the engine
    // suspends the link for its duration.
    class CEngineValueGuard : public CObserver {
      public:
        void Watch(CEchoDelayLink* link, CDoubleParameter* parameter);
        void OnNotify(CObservable* subject, ParamEvent event, void* extra) override;

      private:
        CEchoDelayLink* link_ = nullptr;
        CDoubleParameter* parameter_ = nullptr;
        bool suspending_ = false;
    };

    void SuspendForEngine();
    void ResumeAfterEngine();
    // Makes the group's membership what the state asks for.
    void Apply();

    CLinkGroup group_;
    std::array<CDoubleParameter*, 2> delays_{nullptr, nullptr};
    std::array<CEngineValueGuard, 2> guards_;
    bool chosen_ = false;
    bool loading_ = false;
    int engineChanges_ = 0;
};

// The remembered choice: DWORD value (text 3202) in the mixer's settings
// subkey (text 4113) under the mixer's key of HKEY_LOCAL_MACHINE, 1 for
// linked. A missing value (or any other) reads as unlinked.
bool LoadRememberedEchoLink();
void SaveRememberedEchoLink(bool linked);
