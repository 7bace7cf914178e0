/*
 * Defines the mixer applet's eleven parameters. Each Init sets the name, range, step and default,
 * plus the choice or toggle texts. Each WriteToDsp passes the clamped value, with the putting
 * parameter's program, to the owning CMixerApplet, which keeps the stored values and does any DSP
 * write. The seven strip parameters take their output-only field at Init from the strip selected
 * then; SelectStrip updates it later.
 */
#include "effects/mixer/mixer_params.h"

#include "effects/mixer/mixer_applet.h"
#include "platform/base/format.h"

namespace {

// %g gives the shortest form, so 1 shows as "1", 0.5 as "0.5" and -0.1 as "-0.1".
WString GainText(double value)
{
    return WideFormat(u"%g", value);
}

} // namespace

HRESULT CMasterVolumeLeftParam::Init()
{
    Describe(u"Master Volume Left", 0, 1, 0.1, 1);
    return S_OK;
}

HRESULT CMasterVolumeLeftParam::WriteToDsp(double level)
{
    // false selects the left master gain; the right parameter passes true.
    Owner<CMixerApplet>().SetMasterLevel(*Program(), false, level);
    return S_OK;
}

WString CMasterVolumeLeftParam::ValueToText(double level)
{
    return GainText(level);
}

HRESULT CMasterVolumeRightParam::Init()
{
    Describe(u"Master Volume Right", 0, 1, 0.1, 1);
    return S_OK;
}

HRESULT CMasterVolumeRightParam::WriteToDsp(double level)
{
    Owner<CMixerApplet>().SetMasterLevel(*Program(), true, level);
    return S_OK;
}

WString CMasterVolumeRightParam::ValueToText(double level)
{
    return GainText(level);
}

HRESULT CMasterMuteParam::Init()
{
    Describe(u"Master Mute", 0, 1, 1, 0);
    SetToggleTexts(u"Unmuted", u"Muted");
    return S_OK;
}

HRESULT CMasterMuteParam::WriteToDsp(INT mute)
{
    Owner<CMixerApplet>().SetMasterMute(*Program(), mute);
    return S_OK;
}

HRESULT CStripSelectionParam::Init()
{
    // The range 0..18 makes every value an index into kMixerStrips, and the choices are the strip
    // names in that same order.
    Describe(u"Strip Selection", 0, kMixerStripCount - 1, 1, 0);
    SetChoices(kMixerStripNames);
    return S_OK;
}

HRESULT CStripSelectionParam::WriteToDsp(INT strip)
{
    // Only loads the strip's stored values into the strip parameters; nothing reaches the DSP
    // until a strip parameter is put.
    Owner<CMixerApplet>().SelectStrip(strip);
    return S_OK;
}

HRESULT CStripLevelParam::Init()
{
    // The last argument is 0 when Level applies to the selected strip and 3 otherwise; GM Reverb,
    // for example, accepts only its send 1 parameters.
    Describe(u"Level", 0, 1, 0.1, 1, Owner<CMixerApplet>().StripParamOutputOnly(MixerStripLevel));
    return S_OK;
}

HRESULT CStripLevelParam::WriteToDsp(double level)
{
    Owner<CMixerApplet>().SetLevel(*Program(), level);
    return S_OK;
}

WString CStripLevelParam::ValueToText(double level)
{
    return GainText(level);
}

HRESULT CStripMuteParam::Init()
{
    Describe(u"Mute", 0, 1, 1, 0, Owner<CMixerApplet>().StripParamOutputOnly(MixerStripMute));
    SetToggleTexts(u"Unmuted", u"Muted");
    return S_OK;
}

HRESULT CStripMuteParam::WriteToDsp(INT mute)
{
    Owner<CMixerApplet>().SetMute(*Program(), mute);
    return S_OK;
}

HRESULT CStripBalanceParam::Init()
{
    Describe(u"Balance", -1, 1, 0.1, 0, Owner<CMixerApplet>().StripParamOutputOnly(MixerStripBalance));
    return S_OK;
}

HRESULT CStripBalanceParam::WriteToDsp(double balance)
{
    Owner<CMixerApplet>().SetBalance(*Program(), balance);
    return S_OK;
}

WString CStripBalanceParam::ValueToText(double balance)
{
    return GainText(balance);
}

HRESULT CSend1AssignParam::Init()
{
    // The range 0..3 matches MixerBusValid, and 0 is the bus every send 1 starts on.
    Describe(u"Send 1 Assign", 0, kMixerBusCount - 1, 1, 0,
             Owner<CMixerApplet>().StripParamOutputOnly(MixerStripSend1Assign));
    SetChoices(kMixerBusNames);
    return S_OK;
}

HRESULT CSend1AssignParam::WriteToDsp(INT bus)
{
    // 0 picks send 1 of the selected strip.
    Owner<CMixerApplet>().SetSendAssign(*Program(), 0, bus);
    return S_OK;
}

HRESULT CSend2AssignParam::Init()
{
    // The default of 1 matches the applet's initial assignment, which puts every send 2 on bus 1.
    Describe(u"Send 2 Assign", 0, kMixerBusCount - 1, 1, 1,
             Owner<CMixerApplet>().StripParamOutputOnly(MixerStripSend2Assign));
    SetChoices(kMixerBusNames);
    return S_OK;
}

HRESULT CSend2AssignParam::WriteToDsp(INT bus)
{
    Owner<CMixerApplet>().SetSendAssign(*Program(), 1, bus);
    return S_OK;
}

HRESULT CSend1LevelParam::Init()
{
    // Send levels start at 0, as in MixerStripState.
    Describe(u"Send 1 Level", 0, 1, 0.1, 0, Owner<CMixerApplet>().StripParamOutputOnly(MixerStripSend1Level));
    return S_OK;
}

HRESULT CSend1LevelParam::WriteToDsp(double level)
{
    Owner<CMixerApplet>().SetSendLevel(*Program(), 0, level);
    return S_OK;
}

WString CSend1LevelParam::ValueToText(double level)
{
    return GainText(level);
}

HRESULT CSend2LevelParam::Init()
{
    Describe(u"Send 2 Level", 0, 1, 0.1, 0, Owner<CMixerApplet>().StripParamOutputOnly(MixerStripSend2Level));
    return S_OK;
}

HRESULT CSend2LevelParam::WriteToDsp(double level)
{
    Owner<CMixerApplet>().SetSendLevel(*Program(), 1, level);
    return S_OK;
}

WString CSend2LevelParam::ValueToText(double level)
{
    return GainText(level);
}
