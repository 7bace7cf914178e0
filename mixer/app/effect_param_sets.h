#pragma once
// CEffectParamSet and its ten kinds: the parameters of one engine effect that
// the mixer's windows show (effect editor knobs and displays, the EQ insert
// panels, the compressor's meters). The document (CMixdeskDoc) creates one
// set per EffectId 0-15 at start-up, binds it to itself and reloads its values
// and ranges from the engine whenever the engine reports a new mixer or an
// effect snapshot; observers (controls) attach to the members. UI thread only.
//
// Members are CDoubleParameters in the effect's own units. Member i models
// one engine parameter index:
//
// | set                    | EffectId | members: engine parameter index      | GetParam answers |
// |------------------------|----------|--------------------------------------|------------------|
// | CReverbParamSet        | 0        | 0 1 2 3 4 5 6                        | all              |
// | CChorusParamSet        | 1        | 0 1 2 3 6 (4, 5 not modelled)        | all              |
// | CFlangerParamSet       | 2        | 0 1 2 3 6                            | all              |
// | CStereoEchoParamSet    | 3        | 0 1 2 4                              | all              |
// | CAutoWahParamSet       | 4        | 0 1 2 3 4 5 6                        | all              |
// | CPitchShifterParamSet  | 5        | 0 1 2                                | all              |
// | CDistortionParamSet    | 6        | 2 1 0 3 4 (member 0 is parameter 2)  | all              |
// | CCompressorParamSet    | 7        | 0 1 2 3 4 5, meters 6 7              | 0-5              |
// | CShelvingEqParamSet    | 8-11     | 1 2                                  | none             |
// | CParametricEqParamSet  | 12-15    | 0 1 2                                | none             |
//
// Bind writes sink and tag (kind, EffectId, 0xFFFF, parameter index) to every
// member but the compressor's two meters, which are never bound and have
// their changed-only flag cleared, so that every reading the 20 ms timer
// gives them reaches their observers (the compressor editor's peak meters).
// The EQ panels reach their members with GetMember(0..2), not GetParam.

#include "controls/parameter.h"

#include <array>
#include <initializer_list>
#include <span>

class CEffectParamSet {
  public:
    virtual ~CEffectParamSet() = default;
    CEffectParamSet(const CEffectParamSet&) = delete;
    CEffectParamSet& operator=(const CEffectParamSet&) = delete;

    // The member that models engine parameter `parameterIndex`; null when the
    // set does not model it or does not answer for it (see the table).
    virtual CDoubleParameter* GetParam(WORD parameterIndex);

    WORD GetEffectId() const { return effectId_; }
    int GetMemberCount() const { return memberCount_; }
    // Member `member` in member order; null outside the set.
    CDoubleParameter* GetMember(int member);
    // The engine parameter index that member models; 0xFFFF outside the set.
    WORD GetMemberParamIndex(int member) const;

    // Sink and tag (kind, effectId, 0xFFFF, parameter index) of every bound
    // member. The document passes kind 7 and the set's EffectId.
    void Bind(IParamSink* sink, WORD kind, WORD effectId);
    // One value per member in member order (extra values are ignored, missing
    // ones leave their member): each is assigned with the from-engine flag
    // raised, so its observers follow and nothing is written back.
    void SetValuesFromEngine(std::span<const double> values);

  protected:
    // boundMembers: how many of the first members are bound (and answered by
    // GetParam when answersGetParam).
    CEffectParamSet(WORD effectId, std::initializer_list<WORD> memberParams, int boundMembers,
                    bool answersGetParam);

  private:
    static constexpr int kMaxMembers = 8;
    WORD effectId_;
    int memberCount_ = 0;
    int boundMembers_ = 0;
    bool answersGetParam_ = true;
    std::array<WORD, kMaxMembers> memberParams_{};
    std::array<CDoubleParameter, kMaxMembers> members_;
};

class CReverbParamSet final : public CEffectParamSet {
  public:
    CReverbParamSet();
};
class CChorusParamSet final : public CEffectParamSet {
  public:
    CChorusParamSet();
};
class CFlangerParamSet final : public CEffectParamSet {
  public:
    CFlangerParamSet();
};
class CStereoEchoParamSet final : public CEffectParamSet {
  public:
    CStereoEchoParamSet();
};
class CAutoWahParamSet final : public CEffectParamSet {
  public:
    CAutoWahParamSet();
};
class CPitchShifterParamSet final : public CEffectParamSet {
  public:
    CPitchShifterParamSet();
};
class CDistortionParamSet final : public CEffectParamSet {
  public:
    CDistortionParamSet();
};
class CCompressorParamSet final : public CEffectParamSet {
  public:
    CCompressorParamSet();
    // The two meter members: "Input Meter" (parameter 6) and "Reduction
    // Meter" (parameter 7).
    static constexpr int kInputMeterMember = 6;
    static constexpr int kReductionMeterMember = 7;
};
// One per shelving EQ (EffectIds 8-11) and per parametric EQ (12-15).
class CShelvingEqParamSet final : public CEffectParamSet {
  public:
    explicit CShelvingEqParamSet(WORD effectId);
};
class CParametricEqParamSet final : public CEffectParamSet {
  public:
    explicit CParametricEqParamSet(WORD effectId);
};
