#pragma once
// Parameters: the values the mixer's controls show and move (strip levels,
// pans, send amounts, effect parameters, meter readings).
//
// A parameter is a subject (observable.h): it tells its observers before and
// after each change. It can belong to a link group (link_group.h), which
// moves the other members by the same amount, and it can write each change
// through to a sink (IParamSink, implemented by the mixer's document) that
// forwards it to the engine; the four words of its ParamTag tell the sink
// what the value is.
//
// Two kinds: CWordParameter holds an unsigned 16-bit value (levels, pans,
// sends: 0..65535), CDoubleParameter a double (effect parameters in their own
// unit, meter readings in decibels). Both are set in two ways:
//   - SetValue(double), what the controls call: the word kind truncates the
//     double toward zero and clamps it into 0..65535; both then Assign.
//   - Assign(value): the change itself (SetWord / SetDouble, see below), then
//     the write-through to the sink unless the value came from the engine.
//
// Everything runs on the user-interface thread; there are no locks.

#include "controls/observable.h"

class CLinkGroup;
class CParameter;

// What a parameter means to its sink; the parameter never interprets it.
// The owner writes the tag when it binds the parameter to the sink.
struct ParamTag {
    WORD kind = 0;
    WORD index = 0;
    WORD control = 0;
    WORD sub = 0;
};
constexpr bool operator==(const ParamTag& a, const ParamTag& b)
{
    return a.kind == b.kind && a.index == b.index && a.control == b.control && a.sub == b.sub;
}

// Receives every write-through of the parameters bound to it.
class IParamSink {
  public:
    virtual ~IParamSink() = default;
    // The parameter after Assign (refused and unchanged values included:
    // Assign does not know the outcome) with the four words of its tag.
    virtual void OnParamChanged(CParameter* parameter, WORD kind, WORD index, WORD control, WORD sub);
};

// The periodic refresh (the main view's 20 ms timer) as the document sees it.
class ITimerTarget {
  public:
    virtual ~ITimerTarget() = default;
    virtual void OnTimer(int value);
};

// The value part shared by both kinds.
class CParameter : public CObservable {
  public:
    CParameter() = default;
    // Leaves the link group, then detaches every observer (Detached).
    ~CParameter() override;

    virtual double GetMin() const = 0;
    virtual double GetMax() const = 0;
    virtual double GetValue() const = 0;
    // The controls' way in; see the kinds.
    virtual void SetValue(double value) = 0;

    // With the range limit on, out-of-range values are refused (word kind)
    // or clamped (double kind). Off at construction.
    BOOL GetRangeLimit() const { return rangeLimit_; }
    void SetRangeLimit(BOOL on) { rangeLimit_ = on; }
    // While off, a change of this parameter does not move its link group.
    // On at construction.
    BOOL GetPropagate() const { return propagate_; }
    void SetPropagate(BOOL on) { propagate_ = on; }
    // While on, setting the current value again changes nothing (no
    // notification, no propagation); Assign still writes it through. On at
    // construction; the master meters switch it off to repaint on every tick.
    BOOL GetChangedOnly() const { return changedOnly_; }
    void SetChangedOnly(BOOL on) { changedOnly_ = on; }

    CLinkGroup* GetLinkGroup() const { return linkGroup_; }
    // With a link group and the propagate flag on: the group's PropagateDelta.
    void PropagateToLinkGroup(double oldValue, double newValue);

  private:
    friend class CLinkGroup;
    BOOL rangeLimit_ = FALSE;
    CLinkGroup* linkGroup_ = nullptr;
    BOOL propagate_ = TRUE;
    BOOL changedOnly_ = TRUE;
};

// The write-through part shared by both kinds.
class CParamBinding {
  public:
    virtual ~CParamBinding() = default;

    // The sink (not owned; null: no write-through) and the tag it is told.
    void SetSink(IParamSink* sink) { sink_ = sink; }
    IParamSink* GetSink() const { return sink_; }
    void SetTag(const ParamTag& tag) { tag_ = tag; }
    const ParamTag& GetTag() const { return tag_; }
    void Bind(IParamSink* sink, const ParamTag& tag)
    {
        sink_ = sink;
        tag_ = tag;
    }

    // While set, Assign does not call the sink: whoever applies a value that
    // came from the engine sets it around the change (AssignFromEngine does
    // exactly that), so that the engine's own change is not written back.
    BOOL GetFromEngine() const { return fromEngine_; }
    void SetFromEngine(BOOL fromEngine) { fromEngine_ = fromEngine; }

  protected:
    void WriteThrough(CParameter* parameter);

  private:
    IParamSink* sink_ = nullptr;
    ParamTag tag_;
    BOOL fromEngine_ = FALSE;
};

// An unsigned 16-bit parameter: levels, pans and send amounts.
class CWordParameter : public CParameter, public CParamBinding {
  public:
    CWordParameter() = default;

    double GetMin() const override { return minimum_; }
    double GetMax() const override { return maximum_; }
    double GetValue() const override { return value_; }
    WORD GetWord() const { return value_; }
    // The range the range limit checks; the owner sets it before switching
    // the limit on. Setting it changes neither the value nor the observers.
    void SetRange(WORD minimum, WORD maximum)
    {
        minimum_ = minimum;
        maximum_ = maximum;
    }

    // Truncates toward zero, clamps into 0..65535 (so a step past either end
    // stops at the end instead of wrapping round), then Assign. NaN is no
    // value: nothing happens.
    void SetValue(double value) override;
    // SetWord, then the write-through.
    virtual void Assign(WORD value);
    // Assign with the from-engine flag raised around it.
    void AssignFromEngine(WORD value);

    // The change itself: nothing when the value is the current one and
    // changed-only is on; refused (nothing) when the range limit is on and
    // the value lies outside minimum..maximum; otherwise BeforeChange, the
    // link group moved, the value stored, AfterChange.
    void SetWord(WORD value);

  private:
    WORD value_ = 0;
    WORD minimum_ = 0;
    WORD maximum_ = 0;
};

// A double parameter: effect parameters in their own unit, meter readings.
class CDoubleParameter : public CParameter, public CParamBinding {
  public:
    CDoubleParameter() = default;

    double GetMin() const override { return minimum_; }
    double GetMax() const override { return maximum_; }
    double GetValue() const override { return value_; }
    // Written directly by the owner (the effect parameter sets copy the
    // engine's range in); no notification, the value is not clamped.
    void SetRange(double minimum, double maximum)
    {
        minimum_ = minimum;
        maximum_ = maximum;
    }

    // Assign.
    void SetValue(double value) override;
    // SetDouble, then the write-through; NaN: nothing at all.
    virtual void Assign(double value);
    // Assign with the from-engine flag raised around it.
    void AssignFromEngine(double value);

    // The change itself: nothing when the value equals the current one
    // exactly and changed-only is on (tested before clamping); with the range
    // limit on the value is clamped into minimum..maximum; then
    // BeforeChange, the link group moved, the value stored, AfterChange.
    // NaN is no value: nothing happens.
    void SetDouble(double value);

  private:
    double value_ = 0.0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
};
