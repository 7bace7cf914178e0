#include "platform/card/card_codec.h"

namespace {

struct NamedRegister {
    BYTE reg;
    WORD powerOn;
    const char* name;
};

// Power-on values of the mixer registers as the AC97 standard gives them:
// volumes muted at 0 dB attenuation, tone controls flat, the power-down
// register reporting every section ready. The vendor id reads "ZRN" and
// revision 1, the simulated codec's own.
constexpr NamedRegister kRegisters[] = {
    {0x00, 0x0000, "Reset"},
    {0x02, 0x8000, "Master Volume"},
    {0x04, 0x8000, "Aux Out Volume"},
    {0x06, 0x8000, "Mono Volume"},
    {0x08, 0x0F0F, "Master Tone"},
    {0x0A, 0x0000, "PC Beep Volume"},
    {0x0C, 0x8008, "Phone Volume"},
    {0x0E, 0x8008, "Mic Volume"},
    {0x10, 0x8808, "Line In Volume"},
    {0x12, 0x8808, "CD Volume"},
    {0x14, 0x8808, "Video Volume"},
    {0x16, 0x8808, "Aux Volume"},
    {0x18, 0x8808, "PCM Out Volume"},
    {0x1A, 0x0000, "Record Select"},
    {0x1C, 0x8000, "Record Gain"},
    {0x1E, 0x8000, "Record Gain Mic"},
    {0x20, 0x0000, "General Purpose"},
    {0x22, 0x0000, "3D Control"},
    {0x26, 0x000F, "Powerdown Ctrl/Stat"},
    {0x7C, 0x5A52, "Vendor ID1"},
    {0x7E, 0x4E01, "Vendor ID2"},
};

CardCodecRegisters MakePowerOn()
{
    CardCodecRegisters values{};
    for (const NamedRegister& r : kRegisters)
        values[r.reg / 2] = r.powerOn;
    return values;
}

} // namespace

const CardCodecRegisters& CardCodecPowerOnValues()
{
    static const CardCodecRegisters values = MakePowerOn();
    return values;
}

void CardCodecWrite(CardCodecRegisters& codec, BYTE reg, WORD value)
{
    if (reg == CARD_CODEC_RESET)
        codec = CardCodecPowerOnValues();
    else if (CardCodecIsStored(reg))
        codec[reg / 2] = value;
}

const char* CardCodecRegisterName(BYTE reg)
{
    for (const NamedRegister& r : kRegisters)
        if (r.reg == reg) return r.name;
    return "";
}
