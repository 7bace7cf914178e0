#pragma once
// IFxParam: one control of an applet, as the engine binds it by name and puts
// and reads its value. A dual interface: the IDispatch half has no type
// library on this platform (GetTypeInfoCount answers 1, the other dispatch
// calls TYPE_E_LIBNOTREGISTERED); nobody in the system calls through it.
//
// A parameter object answers IUnknown, IDispatch, IFxParam and
// IConnectionPointContainer. Its container holds one connection point, for
// IPropertyNotifySink: every accepted put calls OnChanged(DISPID_UNKNOWN) on
// each advised sink, in advise order, under the parameter's lock (a sink may
// put into the same parameter again from inside OnChanged).
//
// A parameter belongs to its applet, which forces its final release when the
// applet goes (see fxinterfaces.h): release it before you release the applet.

#include "platform/base/variant.h"
#include "platform/com/dispatch.h"

// The kind of a parameter, as get_Type reports it. These are the applets' own
// codes; the engine numbers kinds differently and maps them, never casts.
enum FxParamType : LONG {
    FxParamContinuous = 0, // VT_R8 values
    FxParamInteger = 1, // VT_INT values, from here on
    FxParamList = 2, // value = index of a named choice
    FxParamToggle = 3, // 0 or 1
    FxParamAction = 4, // putting a value performs an action
};

// The type library that the dual interface names; not part of this system.
inline constexpr GUID LIBID_FxAppletLib = MakeGuid("{D1BA0500-8769-11D1-B252-00A024D13CE1}");

// Every method returns an HRESULT and E_POINTER for a null out pointer. Out
// VARIANTs are written with their type and value only (not cleared first).
// Values travel as VT_R8 for continuous parameters and VT_INT (puts: VT_I4 or
// VT_INT) for the other kinds; a put or FormatValue of a numeric VARIANT of the
// other type is converted (a double truncated toward zero), any other type is
// refused with DISP_E_TYPEMISMATCH.
struct IFxParam : IDispatch {
    static constexpr IID iid = MakeGuid("{0F0736C0-8766-11D1-B252-00A024D13CE1}");

    // A new BSTR of the name (the engine finds parameters by it); caller frees.
    virtual HRESULT get_Name(BSTR* name) = 0;
    // A new BSTR of the help text ("No help").
    virtual HRESULT get_Help(BSTR* help) = 0;
    // FxParamType.
    virtual HRESULT get_Type(LONG* type) = 0;
    // Range, step and default as set when the owner loaded; the step is only
    // reported, puts are not rounded to it.
    virtual HRESULT get_Default(VARIANT* value) = 0;
    virtual HRESULT get_Max(VARIANT* value) = 0;
    virtual HRESULT get_Min(VARIANT* value) = 0;
    virtual HRESULT get_Step(VARIANT* value) = 0;
    // The current value, read under the parameter's lock.
    virtual HRESULT get_Value(VARIANT* value) = 0;
    // Clamps the value to [min, max] (NaN becomes min), writes it to the DSP
    // and notifies every advised sink, also when the value did not change.
    // S_OK; E_FAIL while the owner has no program loaded; S_FALSE for an
    // output-only parameter. Both refusals change nothing. A failing DSP write
    // is not reported.
    virtual HRESULT put_Value(VARIANT value) = 0;
    // A new BSTR of the current value's text.
    virtual HRESULT get_ValueText(BSTR* text) = 0;
    // 0 when puts are accepted; any other value refuses them (meters use 1).
    virtual HRESULT get_OutputOnly(LONG* outputOnly) = 0;
    // A new BSTR of the text of any value, without a range check.
    virtual HRESULT FormatValue(VARIANT value, BSTR* text) = 0;

protected:
    ~IFxParam() = default;
};
