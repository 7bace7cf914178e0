#pragma once
// The bank engine's test seams, which the library (libbankengine.so) offers
// through its export "ZarnBankEngineTesting" in whichever process loaded it:
//
// - Recording: every call of the entry point is logged in order, with the
//   message, the handle (0 for the device messages) and both parameters
//   decoded as the records they point to, as the caller filled them in.
// - Script: while recording, a message can be answered from a script instead
//   of the synthesizer: a result code and the values the answer writes into
//   the caller's records. Unscripted messages go to the synthesizer, or, when
//   recording was started without it, are answered 0 with nothing written.
//
// The missing-library modes need no seam: the bank manager finds the engine
// through the sound-bank host's device list, so a test registers a library or
// an entry point that does not exist (RegisterBankEngineDevice).
// Thread-safe.

#include "platform/base/types.h"

#include <optional>
#include <string>
#include <vector>

struct BankEngineCall {
    DWORD message = 0;
    DWORD_PTR handle = 0;
    // Decoded: a number in decimal; "null"; "{size=12,text=\"/a.sf2\",value=0x00000000,bank=0}"
    // for a buffer that carries a path (size=260 and the bank only, for one
    // that receives a text); "{bank=0,preset=5}" for a locator; "{slot=5}"
    // for a preset query; "{size=338}" for a device record; "&u32=N" for a
    // pointer to a 32-bit number holding N; "&int" for a pointer to a figure.
    std::string param1, param2;
    DWORD result = 0;

    // "206 h=1 {bank=0,preset=5} {size=...} -> 0"
    std::string ToString() const;
    bool operator==(const BankEngineCall&) const = default;
};

// What a scripted answer writes, message by message: `value` is the device
// count (104), the synth bank (305, field bank), the state word (306, 307),
// figure A (308), the supplier (310, low 16 bits), the engine handle (600) or
// the slot's state (602); `second` is figure B (308); `text` is the device
// name (106) or the text put into the buffer (306, 307, 313, 601). Fields not
// given are not written.
struct ScriptedAnswer {
    DWORD result = 0;
    std::optional<std::string> text;
    std::optional<DWORD> value;
    std::optional<DWORD> second;
};

class BankEngineTesting {
  public:
    // Starts recording (and forgets what was recorded and scripted before).
    virtual void StartRecording(bool unscriptedToSynthesizer) = 0;
    virtual void StopRecording() = 0;
    virtual std::vector<BankEngineCall> Calls() const = 0;
    virtual void ClearCalls() = 0;
    // Queues an answer for the next call of the message that has none queued
    // before it; `always` answers every call of the message once the queue is
    // empty.
    virtual void Script(DWORD message, const ScriptedAnswer& answer) = 0;
    virtual void ScriptAlways(DWORD message, const ScriptedAnswer& answer) = 0;

  protected:
    ~BankEngineTesting() = default;
};

// The seams of the bank engine in this process, loaded from the install
// folder (and kept loaded); nullptr when it cannot be loaded.
BankEngineTesting* LoadedBankEngineTesting();

// Registers a bank engine with the sound-bank host (Bankhost's
// SF_RegisterDevice) and installs the synthesizer's MIDI driver
// (synth_midi.h), as the engine server does; false when Bankhost or its
// export is missing or the driver cannot be installed.
bool RegisterBankEngineDevice(const char* library = "Bankengine.DLL", const char* entry = "VirUrevManager");
