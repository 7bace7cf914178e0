/*
 * Tags the strip's four parameters for the document sink. SetIndex later changes only the index
 * word of each tag, reading the current tag back so that the kind, control and sub words Bind
 * wrote stay.
 */
#include "mixer/app/strip_param_set.h"

#include "mixer/app/param_tags.h"

void CStripParamSet::Bind(IParamSink* sink, WORD type, WORD index)
{
    for (WORD send = 0; send < 2; ++send)
        auxSends_[send].Bind(sink, ParamTag{type, index, kTagControlAuxSend, send});
    pan_.Bind(sink, ParamTag{type, index, kTagControlPan, kTagUnused});
    level_.Bind(sink, ParamTag{type, index, kTagControlLevel, kTagUnused});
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
