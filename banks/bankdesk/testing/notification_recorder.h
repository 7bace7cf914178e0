#pragma once
// Records the bank manager's notifications as the listeners get them: one
// shared log, one RecordingListener per place in the broadcast order, so a
// test reads which listener got which code with which parameters, in order.
// A listener may be given a reaction (run after it is recorded) to add or
// remove listeners, broadcast again or throw in the middle of a broadcast.
// Safe to record from several threads (the MIDI input thread broadcasts).

#include "banks/bankdesk/model/bank_notifier.h"

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

struct RecordedNotification {
    std::string listener;
    UINT code = 0;
    NotifyParam p1 = 0;
    NotifyParam p2 = 0;
    bool operator==(const RecordedNotification&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RecordedNotification& n);

class NotificationLog {
  public:
    void Add(RecordedNotification entry);
    // Everything recorded since the last Take, in order (taken out).
    std::vector<RecordedNotification> Take();
    // Only the listeners' names, in order (taken out).
    std::vector<std::string> TakeListeners();

  private:
    std::mutex mutex_;
    std::vector<RecordedNotification> entries_;
};

class RecordingListener : public IBankListener {
  public:
    RecordingListener(NotificationLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    virtual ~RecordingListener() = default;

    // Runs after each recorded notification (in the broadcasting thread).
    std::function<void(UINT code, NotifyParam p1, NotifyParam p2)> reaction;

    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override;

  private:
    NotificationLog& log_;
    std::string name_;
};
