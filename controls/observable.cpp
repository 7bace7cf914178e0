/*
 * Keeps subjects and observers pointing at each other. Attach and Detach change the subject's
 * vector and the observer's back pointer together. The silent pair changes only the vector. Each
 * destructor unhooks its own side, so either object may be destroyed first. Notify walks the
 * vector by index, so a handler may change the list during the walk.
 */
#include "controls/observable.h"

#include "controls/observer_group.h"

#include <algorithm>

CObserver::~CObserver()
{
    // Forget, not Detach: it drops every entry of this observer and sends no notification from a
    // half-destroyed object.
    if (subject_) subject_->Forget(this);
    if (group_) group_->Remove(this);
}

void CObserver::OnNotify(CObservable*, ParamEvent, void*) {}

void CObserver::OnGroupDelta(CObserver*, int, int) {}

int CObserver::LimitGroupDelta(CObserver*, int delta, int)
{
    return delta;
}

CObservable::~CObservable()
{
    DetachAll(TRUE);
}

void CObservable::Attach(CObserver* observer, BOOL notify)
{
    if (!observer) return;
    // A move from another subject drops all its entries there first. Attaching twice to the same
    // subject adds a second entry.
    if (observer->subject_ && observer->subject_ != this) observer->subject_->Forget(observer);
    observers_.push_back(observer);
    observer->subject_ = this;
    if (notify) observer->OnNotify(this, ParamAttached, nullptr);
}

void CObservable::Detach(CObserver* observer, BOOL notify)
{
    auto found = std::find(observers_.begin(), observers_.end(), observer);
    if (found == observers_.end()) return;
    observers_.erase(found);
    if (notify) observer->OnNotify(this, ParamDetached, nullptr);
    // With duplicate entries, the back pointer stays until the last entry is gone. A handler that
    // reattached the observer elsewhere during the notification keeps its new subject.
    if (observer->subject_ == this && !Contains(observer)) observer->subject_ = nullptr;
}

void CObservable::RemoveSilently(CObserver* observer)
{
    auto found = std::find(observers_.begin(), observers_.end(), observer);
    if (found != observers_.end()) observers_.erase(found);
}

void CObservable::AddSilently(CObserver* observer)
{
    if (observer) observers_.push_back(observer);
}

void CObservable::DetachAll(BOOL notify)
{
    // Detach removes the front entry on each pass, so duplicates are detached one by one.
    while (!observers_.empty())
        Detach(observers_.front(), notify);
}

CObserver* CObservable::GetObserver(int index) const
{
    if (index < 0 || index >= GetObserverCount()) return nullptr;
    return observers_[static_cast<std::size_t>(index)];
}

void CObservable::Notify(ParamEvent event, void* extra)
{
    // size() is read again on each pass, so observers appended by a handler are called in the same
    // walk.
    for (std::size_t i = 0; i < observers_.size(); ++i)
        observers_[i]->OnNotify(this, event, extra);
}

bool CObservable::Contains(const CObserver* observer) const
{
    return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

void CObservable::Forget(const CObserver* observer)
{
    std::erase(observers_, observer);
}
