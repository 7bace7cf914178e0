/*
 * Prints the card synthesizer's stored state and the MIDI messages it received, and installs its
 * factory banks as part of plugging the card in. ShowSynth and ShowSynthMidi each read the shared
 * state once and print it to out, or write the read error to err and return kCardConsoleFailed.
 * SetUpSynthBanks reports every bank it did install before reporting any failure. All results use
 * card_console.h's codes.
 */
#include "tools/zarn-card/synth_console.h"

#include "tools/zarn-card/card_console.h"

#include "platform/card/bankengine/factory_banks.h"
#include "platform/card/bankengine/synth_midi.h"
#include "platform/card/bankengine/synth_sound_sets.h"
#include "platform/card/bankengine/synth_store.h"
#include "platform/os/places.h"

#include <cstdio>
#include <ostream>

namespace {

// Pads to at least three digits: 7 becomes "007" and 42 becomes "042".
std::string Three(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03u", value);
    return text;
}

// A WAVE file is marked as a sample, and any other file shows its preset count, e.g. "path (12
// presets)".
std::string FileText(const SynthFile& file)
{
    return SynthPrintable(file.path) +
           (file.wave ? " (WAVE sample)" : " (" + std::to_string(file.presets.size()) + " presets)");
}

} // namespace

int ShowSynth(std::ostream& out, std::ostream& err)
{
    std::string error;
    auto state = SynthReadState(&error);
    if (!state) {
        err << "zarn-card: " << error << "\n";
        return kCardConsoleFailed;
    }
    out << "synthesizer:     " << (state->poweredOn ? "powered on" : "not opened yet") << "\n"
        << "synth bank:      " << state->synthBankInUse << " in use\n";
    // Synth banks count from 0 and variation banks from 1 up to and including kZarnVariationBanks;
    // a bank without a file is skipped.
    for (DWORD b = 0; b < kZarnSynthBanks; ++b)
        if (const SynthFile* file = state->SynthBankFile(b)) out << "  synth bank " << b << "    " << FileText(*file) << "\n";
    out << "variation banks:\n";
    for (DWORD b = 1; b <= kZarnVariationBanks; ++b)
        if (const SynthFile* file = state->VariationFile(b)) out << "  " << Three(b) << "  " << FileText(*file) << "\n";
    out << "user instruments:\n";
    for (DWORD s = 0; s < kZarnUserSlots; ++s) {
        const SynthFile* file = state->UserSlotFile(s);
        if (!file) continue;
        const SynthUserSlot& slot = state->userSlots[s];
        out << "  " << Three(s) << "  " << SynthUserSlotName(*state, s) << " - ";
        // A source bank and preset are printed only for a non-WAVE file.
        if (!file->wave) out << "bank " << slot.sourceBank << " preset " << slot.sourcePreset << " of ";
        out << SynthPrintable(file->path) << "\n";
    }
    out << "memory:          " << state->SampleBytesInUse() << " of " << state->memoryBytes << " bytes in use\n"
        << "lock:            " << (state->lockedBy ? "held by handle " + std::to_string(state->lockedBy) : "none") << "\n"
        << "engine handles:  " << state->handles.size() << " open\n";
    for (const SynthHandle& h : state->handles)
        out << "  handle " << h.handle << " on device " << h.device << " (" << kZarnDeviceNames[h.device]
            << ") of process " << h.process << "\n";
    return kCardConsoleOk;
}

int ShowSynthMidi(std::ostream& out, std::ostream& err)
{
    std::string error;
    const std::vector<SynthMidiMessage> messages = SynthReceivedMidi(&error);
    // Failure is signalled by a non-empty error, not by an empty list, so a list with no messages
    // succeeds and prints nothing.
    if (!error.empty()) {
        err << "zarn-card: " << error << "\n";
        return kCardConsoleFailed;
    }
    for (const SynthMidiMessage& m : messages) {
        char line[64];
        // Each line is the port in decimal, then the message as six hex digits: port 1 with
        // message 0x7F prints "1 0x00007F".
        std::snprintf(line, sizeof line, "%u 0x%06X", m.port, m.message);
        out << line << "\n";
    }
    return kCardConsoleOk;
}

int SetUpSynthBanks(std::ostream& out, std::ostream& err)
{
    std::vector<std::string> installed;
    std::string error;
    const bool done = InstallFactoryBanks({}, &installed, &error);
    // The names installed are printed even when done is false, so a partial install is reported
    // before its error.
    for (const std::string& name : installed)
        out << "factory bank " << name << " put into " << places::SystemDir().string() << "\n";
    if (done) return kCardConsoleOk;
    err << "zarn-card: " << error << "\n";
    return kCardConsoleFailed;
}
