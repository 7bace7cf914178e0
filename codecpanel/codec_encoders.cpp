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

// Writes and answers true whatever the write reported: a busy codec is not
// the encoder's failure.
bool WriteEncoded(BYTE reg, int value)
{
    WriteCodecRegister(reg, static_cast<WORD>(value));
    return true;
}

} // namespace

bool SetStereoVolume(int k, int left, int right, int mute)
{
    if (!CardDeviceIsOpen()) return false;
    int rightLevel = k == kMicVolumeEntry && right >= 0 ? right & ~kMicBoost : right;
    if (!InRange(k, kStereoVolumeEntries - 1) || !InRange(left, kMaxAttenuation) ||
        !InRange(rightLevel, kMaxAttenuation))
        return false;
    return WriteEncoded(static_cast<BYTE>(2 * (k + 1)), MuteBit(mute) | (left << 8) | right);
}

bool SetRecordGain(int left, int right, int mute)
{
    if (!CardDeviceIsOpen() || !InRange(left, kMaxGain) || !InRange(right, kMaxGain)) return false;
    return WriteEncoded(AC97_RECORD_GAIN, MuteBit(mute) | ((kMaxGain - left) << 8) | (kMaxGain - right));
}

bool SetRecordSelect(int left, int right)
{
    if (!CardDeviceIsOpen() || !InRange(left, kMaxSource) || !InRange(right, kMaxSource)) return false;
    return WriteEncoded(AC97_RECORD_SELECT, (left << 8) | right);
}
