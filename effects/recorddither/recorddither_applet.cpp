/*
 * Sets up the record-dither applet: its info texts, a stereo pair of ports, and one continuous
 * "Recording Level" parameter. That parameter's writes turn the level into a DSP fraction and send
 * it to the level register as a ramped write.
 */
#include "effects/recorddither/recorddither_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/framework/dsp_convert.h"
#include "platform/base/format.h"

namespace {

class ZARN_MODULE_LOCAL CRecordingLevelParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Recording Level", 0, 1, 0.1, 1);
        return S_OK;
    }
    HRESULT WriteToDsp(double level) override
    {
        // In the tests, a level of 1 writes 0x7FFFFFFF and 0.5 writes 0x3FFFFFFF.
        return Program()->WriteRegisterRamped(kRecordDitherLevelRegister, DspFraction(level));
    }
    WString ValueToText(double level) override { return WideFormat(u"%g", level); }
};

} // namespace

void CRecordDitherApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Record Dither", u"Record Dither", kFxMakerCopyright,
                 kFxAlgorithmAuthors);
}

void CRecordDitherApplet::InitPorts()
{
    AddStereoPorts();
}

void CRecordDitherApplet::InitParams()
{
    AddParam<CRecordingLevelParam>();
}
