#pragma once
// A recording observer for tests of parameters, groups and the controls:
// every call of its three observer slots is logged in order with its
// arguments, and the subject's value at the time when it has one. The group
// limit it answers can be set.

#include "controls/observable.h"

#include <optional>
#include <string>
#include <vector>

class SpyObserver : public CObserver {
  public:
    enum class Slot { Notify, GroupDelta, LimitGroupDelta };

    struct Call {
        Slot slot = Slot::Notify;
        CObservable* subject = nullptr; // Notify
        ParamEvent event = ParamBeforeChange;
        void* extra = nullptr;
        double valueThen = 0.0;      // the subject's value when it is a parameter
        CObserver* source = nullptr; // GroupDelta, LimitGroupDelta
        int delta = 0;
        int groupFlag = 0;
    };

    // A name to tell spies apart in a shared log (see Transcript).
    explicit SpyObserver(std::string name = "spy", std::vector<std::string>* sharedLog = nullptr);

    void OnNotify(CObservable* subject, ParamEvent event, void* extra) override;
    void OnGroupDelta(CObserver* source, int delta, int groupFlag) override;
    int LimitGroupDelta(CObserver* source, int delta, int groupFlag) override;

    // The answer LimitGroupDelta gives from now on; unset: the delta itself.
    void AnswerLimit(std::optional<int> answer) { limitAnswer_ = answer; }

    const std::vector<Call>& Calls() const { return calls_; }
    // Only the events of the Notify calls, in order.
    std::vector<ParamEvent> Events() const;
    void Clear() { calls_.clear(); }
    const std::string& Name() const { return name_; }

  private:
    void Log(const Call& call);

    std::string name_;
    std::vector<std::string>* sharedLog_;
    std::vector<Call> calls_;
    std::optional<int> limitAnswer_;
};

// One line per call, e.g. "fader: notify 1 value 120" or
// "knob: group-delta +3 flag 1" (what the shared log of several spies holds).
std::string DescribeCall(const std::string& name, const SpyObserver::Call& call);
