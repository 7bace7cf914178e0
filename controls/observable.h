#pragma once
// Observable values and the controls that watch them.
//
// Every value a mixer control shows or moves lives in a subject (a
// CObservable, in practice a CParameter of parameter.h). Controls embed a
// CObserver and attach it to their subject; the subject tells its observers
// before and after each change (ParamEvent), and controls use the same
// channel to ask themselves for a repaint or to announce a drag. Controls can
// also join a CObserverGroup (observer_group.h), in which a drag on one
// control moves the others by the same number of steps.
//
// Nothing here owns anything else: subjects, observers and groups only point
// at each other, and each side's destructor unhooks it from the others, so
// either may be destroyed first. Everything runs on the user-interface thread;
// there are no locks.

#include "platform/afx/runtime_class.h"
#include "platform/base/types.h"

#include <vector>

class CObservable;
class CObserverGroup;

// What an observer is told (OnNotify); `extra` is null except where noted.
enum ParamEvent : int {
    ParamBeforeChange = 0, // a parameter, before its value changes
    ParamAfterChange = 1,  // a parameter, after its value changed
    ParamAttached = 2,     // Attach with notification
    ParamDetached = 3,     // Detach with notification (also when the subject goes)
    ParamPaintRequest = 4, // a control to itself from its paint handler; extra: the HDC to paint into
    ParamDragBegin = 5,    // a fader or knob to every observer of its parameter when a drag starts
    ParamDragEnd = 6,      // the same when the drag ends
};

// The observer part that every control embeds. The defaults do nothing and
// pass a group delta unchanged; a control overrides what it needs.
class CObserver {
  public:
    CObserver() = default;
    // Leaves the subject (every place it stands in the subject's list, without
    // notification) and the observer group.
    virtual ~CObserver();
    CObserver(const CObserver&) = delete;
    CObserver& operator=(const CObserver&) = delete;

    // A subject's event (ParamEvent) with its extra argument.
    virtual void OnNotify(CObservable* subject, ParamEvent event, void* extra);
    // Another member of this observer's group moved by `delta` steps; the
    // controls act only when groupFlag is 1.
    virtual void OnGroupDelta(CObserver* source, int delta, int groupFlag);
    // How far of `delta` this member can follow; the default: all of it.
    virtual int LimitGroupDelta(CObserver* source, int delta, int groupFlag);

    // The subject it is attached to, the group it belongs to (or null).
    CObservable* GetSubject() const { return subject_; }
    CObserverGroup* GetGroup() const { return group_; }

  private:
    friend class CObservable;
    friend class CObserverGroup;
    CObservable* subject_ = nullptr;
    CObserverGroup* group_ = nullptr;
};

// A subject: an ordered list of observers, in attach order. The same
// observer may stand in the list more than once (Attach does not look for
// duplicates); it is told once per entry.
class CObservable : public CObject {
  public:
    CObservable() = default;
    // Detaches every observer with the Detached notification (DetachAll(TRUE)).
    ~CObservable() override;
    CObservable(const CObservable&) = delete;
    CObservable& operator=(const CObservable&) = delete;

    // Appends the observer and makes this its subject, then with notify
    // calls its OnNotify(this, ParamAttached). An observer still attached to
    // another subject leaves that one first (silently), so that no subject
    // keeps a pointer to an observer that no longer points back. Null is ignored.
    void Attach(CObserver* observer, BOOL notify);
    // Removes the first entry of the observer (nothing when absent), with
    // notify calls OnNotify(this, ParamDetached), then clears its subject
    // once no entry of it is left.
    void Detach(CObserver* observer, BOOL notify);
    // Removes the first entry without any notification; the observer's
    // subject stays. With AddSilently, a control brackets a change it makes
    // itself so that it is not told of it: RemoveSilently, SetValue,
    // AddSilently, all in one call.
    void RemoveSilently(CObserver* observer);
    // Appends the observer without notification; its subject is not touched.
    void AddSilently(CObserver* observer);
    // Detaches every observer as Detach does, first to last.
    void DetachAll(BOOL notify);

    int GetObserverCount() const { return static_cast<int>(observers_.size()); }
    // The entry at that index; null outside 0..count-1.
    CObserver* GetObserver(int index) const;

    // Calls OnNotify(this, event, extra) of every entry in list order. An
    // observer may attach or detach observers from its handler: entries are
    // taken by index, so one removed meanwhile is never called.
    void Notify(ParamEvent event, void* extra = nullptr);

  private:
    friend class CObserver;
    bool Contains(const CObserver* observer) const;
    // Removes every entry of the observer, without notification.
    void Forget(const CObserver* observer);

    std::vector<CObserver*> observers_;
};
