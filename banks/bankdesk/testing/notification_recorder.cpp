/*
 * Records notifications in a mutex-guarded log: a RecordingListener adds its name, code and both
 * parameters, then runs its optional reaction; Take returns and clears the entries, and
 * TakeListeners keeps only their names.
 */
#include "banks/bankdesk/testing/notification_recorder.h"

std::ostream& operator<<(std::ostream& out, const RecordedNotification& n)
{
    return out << n.listener << ": " << n.code << " (" << n.p1 << ", " << n.p2 << ")";
}

void NotificationLog::Add(RecordedNotification entry)
{
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

std::vector<RecordedNotification> NotificationLog::Take()
{
    std::lock_guard lock(mutex_);
    // exchange swaps the entries out under the lock, so an entry added during Take lands in the
    // next batch.
    return std::exchange(entries_, {});
}

std::vector<std::string> NotificationLog::TakeListeners()
{
    std::vector<std::string> names;
    for (RecordedNotification& entry : Take())
        names.push_back(std::move(entry.listener));
    return names;
}

int RecordingListener::OnNotify(UINT code, NotifyParam p1, NotifyParam p2)
{
    log_.Add({name_, code, p1, p2});
    // The reaction runs after Add has released the lock, so it may itself cause notifications that
    // are logged.
    if (reaction) reaction(code, p1, p2);
    // Returns 0 whatever the code or the reaction.
    return 0;
}
