#include "mixer/app/strip_param_set.h"

namespace {

constexpr WORD kUnused = 0xFFFF;
constexpr WORD kControlLevel = 0;
constexpr WORD kControlPan = 1;
constexpr WORD kControlAuxSend = 4;

} // namespace

void CStripParamSet::Bind(IParamSink* sink, WORD type, WORD index)
{
    for (WORD send = 0; send < 2; ++send)
        auxSends_[send].Bind(sink, ParamTag{type, index, kControlAuxSend, send});
    pan_.Bind(sink, ParamTag{type, index, kControlPan, kUnused});
    level_.Bind(sink, ParamTag{type, index, kControlLevel, kUnused});
    SetType(type);
    SetIndex(index);
}

void CStripParamSet::SetIndex(WORD index)
{
    index_ = index;
    for (CWordParameter* parameter : {&auxSends_[0], &auxSends_[1], &pan_, &level_}) {
        ParamTag tag = parameter->GetTag();
        tag.index = index;
        parameter->SetTag(tag);
    }
}
