/*
 * Implements the interface-only test helpers. Enumerators are drained through a clone into vectors
 * of owning pointers. Texts returned as BSTRs are copied into WStrings and freed. Values cross as
 * VARIANTs whose type follows the parameter's kind, and lookups walk a freshly drained vector each
 * time. AdvisedSink attaches a recording sink to a parameter's property-notify connection point
 * for the sink object's lifetime.
 */
#include "effects/framework/testing/fxtest_util.h"

#include "effects/framework/testing/recording_sink.h"

#include <cmath>
#include <limits>

namespace fxtest {

namespace {

template <class IEnum, class I>
std::vector<ComPtr<I>> Drain(IEnum* source)
{
    std::vector<ComPtr<I>> items;
    if (!source) return items;
    ComPtr<IEnum> e;
    // Cloning and resetting starts from the first item without moving the source enumerator's
    // position.
    if (FAILED(source->Clone(e.Receive()))) return items;
    e->Reset();
    for (;;) {
        I* item = nullptr;
        ULONG fetched = 0;
        // Any result but S_OK, including S_FALSE at the end, or a count other than one ends the
        // drain.
        if (e->Next(1, &item, &fetched) != S_OK || fetched != 1) break;
        // Next hands out a reference, and Adopt takes it over.
        items.push_back(ComPtr<I>::Adopt(item));
    }
    return items;
}

WString TakeBstr(BSTR text)
{
    WString result(BstrView(text));
    // The BSTR belongs to the caller, so it is freed once copied.
    SysFreeString(text);
    return result;
}

VARIANT MakeArgument(IFxParam* param, double value)
{
    VARIANT v{};
    if (Kind(param) == FxParamContinuous) {
        v.vt = VT_R8;
        v.dblVal = value;
    } else {
        v.vt = VT_I4;
        // Truncation goes toward zero: 2.9 becomes 2 and -2.9 becomes -2.
        v.lVal = static_cast<LONG>(std::trunc(value));
    }
    return v;
}

} // namespace

std::vector<ComPtr<IFxParam>> Params(IFxApplet* applet)
{
    ComPtr<IEnumFxParams> e;
    if (!applet || FAILED(applet->EnumParams(e.Receive()))) return {};
    return Drain<IEnumFxParams, IFxParam>(e.Get());
}

std::vector<ComPtr<IFxPort>> Ports(IFxApplet* applet)
{
    ComPtr<IEnumFxPorts> e;
    if (!applet || FAILED(applet->EnumPorts(e.Receive()))) return {};
    return Drain<IEnumFxPorts, IFxPort>(e.Get());
}

ComPtr<IFxParam> FindParam(IFxApplet* applet, WStringView name)
{
    for (ComPtr<IFxParam>& p : Params(applet))
        if (Name(p.Get()) == name) return p;
    return nullptr;
}

ComPtr<IFxPort> FindPort(IFxApplet* applet, FxPortDirection direction, WORD number)
{
    for (ComPtr<IFxPort>& p : Ports(applet)) {
        DWORD d = 0;
        WORD n = 0;
        // A port whose getters fail is skipped instead of ending the search.
        if (SUCCEEDED(p->GetDirection(&d)) && SUCCEEDED(p->GetNumber(&n)) && d == direction && n == number) return p;
    }
    return nullptr;
}

WString Name(IFxParam* param)
{
    BSTR text = nullptr;
    // A failing getter yields a marker text, which a comparison with the expected name then shows
    // in its message.
    if (FAILED(param->get_Name(&text))) return u"<get_Name failed>";
    return TakeBstr(text);
}

WString Help(IFxParam* param)
{
    BSTR text = nullptr;
    if (FAILED(param->get_Help(&text))) return u"<get_Help failed>";
    return TakeBstr(text);
}

WString ValueText(IFxParam* param)
{
    BSTR text = nullptr;
    if (FAILED(param->get_ValueText(&text))) return u"<get_ValueText failed>";
    return TakeBstr(text);
}

FxParamType Kind(IFxParam* param)
{
    LONG kind = -1;
    param->get_Type(&kind);
    return static_cast<FxParamType>(kind);
}

WString FormatValue(IFxParam* param, double value)
{
    BSTR text = nullptr;
    if (FAILED(param->FormatValue(MakeArgument(param, value), &text))) return u"<FormatValue failed>";
    return TakeBstr(text);
}

HRESULT Put(IFxParam* param, double value) { return param->put_Value(MakeArgument(param, value)); }

double Value(IFxParam* param)
{
    VARIANT v{};
    if (FAILED(param->get_Value(&v))) return std::numeric_limits<double>::quiet_NaN();
    if (v.vt == VT_R8) return v.dblVal;
    if (v.vt == VT_INT) return v.intVal;
    return std::numeric_limits<double>::quiet_NaN();
}

WString PortName(IFxPort* port)
{
    FxPortInfo info{};
    if (FAILED(port->GetInfo(&info))) return u"<GetInfo failed>";
    // GetInfo hands out a reference on the owner; it is dropped here because only the name is
    // wanted.
    if (info.owner) info.owner->Release();
    return WString(info.name);
}

IFxApplet* PortOwner(IFxPort* port)
{
    FxPortInfo info{};
    if (FAILED(port->GetInfo(&info))) return nullptr;
    if (info.owner) info.owner->Release();
    return info.owner;
}

std::vector<ComPtr<IFxPort>> Connections(IFxPort* port)
{
    ComPtr<IEnumFxPorts> e;
    if (FAILED(port->EnumConnections(e.Receive()))) return {};
    return Drain<IEnumFxPorts, IFxPort>(e.Get());
}

FxAppletInfo Info(IFxApplet* applet)
{
    FxAppletInfo info{};
    applet->GetInfo(&info);
    return info;
}

AdvisedSink::AdvisedSink(IFxParam* param)
{
    ComPtr<IConnectionPointContainer> container;
    // Each failed step returns early with cookie_ still 0, so ok() reports false.
    if (FAILED(param->QueryInterface(IConnectionPointContainer::iid, container.ReceiveVoid()))) return;
    if (FAILED(container->FindConnectionPoint(IPropertyNotifySink::iid, point_.Receive()))) return;
    if (FAILED(CreateComInstance(&sink_))) return;
    DWORD cookie = 0;
    if (SUCCEEDED(point_->Advise(static_cast<IPropertyNotifySink*>(sink_), &cookie))) cookie_ = cookie;
}

AdvisedSink::~AdvisedSink()
{
    Unadvise();
    // The sink's one reference from CreateComInstance is dropped only after it has been unadvised.
    if (sink_) sink_->InternalRelease();
}

HRESULT AdvisedSink::Unadvise()
{
    if (!cookie_ || !point_) return S_FALSE;
    HRESULT hr = point_->Unadvise(cookie_);
    // Clearing both makes any later call, including the destructor's, return S_FALSE.
    cookie_ = 0;
    point_ = nullptr;
    return hr;
}

} // namespace fxtest
