#include "tools/zarn-card/card_console.h"

#include "tools/zarn-card/synth_console.h"

#include "platform/base/message_text.h"
#include "platform/card/card_store.h"
#include "platform/os/places.h"
#include "platform/os/process_state.h"
#include "platform/os/sync.h"
#include "varimix/izarnvarimix.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace {

constexpr const char* kUsage =
    "usage: zarn-card COMMAND\n"
    "The console of the simulated sound card that every Zarn program of this user shares.\n"
    "\n"
    "commands:\n"
    "  status              show the card (plugged in, driver, optional hardware, serial, controls)\n"
    "                      and whether the engine server runs, is ending or does not run\n"
    "  plug | unplug       put the card in or take it out\n"
    "  enable | disable    switch the card's driver on or off (needs a plugged-in card)\n"
    "  front-unit on|off   connect or disconnect the front unit in the drive bay\n"
    "  multi-out on|off    connect or disconnect the multi-out card\n"
    "  serial TEXT         set the card's serial number (1-63 printable characters)\n"
    "  codec               show the AC97 codec's registers and the card configuration port\n"
    "  synth               show the card's synthesizer: banks, user instruments, memory, lock\n"
    "  synth-midi          list the short messages the synthesizer's MIDI input received\n"
    "  --help              show this text\n"
    "\n"
    "Enabling, disabling, plugging and unplugging wake every program that waits for the driver.\n"
    "Plugging the card in also puts the synthesizer's factory banks into the system folder.\n"
    "Exit status: 0 done, 1 failed, 2 wrong command line.\n";

int Usage(std::ostream& err, const std::string& complaint)
{
    err << "zarn-card: " << complaint << "\n" << kUsage;
    return kCardConsoleUsage;
}

const char* DigitalSourceName(DWORD value)
{
    switch (value) {
    case CARD_DIGITAL_SOURCE_COAXIAL:
        return "coaxial input";
    case CARD_DIGITAL_SOURCE_FRONT_UNIT:
        return "front unit input";
    default:
        return "internal header";
    }
}

std::string Hex(DWORD value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// The engine server that this runtime folder's clients reach, as its
// single-instance lock tells: one killed a moment ago holds the lock until
// the kernel has closed its files, and is ending, not running.
std::string EngineServerState()
{
    const DWORD pid = GetNamedMutexOwnerProcessId(kZarnVarimixServerMutex);
    if (!pid) return "not running";
    return (ProcessEnding(pid) ? "ending (pid " : "runs (pid ") + std::to_string(pid) + ")";
}

// The card's state, then whether the engine server runs. A state that
// cannot be read (its lock held past the wait, whose holder the reason
// names; a damaged file) fails the command, but the engine server's line,
// which asks nothing of the card, only of the runtime folder the card's
// folder lies in, is said all the same.
int ShowStatus(std::ostream& out, std::ostream& err)
{
    std::string error;
    auto state = CardReadState(&error);
    if (!state) {
        err << "zarn-card: " << error << "\n";
        if (CardStateDir(nullptr)) out << "engine server:  " << EngineServerState() << "\n";
        return kCardConsoleFailed;
    }
    auto dir = CardStateDir(&error);
    out << "card:           " << (state->present ? "plugged in" : "not plugged in") << "\n"
        << "driver:         " << (state->enabled ? "enabled" : "disabled") << " (status word "
        << state->StatusWord() << ")\n"
        << "front unit:     " << (state->frontUnit ? "connected" : "not connected") << "\n"
        << "multi-out card: " << (state->multiOut ? "connected" : "not connected") << "\n"
        << "serial number:  " << state->serial << "\n"
        << "analog gains:   " << Hex(state->analogGains, 4) << " (input 0 "
        << Hex(state->analogGains & 0xFF, 2) << ", input 1 " << Hex(state->analogGains >> 8, 2) << ")\n"
        << "digital pair 0: " << DigitalSourceName(state->digitalSource[0]) << " (" << state->digitalSource[0]
        << ")\n"
        << "digital pair 1: " << DigitalSourceName(state->digitalSource[1]) << " (" << state->digitalSource[1]
        << ")\n"
        << "fx routing:     " << (state->fxRouting ? "on" : "off") << "\n";
    if (dir) out << "state file:     " << (*dir / "state").string() << "\n";
    out << "engine server:  " << EngineServerState() << "\n";
    return kCardConsoleOk;
}

// The named registers, and any other that holds a value; a '*' marks the
// registers that differ from their power-on value.
int ShowCodec(std::ostream& out, std::ostream& err)
{
    std::string error;
    auto state = CardReadState(&error);
    if (!state) {
        err << "zarn-card: " << error << "\n";
        return kCardConsoleFailed;
    }
    out << "card configuration port: " << Hex(state->cardConfig, 8) << "\n"
        << "AC97 codec registers:\n";
    for (size_t i = 0; i < CARD_CODEC_REGISTERS; ++i) {
        BYTE reg = static_cast<BYTE>(2 * i);
        const char* name = CardCodecRegisterName(reg);
        WORD value = state->codec[i];
        if (*name == '\0' && value == 0) continue;
        bool changed = value != CardCodecPowerOnValues()[i];
        out << "  " << Hex(reg, 2) << "  " << Hex(value, 4) << (changed ? " * " : "   ") << name << "\n";
    }
    return kCardConsoleOk;
}

// Applies one change and reports it. `change` answers CARD_OK, or
// CARD_ERR_NO_CARD when the card must be plugged in for it.
int Change(std::ostream& out, std::ostream& err, const std::function<DWORD(CardState&)>& change,
           const std::string& done, const std::string& already)
{
    std::string error;
    bool changed = false;
    DWORD code = CardUpdateState(
        [&](CardState& state) {
            CardState before = state;
            DWORD result = change(state);
            changed = state != before;
            return result;
        },
        &error);
    if (code == CARD_ERR_NO_CARD) {
        err << "zarn-card: no card is plugged in; plug it in first (zarn-card plug)\n";
        return kCardConsoleFailed;
    }
    if (code != CARD_OK) {
        err << "zarn-card: " << error << "\n";
        return kCardConsoleFailed;
    }
    out << (changed ? done : already) << "\n";
    return kCardConsoleOk;
}

int SetFlag(std::ostream& out, std::ostream& err, bool CardState::*flag, bool on, const std::string& name,
            const char* onText, const char* offText)
{
    return Change(
        out, err,
        [flag, on](CardState& state) {
            state.*flag = on;
            return CARD_OK;
        },
        name + " " + (on ? onText : offText), name + " already " + (on ? onText : offText));
}

int SetEnabled(std::ostream& out, std::ostream& err, bool on)
{
    return Change(
        out, err,
        [on](CardState& state) {
            if (!state.present) return CARD_ERR_NO_CARD;
            state.enabled = on;
            return CARD_OK;
        },
        on ? "card enabled" : "card disabled", on ? "card already enabled" : "card already disabled");
}

// Plugs the card in and puts the synthesizer's factory banks into the home
// folder's system folder: a home that is refused is said first (with the
// command that mends it), and then nothing changes.
int Plug(std::ostream& out, std::ostream& err)
{
    std::string refused;
    if (!places::CheckedHome(&refused)) {
        err << "zarn-card: " << refused << "\n";
        return kCardConsoleFailed;
    }
    // A runtime folder whose card was never changed holds no state file: its
    // card is the default one, which is plugged in.
    const std::optional<std::filesystem::path> dir = CardStateDir(nullptr);
    const bool fresh = dir && !std::filesystem::exists(std::filesystem::symlink_status(*dir / "state"));
    const int plugged = Change(
        out, err,
        [](CardState& state) {
            state.present = true;
            return CARD_OK;
        },
        "card plugged in",
        fresh ? "card plugged in: a new runtime folder starts with the card plugged in"
              : "card already plugged in");
    return plugged == kCardConsoleOk ? SetUpSynthBanks(out, err) : plugged;
}

// "on" or "off" for the optional hardware commands.
int OnOff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool CardState::*flag,
          const std::string& name)
{
    if (args.size() != 2 || (args[1] != "on" && args[1] != "off"))
        return Usage(err, args[0] + " takes one argument, on or off");
    return SetFlag(out, err, flag, args[1] == "on", name, "connected", "disconnected");
}

} // namespace

int RunCardConsole(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) return Usage(err, "no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return kCardConsoleOk;
    }
    if (command == "front-unit") return OnOff(args, out, err, &CardState::frontUnit, "front unit");
    if (command == "multi-out") return OnOff(args, out, err, &CardState::multiOut, "multi-out card");
    if (command == "serial") {
        if (args.size() != 2) return Usage(err, "serial takes one argument, the serial number text");
        if (!CardIsValidSerial(args[1]))
            return Usage(err, "a serial number is 1-63 printable ASCII characters");
        std::string serial = args[1];
        return Change(
            out, err,
            [serial](CardState& state) {
                state.serial = serial;
                return CARD_OK;
            },
            "serial number set to " + serial, "serial number already " + serial);
    }
    const std::pair<const char*, std::function<int()>> plain[] = {
        {"status", [&] { return ShowStatus(out, err); }},
        {"codec", [&] { return ShowCodec(out, err); }},
        {"synth", [&] { return ShowSynth(out, err); }},
        {"synth-midi", [&] { return ShowSynthMidi(out, err); }},
        {"plug", [&] { return Plug(out, err); }},
        {"unplug",
         [&] { return SetFlag(out, err, &CardState::present, false, "card", "plugged in", "unplugged"); }},
        {"enable", [&] { return SetEnabled(out, err, true); }},
        {"disable", [&] { return SetEnabled(out, err, false); }},
    };
    for (const auto& [name, run] : plain) {
        if (command != name) continue;
        if (args.size() != 1) return Usage(err, command + " takes no arguments");
        return run();
    }
    return Usage(err, "unknown command " + QuotedForMessage(command));
}
