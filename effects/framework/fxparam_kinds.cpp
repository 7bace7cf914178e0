/*
 * Implements the five parameter kinds on top of CFxParam. File-local helpers turn an incoming
 * VARIANT into a double or an INT and write out VARIANTs, type codes and BSTRs. The continuous and
 * integer classes hold range, step, default and value, and run the put path: type check, lock,
 * program and output-only checks, clamp, store, DSP write, change event. The list, toggle and
 * action kinds override only the reported type and the value text. Value, SetValueDirect, Describe
 * and Reset all take the parameter lock, so a put and the applet's own bookkeeping never
 * interleave on the value.
 */
#include "effects/framework/fxparam_kinds.h"

#include "effects/framework/dsp_convert.h"

#include <cmath>
#include <new>

namespace {

// The number a put or FormatValue carries. Continuous parameters read VT_R8
// and the integer kinds VT_I4 or VT_INT; the other numeric type is converted
// (a double truncated toward zero, NaN as 0, saturated), anything else is refused.
bool ReadDouble(const VARIANT& v, double& out)
{
    // VT_I4 and VT_INT convert exactly, since every 32-bit integer fits in a double.
    switch (v.vt) {
    case VT_R8: out = v.dblVal; return true;
    case VT_I4: out = v.lVal; return true;
    case VT_INT: out = v.intVal; return true;
    default: return false;
    }
}

bool ReadInt(const VARIANT& v, INT& out)
{
    switch (v.vt) {
    case VT_I4: out = v.lVal; return true;
    case VT_INT: out = v.intVal; return true;
    case VT_R8: out = TruncateToLong(v.dblVal); return true;
    default: return false;
    }
}

HRESULT WriteDouble(VARIANT* out, double value)
{
    if (!out) return E_POINTER;
    out->vt = VT_R8;
    out->dblVal = value;
    return S_OK;
}

HRESULT WriteInt(VARIANT* out, INT value)
{
    if (!out) return E_POINTER;
    out->vt = VT_INT;
    out->intVal = value;
    return S_OK;
}

HRESULT WriteType(LONG* out, FxParamType type)
{
    if (!out) return E_POINTER;
    *out = type;
    return S_OK;
}

// Runs a text function (which may allocate) and hands its result out as a BSTR.
template <class MakeText>
HRESULT TextOut(BSTR* out, MakeText makeText)
{
    // Nulling *out first means a bad_alloc from the text function leaves the caller a null BSTR.
    // Only bad_alloc is turned into an HRESULT.
    if (!out) return E_POINTER;
    *out = nullptr;
    try {
        return CFxParam::TextToBstr(makeText(), out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

} // namespace

HRESULT CContinuousParam::get_Type(LONG* type) { return WriteType(type, FxParamContinuous); }
HRESULT CContinuousParam::get_Default(VARIANT* value) { return WriteDouble(value, default_); }
HRESULT CContinuousParam::get_Max(VARIANT* value) { return WriteDouble(value, max_); }
HRESULT CContinuousParam::get_Min(VARIANT* value) { return WriteDouble(value, min_); }
HRESULT CContinuousParam::get_Step(VARIANT* value) { return WriteDouble(value, step_); }
HRESULT CContinuousParam::get_Value(VARIANT* value) { return WriteDouble(value, Value()); }

HRESULT CContinuousParam::put_Value(VARIANT value)
{
    double v = 0;
    if (!ReadDouble(value, v)) return DISP_E_TYPEMISMATCH;
    auto hold = LockObject();
    // The program check comes before the output-only check, so an output-only parameter of an
    // unloaded applet answers E_FAIL, not S_FALSE.
    if (!Program()) return E_FAIL;
    if (OutputOnly() != 0) return S_FALSE;
    // A NaN compares unordered with everything and is stored as the minimum.
    if (std::isnan(v) || v < min_) v = min_;
    // With the range 1.5 to 30, a put of 45 stores 30 and a put of 0 stores 1.5. If min exceeds
    // max, both tests fire and every put ends at max.
    if (v > max_) v = max_;
    value_ = v;
    // value_ is stored before the DSP write and the event, so a sink reading get_Value inside
    // OnChanged sees the new value.
    WriteToDsp(v);
    FireChanged();
    return S_OK;
}

HRESULT CContinuousParam::get_ValueText(BSTR* text)
{
    return TextOut(text, [&] { return ValueToText(Value()); });
}

// Nothing is clamped here: on a 1.5 to 30 parameter, FormatValue of 100 formats 100.
HRESULT CContinuousParam::FormatValue(VARIANT value, BSTR* text)
{
    if (!text) return E_POINTER;
    double v = 0;
    if (!ReadDouble(value, v)) {
        *text = nullptr;
        return DISP_E_TYPEMISMATCH;
    }
    return TextOut(text, [&] { return ValueToText(v); });
}

double CContinuousParam::Value() const
{
    auto hold = LockObject();
    return value_;
}

void CContinuousParam::SetValueDirect(double value)
{
    auto hold = LockObject();
    value_ = value;
}

void CContinuousParam::Describe(const WCHAR* name, double min, double max, double step, double defaultValue,
                                LONG outputOnly)
{
    auto hold = LockObject();
    SetName(name);
    SetHelp(kNoHelpText);
    SetOutputOnly(outputOnly);
    max_ = max;
    min_ = min;
    step_ = step;
    default_ = defaultValue;
    value_ = defaultValue;
}

HRESULT CContinuousParam::WriteToDsp(double) { return S_OK; }

WString CContinuousParam::ValueToText(double) { return kUnimplementedText; }

// Without a program, as at Prepare time, only value_ is reset. An output-only meter is never
// written, only restored to its default.
HRESULT CContinuousParam::Reset()
{
    auto hold = LockObject();
    if (OutputOnly() == 0 && Program()) WriteToDsp(default_);
    value_ = default_;
    return S_OK;
}

HRESULT CIntegerParam::get_Type(LONG* type) { return WriteType(type, FxParamInteger); }
HRESULT CIntegerParam::get_Default(VARIANT* value) { return WriteInt(value, default_); }
HRESULT CIntegerParam::get_Max(VARIANT* value) { return WriteInt(value, max_); }
HRESULT CIntegerParam::get_Min(VARIANT* value) { return WriteInt(value, min_); }
HRESULT CIntegerParam::get_Step(VARIANT* value) { return WriteInt(value, step_); }
HRESULT CIntegerParam::get_Value(VARIANT* value) { return WriteInt(value, Value()); }

HRESULT CIntegerParam::put_Value(VARIANT value)
{
    INT v = 0;
    if (!ReadInt(value, v)) return DISP_E_TYPEMISMATCH;
    auto hold = LockObject();
    if (!Program()) return E_FAIL;
    if (OutputOnly() != 0) return S_FALSE;
    // With the range 0 to 3, a VT_R8 put of 7.8 reads as 7 and stores 3, and a VT_I4 put of -2
    // stores 0.
    if (v < min_) v = min_;
    if (v > max_) v = max_;
    value_ = v;
    WriteToDsp(v);
    FireChanged();
    return S_OK;
}

HRESULT CIntegerParam::get_ValueText(BSTR* text)
{
    return TextOut(text, [&] { return ValueToText(Value()); });
}

HRESULT CIntegerParam::FormatValue(VARIANT value, BSTR* text)
{
    if (!text) return E_POINTER;
    INT v = 0;
    if (!ReadInt(value, v)) {
        *text = nullptr;
        return DISP_E_TYPEMISMATCH;
    }
    return TextOut(text, [&] { return ValueToText(v); });
}

INT CIntegerParam::Value() const
{
    auto hold = LockObject();
    return value_;
}

void CIntegerParam::SetValueDirect(INT value)
{
    auto hold = LockObject();
    value_ = value;
}

void CIntegerParam::Describe(const WCHAR* name, INT min, INT max, INT step, INT defaultValue, LONG outputOnly)
{
    auto hold = LockObject();
    SetName(name);
    SetHelp(kNoHelpText);
    SetOutputOnly(outputOnly);
    max_ = max;
    min_ = min;
    step_ = step;
    default_ = defaultValue;
    value_ = defaultValue;
}

HRESULT CIntegerParam::WriteToDsp(INT) { return S_OK; }

WString CIntegerParam::ValueToText(INT) { return kUnimplementedText; }

HRESULT CIntegerParam::Reset()
{
    auto hold = LockObject();
    if (OutputOnly() == 0 && Program()) WriteToDsp(default_);
    value_ = default_;
    return S_OK;
}

HRESULT CListParam::get_Type(LONG* type) { return WriteType(type, FxParamList); }

WString CListParam::ChoiceText(std::span<const WCHAR* const> choices, INT value)
{
    // The negative test comes first because casting -1 to size_t gives a huge index. With four
    // choices, both 4 and -1 give an empty text, as does a null entry.
    if (value < 0 || static_cast<std::size_t>(value) >= choices.size()) return WString();
    const WCHAR* text = choices[static_cast<std::size_t>(value)];
    return text ? WString(text) : WString();
}

WString CListParam::ValueToText(INT value)
{
    // hasChoices_ tells "never set" apart from an empty span. With an empty list set, every value
    // gives an empty text rather than "Unimplemented".
    if (!hasChoices_) return CIntegerParam::ValueToText(value);
    return ChoiceText(choices_, value);
}

HRESULT CToggleParam::get_Type(LONG* type) { return WriteType(type, FxParamToggle); }

WString CToggleParam::ValueToText(INT value)
{
    // Both texts must be set for either to be used. With Unmuted and Muted, a value of 2 or -1
    // shows Muted.
    if (!offText_ || !onText_) return CIntegerParam::ValueToText(value);
    return value != 0 ? onText_ : offText_;
}

// The put path comes from CIntegerParam, so WriteToDsp runs on every accepted put, even one
// repeating the same value. When the parameter is writable and a program is set, Reset at attach
// also calls WriteToDsp with the default.
HRESULT CActionParam::get_Type(LONG* type) { return WriteType(type, FxParamAction); }
