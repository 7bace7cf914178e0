#pragma once
// The mixer applet's eleven parameters, in creation order:
//
//   0 "Master Volume Left"   continuous 0..1 step 0.1 default 1  "%g"
//   1 "Master Volume Right"  continuous 0..1 step 0.1 default 1  "%g"
//   2 "Master Mute"          toggle default 0                    "Unmuted" / "Muted"
//   3 "Strip Selection"      list 0..18 default 0                strip names
//   4 "Level"                continuous 0..1 step 0.1 default 1  "%g"
//   5 "Mute"                 toggle default 0                    "Unmuted" / "Muted"
//   6 "Balance"              continuous -1..1 step 0.1 default 0 "%g"
//   7 "Send 1 Assign"        list 0..3 default 0                 "Aux Send 1" .. "Aux Send 4"
//   8 "Send 2 Assign"        list 0..3 default 1                 as 7
//   9 "Send 1 Level"         continuous 0..1 step 0.1 default 0  "%g"
//  10 "Send 2 Level"         continuous 0..1 step 0.1 default 0  "%g"
//
// Levels are linear gains, balance runs from -1 (left) to 1 (right), buses
// are 0..3. Each parameter's DSP write goes through its owner, CMixerApplet.
// Parameters 4 to 10 act on the selected strip; each describes itself as
// output-only (3) when it does not apply to the strip selected at attach.

#include "effects/framework/fxparam_kinds.h"

class CMasterVolumeLeftParam : public CContinuousParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(double level) override;
    WString ValueToText(double level) override;
};

class CMasterVolumeRightParam : public CContinuousParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(double level) override;
    WString ValueToText(double level) override;
};

class CMasterMuteParam : public CToggleParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(INT mute) override;
};

class CStripSelectionParam : public CListParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(INT strip) override;
};

class CStripLevelParam : public CContinuousParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(double level) override;
    WString ValueToText(double level) override;
};

class CStripMuteParam : public CToggleParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(INT mute) override;
};

class CStripBalanceParam : public CContinuousParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(double balance) override;
    WString ValueToText(double balance) override;
};

class CSend1AssignParam : public CListParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(INT bus) override;
};

class CSend2AssignParam : public CListParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(INT bus) override;
};

class CSend1LevelParam : public CContinuousParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(double level) override;
    WString ValueToText(double level) override;
};

class CSend2LevelParam : public CContinuousParam {
    HRESULT Init() override;
    HRESULT WriteToDsp(double level) override;
    WString ValueToText(double level) override;
};
