// The engine wrappers of strips, physical ports, the stereo mix, the aux
// buses and the record selection (inserts, effects, MIDI routing and
// snapshots: effect_wrappers.cpp).

#include "mixer/app/engine_wrappers.h"

#include "mixer/app/engine_calls.h"

#include "varimix/varimix_ids.h"

#include <cstring>

using namespace engine_calls;
using V = IZarnVarimix;

namespace {

// Sizes both the stack buffer and the length handed to ZarnGetStripUserTag. strnlen is bounded by
// it, so a tag that fills all 20 bytes with no terminator is still read as 20 characters rather
// than overrunning.
constexpr int kUserTagBuffer = 20;

} // namespace

// Passes `done` through unchanged, so the "title on success" wrappers can return the engine's
// verdict in one expression.
BOOL CMixerEngineCalls::MarkTitleIf(BOOL done)
{
    if (done) UpdateTitle(TRUE);
    return done;
}

// The client id is read from the link on each call. Before registration, or after Disconnect
// resets it, the comparison with kNone skips the engine entirely, so a QuietBracket there costs
// nothing.
void CMixerEngineCalls::DisableNotification()
{
    const WORD client = MixdeskEngine().ClientId();
    if (client != kNone) Call(&V::ZarnDisableNotification, client);
}

void CMixerEngineCalls::EnableNotification()
{
    const WORD client = MixdeskEngine().ClientId();
    if (client != kNone) Call(&V::ZarnEnableNotification, client);
}

// The three strip counts share one engine method keyed by a strip type code. A failed call or a
// lost link reads as 0.
WORD CMixerEngineCalls::GetMonoAnalogStripCount()
{
    return Read<WORD>(&V::ZarnGetStripCount, WORD{StripMonoAnalog});
}

WORD CMixerEngineCalls::GetStereoDigitalStripCount()
{
    return Read<WORD>(&V::ZarnGetStripCount, WORD{StripStereoDigital});
}

WORD CMixerEngineCalls::GetUserStripCount()
{
    return Read<WORD>(&V::ZarnGetStripCount, WORD{StripUser});
}

WORD CMixerEngineCalls::GetMaxMonoAnalogStripCount()
{
    return Read<WORD>(&V::ZarnGetMaxMonoAnalogStripCount);
}

WORD CMixerEngineCalls::GetMaxStereoDigitalStripCount()
{
    return Read<WORD>(&V::ZarnGetMaxStereoDigitalStripCount);
}

WORD CMixerEngineCalls::GetMaxUserStripCount()
{
    return Read<WORD>(&V::ZarnGetMaxUserStripCount);
}

// With input -1, the physical analog inputs are scanned from 0 and the first free one is taken.
// The `input == -1` test stops the loop there: with 8 inputs and 0 and 1 in use, input becomes 2.
WORD CMixerEngineCalls::CreateMonoAnalogInputStrip(int input)
{
    if (input == -1) {
        const WORD inputs = Read<WORD>(&V::ZarnGetPhysicalMonoAnalogInputCount);
        for (WORD candidate = 0; candidate < inputs && input == -1; ++candidate)
            if (IsPhysicalMonoAnalogInputFree(candidate)) input = candidate;
    }
    // Still -1 here means no input was free (or the count read 0). The upper bound keeps the value
    // a WORD below kNone before the cast. Either way, kNone comes back without an engine call and
    // without touching the title.
    if (input < 0 || input >= kNone) return kNone;
    const WORD created = ReadId(&V::ZarnCreateMonoAnalogInputStrip, static_cast<WORD>(input));
    // The title is marked once the engine was called, even when the create itself failed and
    // `created` is kNone.
    UpdateTitle(TRUE);
    return created;
}

BOOL CMixerEngineCalls::RemoveMonoAnalogInputStrip(WORD index)
{
    return MarkTitleIf(Succeeded(Call(&V::ZarnRemoveMonoAnalogInputStrip, index)));
}

// Only even-aligned pairs are tried: (0,1), (2,3) and so on. `left + 1 < inputs` drops an odd
// trailing port, so 5 digital inputs test pairs 0-1 and 2-3 only. The first pair with both ports
// free is created.
WORD CMixerEngineCalls::CreateStereoDigitalInputStrip()
{
    const WORD inputs = Read<WORD>(&V::ZarnGetPhysicalMonoDigitalInputCount);
    for (WORD left = 0; left + 1 < inputs; left += 2) {
        const WORD right = left + 1;
        if (!IsPhysicalMonoDigitalInputFree(left) || !IsPhysicalMonoDigitalInputFree(right)) continue;
        const WORD created = ReadId(&V::ZarnCreateStereoDigitalInputStrip, left, right);
        UpdateTitle(TRUE);
        return created;
    }
    return kNone;
}

BOOL CMixerEngineCalls::RemoveStereoDigitalInputStrip(WORD index)
{
    return MarkTitleIf(Succeeded(Call(&V::ZarnRemoveStereoDigitalInputStrip, index)));
}

// Unlike the other two creates, no free-port check is made first. The title is marked whatever the
// engine answers.
WORD CMixerEngineCalls::CreateUserInputStrip()
{
    const WORD created = ReadId(&V::ZarnCreateUserInputStrip);
    UpdateTitle(TRUE);
    return created;
}

BOOL CMixerEngineCalls::RemoveUserInputStrip(WORD index)
{
    return MarkTitleIf(Succeeded(Call(&V::ZarnRemoveUserInputStrip, index)));
}

// IsOk means S_FALSE, any failure and a missing engine all read as "not free". Callers that scan
// ports therefore never pick a port they could not confirm.
BOOL CMixerEngineCalls::IsPhysicalMonoAnalogInputFree(WORD input)
{
    return IsOk(Call(&V::ZarnIsPhysicalMonoAnalogInputFree, input));
}

BOOL CMixerEngineCalls::IsPhysicalMonoAnalogOutputFree(WORD output)
{
    return IsOk(Call(&V::ZarnIsPhysicalMonoAnalogOutputFree, output));
}

BOOL CMixerEngineCalls::IsPhysicalMonoDigitalInputFree(WORD input)
{
    return IsOk(Call(&V::ZarnIsPhysicalMonoDigitalInputFree, input));
}

BOOL CMixerEngineCalls::IsPhysicalMonoDigitalOutputFree(WORD output)
{
    return IsOk(Call(&V::ZarnIsPhysicalMonoDigitalOutputFree, output));
}

// Cleared first, so a failed count (0) leaves an empty list. Each port costs one engine call.
void CMixerEngineCalls::GetUsedPhysicalAnalogInputs(std::vector<WORD>& used)
{
    used.clear();
    const WORD inputs = Read<WORD>(&V::ZarnGetPhysicalMonoAnalogInputCount);
    for (WORD input = 0; input < inputs; ++input)
        if (!IsPhysicalMonoAnalogInputFree(input)) used.push_back(input);
}

// A pair is reported by its even first port when either of its ports is in use. With count 6 and
// only port 3 in use, `used` is {2}. An odd last port is never examined. The member pointer lets
// the three pair lists share this loop.
void CMixerEngineCalls::CollectUsedPairs(WORD count, BOOL (CMixerEngineCalls::*isFree)(WORD),
                                         std::vector<WORD>& used)
{
    used.clear();
    for (WORD first = 0; first + 1 < count; first += 2)
        if (!(this->*isFree)(first) || !(this->*isFree)(static_cast<WORD>(first + 1))) used.push_back(first);
}

void CMixerEngineCalls::GetUsedPhysicalDigitalInputPairs(std::vector<WORD>& used)
{
    CollectUsedPairs(Read<WORD>(&V::ZarnGetPhysicalMonoDigitalInputCount),
                     &CMixerEngineCalls::IsPhysicalMonoDigitalInputFree, used);
}

void CMixerEngineCalls::GetUsedPhysicalAnalogOutputPairs(std::vector<WORD>& used)
{
    CollectUsedPairs(Read<WORD>(&V::ZarnGetPhysicalMonoAnalogOutputCount),
                     &CMixerEngineCalls::IsPhysicalMonoAnalogOutputFree, used);
}

void CMixerEngineCalls::GetUsedPhysicalDigitalOutputPairs(std::vector<WORD>& used)
{
    CollectUsedPairs(Read<WORD>(&V::ZarnGetPhysicalMonoDigitalOutputCount),
                     &CMixerEngineCalls::IsPhysicalMonoDigitalOutputFree, used);
}

// The engine fills locals, and the caller's out-parameters are written only on S_OK. S_FALSE
// (nothing uses the port) or a failure returns FALSE with them untouched. Null out-pointers are
// allowed.
BOOL CMixerEngineCalls::FindWherePhysicalInputUsed(int digital, WORD input, int* usedAsAux, WORD* index)
{
    int aux = 0;
    WORD where = kNone;
    if (!IsOk(Call(&V::ZarnFindWherePhysicalInputUsed, digital, input, &aux, &where))) return FALSE;
    if (usedAsAux) *usedAsAux = aux;
    if (index) *index = where;
    return TRUE;
}

BOOL CMixerEngineCalls::FindWherePhysicalOutputUsed(int digital, WORD output, int* usedAsAux, WORD* index)
{
    int aux = 0;
    WORD where = kNone;
    if (!IsOk(Call(&V::ZarnFindWherePhysicalOutputUsed, digital, output, &aux, &where))) return FALSE;
    if (usedAsAux) *usedAsAux = aux;
    if (index) *index = where;
    return TRUE;
}

// Uses IsOk where the removes use Succeeded, so an S_FALSE answer here returns FALSE and leaves
// the title unmarked.
BOOL CMixerEngineCalls::AssignPhysicalInputToStrip(WORD type, WORD index, WORD input1, WORD input2)
{
    return MarkTitleIf(IsOk(Call(&V::ZarnAssignPhysicalInputToStrip, type, index, input1, input2)));
}

WORD CMixerEngineCalls::GetPhysicalInputToStrip(WORD type, WORD index, WORD channel)
{
    return ReadId(&V::ZarnGetPhysicalInputToStrip, type, index, channel);
}

// The HRESULT is dropped. A transport failure still loses the link through Judge inside Call.
void CMixerEngineCalls::AssignDigitalSource(WORD input, WORD source)
{
    Call(&V::ZarnAssignDigitalSource, input, source);
}

WORD CMixerEngineCalls::GetAssignedDigitalSource(WORD input)
{
    return ReadId(&V::ZarnGetAssignedDigitalSource, input);
}

void CMixerEngineCalls::SetAnalogInputGain(WORD input, WORD gain)
{
    Call(&V::ZarnSetAnalogInputGain, input, gain);
}

WORD CMixerEngineCalls::GetAnalogInputGain(WORD input)
{
    return Read<WORD>(&V::ZarnGetAnalogInputGain, input);
}

WORD CMixerEngineCalls::GetStripLevel(WORD type, WORD index)
{
    return Read<WORD>(&V::ZarnGetStripLevel, type, index);
}

WORD CMixerEngineCalls::GetStripPan(WORD type, WORD index)
{
    return Read<WORD>(&V::ZarnGetStripPan, type, index);
}

// Mute is read as a predicate: S_OK is muted; S_FALSE, a failure or no engine read as unmuted.
BOOL CMixerEngineCalls::GetStripMute(WORD type, WORD index)
{
    return IsOk(Call(&V::ZarnGetStripMute, type, index));
}

// The bracket's destructor runs at the end of scope, so notifications come back on only after
// UpdateTitle too. The order is disable, engine call, title, enable.
void CMixerEngineCalls::SetStripMute(WORD type, WORD index, BOOL mute)
{
    QuietBracket quiet(*this);
    Call(&V::ZarnSetStripMute, type, index, static_cast<int>(mute));
    UpdateTitle(TRUE);
}

// The tag is cleared and the buffer zeroed first, so a failed call leaves an empty string. strnlen
// stops at the first NUL, or at 20 bytes.
void CMixerEngineCalls::GetStripUserTag(WORD type, WORD index, std::string& tag)
{
    char buffer[kUserTagBuffer] = {};
    tag.clear();
    if (FAILED(Call(&V::ZarnGetStripUserTag, type, index, kUserTagBuffer, buffer))) return;
    tag.assign(buffer, strnlen(buffer, sizeof buffer));
}

// A null tag is sent as an empty string. The length includes the terminator: "Vox" is sent as 4
// bytes.
void CMixerEngineCalls::SetStripUserTag(WORD type, WORD index, const char* tag)
{
    const char* text = tag ? tag : "";
    QuietBracket quiet(*this);
    Call(&V::ZarnSetStripUserTag, type, index, static_cast<int>(std::strlen(text) + 1), text);
    UpdateTitle(TRUE);
}

void CMixerEngineCalls::SetStripAuxBusSelect(WORD type, WORD index, WORD send, WORD bus)
{
    QuietBracket quiet(*this);
    Call(&V::ZarnSetStripAuxBusSelect, type, index, send, bus);
    UpdateTitle(TRUE);
}

WORD CMixerEngineCalls::GetStripAuxBusSelect(WORD type, WORD index, WORD send)
{
    return ReadId(&V::ZarnGetStripAuxBusSelect, type, index, send);
}

WORD CMixerEngineCalls::GetStripAuxSendAmount(WORD type, WORD index, WORD send)
{
    return Read<WORD>(&V::ZarnGetStripAuxSendAmount, type, index, send);
}

WORD CMixerEngineCalls::GetStereoMixLevel(WORD channel)
{
    return Read<WORD>(&V::ZarnGetStereoMixLevel, channel);
}

BOOL CMixerEngineCalls::GetStereoMixMute()
{
    return IsOk(Call(&V::ZarnGetStereoMixMute));
}

void CMixerEngineCalls::SetStereoMixMute(BOOL mute)
{
    QuietBracket quiet(*this);
    Call(&V::ZarnSetStereoMixMute, static_cast<int>(mute));
    UpdateTitle(TRUE);
}

// The title is marked before the engine call, so it reads modified even when the routing call
// fails.
void CMixerEngineCalls::RouteStereoMixPhysicalOutput(int digital, WORD left, WORD right)
{
    UpdateTitle(TRUE);
    Call(&V::ZarnRouteStereoMixPhysicalOutput, digital, left, right);
}

void CMixerEngineCalls::RouteStereoToNothing()
{
    UpdateTitle(TRUE);
    Call(&V::ZarnRouteStereoToNothing);
}

BOOL CMixerEngineCalls::IsStereoMixRoutedToAnything()
{
    return IsOk(Call(&V::ZarnIsStereoMixRoutedToAnything));
}

BOOL CMixerEngineCalls::IsStereoMixRoutedToDigitalOutputs()
{
    return IsOk(Call(&V::ZarnIsStereoMixRoutedToDigitalOutputs));
}

WORD CMixerEngineCalls::GetStereoMixLeftPhysicalOutput()
{
    return ReadId(&V::ZarnGetStereoMixLeftPhysicalOutput);
}

BOOL CMixerEngineCalls::AssignAuxBusToStereoEffect(WORD bus, WORD effect)
{
    return MarkTitleIf(Succeeded(Call(&V::ZarnAssignAuxBusToStereoEffect, bus, effect)));
}

BOOL CMixerEngineCalls::AssignAuxBusToPhysicalOutputPair(WORD bus, int digital, WORD output1, WORD output2)
{
    return MarkTitleIf(
        Succeeded(Call(&V::ZarnAssignAuxBusToPhysicalOutputPair, bus, digital, output1, output2)));
}

BOOL CMixerEngineCalls::AssignAuxBusReturnToPhysicalInputPair(WORD bus, int digital, WORD input1, WORD input2)
{
    return MarkTitleIf(
        Succeeded(Call(&V::ZarnAssignAuxBusReturnToPhysicalInputPair, bus, digital, input1, input2)));
}

// `send` picks between two engine methods with the same signature, so both sides share one call
// and the title mark.
void CMixerEngineCalls::AssignAuxBusSideToNothing(BOOL send, WORD bus)
{
    Call(send ? &V::ZarnAssignAuxBusToNothing : &V::ZarnAssignAuxBusReturnToNothing, bus);
    UpdateTitle(TRUE);
}

// The predicates are tried in order: nothing, effect, physical output. Only an S_OK answer counts.
// With a lost link, every call answers kNoEngine, so the result is -1. Out-parameters are written
// only for the case found, and only when non-null.
int CMixerEngineCalls::GetAuxBusSendRouting(WORD bus, int* digital, WORD* value)
{
    if (IsOk(Call(&V::ZarnIsAuxBusConnectedToNothing, bus))) return 0;
    if (IsOk(Call(&V::ZarnIsAuxBusConnectedToEffect, bus))) {
        const WORD effect = ReadId(&V::ZarnGetAuxBusEffect, bus);
        if (value) *value = effect;
        return 1;
    }
    // The engine answers with the pair's ports; the second output is not passed on.
    int isDigital = 0;
    WORD first = 0, second = 0;
    if (!IsOk(Call(&V::ZarnIsAuxBusConnectedToPhysicalOutput, bus, &isDigital, &first, &second))) return -1;
    if (digital) *digital = isDigital;
    if (value) *value = first;
    return 2;
}

// Same scheme as the send side, without an effect case. `second` is filled by the engine but not
// passed on.
int CMixerEngineCalls::GetAuxBusReturnRouting(WORD bus, int* digital, WORD* input1)
{
    if (IsOk(Call(&V::ZarnIsAuxBusReturnConnectedToNothing, bus))) return 0;
    int isDigital = 0;
    WORD first = 0, second = 0;
    if (!IsOk(Call(&V::ZarnIsAuxBusReturnConnectedToPhysicalInput, bus, &isDigital, &first, &second)))
        return -1;
    if (digital) *digital = isDigital;
    if (input1) *input1 = first;
    return 2;
}

void CMixerEngineCalls::SetAuxBusReturnLevel(WORD bus, WORD level)
{
    Call(&V::ZarnSetAuxBusReturnLevel, bus, level);
}

WORD CMixerEngineCalls::GetAuxBusReturnLevel(WORD bus)
{
    return Read<WORD>(&V::ZarnGetAuxBusReturnLevel, bus);
}

void CMixerEngineCalls::SetRecordSelectMode(WORD mode, WORD a, WORD b)
{
    QuietBracket quiet(*this);
    Call(&V::ZarnSetRecordSelectMode, mode, a, b);
    UpdateTitle(TRUE);
}

// *a is an input as well as an output: its value is sent to the engine before being overwritten.
// On failure, kNone comes back and a, b and variant stay untouched.
WORD CMixerEngineCalls::GetRecordSelectMode(WORD* a, WORD* b, int* variant)
{
    WORD first = a ? *a : 0;
    WORD second = 0;
    WORD mode = 0;
    if (FAILED(Call(&V::ZarnGetRecordSelectMode, &first, &second, &mode))) return kNone;
    if (a) *a = first;
    if (b) *b = second;
    // Mode 23 returns 3 with *variant 0, and 14 returns 4 with *variant 1. Mode 7 returns 7 and
    // leaves *variant as it was. The 20 test must come first, or 23 would match the 10 branch and
    // return 13.
    if (mode >= 20) {
        if (variant) *variant = 0;
        return static_cast<WORD>(mode - 20);
    }
    if (mode >= 10) {
        if (variant) *variant = 1;
        return static_cast<WORD>(mode - 10);
    }
    return mode;
}

void CMixerEngineCalls::SetRecordLevel(WORD level)
{
    Call(&V::ZarnSetRecordLevel, level);
}

WORD CMixerEngineCalls::GetRecordLevel()
{
    return Read<WORD>(&V::ZarnGetRecordLevel);
}
