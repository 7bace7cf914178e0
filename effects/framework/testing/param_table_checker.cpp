/*
 * Checks an applet's parameters against a table of expected rows with gtest assertions.
 * CheckParamTable drains the parameters in enumeration order and checks their count. It then
 * compares each parameter with the row at the same index, up to the shorter of the two lists.
 * CheckParamRow reads the name, help, kind, range, step, default, output-only value and one
 * formatted value, tagging each failure with the row index and name.
 */
#include "effects/framework/testing/param_table_checker.h"

#include "effects/framework/testing/fxtest_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A VARIANT getter's value as a double, checking the type the kind demands.
void ExpectNumber(IFxParam* param, HRESULT (IFxParam::*get)(VARIANT*), bool continuous, double expected,
                  const char* what, const std::string& where)
{
    VARIANT v{};
    // get is a member pointer, so one routine serves get_Min, get_Max, get_Step and get_Default.
    HRESULT hr = (param->*get)(&v);
    EXPECT_EQ(S_OK, hr) << where << ": " << what;
    if (continuous) {
        // A failed ASSERT returns only from this helper: it skips the value check for this getter,
        // and CheckParamRow goes on with the next one.
        ASSERT_EQ(VT_R8, v.vt) << where << ": " << what << " must be VT_R8";
        EXPECT_DOUBLE_EQ(expected, v.dblVal) << where << ": " << what;
    } else {
        ASSERT_EQ(VT_INT, v.vt) << where << ": " << what << " must be VT_INT";
        // The expected double is converted to INT, so a row value of 1.9 is compared as 1.
        EXPECT_EQ(static_cast<INT>(expected), v.intVal) << where << ": " << what;
    }
}

} // namespace

void CheckParamRow(IFxParam* param, const FxParamRow& row, std::size_t index)
{
    const std::string where = "row " + std::to_string(index) + " (" + WideToUtf8(row.name) + ")";
    // A null parameter ends the checks of this row only.
    ASSERT_NE(nullptr, param) << where;
    EXPECT_EQ(WideToUtf8(row.name), WideToUtf8(fxtest::Name(param))) << where << ": name";
    EXPECT_EQ("No help", WideToUtf8(fxtest::Help(param))) << where << ": help";

    LONG kind = -1;
    EXPECT_EQ(S_OK, param->get_Type(&kind)) << where;
    EXPECT_EQ(row.kind, kind) << where << ": kind";
    const bool continuous = row.kind == FxParamContinuous;
    ExpectNumber(param, &IFxParam::get_Min, continuous, row.min, "min", where);
    ExpectNumber(param, &IFxParam::get_Max, continuous, row.max, "max", where);
    ExpectNumber(param, &IFxParam::get_Step, continuous, row.step, "step", where);
    ExpectNumber(param, &IFxParam::get_Default, continuous, row.defaultValue, "default", where);

    LONG outputOnly = -1;
    EXPECT_EQ(S_OK, param->get_OutputOnly(&outputOnly)) << where;
    EXPECT_EQ(row.outputOnly, outputOnly) << where << ": output-only";

    EXPECT_EQ(WideToUtf8(row.text), WideToUtf8(fxtest::FormatValue(param, row.textValue)))
        << where << ": text of " << row.textValue;
}

void CheckParamTable(IFxApplet* applet, std::span<const FxParamRow> rows)
{
    ASSERT_NE(nullptr, applet);
    std::vector<ComPtr<IFxParam>> params = fxtest::Params(applet);
    EXPECT_EQ(rows.size(), params.size()) << "parameter count";
    // With 5 rows and 4 parameters, rows 0 to 3 are checked, and the count mismatch is the only
    // report covering row 4.
    for (std::size_t i = 0; i < rows.size() && i < params.size(); ++i) CheckParamRow(params[i].Get(), rows[i], i);
}
