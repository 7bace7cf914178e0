/*
 * Pairs each engine function with its exported name in constexpr rows. EngineExport holds a name
 * and a pointer of the function's exact type. Because those types differ, the rows live in a
 * base::FlatTuple rather than an array, and base::Apply unpacks them wherever a uniform view is
 * needed, as kVarimixMethodNames does for the names. kVarimixExports holds the interface methods
 * in slot order, and kEngineLifecycleExports holds the start and stop pair. The static assertions
 * at the end check at compile time that there are kVarimixMethodCount method rows and two
 * lifecycle rows, and that no method name repeats.
 */
#pragma once
// The engine functions behind the 122 methods of IZarnVarimix, in the
// interface's slot order, each with its name; and the engine's start and
// stop. The server builds its interface table, proxy and stub from these rows,
// so a method's engine function is named once, here. (Method and engine
// function share their name; the server adapts the few argument lists that
// differ.)

#include "engine/mixcore.h"
#include "platform/base/flat_tuple.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

// Function is the function's own type, not a pointer type, so function is a plain pointer to it
// and a caller keeps the exact parameter and return types.
template <class Function> struct EngineExport {
    // A string_view onto the literal keeps the row constexpr. A string_view does not promise a
    // terminating null, which is why the export test copies the name into a std::string before
    // calling dlsym.
    std::string_view name;
    // Taking the address of an overloaded name here would leave Function undeducible and fail the
    // row at compile time, so each row names exactly one function.
    Function* function;
};
// Deduction guide: from EngineExport{"name", &f} it takes Function from the pointer and converts
// the literal to string_view, so no row spells out a signature. For example, &ZarnGetEffectCount
// yields an EngineExport of that function's type.
template <class Function> EngineExport(std::string_view, Function*) -> EngineExport<Function>;

// The interface's method count, not counting IUnknown's three. The assertions below tie the row
// count to it, and the export test ties its independent name list to it as well.
constexpr std::size_t kVarimixMethodCount = 122;

// Row n is slot n after IUnknown's three.
inline constexpr auto kVarimixExports = base::FlatTuple{
    EngineExport{"ZarnRegisterVarimixClient", &ZarnRegisterVarimixClient},
    EngineExport{"ZarnVarimixInitialisedOk", &ZarnVarimixInitialisedOk},
    EngineExport{"ZarnUnRegisterVarimixClient", &ZarnUnRegisterVarimixClient},
    EngineExport{"ZarnDisableNotification", &ZarnDisableNotification},
    EngineExport{"ZarnEnableNotification", &ZarnEnableNotification},
    EngineExport{"ZarnIsDriveBayConnected", &ZarnIsDriveBayConnected},
    EngineExport{"ZarnTesselVxDEnabled", &ZarnTesselVxDEnabled},
    EngineExport{"ZarnTesselFXLoadedOk", &ZarnTesselFXLoadedOk},
    EngineExport{"ZarnInitialiseToDefaultMixer", &ZarnInitialiseToDefaultMixer},
    EngineExport{"ZarnLoadMixerSnapShot", &ZarnLoadMixerSnapShot},
    EngineExport{"ZarnSaveMixerSnapShot", &ZarnSaveMixerSnapShot},
    EngineExport{"ZarnSaveMixerSnapShotSystemBackup", &ZarnSaveMixerSnapShotSystemBackup},
    EngineExport{"ZarnLoadMixerSnapShotSystemBackup", &ZarnLoadMixerSnapShotSystemBackup},
    EngineExport{"ZarnLoadEffectSnapshot", &ZarnLoadEffectSnapshot},
    EngineExport{"ZarnSaveEffectSnapshot", &ZarnSaveEffectSnapshot},
    EngineExport{"ZarnGetMaxMonoAnalogStripCount", &ZarnGetMaxMonoAnalogStripCount},
    EngineExport{"ZarnGetMaxStereoDigitalStripCount", &ZarnGetMaxStereoDigitalStripCount},
    EngineExport{"ZarnGetMaxUserStripCount", &ZarnGetMaxUserStripCount},
    EngineExport{"ZarnCreateMonoAnalogInputStrip", &ZarnCreateMonoAnalogInputStrip},
    EngineExport{"ZarnRemoveMonoAnalogInputStrip", &ZarnRemoveMonoAnalogInputStrip},
    EngineExport{"ZarnCreateStereoDigitalInputStrip", &ZarnCreateStereoDigitalInputStrip},
    EngineExport{"ZarnRemoveStereoDigitalInputStrip", &ZarnRemoveStereoDigitalInputStrip},
    EngineExport{"ZarnCreateUserInputStrip", &ZarnCreateUserInputStrip},
    EngineExport{"ZarnRemoveUserInputStrip", &ZarnRemoveUserInputStrip},
    EngineExport{"ZarnGetPhysicalMonoAnalogInputCount", &ZarnGetPhysicalMonoAnalogInputCount},
    EngineExport{"ZarnGetPhysicalMonoAnalogOutputCount", &ZarnGetPhysicalMonoAnalogOutputCount},
    EngineExport{"ZarnGetPhysicalMonoDigitalInputCount", &ZarnGetPhysicalMonoDigitalInputCount},
    EngineExport{"ZarnGetPhysicalMonoDigitalOutputCount", &ZarnGetPhysicalMonoDigitalOutputCount},
    EngineExport{"ZarnIsPhysicalMonoAnalogInputFree", &ZarnIsPhysicalMonoAnalogInputFree},
    EngineExport{"ZarnIsPhysicalMonoAnalogOutputFree", &ZarnIsPhysicalMonoAnalogOutputFree},
    EngineExport{"ZarnIsPhysicalMonoDigitalInputFree", &ZarnIsPhysicalMonoDigitalInputFree},
    EngineExport{"ZarnIsPhysicalMonoDigitalOutputFree", &ZarnIsPhysicalMonoDigitalOutputFree},
    EngineExport{"ZarnFindWherePhysicalInputUsed", &ZarnFindWherePhysicalInputUsed},
    EngineExport{"ZarnFindWherePhysicalOutputUsed", &ZarnFindWherePhysicalOutputUsed},
    EngineExport{"ZarnAssignDigitalSource", &ZarnAssignDigitalSource},
    EngineExport{"ZarnGetAssignedDigitalSource", &ZarnGetAssignedDigitalSource},
    EngineExport{"ZarnSetAnalogInputGain", &ZarnSetAnalogInputGain},
    EngineExport{"ZarnGetAnalogInputGain", &ZarnGetAnalogInputGain},
    EngineExport{"ZarnSetStereoMixLevel", &ZarnSetStereoMixLevel},
    EngineExport{"ZarnGetStereoMixLevel", &ZarnGetStereoMixLevel},
    EngineExport{"ZarnSetStereoMixMute", &ZarnSetStereoMixMute},
    EngineExport{"ZarnGetStereoMixMute", &ZarnGetStereoMixMute},
    EngineExport{"ZarnRouteStereoMixPhysicalOutput", &ZarnRouteStereoMixPhysicalOutput},
    EngineExport{"ZarnRouteStereoToNothing", &ZarnRouteStereoToNothing},
    EngineExport{"ZarnIsStereoMixRoutedToAnything", &ZarnIsStereoMixRoutedToAnything},
    EngineExport{"ZarnIsStereoMixRoutedToDigitalOutputs", &ZarnIsStereoMixRoutedToDigitalOutputs},
    EngineExport{"ZarnGetStereoMixLeftPhysicalOutput", &ZarnGetStereoMixLeftPhysicalOutput},
    EngineExport{"ZarnGetStereoMixRightPhysicalOutput", &ZarnGetStereoMixRightPhysicalOutput},
    EngineExport{"ZarnGetStripCount", &ZarnGetStripCount},
    EngineExport{"ZarnSetStripLevel", &ZarnSetStripLevel},
    EngineExport{"ZarnGetStripLevel", &ZarnGetStripLevel},
    EngineExport{"ZarnSetStripPan", &ZarnSetStripPan},
    EngineExport{"ZarnGetStripPan", &ZarnGetStripPan},
    EngineExport{"ZarnSetStripMute", &ZarnSetStripMute},
    EngineExport{"ZarnGetStripMute", &ZarnGetStripMute},
    EngineExport{"ZarnAssignPhysicalInputToStrip", &ZarnAssignPhysicalInputToStrip},
    EngineExport{"ZarnGetPhysicalInputToStrip", &ZarnGetPhysicalInputToStrip},
    EngineExport{"ZarnSetStripUserTag", &ZarnSetStripUserTag},
    EngineExport{"ZarnGetStripUserTag", &ZarnGetStripUserTag},
    EngineExport{"ZarnSetStripAuxBusSelect", &ZarnSetStripAuxBusSelect},
    EngineExport{"ZarnGetStripAuxBusSelect", &ZarnGetStripAuxBusSelect},
    EngineExport{"ZarnSetStripAuxSendAmount", &ZarnSetStripAuxSendAmount},
    EngineExport{"ZarnGetStripAuxSendAmount", &ZarnGetStripAuxSendAmount},
    EngineExport{"ZarnGetStripInsertCount", &ZarnGetStripInsertCount},
    EngineExport{"ZarnGetStripInsertedEffectAt", &ZarnGetStripInsertedEffectAt},
    EngineExport{"ZarnGetStripInsertedEffectInput", &ZarnGetStripInsertedEffectInput},
    EngineExport{"ZarnGetStripInsertedEffectOutput", &ZarnGetStripInsertedEffectOutput},
    EngineExport{"ZarnAddInsertEffect", &ZarnAddInsertEffect},
    EngineExport{"ZarnRemoveInsertEffect", &ZarnRemoveInsertEffect},
    EngineExport{"ZarnInsertStereoEffect", &ZarnInsertStereoEffect},
    EngineExport{"ZarnRemoveStereoEffect", &ZarnRemoveStereoEffect},
    EngineExport{"ZarnSetInsertBypassState", &ZarnSetInsertBypassState},
    EngineExport{"ZarnGetInsertBypassState", &ZarnGetInsertBypassState},
    EngineExport{"ZarnAssignAuxBusToStereoEffect", &ZarnAssignAuxBusToStereoEffect},
    EngineExport{"ZarnAssignAuxBusToPhysicalOutputPair", &ZarnAssignAuxBusToPhysicalOutputPair},
    EngineExport{"ZarnAssignAuxBusReturnToPhysicalInputPair", &ZarnAssignAuxBusReturnToPhysicalInputPair},
    EngineExport{"ZarnAssignAuxBusToNothing", &ZarnAssignAuxBusToNothing},
    EngineExport{"ZarnAssignAuxBusReturnToNothing", &ZarnAssignAuxBusReturnToNothing},
    EngineExport{"ZarnIsAuxBusConnectedToNothing", &ZarnIsAuxBusConnectedToNothing},
    EngineExport{"ZarnIsAuxBusReturnConnectedToNothing", &ZarnIsAuxBusReturnConnectedToNothing},
    EngineExport{"ZarnIsAuxBusConnectedToEffect", &ZarnIsAuxBusConnectedToEffect},
    EngineExport{"ZarnGetAuxBusEffect", &ZarnGetAuxBusEffect},
    EngineExport{"ZarnIsAuxBusConnectedToPhysicalOutput", &ZarnIsAuxBusConnectedToPhysicalOutput},
    EngineExport{"ZarnIsAuxBusReturnConnectedToPhysicalInput", &ZarnIsAuxBusReturnConnectedToPhysicalInput},
    EngineExport{"ZarnSetAuxBusReturnLevel", &ZarnSetAuxBusReturnLevel},
    EngineExport{"ZarnGetAuxBusReturnLevel", &ZarnGetAuxBusReturnLevel},
    EngineExport{"ZarnSetRecordSelectMode", &ZarnSetRecordSelectMode},
    EngineExport{"ZarnGetRecordSelectMode", &ZarnGetRecordSelectMode},
    EngineExport{"ZarnSetRecordLevel", &ZarnSetRecordLevel},
    EngineExport{"ZarnGetRecordLevel", &ZarnGetRecordLevel},
    EngineExport{"ZarnAssignPeakMeterToStrip", &ZarnAssignPeakMeterToStrip},
    EngineExport{"ZarnGetStripPeakMeterAssignedTo", &ZarnGetStripPeakMeterAssignedTo},
    EngineExport{"ZarnTriggerAndGetPeakMeterValues", &ZarnTriggerAndGetPeakMeterValues},
    EngineExport{"ZarnIsMidiChannelRoutedToMidiSubmix", &ZarnIsMidiChannelRoutedToMidiSubmix},
    EngineExport{"ZarnGetMidiChannelUserSource", &ZarnGetMidiChannelUserSource},
    EngineExport{"ZarnRouteMidiChannelToMidiSubmix", &ZarnRouteMidiChannelToMidiSubmix},
    EngineExport{"ZarnRouteMidiChannelToUserSource", &ZarnRouteMidiChannelToUserSource},
    EngineExport{"ZarnSetWaveChannelFidelity", &ZarnSetWaveChannelFidelity},
    EngineExport{"ZarnGetWaveChannelFidelity", &ZarnGetWaveChannelFidelity},
    EngineExport{"ZarnSetInternalWaveSourceFilterCutoff", &ZarnSetInternalWaveSourceFilterCutoff},
    EngineExport{"ZarnGetInternalWaveSourceFilterCutoff", &ZarnGetInternalWaveSourceFilterCutoff},
    EngineExport{"ZarnSetInternalWaveSourceFilterBandwidth", &ZarnSetInternalWaveSourceFilterBandwidth},
    EngineExport{"ZarnGetInternalWaveSourceFilterBandwidth", &ZarnGetInternalWaveSourceFilterBandwidth},
    EngineExport{"ZarnGetEffectCount", &ZarnGetEffectCount},
    EngineExport{"ZarnIsStereoEffect", &ZarnIsStereoEffect},
    EngineExport{"ZarnEffectInputInUse", &ZarnEffectInputInUse},
    EngineExport{"ZarnGetEffectInputUsageType", &ZarnGetEffectInputUsageType},
    EngineExport{"ZarnGetEffectInputUsageTypeIndex", &ZarnGetEffectInputUsageTypeIndex},
    EngineExport{"ZarnGetEffectInputUsageTypeChnlIndex", &ZarnGetEffectInputUsageTypeChnlIndex},
    EngineExport{"ZarnEffectOuputInUse", &ZarnEffectOuputInUse},
    EngineExport{"ZarnGetEffectOutputUsageType", &ZarnGetEffectOutputUsageType},
    EngineExport{"ZarnGetEffectOutputUsageTypeIndex", &ZarnGetEffectOutputUsageTypeIndex},
    EngineExport{"ZarnGetEffectOutputUsageTypeChnlIndex", &ZarnGetEffectOutputUsageTypeChnlIndex},
    EngineExport{"ZarnIsEffectAvailableForStereoInsertion", &ZarnIsEffectAvailableForStereoInsertion},
    EngineExport{"ZarnIsEffectAvailableForMonoInsertion", &ZarnIsEffectAvailableForMonoInsertion},
    EngineExport{"ZarnGetEffectParamType", &ZarnGetEffectParamType},
    EngineExport{"ZarnSetEffectParam", &ZarnSetEffectParam},
    EngineExport{"ZarnGetEffectParam", &ZarnGetEffectParam},
    EngineExport{"ZarnGetEffectParamRange", &ZarnGetEffectParamRange},
    EngineExport{"ZarnGetEffectParamIncDecAmount", &ZarnGetEffectParamIncDecAmount},
    EngineExport{"ZarnHardwareDetect", &ZarnHardwareDetect},
    EngineExport{"ZarnHardwareSerialNumber", &ZarnHardwareSerialNumber},
};

// These two rows are kept apart from kVarimixExports, so they take no slot and fall outside both
// kVarimixMethodCount and the distinct-name check.
inline constexpr auto kEngineLifecycleExports = base::FlatTuple{
    EngineExport{"ZarnInitializeVarimix", &ZarnInitializeVarimix},
    EngineExport{"ZarnUninitializeVarimix", &ZarnUninitializeVarimix},
};

// The method names in slot order.
inline constexpr auto kVarimixMethodNames =
    base::Apply([](const auto&... row) { return std::array<std::string_view, sizeof...(row)>{row.name...}; },
               kVarimixExports);

namespace varimix_exports_detail {

// Compares every pair once and returns false at the first repeat. For the 122 method names that is
// 122 × 121 / 2 = 7381 comparisons, all run by the compiler because the call sits in a
// static_assert.
template <std::size_t N> constexpr bool NamesAreDistinct(const std::array<std::string_view, N>& names)
{
    // Starting j at i + 1 avoids comparing a name with itself and avoids comparing each pair
    // twice.
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (names[i] == names[j]) return false;
    // An array of zero or one name has no pair and passes.
    return true;
}

} // namespace varimix_exports_detail

// Adding or dropping a row without changing kVarimixMethodCount stops the build here; this relies
// on base::FlatTuple exposing a tuple size.
static_assert(std::tuple_size_v<decltype(kVarimixExports)> == kVarimixMethodCount);
static_assert(std::tuple_size_v<decltype(kEngineLifecycleExports)> == 2);
// Only the names are compared, not the function pointers, so a row that repeats another row's name
// fails the build even if its function differs.
static_assert(varimix_exports_detail::NamesAreDistinct(kVarimixMethodNames));
