#pragma once
// The engine's notifications as its clients see them.
//
// A client registers a window (IZarnVarimix::ZarnRegisterVarimixClient) and from
// then on receives WM_VARIMIX_NOTIFY, posted, for every change of the mixer:
// wParam is the VarimixEvent code, lParam the VarimixEventParam packed as the
// code's comment says. Nothing is called back; a receiver reads the engine's
// state when it handles the message, so it sees the state of that later time.
//
// The parameter is a 32-bit value (zero-extended into lParam): four bytes b0
// (lowest) to b3, or a low and a high 16-bit word, or a plain value. Names
// used below: type = StripType, index = strip index, channel = strip channel,
// position = insert chain position.

#include "platform/base/types.h"

constexpr UINT WM_VARIMIX_NOTIFY = 0x0400 + 123; // WM_USER + 123

using VarimixEventParam = DWORD;

enum VarimixEvent : DWORD {
    VarimixCardEnabled = 0,            // 0: the driver reports the card enabled
    VarimixCardDisabled = 1,           // VarimixCardGone: the driver reports the card away
    VarimixDefaultMixerSet = 2,        // 0
    VarimixMixerSnapshotLoaded = 3,    // 0: loaded without error
    VarimixEffectSnapshotLoaded = 4,   // EffectId
    VarimixStripCreated = 5,           // words {type, the new strip's index}
    VarimixStripRemoved = 6,           // words {type, the index it had}
    VarimixLevel = 7,                  // bytes {type, index, 0, 0}; stereo mix {5, 0, 0, channel}
    VarimixPan = 8,                    // bytes {type, index, 1, 0}
    VarimixMute = 9,                   // bytes {type, index, 2, 0}; stereo mix {5, 0, 2, 0}
    VarimixUserTag = 10,               // words {type, index}
    VarimixAuxBusSelect = 11,          // bytes {type, index, 3, send}
    VarimixAuxSendAmount = 12,         // bytes {type, index, 4, send}
    VarimixInsertAdded = 13,           // bytes {type, index, channel, position}; stereo: channel 0
    VarimixInsertRemoved = 14,         // bytes {type, index, channel, position}; stereo: channel 0
    VarimixInsertBypass = 15,          // bytes {type, index, channel, position}
    VarimixStereoMixRouting = 16,      // bytes {routed, digital, left output, right output}; 0 unrouted
    VarimixInputAssigned = 17,         // bytes {type, index, input 1, input 2}
    VarimixAuxBusRouting = 18,         // words {bus, 0 send side or 1 return side}
    VarimixAuxReturnLevel = 19,        // words {bus, 2}
    VarimixRecordSelect = 20,          // low word mode, b2 pair value a, b3 pair value b
    VarimixRecordLevel = 21,           // the level
    VarimixMidiSubmixRouting = 23,     // words {device, MIDI channel}
    VarimixMidiUserSourceRouting = 24, // words {device, MIDI channel}
    VarimixWaveChannel = 25,           // words {wave channel, 0 cutoff / 1 bandwidth / 2 fidelity}
    VarimixEffectParam = 26,           // words {EffectId, parameter index}
    VarimixDigitalSource = 27,         // the digital input pair
    VarimixAnalogGain = 28,            // the analog input
    VarimixPrimaryClientGone = 30,     // 0: the primary client unregistered
};

// The parameter of VarimixCardDisabled: why the card is away.
enum VarimixCardGone : DWORD {
    VarimixCardGoneDisabled = 0,  // plugged in, its driver disabled
    VarimixCardGoneUnplugged = 1, // taken out
};

// The kind of a registering client: at most one primary (the engine server's
// own window) is registered at a time; its leaving is announced to the others.
// At most one borrower (the credits, which play over a mixer of their own) is
// registered at a time: the mixer is lent to it, and the mixer as it stood at
// its registration stays the user's while it is registered. The backup
// snapshot keeps that mixer, and it comes back into the engine, told as a
// snapshot loaded, when the borrower unregisters, by its call or by its
// connection's end (its process gone).
enum VarimixClientType : WORD {
    VarimixClientOrdinary = 0,
    VarimixClientPrimary = 1,
    VarimixClientBorrower = 2,
};

// The byte form of a VarimixEventParam: b0 lowest.
constexpr VarimixEventParam VarimixParamBytes(BYTE b0, BYTE b1, BYTE b2, BYTE b3)
{
    return static_cast<DWORD>(b0) | static_cast<DWORD>(b1) << 8 | static_cast<DWORD>(b2) << 16 |
           static_cast<DWORD>(b3) << 24;
}

// The word form of a VarimixEventParam.
constexpr VarimixEventParam VarimixParamWords(WORD low, WORD high)
{
    return static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16;
}

// Unpacking, for receivers: the parameter from a message's lParam, and its parts.
constexpr VarimixEventParam VarimixParamOf(LPARAM lParam)
{
    return static_cast<DWORD>(lParam);
}
constexpr BYTE VarimixParamByte(VarimixEventParam param, unsigned n)
{
    return static_cast<BYTE>(param >> (8 * n));
}
constexpr WORD VarimixParamLow(VarimixEventParam param)
{
    return static_cast<WORD>(param);
}
constexpr WORD VarimixParamHigh(VarimixEventParam param)
{
    return static_cast<WORD>(param >> 16);
}
