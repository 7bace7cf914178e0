/*
 * Implements a mixer applet whose strip parameters edit one selected strip at a time, while every
 * strip's values are kept in the applet. InitPorts gives each table name one single-channel port,
 * InitParams keeps pointers to the strip parameters, and SelectStrip copies the chosen strip's
 * stored values into them and marks as output-only those the strip lacks. The Set methods store a
 * value for the selected strip and write it, ramped, to the DSP. Send assignments move the strip
 * between bus chains through chains_, which OnPostLoad resets; OnStart replays every strip's
 * stored values, and Load keeps them across a reload.
 */
#include "effects/mixer/mixer_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/framework/dsp_convert.h"
#include "effects/mixer/mixer_params.h"

namespace {
// The output-only value given to a strip parameter that the selected strip does not have; 0 leaves
// the parameter writable.
constexpr LONG kNotForThisStrip = 3;

// The program inputs in port order; each port is one channel.
constexpr const WCHAR* kInputNames[] = {
    u"Midi Left",         u"Midi Right",         u"GM Reverb",         u"GM Chorus",
    u"Wave Left",         u"Wave Right",         u"Analog 1",          u"Analog 2",
    u"Analog 3",          u"Analog 4",           u"Digital 1 Left",    u"Digital 1 Right",
    u"Digital 2 Left",    u"Digital 2 Right",    u"Fx 1 Left",         u"Fx 1 Right",
    u"Fx 2 Left",         u"Fx 2 Right",         u"Fx 3 Left",         u"Fx 3 Right",
    u"Fx 4 Left",         u"Fx 4 Right",         u"Fx 5 Left",         u"Fx 5 Right",
    u"Aux Return 1 Left", u"Aux Return 1 Right", u"Aux Return 2 Left", u"Aux Return 2 Right",
    u"Aux Return 3 Left", u"Aux Return 3 Right", u"Aux Return 4 Left", u"Aux Return 4 Right",
};
constexpr const WCHAR* kOutputNames[] = {
    u"Main Left",       u"Main Right",       u"Aux Send 1 Left", u"Aux Send 1 Right",
    u"Aux Send 2 Left", u"Aux Send 2 Right", u"Aux Send 3 Left", u"Aux Send 3 Right",
    u"Aux Send 4 Left", u"Aux Send 4 Right", u"Record Left",     u"Record Right",
};

constexpr FxRegisterId MasterRegister(bool right)
{
    return right ? kMixerMasterRight : kMixerMasterLeft;
}

} // namespace

void CMixerApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Mixer", u"24 Channel Mixer", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CMixerApplet::InitPorts()
{
    // Port number and patch both equal the table index, so the inputs are 0..31 and the outputs
    // 0..11.
    WORD n = 0;
    for (const WCHAR* name : kInputNames) {
        AddPort(FxPortInput, name, n, n);
        ++n;
    }
    n = 0;
    for (const WCHAR* name : kOutputNames) {
        AddPort(FxPortOutput, name, n, n);
        ++n;
    }
}

void CMixerApplet::InitParams()
{
    AddParam<CMasterVolumeLeftParam>();
    AddParam<CMasterVolumeRightParam>();
    AddParam<CMasterMuteParam>();
    AddParam<CStripSelectionParam>();
    levelParam_ = AddParam<CStripLevelParam>();
    muteParam_ = AddParam<CStripMuteParam>();
    balanceParam_ = AddParam<CStripBalanceParam>();
    sendAssignParams_[0] = AddParam<CSend1AssignParam>();
    sendAssignParams_[1] = AddParam<CSend2AssignParam>();
    sendLevelParams_[0] = AddParam<CSend1LevelParam>();
    sendLevelParams_[1] = AddParam<CSend2LevelParam>();
    // SelectStrip indexes this array by MixerStripParam, so the order here must follow that
    // enumeration.
    stripParams_ = {levelParam_,          muteParam_,          balanceParam_,      sendAssignParams_[0],
                    sendAssignParams_[1], sendLevelParams_[0], sendLevelParams_[1]};
}

HRESULT CMixerApplet::Load()
{
    // The base Load may change strips_, so a copy is taken before it and put back after, which
    // keeps each strip's stored values across a reload.
    auto hold = LockObject();
    const auto kept = strips_;
    const HRESULT hr = CFxProgramApplet::Load();
    strips_ = kept;
    // The strip parameters show the selected strip's kept values again.
    if (SUCCEEDED(hr)) SelectStrip(selected_);
    return hr;
}

HRESULT CMixerApplet::OnPostLoad()
{
    IFxProgram* program = Program();
    if (!program) return E_POINTER;
    // The bus chains are rebuilt for the newly loaded program.
    return chains_.Reset(*program);
}

HRESULT CMixerApplet::OnStart()
{
    IFxProgram* program = Program();
    if (!program) return E_POINTER;
    // Every strip's stored values go to the DSP and every send joins its bus
    // in program order, which rebuilds each chain from its first member. The
    // stored values stay as they are: a restart must not copy one strip's
    // values into the others.
    for (INT s = 0; s < kMixerStripCount; ++s) {
        // Selecting s makes SelectedState and the Set methods act on strip s; as a side effect its
        // values are pushed into the parameters and notified.
        SelectStrip(s);
        const MixerStripState& row = SelectedState();
        for (int k = 0; k < kMixerSendCount; ++k)
            SetSendLevel(*program, k, row.sendLevel[k]);
        for (int k = 0; k < kMixerSendCount; ++k)
            SetSendAssign(*program, k, assigned_.bus[s][k]);
        ApplyGain(*program);
    }
    // After a start the selection is always strip 0, whichever strip was selected before.
    SelectStrip(0);
    return S_OK;
}

void CMixerApplet::SetMasterLevel(IFxProgram& program, bool right, double level)
{
    // The level is stored even while muted, so unmuting restores it.
    master_[right ? 1 : 0] = level;
    if (masterMute_ == 0) program.WriteRegisterRamped(MasterRegister(right), DspFraction(level));
}

void CMixerApplet::SetMasterMute(IFxProgram& program, INT mute)
{
    masterMute_ = mute;
    // Muting writes 0 to both sides; unmuting writes each side's stored level.
    for (bool right : {false, true})
        program.WriteRegisterRamped(MasterRegister(right),
                                    mute != 0 ? 0 : DspFraction(master_[right ? 1 : 0]));
}

LONG CMixerApplet::StripParamOutputOnly(MixerStripParam param) const
{
    // A strip whose applies mask lacks the parameter's bit gets kNotForThisStrip; a strip with the
    // bit gets 0.
    return (Selected().applies & MixerParamBit(param)) != 0 ? 0 : kNotForThisStrip;
}

void CMixerApplet::SelectStrip(INT strip)
{
    // An invalid strip is ignored and the selection stays as it was.
    if (!MixerStripValid(strip)) return;
    selected_ = strip;
    const MixerStripState& row = SelectedState();
    levelParam_->SetValueDirect(row.level);
    muteParam_->SetValueDirect(row.mute);
    balanceParam_->SetValueDirect(row.balance);
    for (int k = 0; k < kMixerSendCount; ++k) {
        // The send assignment comes from assigned_, not from the strip's stored row.
        sendAssignParams_[k]->SetValueDirect(assigned_.bus[strip][k]);
        sendLevelParams_[k]->SetValueDirect(row.sendLevel[k]);
    }
    // Output-only flags are set before the notifications, so listeners see the new state of each
    // parameter.
    for (int p = 0; p < kMixerStripParamCount; ++p)
        stripParams_[p]->SetOutputOnly(StripParamOutputOnly(static_cast<MixerStripParam>(p)));
    for (CFxParam* param : stripParams_)
        param->NotifyChanged(DISPID_UNKNOWN);
}

void CMixerApplet::WriteStripGain(IFxProgram& program, double left, double right)
{
    const MixerStripLayout& strip = Selected();
    // Stereo strips get both sides shifted right by strip.shift, Single strips get only the left
    // value unshifted in gainLeft, and None strips get nothing.
    switch (strip.gain) {
    case MixerGainKind::Stereo:
        program.WriteRegisterRamped(strip.gainLeft, DspFraction(left) >> strip.shift);
        program.WriteRegisterRamped(strip.gainRight, DspFraction(right) >> strip.shift);
        break;
    case MixerGainKind::Single:
        program.WriteRegisterRamped(strip.gainLeft, DspFraction(left));
        break;
    case MixerGainKind::None:
        break;
    }
}

void CMixerApplet::ApplyGain(IFxProgram& program)
{
    const MixerStripState& row = SelectedState();
    // A muted strip keeps its zero gain; its stored level waits for unmute.
    if (row.mute != 0) return;
    if (Selected().gain != MixerGainKind::Stereo) {
        WriteStripGain(program, row.level, row.level);
        return;
    }
    // Balance takes level away from the opposite side only; centre gives both
    // sides the full level.
    const double left = row.balance > 0 ? row.level * (1 - row.balance) : row.level;
    const double right = row.balance < 0 ? row.level * (1 + row.balance) : row.level;
    WriteStripGain(program, left, right);
}

void CMixerApplet::SetLevel(IFxProgram& program, double level)
{
    // Strips without gain ignore the level entirely; it is not even stored.
    if (Selected().gain == MixerGainKind::None) return;
    SelectedState().level = level;
    ApplyGain(program);
}

void CMixerApplet::SetBalance(IFxProgram& program, double balance)
{
    // Only stereo strips have a balance; others leave the stored value unchanged.
    if (Selected().gain != MixerGainKind::Stereo) return;
    SelectedState().balance = balance;
    ApplyGain(program);
}

void CMixerApplet::SetMute(IFxProgram& program, INT mute)
{
    if (Selected().gain != MixerGainKind::Stereo) return;
    SelectedState().mute = mute;
    // Muting writes zero to both sides while the stored level and balance stay for ApplyGain on
    // unmute.
    if (mute != 0)
        WriteStripGain(program, 0, 0);
    else
        ApplyGain(program);
}

void CMixerApplet::SetSendLevel(IFxProgram& program, int send, double level)
{
    const MixerSendPath& path = Selected().sends[send];
    // A send the strip lacks is ignored, and its stored level is left unchanged.
    if (!path.present) return;
    SelectedState().sendLevel[send] = level;
    program.WriteRegisterRamped(path.level, DspFraction(level));
}

void CMixerApplet::SetSendAssign(IFxProgram& program, int send, INT bus)
{
    if (!Selected().sends[send].present || !MixerBusValid(bus)) return;
    // from is the bus the strip's send is on now.
    const int from = assigned_.bus[selected_][send];
    // Move receives assigned_ while it still holds the old bus; the new bus is stored only
    // afterwards.
    chains_.Move(program, assigned_, selected_, send, from, bus);
    assigned_.bus[selected_][send] = bus;
}
