#pragma once
// CMixerApplet: the DSP's 24-channel mixer ("Zarn Mixer", "24 Channel Mixer").
//
// One program takes 32 mono inputs (MIDI synth with its reverb and chorus
// sends, wave, four analog and two digital inputs, five effect returns, four
// aux returns) and makes the main mix, four aux sends and the record mix. Its
// nineteen strips each have level, mute, balance and two aux sends as far as
// they apply to the strip's kind (mixer_strips.h).
//
// A parameter holds one value, so the applet exposes three master parameters,
// "Strip Selection" and one set of seven strip parameters ("Level", "Mute",
// "Balance", "Send 1 Assign", "Send 2 Assign", "Send 1 Level", "Send 2 Level")
// that show and change the selected strip; it keeps every strip's values
// itself. The engine creates one instance and drives it by putting "Strip
// Selection" and then one strip parameter. A strip parameter that does not
// apply to the selected strip is output-only (3) and refuses puts.
//
// Aux-send routing rewrites operands of the running program
// (mixer_send_chains.h).
//
// Threading: the strip table, the master levels and the chains change only
// from parameter puts (under the putting parameter's lock) and from the hooks
// (under the applet lock). The system makes all of these calls on the engine
// server's one thread, which is what keeps the shared tables consistent.

#include "effects/framework/fxprogram_applet.h"
#include "effects/mixer/mixer_program.h"
#include "effects/mixer/mixer_send_chains.h"

// One strip's stored values. Every strip starts with the parameter defaults:
// level 1, centre balance, unmuted, send 1 on "Aux Send 1" and send 2 on
// "Aux Send 2", both at level 0.
struct MixerStripState {
    double level = 1;
    double balance = 0;
    INT mute = 0;
    std::array<double, kMixerSendCount> sendLevel{0, 0};
};

class CMixerApplet : public CFxProgramApplet<&MixerProgram> {
  public:
    // The parameters' DSP writes. `program` is the putting parameter's program
    // interface; values arrive clamped to the parameter's range.
    void SetMasterLevel(IFxProgram& program, bool right, double level);
    void SetMasterMute(IFxProgram& program, INT mute);
    // Makes `strip` the selected strip: its stored values go into the seven
    // strip parameters (no DSP write), their output-only fields follow the
    // strip's kind, and each announces a change in parameter order.
    void SelectStrip(INT strip);
    void SetLevel(IFxProgram& program, double level);
    void SetMute(IFxProgram& program, INT mute);
    void SetBalance(IFxProgram& program, double balance);
    // send: 0 for "Send 1", 1 for "Send 2".
    void SetSendAssign(IFxProgram& program, int send, INT bus);
    void SetSendLevel(IFxProgram& program, int send, double level);

    // The output-only value a strip parameter takes for the selected strip:
    // 0 when it applies, 3 otherwise.
    LONG StripParamOutputOnly(MixerStripParam param) const;

    // Loads the program as every applet does, and keeps every strip's stored
    // values: the parameters' reset at load writes the defaults through the
    // selected strip, which must not replace that strip's values. A later
    // Start writes every strip's values to the new program.
    HRESULT Load() override;

    // Read-outs for the applet's parameters and for tests.
    INT SelectedStrip() const { return selected_; }
    const MixerStripState& StripState(int strip) const { return strips_[static_cast<std::size_t>(strip)]; }
    int SendBus(int strip, int send) const { return assigned_.bus[strip][send]; }

  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;
    HRESULT OnPostLoad() override;
    HRESULT OnStart() override;

  private:
    void ApplyGain(IFxProgram& program);
    void WriteStripGain(IFxProgram& program, double left, double right);
    const MixerStripLayout& Selected() const { return kMixerStrips[static_cast<std::size_t>(selected_)]; }
    MixerStripState& SelectedState() { return strips_[static_cast<std::size_t>(selected_)]; }

    INT selected_ = 0;
    std::array<double, 2> master_{1, 1}; // left, right: the last master volumes put
    INT masterMute_ = 0;
    std::array<MixerStripState, kMixerStripCount> strips_{};
    MixerSendAssignments assigned_ = [] {
        MixerSendAssignments a;
        for (auto& row : a.bus)
            row = {0, 1};
        return a;
    }();
    MixerSendChains chains_;
    // The seven strip parameters (owned by the framework), typed for their
    // values and in MixerStripParam order for their output-only fields and
    // announcements.
    CContinuousParam* levelParam_ = nullptr;
    CIntegerParam* muteParam_ = nullptr;
    CContinuousParam* balanceParam_ = nullptr;
    std::array<CIntegerParam*, kMixerSendCount> sendAssignParams_{};
    std::array<CContinuousParam*, kMixerSendCount> sendLevelParams_{};
    std::array<CFxParam*, kMixerStripParamCount> stripParams_{};
};
