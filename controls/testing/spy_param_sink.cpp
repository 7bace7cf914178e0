/*
 * Records each parameter write-through, and adds its description to a shared log when one is
 * given.
 */
#include "controls/testing/spy_param_sink.h"

#include <cstdio>

void SpyParamSink::OnParamChanged(CParameter* parameter, WORD kind, WORD index, WORD control, WORD sub)
{
    // A null parameter is logged with value 0.
    Call call{parameter, ParamTag{kind, index, control, sub}, parameter ? parameter->GetValue() : 0.0};
    calls_.push_back(call);
    if (sharedLog_) sharedLog_->push_back(DescribeCall(call));
}

std::string DescribeCall(const SpyParamSink::Call& call)
{
    char line[120];
    std::snprintf(line, sizeof line, "sink: {%u,%u,%u,%u} value %g", call.tag.kind, call.tag.index,
                  call.tag.control, call.tag.sub, call.valueThen);
    return line;
}
