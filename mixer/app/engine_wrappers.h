#pragma once
// CMixerEngineCalls: every IZarnVarimix method the mixer uses, wrapped in a
// small member function of the document (CMixdeskDoc derives from this
// class), so that views, strips, panels and effect editors never call the
// engine themselves. UI thread only; each wrapper is one synchronous call
// (or a short fixed sequence) through MixdeskEngine().
//
// Rules common to all wrappers:
//   - Results: a BOOL made from an HRESULT is TRUE for S_OK only, except
//     those marked "succeeded" (TRUE for any success code). When the call
//     failed, a count, level or value read from the engine is 0 (FALSE, an
//     empty text) and an id or index (a new strip, a physical port, a bus,
//     an effect, a usage type, a mode) is 0xFFFF: no wrapper hands on an
//     out-parameter the call did not fill. Counts, indices and levels are
//     16-bit.
//   - Quiet: the call is bracketed by DisableNotification and
//     EnableNotification, so the engine does not post this change back to
//     the mixer. Value changes are quiet; structural changes (strips,
//     inserts, routing) are not: their engine event is what updates the
//     model and the windows (CMixdeskDoc::DispatchVarimixEvent).
//   - Title: UpdateTitle(TRUE) marks the main window's title modified, after
//     the call, "always" or "on success"; "before" marks it before the call.
//   - Without an engine (never connected, or lost) nothing is called and the
//     reads answer as for a failed call.

#include "controls/mixer_queries.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

#include <string>
#include <vector>

// The record select modes the mixer's panels set and read (RecordSelectMode).
inline constexpr WORD kRecordSelectNone = 0;
inline constexpr WORD kRecordSelectMix = 1;
inline constexpr WORD kRecordSelectAuxBus = 4;

class CMixerEngineCalls : public IMixerQueries {
  public:
    ~CMixerEngineCalls() override = default;

    // The main window's title: see CMixdeskDoc::UpdateTitle.
    virtual void UpdateTitle(BOOL modified) = 0;

    // The notification bracket: Zarn{Disable,Enable}Notification of the
    // main window's client id; nothing while it is not registered (0xFFFF).
    void DisableNotification();
    void EnableNotification();

    // Strip counts (ZarnGetStripCount of type 0, 1, 4) and pool sizes.
    WORD GetMonoAnalogStripCount();
    WORD GetStereoDigitalStripCount();
    WORD GetUserStripCount();
    WORD GetMaxMonoAnalogStripCount();
    WORD GetMaxStereoDigitalStripCount();
    WORD GetMaxUserStripCount();

    // Strips. Create: the new index or 0xFFFF; title always, when the engine
    // was called. input -1 takes the first free physical analog input; with
    // none free (or no free digital pair) 0xFFFF comes back without a call
    // and the title stays. Remove: succeeded; title on success.
    WORD CreateMonoAnalogInputStrip(int input);
    BOOL RemoveMonoAnalogInputStrip(WORD index);
    WORD CreateStereoDigitalInputStrip();
    BOOL RemoveStereoDigitalInputStrip(WORD index);
    WORD CreateUserInputStrip();
    BOOL RemoveUserInputStrip(WORD index);

    // Physical ports.
    BOOL IsPhysicalMonoAnalogInputFree(WORD input);
    BOOL IsPhysicalMonoAnalogOutputFree(WORD output);
    BOOL IsPhysicalMonoDigitalInputFree(WORD input);
    BOOL IsPhysicalMonoDigitalOutputFree(WORD output);
    // The analog inputs in use, ascending.
    void GetUsedPhysicalAnalogInputs(std::vector<WORD>& used);
    // The first port (0, 2, 4...) of every pair of which a port is in use.
    void GetUsedPhysicalDigitalInputPairs(std::vector<WORD>& used);
    void GetUsedPhysicalAnalogOutputPairs(std::vector<WORD>& used);
    void GetUsedPhysicalDigitalOutputPairs(std::vector<WORD>& used);
    // The effects whose input 0 is in use, ascending.
    void GetEffectsWithInputInUse(std::vector<WORD>& effects);
    // TRUE when something uses the port: *usedAsAux (1: an aux bus's return
    // or send) and *index (strip or bus) then say what; untouched otherwise.
    BOOL FindWherePhysicalInputUsed(int digital, WORD input, int* usedAsAux, WORD* index);
    BOOL FindWherePhysicalOutputUsed(int digital, WORD output, int* usedAsAux, WORD* index);
    BOOL AssignPhysicalInputToStrip(WORD type, WORD index, WORD input1, WORD input2); // title on success
    WORD GetPhysicalInputToStrip(WORD type, WORD index, WORD channel);
    void AssignDigitalSource(WORD input, WORD source);
    WORD GetAssignedDigitalSource(WORD input);
    void SetAnalogInputGain(WORD input, WORD gain);
    WORD GetAnalogInputGain(WORD input);

    // Strip settings.
    WORD GetStripLevel(WORD type, WORD index);
    WORD GetStripPan(WORD type, WORD index);
    BOOL GetStripMute(WORD type, WORD index);
    void SetStripMute(WORD type, WORD index, BOOL mute); // quiet, title always
    // The tag through a 20-byte buffer.
    void GetStripUserTag(WORD type, WORD index, std::string& tag);
    void SetStripUserTag(WORD type, WORD index, const char* tag);          // quiet, title always
    void SetStripAuxBusSelect(WORD type, WORD index, WORD send, WORD bus); // quiet, title always
    WORD GetStripAuxBusSelect(WORD type, WORD index, WORD send);
    WORD GetStripAuxSendAmount(WORD type, WORD index, WORD send);

    // Stereo mix. The routing calls mark the title before the call.
    WORD GetStereoMixLevel(WORD channel);
    BOOL GetStereoMixMute();
    void SetStereoMixMute(BOOL mute); // quiet, title always
    void RouteStereoMixPhysicalOutput(int digital, WORD left, WORD right);
    void RouteStereoToNothing();
    BOOL IsStereoMixRoutedToAnything();
    BOOL IsStereoMixRoutedToDigitalOutputs();
    WORD GetStereoMixLeftPhysicalOutput();

    // Aux buses. Assign...: succeeded, title on success; ...ToNothing: title always.
    BOOL AssignAuxBusToStereoEffect(WORD bus, WORD effect);
    BOOL AssignAuxBusToPhysicalOutputPair(WORD bus, int digital, WORD output1, WORD output2);
    BOOL AssignAuxBusReturnToPhysicalInputPair(WORD bus, int digital, WORD input1, WORD input2);
    void AssignAuxBusSideToNothing(BOOL send, WORD bus);
    // 0 nothing, 1 an effect (*value its EffectId), 2 a physical output pair
    // (*digital, *value the first output), -1 the engine answered none of these.
    int GetAuxBusSendRouting(WORD bus, int* digital, WORD* value);
    // 0 nothing, 2 a physical input pair (*digital, *input1), -1 otherwise.
    int GetAuxBusReturnRouting(WORD bus, int* digital, WORD* input1);
    void SetAuxBusReturnLevel(WORD bus, WORD level);
    WORD GetAuxBusReturnLevel(WORD bus);

    // Record selection and level.
    void SetRecordSelectMode(WORD mode, WORD a, WORD b); // quiet, title always
    // ZarnGetRecordSelectMode(a in and out, b, mode): a mode of 20 or more
    // gives *variant 0 and mode - 20; 10-19 *variant 1 and mode - 10; below 10
    // the mode with *variant untouched. Pass *a = 10 to ask for the source pair.
    WORD GetRecordSelectMode(WORD* a, WORD* b, int* variant) override;
    void SetRecordLevel(WORD level);
    WORD GetRecordLevel();

    // Inserts. Add/Remove/InsertStereo/RemoveStereo: succeeded, title on success.
    WORD GetStripInsertCount(WORD type, WORD index, WORD channel);
    WORD GetStripInsertedEffectAt(WORD type, WORD index, WORD channel, WORD position);
    WORD GetStripInsertedEffectInput(WORD type, WORD index, WORD channel, WORD position);
    BOOL AddInsertEffect(WORD type, WORD index, WORD channel, WORD position, WORD effect, WORD effectInput,
                         WORD effectOutput);
    BOOL RemoveInsertEffect(WORD type, WORD index, WORD channel, WORD position);
    BOOL InsertStereoEffect(WORD type, WORD index, WORD position, WORD effect);
    BOOL RemoveStereoEffect(WORD type, WORD index, WORD position);

    // Effects.
    DWORD GetEffectCount() override;
    BOOL EffectInputInUse(WORD effect, WORD input) override;
    // ZarnEffectOuputInUse, as the interface spells it.
    BOOL EffectOutputInUse(WORD effect, WORD output) override;
    // The usage type (a StripType, 6 an aux bus) with *index, and *channel
    // only when withChannel.
    WORD GetEffectInputUsage(WORD effect, WORD input, BOOL withChannel, WORD* index, WORD* channel) override;
    // *whichInputs: 1 input 0 free + 2 input 1 free.
    BOOL IsEffectAvailableForMonoInsertion(WORD effect, WORD* whichInputs);
    // Not quiet (the engine's event 26 comes back as hint 26); title always.
    void SetEffectParam(WORD effect, WORD parameter, double value);
    double GetEffectParam(WORD effect, WORD parameter);
    double GetEffectParamIncDecAmount(WORD effect, WORD parameter);
    // *min and *max untouched when the call failed.
    void GetEffectParamRange(WORD effect, WORD parameter, double* min, double* max);

    // MIDI routing (device 0-2, MIDI channel 0-15).
    void RouteMidiChannelToUserSource(WORD device, WORD channel, WORD source);
    void RouteMidiChannelToMidiSubmix(WORD device, WORD channel);
    BOOL IsMidiChannelRoutedToMidiSubmix(WORD device, WORD channel);
    WORD GetMidiChannelUserSource(WORD device, WORD channel);

    // Snapshots (the snapshot commands): the engine's answer, no bracket, no
    // title. The effect snapshot calls answer the VarimixStatus, 0xFFFF when
    // the call itself failed.
    HRESULT LoadMixerSnapshot(const char* path);
    HRESULT SaveMixerSnapshot(const char* path);
    HRESULT InitialiseToDefaultMixer();
    WORD LoadEffectSnapshot(WORD effect, const char* path);
    WORD SaveEffectSnapshot(WORD effect, const char* path);

  protected:
    // UpdateTitle(TRUE) when done; answers done.
    BOOL MarkTitleIf(BOOL done);
    // The used pairs of a port kind: ports below `count`, first port even.
    void CollectUsedPairs(WORD count, BOOL (CMixerEngineCalls::*isFree)(WORD), std::vector<WORD>& used);
};
