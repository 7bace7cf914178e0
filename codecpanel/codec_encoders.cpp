// The encoders from panel values to AC97 register values.

#include "codecpanel/codec_access.h"

namespace {

constexpr WORD kMute = 0x8000;
constexpr int kMaxAttenuation = 31;
constexpr int kMaxGain = 15;
constexpr int kMaxSource = 7;

bool InRange(int value, int high)
{
    return value >= 0 && value <= high;
}

WORD MuteBit(int mute)
{
    return mute == 1 ? kMute : 0;
}

// Answers false, writing nothing, when refused.
bool Refuse(bool* written)
{
    if (written) *written = false;
    return false;
}

// Writes and answers true whatever the write reported: a busy codec is not
// the encoder's failure. *written tells the caller that asks.
bool WriteEncoded(BYTE reg, int value, bool* written)
{
    const bool reached = WriteCodecRegister(reg, static_cast<WORD>(value));
    if (written) *written = reached;
    return true;
}

} // namespace

bool SetStereoVolume(int k, int left, int right, int mute, bool* written)
{
    if (!CardDeviceIsOpen()) return Refuse(written);
    int rightLevel = k == kMicVolumeEntry && right >= 0 ? right & ~kMicBoost : right;
    if (!InRange(k, kStereoVolumeEntries - 1) || !InRange(left, kMaxAttenuation) ||
        !InRange(rightLevel, kMaxAttenuation))
        return Refuse(written);
    return WriteEncoded(static_cast<BYTE>(2 * (k + 1)), MuteBit(mute) | (left << 8) | right, written);
}

bool SetRecordGain(int left, int right, int mute, bool* written)
{
    if (!CardDeviceIsOpen() || !InRange(left, kMaxGain) || !InRange(right, kMaxGain)) return Refuse(written);
    return WriteEncoded(AC97_RECORD_GAIN, MuteBit(mute) | ((kMaxGain - left) << 8) | (kMaxGain - right),
                        written);
}

bool SetRecordSelect(int left, int right, bool* written)
{
    if (!CardDeviceIsOpen() || !InRange(left, kMaxSource) || !InRange(right, kMaxSource))
        return Refuse(written);
    return WriteEncoded(AC97_RECORD_SELECT, (left << 8) | right, written);
}
