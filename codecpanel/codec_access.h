#pragma once
// The codec panel's way to the card's AC97 codec: single port reads and
// writes through the card driver device, the codec-ready handshake, the
// codec reset, and the encoders that turn panel values into AC97 register
// values.
//
// The device is opened once per process (OpenCardDevice) and stays open;
// while it is not open every call here answers false at once, without
// touching the device. Called on the panel's user-interface thread; a busy
// codec makes a register write wait up to about half a second.

#include "platform/card/card_port_protocol.h"

// AC97 registers the panel writes.
constexpr BYTE AC97_RESET = 0x00;
constexpr BYTE AC97_MASTER_VOLUME = 0x02;
constexpr BYTE AC97_MIC_VOLUME = 0x0E;
constexpr BYTE AC97_LINE_IN_VOLUME = 0x10;
constexpr BYTE AC97_CD_VOLUME = 0x12;
constexpr BYTE AC97_VIDEO_VOLUME = 0x14;
constexpr BYTE AC97_AUX_VOLUME = 0x16;
constexpr BYTE AC97_PCM_OUT_VOLUME = 0x18;
constexpr BYTE AC97_RECORD_SELECT = 0x1A;
constexpr BYTE AC97_RECORD_GAIN = 0x1C;

// The stereo volume registers SetStereoVolume's entry k stands for: 2·(k+1).
constexpr int kStereoVolumeEntries = 12;
// The entry of the Mic register, whose right field may carry the +20 dB boost.
constexpr int kMicVolumeEntry = 6;
constexpr int kMicBoost = 0x40;

// Polls of the codec address port before a register write is given up.
constexpr int kCodecReadyPolls = 101;
// The wait between two polls, in milliseconds.
constexpr DWORD kCodecPollWaitMs = 5;

// The caption of the warnings about the card, and their texts.
constexpr const char kCardWarningCaption[] = "AC97 VXD Handler";
constexpr const char kNoDeviceText[] = "Could not open VIRUREV.VXD?";
constexpr const char kCodecNotReadyText[] = "FATAL: AC97 Codec not ready?";

// Opens "\\.\VIRUREV.VXD". False when there is no device; the handle then
// stays null. Opening again while it is open keeps the open handle.
bool OpenCardDevice();

// Whether OpenCardDevice has opened the device.
bool CardDeviceIsOpen();

// A port write (operation 6) with no output. True when the device call succeeded.
bool PortWrite(WORD port, WORD width, DWORD value);

// A port read (operation 5) into a buffer of 1, 2 or 4 bytes by width, filled
// with all ones before the call. *out receives the buffer's first byte
// whatever the outcome. True when the device call succeeded.
bool PortRead(WORD port, WORD width, BYTE* out);

// Waits for the codec's ready bit (at most kCodecReadyPolls reads, waiting
// kCodecPollWaitMs between them on the poll clock), then writes the register
// number to the address port and the value to the data port. True only when
// the last poll and both writes succeeded; false, writing nothing, when the
// codec never became ready.
bool WriteCodecRegister(BYTE reg, WORD value);

// The card's reset sequence: the configuration port gets 0x00070000 and
// 0x00004010, the codec register 0x00 is written (every register back to its
// power-on value), the configuration port gets 0x00004013. When the codec
// write failed, says so in a warning box without owner (kCodecNotReadyText). Answers the codec
// write's result; false without a message when no device is open.
bool ResetCodec();

// The three encoders answer whether they wrote; *written (when not null)
// receives whether the write reached the codec (WriteCodecRegister's result,
// false when nothing was written).

// Entry k (0-11) of the stereo volume registers: bit 15 mute (mute == 1),
// left attenuation in bits 12-8, right in bits 4-0 (0 loudest, 31 quietest).
// Left and right above 31 would spill into the neighbouring field or the
// mute bit and are refused, as is an entry outside 0-11; on the Mic entry
// (6) right may carry kMicBoost on top. A refused call writes nothing and
// answers false; otherwise true once written, whatever the write reported.
bool SetStereoVolume(int k, int left, int right, int mute, bool* written = nullptr);

// Register 0x1C: panel values 0 (highest gain) to 15 (lowest), stored as
// 15 - value in bits 11-8 (left) and 3-0 (right), bit 15 mute (mute == 1).
// Values outside 0-15 write nothing and answer false.
bool SetRecordGain(int left, int right, int mute, bool* written = nullptr);

// Register 0x1A: AC97 source codes (0 Mic, 1 CD, 2 Video, 3 Aux, 4 Line,
// 5 Stereo Mix, 6 Mono Mix, 7 Phone) in bits 10-8 (left) and 2-0 (right).
// Codes outside 0-7 write nothing and answer false.
bool SetRecordSelect(int left, int right, bool* written = nullptr);
