#pragma once
// Checks an applet's parameters against its parameter table, one row per
// parameter in creation order, in one call:
//
//     const FxParamRow kRows[] = {
//         // name, kind, min, max, step, default, output-only, a value, its text
//         {u"Decay Time", FxParamContinuous, 1.5, 30, 0.1, 8, 0, 30, u"30 seconds"},
//         {u"Peak", FxParamInteger, -186, 0, 1, -186, 1, -6, u"-6 dB"},
//     };
//     CheckParamTable(applet, kRows);   // applet: IFxApplet*, loaded
//
// For each row it checks, through IFxParam only: the name, the kind, min,
// max, step and default (VT_R8 for continuous parameters, VT_INT for the
// others), the output-only value, the help text "No help", FormatValue of the
// row's value, and that the parameter count equals the row count. Failures
// are reported as test failures naming the row; the call never stops early.
// The description exists once the applet is loaded (attach sets it).

#include "effects/framework/fxinterfaces.h"

#include <span>

struct FxParamRow {
    const WCHAR* name;
    FxParamType kind;
    double min;
    double max;
    double step;
    double defaultValue;
    LONG outputOnly;  // 0, or the value Init sets
    double textValue; // a value handed to FormatValue
    const WCHAR* text; // what FormatValue must give for it
};

void CheckParamTable(IFxApplet* applet, std::span<const FxParamRow> rows);

// The same for parameters already enumerated.
void CheckParamRow(IFxParam* param, const FxParamRow& row, std::size_t index);
