/*
 * Sets the two kinds of parameter. SetValue turns the control's double into the kind's value and
 * calls Assign. Assign makes the change through SetWord or SetDouble, then writes it through to
 * the sink. AssignFromEngine wraps Assign in the from-engine flag. During a change, observers hear
 * BeforeChange, then the link group is moved while the old value is still stored, then
 * AfterChange.
 */
#include "controls/parameter.h"

#include "controls/link_group.h"

#include <cmath>

void IParamSink::OnParamChanged(CParameter*, WORD, WORD, WORD, WORD) {}

void ITimerTarget::OnTimer(int) {}

CParameter::~CParameter()
{
    // The group is left first, so it no longer lists a parameter that is being destroyed.
    if (linkGroup_) linkGroup_->Remove(this);
}

void CParameter::PropagateToLinkGroup(double oldValue, double newValue)
{
    if (linkGroup_ && propagate_) linkGroup_->PropagateDelta(this, oldValue, newValue);
}

void CParamBinding::WriteThrough(CParameter* parameter)
{
    // A value that came from the engine is not sent back to it.
    if (fromEngine_ || !sink_) return;
    sink_->OnParamChanged(parameter, tag_.kind, tag_.index, tag_.control, tag_.sub);
}

void CWordParameter::SetValue(double value)
{
    if (std::isnan(value)) return;
    // The clamp happens on the double, before the cast. For example, 12.9 becomes 12, -3.9
    // truncates to -3 and becomes 0, and 70000.7 becomes 65535.
    double whole = std::trunc(value);
    WORD word = whole <= 0.0 ? 0 : whole >= 65535.0 ? 65535 : static_cast<WORD>(whole);
    Assign(word);
}

void CWordParameter::Assign(WORD value)
{
    SetWord(value);
    WriteThrough(this);
}

void CWordParameter::AssignFromEngine(WORD value)
{
    // The previous flag is restored afterwards, so a call nested inside an outer from-engine scope
    // leaves the flag raised.
    BOOL was = GetFromEngine();
    SetFromEngine(TRUE);
    Assign(value);
    SetFromEngine(was);
}

void CWordParameter::SetWord(WORD value)
{
    if (value == value_ && GetChangedOnly()) return;
    if (GetRangeLimit() && (value < minimum_ || value > maximum_)) return;
    Notify(ParamBeforeChange);
    PropagateToLinkGroup(value_, value);
    value_ = value;
    Notify(ParamAfterChange);
}

void CDoubleParameter::SetValue(double value)
{
    Assign(value);
}

void CDoubleParameter::Assign(double value)
{
    if (std::isnan(value)) return;
    SetDouble(value);
    WriteThrough(this);
}

void CDoubleParameter::AssignFromEngine(double value)
{
    BOOL was = GetFromEngine();
    SetFromEngine(TRUE);
    Assign(value);
    SetFromEngine(was);
}

void CDoubleParameter::SetDouble(double value)
{
    if (std::isnan(value)) return;
    // The equality test comes before the clamp. With maximum 10 and value 10, setting 12 is not
    // equal, so it clamps to 10 and still notifies.
    if (value == value_ && GetChangedOnly()) return;
    if (GetRangeLimit()) {
        if (value < minimum_) value = minimum_;
        if (value > maximum_) value = maximum_;
    }
    Notify(ParamBeforeChange);
    PropagateToLinkGroup(value_, value);
    value_ = value;
    Notify(ParamAfterChange);
}
