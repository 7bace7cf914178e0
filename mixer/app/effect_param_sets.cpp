/*
 * Each kind passes its engine parameter indices, its count of leading bound members and whether
 * GetParam answers. The base class copies the indices into a fixed array of eight. Members past
 * the bound count are left unbound, with their changed-only flag off.
 */
#include "mixer/app/effect_param_sets.h"

#include "mixer/app/param_tags.h"

#include "varimix/varimix_ids.h"

#include <cassert>

CEffectParamSet::CEffectParamSet(WORD effectId, std::initializer_list<WORD> memberParams, int boundMembers,
                                 bool answersGetParam)
    : effectId_(effectId), memberCount_(static_cast<int>(memberParams.size())), boundMembers_(boundMembers),
      answersGetParam_(answersGetParam)
{
    // Up to eight indices, and no more bound members than members. The assert checks this only in
    // debug builds; a longer list would overrun memberParams_.
    assert(memberParams.size() <= memberParams_.size() && boundMembers <= memberCount_);
    std::copy(memberParams.begin(), memberParams.end(), memberParams_.begin());
    // Unbound members are readings the timer refreshes: each one is news.
    for (int member = boundMembers_; member < memberCount_; ++member)
        members_[member].SetChangedOnly(FALSE);
}

CDoubleParameter* CEffectParamSet::GetParam(WORD parameterIndex)
{
    // The EQ sets pass false here, so the EQ panels must go through GetMember.
    if (!answersGetParam_) return nullptr;
    // A linear search over the bound members only. For distortion, GetParam(2) returns member 0.
    // For the compressor, indices 6 and 7 are never found.
    for (int member = 0; member < boundMembers_; ++member)
        if (memberParams_[member] == parameterIndex) return &members_[member];
    return nullptr;
}

CDoubleParameter* CEffectParamSet::GetMember(int member)
{
    return member >= 0 && member < memberCount_ ? &members_[member] : nullptr;
}

WORD CEffectParamSet::GetMemberParamIndex(int member) const
{
    return member >= 0 && member < memberCount_ ? memberParams_[member] : kTagUnused;
}

void CEffectParamSet::Bind(IParamSink* sink, WORD kind, WORD effectId)
{
    for (int member = 0; member < boundMembers_; ++member)
        members_[member].Bind(sink, ParamTag{kind, effectId, kTagUnused, memberParams_[member]});
}

void CEffectParamSet::SetValuesFromEngine(std::span<const double> values)
{
    // Takes the shorter of the two lengths: two values for the compressor's eight members set
    // members 0 and 1 only.
    const std::size_t count = std::min(values.size(), static_cast<std::size_t>(memberCount_));
    for (std::size_t member = 0; member < count; ++member)
        members_[member].AssignFromEngine(values[member]);
}

CReverbParamSet::CReverbParamSet() : CEffectParamSet(EffectReverb, {0, 1, 2, 3, 4, 5, 6}, 7, true) {}
CChorusParamSet::CChorusParamSet() : CEffectParamSet(EffectChorus, {0, 1, 2, 3, 6}, 5, true) {}
CFlangerParamSet::CFlangerParamSet() : CEffectParamSet(EffectFlanger, {0, 1, 2, 3, 6}, 5, true) {}
CStereoEchoParamSet::CStereoEchoParamSet() : CEffectParamSet(EffectStereoEcho, {0, 1, 2, 4}, 4, true) {}
CAutoWahParamSet::CAutoWahParamSet() : CEffectParamSet(EffectAutoWah, {0, 1, 2, 3, 4, 5, 6}, 7, true) {}
CPitchShifterParamSet::CPitchShifterParamSet() : CEffectParamSet(EffectPitchShifter, {0, 1, 2}, 3, true) {}
CDistortionParamSet::CDistortionParamSet() : CEffectParamSet(EffectDistortion, {2, 1, 0, 3, 4}, 5, true) {}
// Eight members, with only the first six bound; the last two are the meters.
CCompressorParamSet::CCompressorParamSet()
    : CEffectParamSet(EffectCompressor, {0, 1, 2, 3, 4, 5, 6, 7}, 6, true)
{
}
CShelvingEqParamSet::CShelvingEqParamSet(WORD effectId) : CEffectParamSet(effectId, {1, 2}, 2, false) {}
CParametricEqParamSet::CParametricEqParamSet(WORD effectId) : CEffectParamSet(effectId, {0, 1, 2}, 3, false)
{
}
