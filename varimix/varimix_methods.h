#pragma once
// IZarnVarimix, written once: one row per method, in slot order (slot 0 is
// the first method after IUnknown's three). A row reads
//
//     M(name, result rule, With<facts>, parameter kinds...)
//
// and everything about the method comes from it: the C++ interface
// (izarnvarimix.h), the ZarnVarimix object that calls the engine function of
// the same name (server/object), and the proxy and stub of Mixcoreps.
//
// The object calls the engine with the method's arguments in order, except
// that a Getter's last parameter receives the result instead of being passed,
// a SizeIn is dropped (it only sizes the marshalled text), a SizeOut moves
// behind its buffer, and the values of Fixed<...> are appended. Levels and
// pans are 0..65535, strip types StripType, effects EffectId, client ids
// 0-9 or 0xFFFF; kinds and rules are in varimix_kinds.h. Every method runs on
// the server's main thread and returns an HRESULT; beyond the rule, the only
// failures are the transport's (a dead server, a malformed call), for a
// client id the calling connection did not register, E_ACCESSDENIED, and for
// a path that is not absolute (a relative one would name a file of the
// server's working folder), E_INVALIDARG.

#include "varimix/varimix_kinds.h"

#define ZARN_VARIMIX_METHODS(M)                                                                              \
    /* window, clientType 1 primary / 0 ordinary -> client id */                                             \
    M(ZarnRegisterVarimixClient, Getter, With<RegistersClient>, In<DWORD>, In<WORD>, Out<WORD>)              \
    M(ZarnVarimixInitialisedOk, Predicate, With<>)                                                           \
    M(ZarnUnRegisterVarimixClient, Void, With<OwnClientId, ReleasesClientId>, In<WORD>)                      \
    M(ZarnDisableNotification, Void, With<OwnClientId>, In<WORD>)                                            \
    M(ZarnEnableNotification, Void, With<OwnClientId>, In<WORD>)                                             \
    M(ZarnIsDriveBayConnected, Predicate, With<>)                                                            \
    M(ZarnTesselVxDEnabled, Predicate, With<>)                                                               \
    M(ZarnTesselFXLoadedOk, Predicate, With<>)                                                               \
    M(ZarnInitialiseToDefaultMixer, Action, With<>)                                                          \
    /* path; the current mixer comes back when the load fails */                                             \
    M(ZarnLoadMixerSnapShot, Status, With<Fixed<1>>, Text)                                                   \
    M(ZarnSaveMixerSnapShot, Status, With<>, Text)                                                           \
    M(ZarnSaveMixerSnapShotSystemBackup, Void, With<>)                                                       \
    M(ZarnLoadMixerSnapShotSystemBackup, Status, With<Fixed<0>>)                                             \
    /* effectId, path -> VarimixStatus */                                                                    \
    M(ZarnLoadEffectSnapshot, Getter, With<>, In<WORD>, Text, Out<WORD>)                                     \
    M(ZarnSaveEffectSnapshot, Getter, With<>, In<WORD>, Text, Out<WORD>)                                     \
    M(ZarnGetMaxMonoAnalogStripCount, Getter, With<>, Out<WORD>)                                             \
    M(ZarnGetMaxStereoDigitalStripCount, Getter, With<>, Out<WORD>)                                          \
    M(ZarnGetMaxUserStripCount, Getter, With<>, Out<WORD>)                                                   \
    /* free physical analog input -> new strip index or 0xFFFF */                                            \
    M(ZarnCreateMonoAnalogInputStrip, Getter, With<>, In<WORD>, Out<WORD>)                                   \
    M(ZarnRemoveMonoAnalogInputStrip, Action, With<>, In<WORD>)                                              \
    /* free left and right physical digital inputs -> new strip index */                                     \
    M(ZarnCreateStereoDigitalInputStrip, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                      \
    M(ZarnRemoveStereoDigitalInputStrip, Action, With<>, In<WORD>)                                           \
    /* the engine chooses both sources */                                                                    \
    M(ZarnCreateUserInputStrip, Getter, With<Fixed<WORD{0xFFFF}, WORD{0xFFFF}>>, Out<WORD>)                  \
    M(ZarnRemoveUserInputStrip, Action, With<>, In<WORD>)                                                    \
    M(ZarnGetPhysicalMonoAnalogInputCount, Getter, With<>, Out<WORD>)                                        \
    M(ZarnGetPhysicalMonoAnalogOutputCount, Getter, With<>, Out<WORD>)                                       \
    M(ZarnGetPhysicalMonoDigitalInputCount, Getter, With<>, Out<WORD>)                                       \
    M(ZarnGetPhysicalMonoDigitalOutputCount, Getter, With<>, Out<WORD>)                                      \
    M(ZarnIsPhysicalMonoAnalogInputFree, Predicate, With<>, In<WORD>)                                        \
    M(ZarnIsPhysicalMonoAnalogOutputFree, Predicate, With<>, In<WORD>)                                       \
    M(ZarnIsPhysicalMonoDigitalInputFree, Predicate, With<>, In<WORD>)                                       \
    M(ZarnIsPhysicalMonoDigitalOutputFree, Predicate, With<>, In<WORD>)                                      \
    /* digital, physical id -> used as aux, strip/bus/channel index (written by the engine; the */           \
    /* index as the caller gave it when nothing uses the port) */                                            \
    M(ZarnFindWherePhysicalInputUsed, Action, With<>, In<int>, In<WORD>, Out<int>, InOut<WORD>)              \
    M(ZarnFindWherePhysicalOutputUsed, Action, With<>, In<int>, In<WORD>, Out<int>, InOut<WORD>)             \
    M(ZarnAssignDigitalSource, Void, With<>, In<WORD>, In<WORD>)                                             \
    M(ZarnGetAssignedDigitalSource, Getter, With<>, In<WORD>, Out<WORD>)                                     \
    M(ZarnSetAnalogInputGain, Void, With<>, In<WORD>, In<WORD>)                                              \
    M(ZarnGetAnalogInputGain, Getter, With<>, In<WORD>, Out<WORD>)                                           \
    /* channel 0 left, other right; level */                                                                 \
    M(ZarnSetStereoMixLevel, Void, With<>, In<WORD>, In<WORD>)                                               \
    M(ZarnGetStereoMixLevel, Getter, With<>, In<WORD>, Out<WORD>)                                            \
    M(ZarnSetStereoMixMute, Void, With<>, In<int>)                                                           \
    M(ZarnGetStereoMixMute, Predicate, With<>)                                                               \
    /* digital, left and right physical output */                                                            \
    M(ZarnRouteStereoMixPhysicalOutput, Void, With<>, In<int>, In<WORD>, In<WORD>)                           \
    M(ZarnRouteStereoToNothing, Void, With<>)                                                                \
    M(ZarnIsStereoMixRoutedToAnything, Predicate, With<>)                                                    \
    M(ZarnIsStereoMixRoutedToDigitalOutputs, Predicate, With<>)                                              \
    M(ZarnGetStereoMixLeftPhysicalOutput, Getter, With<>, Out<WORD>)                                         \
    M(ZarnGetStereoMixRightPhysicalOutput, Getter, With<>, Out<WORD>)                                        \
    /* strip type -> count */                                                                                \
    M(ZarnGetStripCount, Getter, With<>, In<WORD>, Out<WORD>)                                                \
    /* type, index, value */                                                                                 \
    M(ZarnSetStripLevel, Void, With<>, In<WORD>, In<WORD>, In<WORD>)                                         \
    M(ZarnGetStripLevel, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                                      \
    M(ZarnSetStripPan, Void, With<>, In<WORD>, In<WORD>, In<WORD>)                                           \
    M(ZarnGetStripPan, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                                        \
    M(ZarnSetStripMute, Void, With<>, In<WORD>, In<WORD>, In<int>)                                           \
    M(ZarnGetStripMute, Predicate, With<>, In<WORD>, In<WORD>)                                               \
    /* type, index, physical input 1, 2 */                                                                   \
    M(ZarnAssignPhysicalInputToStrip, Action, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>)                \
    /* type, index, channel -> physical input */                                                             \
    M(ZarnGetPhysicalInputToStrip, Getter, With<>, In<WORD>, In<WORD>, In<WORD>, Out<WORD>)                  \
    /* type, index, characters + NUL, tag */                                                                 \
    M(ZarnSetStripUserTag, Void, With<>, In<WORD>, In<WORD>, SizeIn, InChars)                                \
    /* type, index, buffer size, buffer */                                                                   \
    M(ZarnGetStripUserTag, Void, With<>, In<WORD>, In<WORD>, SizeOut, OutChars)                              \
    /* type, index, send 0/1, aux bus or amount */                                                           \
    M(ZarnSetStripAuxBusSelect, Void, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>)                        \
    M(ZarnGetStripAuxBusSelect, Getter, With<>, In<WORD>, In<WORD>, In<WORD>, Out<WORD>)                     \
    M(ZarnSetStripAuxSendAmount, Void, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>)                       \
    M(ZarnGetStripAuxSendAmount, Getter, With<>, In<WORD>, In<WORD>, In<WORD>, Out<WORD>)                    \
    /* type, index, channel [, position] -> count, effect, effect input, effect output */                    \
    M(ZarnGetStripInsertCount, Getter, With<>, In<WORD>, In<WORD>, In<WORD>, Out<WORD>)                      \
    M(ZarnGetStripInsertedEffectAt, Getter, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>, Out<WORD>)       \
    M(ZarnGetStripInsertedEffectInput, Getter, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>, Out<WORD>)    \
    M(ZarnGetStripInsertedEffectOutput, Getter, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>, Out<WORD>)   \
    /* type, index, channel, position, effect, effect input, effect output */                                \
    M(ZarnAddInsertEffect, Action, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>, In<WORD>, In<WORD>,       \
      In<WORD>)                                                                                              \
    M(ZarnRemoveInsertEffect, Action, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>)                        \
    /* type, index, position [, effect] */                                                                   \
    M(ZarnInsertStereoEffect, Action, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>)                        \
    M(ZarnRemoveStereoEffect, Action, With<>, In<WORD>, In<WORD>, In<WORD>)                                  \
    M(ZarnSetInsertBypassState, Void, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>, In<int>)               \
    M(ZarnGetInsertBypassState, Predicate, With<>, In<WORD>, In<WORD>, In<WORD>, In<WORD>)                   \
    /* aux bus, effect */                                                                                    \
    M(ZarnAssignAuxBusToStereoEffect, Action, With<>, In<WORD>, In<WORD>)                                    \
    /* aux bus, digital, physical output or input 1, 2 */                                                    \
    M(ZarnAssignAuxBusToPhysicalOutputPair, Action, With<>, In<WORD>, In<int>, In<WORD>, In<WORD>)           \
    M(ZarnAssignAuxBusReturnToPhysicalInputPair, Action, With<>, In<WORD>, In<int>, In<WORD>, In<WORD>)      \
    M(ZarnAssignAuxBusToNothing, Void, With<>, In<WORD>)                                                     \
    M(ZarnAssignAuxBusReturnToNothing, Void, With<>, In<WORD>)                                               \
    M(ZarnIsAuxBusConnectedToNothing, Predicate, With<>, In<WORD>)                                           \
    M(ZarnIsAuxBusReturnConnectedToNothing, Predicate, With<>, In<WORD>)                                     \
    M(ZarnIsAuxBusConnectedToEffect, Predicate, With<>, In<WORD>)                                            \
    M(ZarnGetAuxBusEffect, Getter, With<>, In<WORD>, Out<WORD>)                                              \
    /* aux bus -> digital, physical port 1, 2 (written by the engine when connected; S_FALSE */              \
    /* gives the caller its own values back) */                                                              \
    M(ZarnIsAuxBusConnectedToPhysicalOutput, Predicate, With<>, In<WORD>, InOut<int>, InOut<WORD>,           \
      InOut<WORD>)                                                                                           \
    M(ZarnIsAuxBusReturnConnectedToPhysicalInput, Predicate, With<>, In<WORD>, InOut<int>, InOut<WORD>,      \
      InOut<WORD>)                                                                                           \
    M(ZarnSetAuxBusReturnLevel, Void, With<>, In<WORD>, In<WORD>)                                            \
    M(ZarnGetAuxBusReturnLevel, Getter, With<>, In<WORD>, Out<WORD>)                                         \
    /* mode, pair value a, b */                                                                              \
    M(ZarnSetRecordSelectMode, Void, With<>, In<WORD>, In<WORD>, In<WORD>)                                   \
    M(ZarnGetRecordSelectMode, Getter, With<>, InOut<WORD>, Out<WORD>, Out<WORD>)                            \
    M(ZarnSetRecordLevel, Void, With<>, In<WORD>)                                                            \
    M(ZarnGetRecordLevel, Getter, With<>, InOut<WORD>)                                                       \
    /* strip type (0xFFFF: none), index */                                                                   \
    M(ZarnAssignPeakMeterToStrip, Void, With<>, In<WORD>, In<WORD>)                                          \
    /* -> strip index, strip type */                                                                         \
    M(ZarnGetStripPeakMeterAssignedTo, Getter, With<>, InOut<WORD>, Out<WORD>)                               \
    /* -> left and right peak (0 full scale .. 186 silent) */                                                \
    M(ZarnTriggerAndGetPeakMeterValues, Void, With<>, InOut<WORD>, Out<WORD>)                                \
    /* device 0-2, MIDI channel 0-15 [, user input] */                                                       \
    M(ZarnIsMidiChannelRoutedToMidiSubmix, Predicate, With<>, In<WORD>, In<WORD>)                            \
    M(ZarnGetMidiChannelUserSource, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                           \
    M(ZarnRouteMidiChannelToMidiSubmix, Void, With<>, In<WORD>, In<WORD>)                                    \
    M(ZarnRouteMidiChannelToUserSource, Void, With<>, In<WORD>, In<WORD>, In<WORD>)                          \
    /* wave channel 0/1, value */                                                                            \
    M(ZarnSetWaveChannelFidelity, Void, With<>, In<WORD>, In<int>)                                           \
    M(ZarnGetWaveChannelFidelity, Predicate, With<>, In<WORD>)                                               \
    M(ZarnSetInternalWaveSourceFilterCutoff, Void, With<>, In<WORD>, In<WORD>)                               \
    M(ZarnGetInternalWaveSourceFilterCutoff, Getter, With<>, In<WORD>, Out<WORD>)                            \
    M(ZarnSetInternalWaveSourceFilterBandwidth, Void, With<>, In<WORD>, In<WORD>)                            \
    M(ZarnGetInternalWaveSourceFilterBandwidth, Getter, With<>, In<WORD>, Out<WORD>)                         \
    M(ZarnGetEffectCount, Getter, With<>, Out<DWORD>)                                                        \
    /* effect [, input or output 0/1] */                                                                     \
    M(ZarnIsStereoEffect, Predicate, With<>, In<WORD>)                                                       \
    M(ZarnEffectInputInUse, Predicate, With<>, In<WORD>, In<WORD>)                                           \
    M(ZarnGetEffectInputUsageType, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                            \
    M(ZarnGetEffectInputUsageTypeIndex, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                       \
    M(ZarnGetEffectInputUsageTypeChnlIndex, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                   \
    M(ZarnEffectOuputInUse, Predicate, With<>, In<WORD>, In<WORD>)                                           \
    M(ZarnGetEffectOutputUsageType, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                           \
    M(ZarnGetEffectOutputUsageTypeIndex, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                      \
    M(ZarnGetEffectOutputUsageTypeChnlIndex, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                  \
    M(ZarnIsEffectAvailableForStereoInsertion, Predicate, With<>, In<WORD>)                                  \
    /* effect -> 1 input 0 free + 2 input 1 free (written by the engine) */                                  \
    M(ZarnIsEffectAvailableForMonoInsertion, Predicate, With<>, In<WORD>, Out<WORD>)                         \
    /* effect, parameter 0-9 [, value in the parameter's unit] */                                            \
    M(ZarnGetEffectParamType, Getter, With<>, In<WORD>, In<WORD>, Out<WORD>)                                 \
    M(ZarnSetEffectParam, Void, With<Fixed<1>>, In<WORD>, In<WORD>, In<double>)                              \
    M(ZarnGetEffectParam, Getter, With<>, In<WORD>, In<WORD>, Out<double>)                                   \
    M(ZarnGetEffectParamRange, Void, With<>, In<WORD>, In<WORD>, Out<double>, Out<double>)                   \
    M(ZarnGetEffectParamIncDecAmount, Getter, With<>, In<WORD>, In<WORD>, Out<double>)                       \
    /* hardware id 1 card, 2 drive bay, 3 multi-out card -> connected */                                     \
    M(ZarnHardwareDetect, Getter, With<>, In<WORD>, Out<int>)                                                \
    /* hardware id, buffer size, buffer */                                                                   \
    M(ZarnHardwareSerialNumber, Void, With<>, In<WORD>, SizeOut, OutChars)
