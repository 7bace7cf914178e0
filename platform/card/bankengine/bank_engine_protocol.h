#pragma once
// The bank engine's message protocol: what the sound-bank manager sends to the
// card's synthesizer and what it relies on in the answers.
//
// The bank engine is the library "Bankengine.DLL" (libbankengine.so) with one
// entry point, "VirUrevManager", which the engine server registers with the
// sound-bank host (Bankhost) and the bank manager loads from the install
// folder. The entry point takes the engine handle, the message number and two
// parameters, all pointer-sized (a parameter is a number or a pointer to a
// record in the caller's memory, valid for the call), and answers 0 or a
// ZarnManagerResult. It runs synchronously on the caller's thread; every
// process of the user that calls it sees one synthesizer (the simulated
// card's, kept in its runtime folder).
//
// Records without pointers keep the protocol's fixed byte layout;
// ZarnManagerBuffer carries a pointer and so has the pointer-sized layout of
// this platform.

#include "platform/base/types.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

inline constexpr char kBankEngineLibrary[] = "Bankengine.DLL";
inline constexpr char kBankEngineEntry[] = "VirUrevManager";

using VirUrevManagerProc = DWORD (*)(DWORD_PTR handle, DWORD_PTR message, DWORD_PTR param1, DWORD_PTR param2);

// The messages. "handle 0": the first argument is 0 instead of an engine handle.
enum ZarnManagerMessage : DWORD {
    ZMM_CLOSE = 102,                 // 0, 0: ends the handle (and its lock)
    ZMM_GET_DEVICE_COUNT = 104,      // handle 0; DWORD* count (set to 0 by the caller), 0
    ZMM_GET_DEVICE_INFO = 106,       // handle 0; device index, ZarnDeviceInfo* (size 338)
    ZMM_SET_SYNTH_BANK = 203,        // synth bank 0-4, ZarnManagerBuffer* {path} (load) or null (use it)
    ZMM_LOAD_USER_BANK = 204,        // MIDI bank 1-127, ZarnManagerBuffer* {path}
    ZMM_CLEAR_USER_BANK = 205,       // MIDI bank 1-127, 0
    ZMM_LOAD_USER_PRESET = 206,      // ZarnPresetLocator* {-, 0, slot}, ZarnManagerBuffer* {path, bank << 16 | preset}
    ZMM_CLEAR_USER_PRESET = 207,     // 0, slot 0-127
    ZMM_LOAD_USER_SAMPLE = 209,      // slot 0-127, ZarnManagerBuffer* {path}
    ZMM_GET_SYNTH_BANK = 305,        // ZarnManagerBuffer* {260, buffer}: field bank = synth bank in use
    ZMM_GET_USER_BANK_FILE = 306,    // MIDI bank, ZarnManagerBuffer* {260, buffer}: value = ZarnBankFileState
    ZMM_GET_PRESET_NAME = 307,       // ZarnPresetLocator* {-, bank, place}, ZarnManagerBuffer* {260, buffer}
    ZMM_GET_MEMORY_SIZES = 308,      // int* A, int* B: capacity and sample data in use, in 16-bit words
    ZMM_FIND_BANK_USER = 310,        // DWORD* (low 16 bits: MIDI bank, replaced by its supplier), 0
    ZMM_SELECT_DEVICE = 312,         // handle 0; device index, 0
    ZMM_GET_BANK_FILE = 313,         // ZarnManagerBuffer* {260, buffer, -, bank}, 0
    ZMM_OPEN = 600,                  // handle 0; DWORD* handle, device index
    ZMM_GET_USER_PRESET_NAME = 601,  // ZarnUserPresetLocator* {slot}, ZarnManagerBuffer* {260, buffer}: the slot's file
    ZMM_GET_USER_PRESET_STATE = 602, // ZarnPresetQuery* {slot}, 0: field result
    ZMM_LOCK_SYNTH_CONFIG = 603,     // 1 lock, 0 unlock; 0
};

// Results. The bank manager maps each to its message text.
enum ZarnManagerResult : DWORD {
    ZMR_OK = 0,
    ZMR_NOT_INSTALLED = 101,       // the synthesizer's state cannot be read or written
    ZMR_UNRECOGNIZED_BANK = 102,   // a synth bank file that is no SoundFont 2 bank or is damaged
    ZMR_BAD_DEVICE = 104,          // no engine device of that number
    ZMR_BAD_SYNTH_BANK = 105,      // a synth bank number beyond 0-4
    ZMR_NO_BANK = 106,             // a MIDI bank beyond 1-127, or one without a file of its own
    ZMR_BAD_PATH = 107,            // no such file, or one that cannot be read
    ZMR_BAD_FORMAT = 108,          // a variation bank or instrument file that is no SoundFont 2 bank or is damaged
    ZMR_BAD_MESSAGE = 110,         // an unknown message, or a record pointer or size that is wrong
    ZMR_BAD_HANDLE = 112,          // not an open engine handle
    ZMR_ROM_SAMPLES = 115,         // the bank names ROM samples, which this card does not have
    ZMR_NO_CARD = 201,             // no card is plugged in
    ZMR_CARD_DISABLED = 202,       // the card's driver is disabled
    ZMR_LOCKED = 203,              // another engine handle has locked the configuration
    ZMR_NO_CARD_MEMORY = 205,      // the samples do not fit the card's memory
    ZMR_BAD_SAMPLE = 32777,        // a WAVE file whose samples the synthesizer cannot play
    ZMR_BAD_PRESET = 32780,        // a slot beyond 0-127, or no such preset in the file
};

// The state word `value` of ZMM_GET_PRESET_NAME.
enum ZarnPlaceState : DWORD {
    ZPS_EMPTY = 0,         // no instrument at that place
    ZPS_NO_DESCRIPTOR = 1, // an instrument without a name
    ZPS_NAMED = 2,         // an instrument; its name is in the buffer
};

// The state word `value` of ZMM_GET_USER_BANK_FILE.
enum ZarnBankFileState : DWORD {
    ZBF_NONE = 0,     // the bank has no file of its own (result ZMR_NO_BANK)
    ZBF_SUPPLIED = 1, // reserved: the bank is supplied by another one
    ZBF_OWN_FILE = 2, // the buffer holds the bank's own file
};

// The answer of ZMM_FIND_BANK_USER for a bank that no bank supplies.
inline constexpr WORD kZarnNoBankUser = 0xFFFF;

inline constexpr DWORD kZarnEngineDevices = 2;     // the card's two synthesizer MIDI inputs
inline constexpr DWORD kZarnSynthBanks = 5;        // synth banks 0-4
inline constexpr DWORD kZarnFixedSynthBanks = 3;   // banks 0-2 hold the 2M sets of the card's own file
inline constexpr DWORD kZarnVariationBanks = 127;  // MIDI banks 1-127
inline constexpr DWORD kZarnUserSlots = 128;       // user instruments, presets 0-127 of MIDI bank 0
inline constexpr DWORD kZarnDrumKitPlace = 128;    // places 128-255 of a bank are its drum kits
inline constexpr DWORD kZarnTextCapacity = 260;    // a returned text, its terminating zero included
inline constexpr DWORD kZarnDeviceInfoSize = 338;

// The engine devices' names: the product names of the synthesizer's MIDI
// input ports (MIDI output ports of the platform) by device index.
inline constexpr const char* kZarnDeviceNames[kZarnEngineDevices] = {"Qor Zarn MIDI Synth A",
                                                                     "Qor Zarn MIDI Synth B"};

// A file name or a returned text. The bank manager passes a path with size
// = its length + 1, or asks for a text with size = 260 and a 260-byte buffer.
struct ZarnManagerBuffer {
    DWORD size;
    char* text;
    DWORD value; // message-specific, see the messages
    WORD bank;   // ZMM_GET_BANK_FILE: the bank asked for; ZMM_GET_SYNTH_BANK: the answer
};

// One instrument place of the synthesizer.
struct ZarnPresetLocator {
    DWORD reserved;
    WORD bank;   // MIDI bank; 0 the default sound set, where the user instruments live
    WORD preset; // 0-127, 128-255 the drum kits
};
static_assert(sizeof(ZarnPresetLocator) == 8 && offsetof(ZarnPresetLocator, preset) == 6);

#pragma pack(push, 2)
// The locator of ZMM_GET_USER_PRESET_NAME: the same fields in a 26-byte record.
struct ZarnUserPresetLocator {
    DWORD reserved;
    WORD bank;
    WORD preset; // the user instrument slot
    WORD zero[9];
};
#pragma pack(pop)
static_assert(sizeof(ZarnUserPresetLocator) == 26);

struct ZarnPresetQuery {
    BYTE zero[8];
    WORD slot;
    WORD zero2;
    WORD result; // written by the engine: non-zero while the slot holds an instrument
};
static_assert(sizeof(ZarnPresetQuery) == 14 && offsetof(ZarnPresetQuery, result) == 12);

struct ZarnDeviceInfo {
    WORD size; // kZarnDeviceInfoSize, set by the caller
    BYTE reserved[24];
    char name[312]; // NUL-terminated
};
static_assert(sizeof(ZarnDeviceInfo) == kZarnDeviceInfoSize && offsetof(ZarnDeviceInfo, name) == 26);

// Puts a text into a buffer given for one, cut to its size and terminated;
// false when the buffer has no room at all.
inline bool PutZarnText(ZarnManagerBuffer* buffer, std::string_view text)
{
    if (buffer == nullptr || buffer->text == nullptr || buffer->size == 0) return false;
    const std::size_t n = std::min<std::size_t>(text.size(), buffer->size - 1);
    std::memcpy(buffer->text, text.data(), n);
    buffer->text[n] = '\0';
    return true;
}
