#pragma once
// The observer part a control embeds (observable.h): it hands the three
// observer slots to the control's OnParamEvent, OnGroupDelta and
// LimitGroupDelta, so that a control, which is a window, keeps the name
// OnNotify for window notifications.

#include "controls/observable.h"
#include "controls/parameter.h"

template <class Control> class CControlObserver : public CObserver {
  public:
    explicit CControlObserver(Control& control) : control_(control) {}

    void OnNotify(CObservable* subject, ParamEvent event, void* extra) override
    {
        control_.OnParamEvent(subject, event, extra);
    }
    void OnGroupDelta(CObserver* source, int delta, int groupFlag) override
    {
        control_.OnGroupDelta(source, delta, groupFlag);
    }
    int LimitGroupDelta(CObserver* source, int delta, int groupFlag) override
    {
        return control_.LimitGroupDelta(source, delta, groupFlag);
    }

    // The parameter it is attached to; null when unbound (or attached to a
    // subject that is no parameter).
    CParameter* Parameter() const { return dynamic_cast<CParameter*>(GetSubject()); }

  private:
    Control& control_;
};

// Sets a parameter from a control without telling that control: its
// observer leaves the list silently for the change and comes back at the end
// (so every other observer is told, and the control does not redraw from
// the value it just wrote).
inline void SetValueQuietly(CParameter* parameter, CObserver* observer, double value)
{
    parameter->RemoveSilently(observer);
    parameter->SetValue(value);
    parameter->AddSilently(observer);
}
