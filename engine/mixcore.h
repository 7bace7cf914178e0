#pragma once
// The exported functions of the mixing engine (libmixcore.so).
//
// The engine server links this library and calls these functions one to one
// from the methods of IZarnVarimix (varimix_exports.h lists them in slot
// order); no other program loads it. Every call runs on the server's main
// thread and takes no lock.
//
// Conventions: indices, levels and ids are 16-bit (WORD); levels and send
// amounts 0..65535 linear, pans 0..65535 with 32768 the centre; booleans are
// int. Setters return nothing and refuse bad arguments silently (nothing
// stored, nothing posted); creators return an index or kNone (0xFFFF); actions
// return 1 done or 0 refused; getters return the value or the failure value
// named with them. Every change a client can see posts one engine event.
// Out-pointers are the caller's; a function writes them only where it says so.
// Texts are 8-bit; paths are the snapshot file's path.

#include "engine/engine_ids.h"

#include "platform/base/types.h"

// The exports carry their plain C names (as the interface table and any other
// language's binding look them up), not C++-mangled ones.
extern "C" {

// Engine lifecycle and hardware (lifecycle.cpp).

// Starts the engine: card detection, card watcher, model, effects host,
// start-up routing, default mixer, backup snapshot. 1 on success (also when it
// already runs, for registered clients or not), 0 when no card is present or
// the model cannot be built (nothing is left started then).
int ZarnInitializeVarimix();
// Saves the backup snapshot and, when no client is registered, stops the
// engine: the model freed, the effects host unlinked, the card watcher ended,
// the initialised and effects-loaded flags cleared. Nothing while the engine
// is not running. Always 1.
int ZarnUninitializeVarimix();
// 1 when the engine is initialised and the effects are loaded, else 0.
int ZarnVarimixInitialisedOk();
// The card-enabled flag that the card watcher keeps.
int ZarnTesselVxDEnabled();
// Whether the effects host was linked at start-up.
int ZarnTesselFXLoadedOk();
// 1 when the HardwareId's hardware is there; 0 for it absent or any other id.
int ZarnHardwareDetect(WORD hardwareId);
// ZarnHardwareDetect(HardwareDriveBay).
int ZarnIsDriveBayConnected();
// Writes the card's serial-number text, at most `size` bytes, into buffer;
// hardwareId is accepted and not consulted. A null buffer or a size below 1
// is left alone.
void ZarnHardwareSerialNumber(WORD hardwareId, char* buffer, int size);

// Client registry (clients.cpp).

// Registers a client window (32-bit handle); clientType 1 is the primary
// client, 2 the borrower of the mixer (mixer_loan.h), 0 an ordinary one. The
// client id 0-9, or kNone before the engine is initialised, with 10 clients,
// for a second primary or borrower or for a window of 0.
WORD ZarnRegisterVarimixClient(DWORD window, WORD clientType);
// Frees the client's slot (the borrower's gives the user's mixer back);
// unknown ids change nothing.
void ZarnUnRegisterVarimixClient(WORD client);
// Turns the client's notifications off or on; ids above 9 are ignored.
void ZarnDisableNotification(WORD client);
void ZarnEnableNotification(WORD client);

// Default mixer (default_mixer.cpp).

// Builds the default mixer; 1 when built.
int ZarnInitialiseToDefaultMixer();

// Snapshot files (snapshots.cpp). Results are VarimixStatus values.

// Loads a mixer snapshot (at most 64 KiB): the mixer is reset and the file's
// sections applied in order with notifications held back; event 3 follows a
// load that succeeded. A file that fails part-way is refused and the mixer
// from before the load comes back exactly. With restoreOnError the current
// mixer is written as the backup first. NoPath, CannotOpen (nothing changed),
// BadFileOrCannotCreate or Ok.
WORD ZarnLoadMixerSnapShot(const char* path, int restoreOnError);
// Writes the mixer to a temporary file beside path and renames it into place:
// the file holds the old content or the new, never part of it. Ok, NoPath,
// or BadFileOrCannotCreate (any write error; the old file stays).
WORD ZarnSaveMixerSnapShot(const char* path);
// Rewrites the backup snapshot while automatic backup is on.
void ZarnSaveMixerSnapShotSystemBackup();
// Loads the backup snapshot, stereo-mix levels and mute included; the status
// of ZarnLoadMixerSnapShot.
WORD ZarnLoadMixerSnapShotSystemBackup(int restoreOnError);
// One effect's values (.FXS): the signature and the effect's record. Loading
// accepts only a record of that effect and sets nothing unless the whole
// record is good; success posts event 4 (lParam the effect) after the
// effect's own events 26. Effect 0-15.
WORD ZarnLoadEffectSnapshot(WORD effectId, const char* path);
WORD ZarnSaveEffectSnapshot(WORD effectId, const char* path);

// Physical I/O and strip creation (strips.cpp).

WORD ZarnGetMaxMonoAnalogStripCount();        // 4
WORD ZarnGetMaxStereoDigitalStripCount();     // 2
WORD ZarnGetMaxUserStripCount();              // 5
WORD ZarnGetPhysicalMonoAnalogInputCount();   // 4
WORD ZarnGetPhysicalMonoAnalogOutputCount();  // 6
WORD ZarnGetPhysicalMonoDigitalInputCount();  // 4
WORD ZarnGetPhysicalMonoDigitalOutputCount(); // 4
// Non-zero while the physical input or output is not in use.
int ZarnIsPhysicalMonoAnalogInputFree(WORD physicalInputId);
int ZarnIsPhysicalMonoAnalogOutputFree(WORD physicalOutputId);
int ZarnIsPhysicalMonoDigitalInputFree(WORD physicalInputId);
int ZarnIsPhysicalMonoDigitalOutputFree(WORD physicalOutputId);
// 1 when a strip or an aux return (an aux send, or the stereo mix, for an
// output) uses it: *usedAsAux... tells which, *index the strip, bus or mix
// channel. 0 when unused.
int ZarnFindWherePhysicalInputUsed(int digital, WORD physicalInputId, int* usedAsAuxReturn, WORD* index);
int ZarnFindWherePhysicalOutputUsed(int digital, WORD physicalOutputId, int* usedAsAuxSend, WORD* index);
// Creators: the new strip's index, kNone at the limit, on an input in use or on
// one input twice.
WORD ZarnCreateMonoAnalogInputStrip(WORD freePhysicalAnalogInputId);
WORD ZarnCreateStereoDigitalInputStrip(WORD leftPhysicalInputId, WORD rightPhysicalInputId);
// kNone as the left source lets the engine choose both sources.
WORD ZarnCreateUserInputStrip(WORD leftSource, WORD rightSource);
// Removers: 1 removed, 0 for an index at or beyond the count.
int ZarnRemoveMonoAnalogInputStrip(WORD index);
int ZarnRemoveStereoDigitalInputStrip(WORD index);
int ZarnRemoveUserInputStrip(WORD index);

// Strip parameters (strip_params.cpp). type is a StripType.

// The count for types 0, 1, 4; 1 for 2, 3, 5; 0 otherwise.
WORD ZarnGetStripCount(WORD type);
void ZarnSetStripLevel(WORD type, WORD index, WORD level);
WORD ZarnGetStripLevel(WORD type, WORD index); // 0 for bad arguments
void ZarnSetStripPan(WORD type, WORD index, WORD pan);
WORD ZarnGetStripPan(WORD type, WORD index); // 0 for bad arguments, kNone for the stereo mix
void ZarnSetStripMute(WORD type, WORD index, int mute);
int ZarnGetStripMute(WORD type, WORD index); // 0 for bad arguments
// Moves a strip to other physical inputs (or user sources); 1 done, 0 refused.
int ZarnAssignPhysicalInputToStrip(WORD type, WORD index, WORD physicalIndex1, WORD physicalIndex2);
WORD ZarnGetPhysicalInputToStrip(WORD type, WORD index, WORD channel); // kNone for a bad index
// Source 0-2 of digital input pair 0 or 1; kNone while never assigned.
void ZarnAssignDigitalSource(WORD index, WORD source);
WORD ZarnGetAssignedDigitalSource(WORD index);
// Gain of analog gain input 0 or 1.
void ZarnSetAnalogInputGain(WORD analogInput, WORD gain);
WORD ZarnGetAnalogInputGain(WORD analogInput);
// The tag is cut to 19 characters. The getter fills a buffer of at least 20
// bytes and leaves a smaller or null one untouched.
void ZarnSetStripUserTag(WORD type, WORD index, const char* tag);
void ZarnGetStripUserTag(WORD type, WORD index, char* buffer, int size);
// Send 0 or 1 of a strip: its aux bus 0-3 and its amount; getters kNone for bad arguments.
void ZarnSetStripAuxBusSelect(WORD type, WORD index, WORD auxIndex, WORD auxBusSelect);
WORD ZarnGetStripAuxBusSelect(WORD type, WORD index, WORD auxIndex);
void ZarnSetStripAuxSendAmount(WORD type, WORD index, WORD auxIndex, WORD sendAmount);
WORD ZarnGetStripAuxSendAmount(WORD type, WORD index, WORD auxIndex);

// Insert chains and effect usage (inserts.cpp). channel 0 or 1, position 0-29.

WORD ZarnGetStripInsertCount(WORD type, WORD index, WORD channel); // kNone for bad arguments
// The EffectId, effect input and effect output at a position; kNone for none.
WORD ZarnGetStripInsertedEffectAt(WORD type, WORD index, WORD channel, WORD insertIndex);
WORD ZarnGetStripInsertedEffectInput(WORD type, WORD index, WORD channel, WORD insertIndex);
WORD ZarnGetStripInsertedEffectOutput(WORD type, WORD index, WORD channel, WORD insertIndex);
// 1 added or removed, 0 refused.
int ZarnAddInsertEffect(WORD type, WORD index, WORD channel, WORD insertIndex, WORD effectId,
                        WORD effectInputToRouteTo, WORD effectOutputToRouteFrom);
int ZarnRemoveInsertEffect(WORD type, WORD index, WORD channel, WORD insertIndex);
// The effect on both channels at one position; posts one event. 0, with
// nothing changed, unless both halves fit: a stereo strip, room in both
// chains, the effect's two inputs and two outputs free.
int ZarnInsertStereoEffect(WORD type, WORD index, WORD insertIndex, WORD effectId);
int ZarnRemoveStereoEffect(WORD type, WORD index, WORD insertIndex);
void ZarnSetInsertBypassState(WORD type, WORD index, WORD channel, WORD insertIndex, int bypass);
// Non-zero also where there is no insert.
int ZarnGetInsertBypassState(WORD type, WORD index, WORD channel, WORD insertIndex);
DWORD ZarnGetEffectCount();            // 16
int ZarnIsStereoEffect(WORD effectId); // 1 for 0-15
// Usage of effect input or output 0/1: in use (1 for an effect of 16 or
// more), usage type (StripType or 6 for an aux bus), index and channel (kNone
// for an effect of 16 or more).
int ZarnEffectInputInUse(WORD effectId, WORD inputId);
WORD ZarnGetEffectInputUsageType(WORD effectId, WORD inputId);
WORD ZarnGetEffectInputUsageTypeIndex(WORD effectId, WORD inputId);
WORD ZarnGetEffectInputUsageTypeChnlIndex(WORD effectId, WORD inputId);
int ZarnEffectOuputInUse(WORD effectId, WORD outputId);
WORD ZarnGetEffectOutputUsageType(WORD effectId, WORD outputId);
WORD ZarnGetEffectOutputUsageTypeIndex(WORD effectId, WORD outputId);
WORD ZarnGetEffectOutputUsageTypeChnlIndex(WORD effectId, WORD outputId);
// 1 when both inputs and both outputs are free.
int ZarnIsEffectAvailableForStereoInsertion(WORD effectId);
// *whichInputs = 1 if input 0 is free + 2 if input 1 is free; non-zero when any is.
int ZarnIsEffectAvailableForMonoInsertion(WORD effectId, WORD* whichInputs);

// Aux buses and stereo mix (aux_buses.cpp). Bus 0-3; channel 0 left, other right.

void ZarnSetStereoMixLevel(WORD channel, WORD level);
WORD ZarnGetStereoMixLevel(WORD channel);
void ZarnSetStereoMixMute(int mute);
int ZarnGetStereoMixMute();
// Routes the stereo mix to a pair of two free analog (0-5) or digital (0-3) outputs.
void ZarnRouteStereoMixPhysicalOutput(int digital, WORD leftPhysicalOutput, WORD rightPhysicalOutput);
void ZarnRouteStereoToNothing();
int ZarnIsStereoMixRoutedToAnything();
int ZarnIsStereoMixRoutedToDigitalOutputs();
WORD ZarnGetStereoMixLeftPhysicalOutput(); // kNone until first routed, 0 after unrouting
WORD ZarnGetStereoMixRightPhysicalOutput();
// 1 done; 0 when the effect is not free for stereo use.
int ZarnAssignAuxBusToStereoEffect(WORD auxBusId, WORD effectId);
// 1 done; 0 for a pair that is not two free ports of the card (the bus's own
// included: it is tested before the old routing is dropped), or a physical
// return on a bus whose return takes its effect's outputs.
int ZarnAssignAuxBusToPhysicalOutputPair(WORD auxBusId, int digitalOuts, WORD physOutput1, WORD physOutput2);
int ZarnAssignAuxBusReturnToPhysicalInputPair(WORD auxBusId, int digitalIns, WORD physInput1,
                                              WORD physInput2);
void ZarnAssignAuxBusToNothing(WORD auxBusId);
void ZarnAssignAuxBusReturnToNothing(WORD auxBusId);
int ZarnIsAuxBusConnectedToNothing(WORD auxBusId);
int ZarnIsAuxBusReturnConnectedToNothing(WORD auxBusId);
int ZarnIsAuxBusConnectedToEffect(WORD auxBusId);
WORD ZarnGetAuxBusEffect(WORD auxBusId);
// 1 and the pair (written through the pointers) when the bus sends to, or
// returns from, physical ports; 0 with the pointers untouched otherwise.
int ZarnIsAuxBusConnectedToPhysicalOutput(WORD auxBusId, int* isDigital, WORD* physOutput1,
                                          WORD* physOutput2);
int ZarnIsAuxBusReturnConnectedToPhysicalInput(WORD auxBusId, int* isDigital, WORD* physInput1,
                                               WORD* physInput2);
void ZarnSetAuxBusReturnLevel(WORD auxBusId, WORD level);
WORD ZarnGetAuxBusReturnLevel(WORD auxBusId);

// Peak meter tap and record select (meter_record.cpp).

// Record select mode: source 0-7 (mode below 10), host record inputs (10-19)
// or an extra host pair a, b (20 and above). Pair values above 255 are refused.
void ZarnSetRecordSelectMode(WORD mode, WORD misc1, WORD misc2);
// The stored mode; writes the pair into *misc1 and *misc2 (*misc1 10 on entry
// asks for the source pair while an extra host pair is chosen).
WORD ZarnGetRecordSelectMode(WORD* misc1, WORD* misc2);
void ZarnSetRecordLevel(WORD level);
WORD ZarnGetRecordLevel();
// Points the peak meters at a strip that exists (the stereo mix is 5, 0); type
// kNone removes the tap and keeps the stored strip; any other strip is refused.
void ZarnAssignPeakMeterToStrip(WORD stripType, WORD index);
// The watched StripType; writes the strip index into *index.
WORD ZarnGetStripPeakMeterAssignedTo(WORD* index);
// Fetches and resets both meters and writes their peaks (0 full scale .. 186 silent).
void ZarnTriggerAndGetPeakMeterValues(WORD* peakLeft, WORD* peakRight);

// MIDI channel routing and wave channel (midi_wave.cpp). Device 0-2, channel 0-15.

int ZarnIsMidiChannelRoutedToMidiSubmix(WORD deviceId, WORD midiChannel);
WORD ZarnGetMidiChannelUserSource(WORD deviceId, WORD midiChannel); // kNone: the MIDI submix
void ZarnRouteMidiChannelToMidiSubmix(WORD deviceId, WORD midiChannel);
void ZarnRouteMidiChannelToUserSource(WORD deviceId, WORD midiChannel, WORD userInput);
void ZarnSetWaveChannelFidelity(WORD waveChannel, int on);
int ZarnGetWaveChannelFidelity(WORD waveChannel);
void ZarnSetInternalWaveSourceFilterCutoff(WORD waveChannel, WORD frequency);
WORD ZarnGetInternalWaveSourceFilterCutoff(WORD waveChannel);
void ZarnSetInternalWaveSourceFilterBandwidth(WORD waveChannel, WORD bandwidth);
WORD ZarnGetInternalWaveSourceFilterBandwidth(WORD waveChannel);

// Effect parameters (effect_params.cpp). Effect 0-15, parameter 0-9, values in
// the parameter's own unit.

WORD ZarnGetEffectParamCount(WORD effectId); // always 0; not offered by IZarnVarimix
// EffectParamType: 0 list, 1 integer, 2 continuous, 3 toggle, 4 action, kNone unknown.
WORD ZarnGetEffectParamType(WORD effectId, WORD paramIndex);
// notify 0 puts the value to the DSP only, leaving the cache and the clients
// alone. A value that is not finite is refused.
void ZarnSetEffectParam(WORD effectId, WORD paramIndex, double value, int notify);
double ZarnGetEffectParam(WORD effectId, WORD paramIndex);
// Writes the range through both pointers (0.0..65535.0 where nothing is bound).
void ZarnGetEffectParamRange(WORD effectId, WORD paramIndex, double* minValue, double* maxValue);
double ZarnGetEffectParamIncDecAmount(WORD effectId, WORD paramIndex);

} // extern "C"
