#pragma once
// Small helpers for tests of applets, through the published interfaces only:
// parameters and ports as vectors, lookups by name, puts and reads of values
// as doubles (VT_R8 for continuous parameters, VT_I4 for the other kinds, as
// the engine passes them), texts as WString.

#include "effects/framework/fxinterfaces.h"

#include <vector>

namespace fxtest {

// Every parameter / port of the applet in enumeration order (a fresh clone of
// the applet's enumerator, so the applet's own one is not moved).
std::vector<ComPtr<IFxParam>> Params(IFxApplet* applet);
std::vector<ComPtr<IFxPort>> Ports(IFxApplet* applet);

// The parameter with this name, or null.
ComPtr<IFxParam> FindParam(IFxApplet* applet, WStringView name);
// The port with this direction and number, or null.
ComPtr<IFxPort> FindPort(IFxApplet* applet, FxPortDirection direction, WORD number);

WString Name(IFxParam* param);
WString Help(IFxParam* param);
WString ValueText(IFxParam* param);
FxParamType Kind(IFxParam* param);

// FormatValue / put_Value with the VARIANT type the parameter's kind takes
// (an integer kind gets the value truncated toward zero).
WString FormatValue(IFxParam* param, double value);
HRESULT Put(IFxParam* param, double value);
// get_Value as a double (VT_R8 or VT_INT); NaN for any other type.
double Value(IFxParam* param);

// A port's name, direction and owner (the owner's reference is released).
WString PortName(IFxPort* port);
IFxApplet* PortOwner(IFxPort* port);
// The peers of a port, in connection order.
std::vector<ComPtr<IFxPort>> Connections(IFxPort* port);

// The applet's info record.
FxAppletInfo Info(IFxApplet* applet);

} // namespace fxtest
