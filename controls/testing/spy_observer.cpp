/*
 * Records each observer call as a Call, in order. When a shared log is given, it also appends a
 * one-line description, so several spies interleave in one transcript. Clear empties only the
 * spy's own list, not the shared log.
 */
#include "controls/testing/spy_observer.h"

#include "controls/parameter.h"

#include <cstdio>

SpyObserver::SpyObserver(std::string name, std::vector<std::string>* sharedLog)
    : name_(std::move(name)), sharedLog_(sharedLog)
{
}

void SpyObserver::Log(const Call& call)
{
    calls_.push_back(call);
    if (sharedLog_) sharedLog_->push_back(DescribeCall(name_, call));
}

void SpyObserver::OnNotify(CObservable* subject, ParamEvent event, void* extra)
{
    Call call;
    call.slot = Slot::Notify;
    call.subject = subject;
    call.event = event;
    call.extra = extra;
    // For subjects that are not parameters, valueThen stays 0.
    if (auto* parameter = dynamic_cast<CParameter*>(subject)) call.valueThen = parameter->GetValue();
    Log(call);
}

void SpyObserver::OnGroupDelta(CObserver* source, int delta, int groupFlag)
{
    Call call;
    call.slot = Slot::GroupDelta;
    call.source = source;
    call.delta = delta;
    call.groupFlag = groupFlag;
    Log(call);
}

int SpyObserver::LimitGroupDelta(CObserver* source, int delta, int groupFlag)
{
    Call call;
    call.slot = Slot::LimitGroupDelta;
    call.source = source;
    call.delta = delta;
    call.groupFlag = groupFlag;
    Log(call);
    // Passes the delta through unchanged unless an answer has been set.
    return limitAnswer_ ? *limitAnswer_ : delta;
}

std::vector<ParamEvent> SpyObserver::Events() const
{
    std::vector<ParamEvent> events;
    for (const Call& call : calls_)
        if (call.slot == Slot::Notify) events.push_back(call.event);
    return events;
}

std::string DescribeCall(const std::string& name, const SpyObserver::Call& call)
{
    // snprintf cuts lines longer than 159 characters.
    char line[160];
    switch (call.slot) {
    case SpyObserver::Slot::Notify:
        std::snprintf(line, sizeof line, "%s: notify %d value %g", name.c_str(), static_cast<int>(call.event),
                      call.valueThen);
        break;
    case SpyObserver::Slot::GroupDelta:
        std::snprintf(line, sizeof line, "%s: group-delta %+d flag %d", name.c_str(), call.delta,
                      call.groupFlag);
        break;
    case SpyObserver::Slot::LimitGroupDelta:
        std::snprintf(line, sizeof line, "%s: limit %+d flag %d", name.c_str(), call.delta, call.groupFlag);
        break;
    }
    return line;
}
