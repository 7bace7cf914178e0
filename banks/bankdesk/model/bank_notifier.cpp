#include "banks/bankdesk/model/bank_notifier.h"

CBankNotifier::~CBankNotifier() = default;

int CBankNotifier::AddListener(IBankListener* listener)
{
    std::lock_guard lock(mutex_);
    listeners_.push_back(listener);
    return static_cast<int>(listeners_.size()) - 1;
}

BOOL CBankNotifier::RemoveListener(int index)
{
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(listeners_.size())) return FALSE;
    listeners_[static_cast<size_t>(index)] = nullptr;
    return TRUE;
}

int CBankNotifier::GetListenerCount() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(listeners_.size());
}

IBankListener* CBankNotifier::ListenerAt(int index) const
{
    std::lock_guard lock(mutex_);
    return listeners_[static_cast<size_t>(index)];
}

int CBankNotifier::Broadcast(UINT code, NotifyParam p1, NotifyParam p2)
{
    const int count = GetListenerCount();
    // Each slot is read when its turn comes (the array only grows, so the
    // index stays valid), so a listener removed meanwhile is not called.
    for (int index = 0; index < count; ++index) {
        if (IBankListener* listener = ListenerAt(index)) listener->OnNotify(code, p1, p2);
    }
    return count;
}
