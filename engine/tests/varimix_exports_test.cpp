/*
 * Checks the rows of varimix_exports.h three ways: against kInterfaceOrder, a name list kept apart
 * from the rows; against the dynamic symbol table of the shared library the engine is loaded from;
 * and, for a few fixed queries, against the card's known counts. ExportedNames finds that library
 * by calling dladdr on ZarnInitializeVarimix. It opens the library with RTLD_NOLOAD, so it only
 * gets a handle to the copy already mapped. ExpectPlainExport then checks each row both ways: from
 * name to address with dlsym, and from address back to name with dladdr.
 */
#include "engine/varimix_exports.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <tuple>

namespace {

// The interface's slots as its definition orders them, written out here
// independently of the rows of varimix_exports.h.
constexpr const char* kInterfaceOrder[] = {
    "ZarnRegisterVarimixClient",
    "ZarnVarimixInitialisedOk",
    "ZarnUnRegisterVarimixClient",
    "ZarnDisableNotification",
    "ZarnEnableNotification",
    "ZarnIsDriveBayConnected",
    "ZarnTesselVxDEnabled",
    "ZarnTesselFXLoadedOk",
    "ZarnInitialiseToDefaultMixer",
    "ZarnLoadMixerSnapShot",
    "ZarnSaveMixerSnapShot",
    "ZarnSaveMixerSnapShotSystemBackup",
    "ZarnLoadMixerSnapShotSystemBackup",
    "ZarnLoadEffectSnapshot",
    "ZarnSaveEffectSnapshot",
    "ZarnGetMaxMonoAnalogStripCount",
    "ZarnGetMaxStereoDigitalStripCount",
    "ZarnGetMaxUserStripCount",
    "ZarnCreateMonoAnalogInputStrip",
    "ZarnRemoveMonoAnalogInputStrip",
    "ZarnCreateStereoDigitalInputStrip",
    "ZarnRemoveStereoDigitalInputStrip",
    "ZarnCreateUserInputStrip",
    "ZarnRemoveUserInputStrip",
    "ZarnGetPhysicalMonoAnalogInputCount",
    "ZarnGetPhysicalMonoAnalogOutputCount",
    "ZarnGetPhysicalMonoDigitalInputCount",
    "ZarnGetPhysicalMonoDigitalOutputCount",
    "ZarnIsPhysicalMonoAnalogInputFree",
    "ZarnIsPhysicalMonoAnalogOutputFree",
    "ZarnIsPhysicalMonoDigitalInputFree",
    "ZarnIsPhysicalMonoDigitalOutputFree",
    "ZarnFindWherePhysicalInputUsed",
    "ZarnFindWherePhysicalOutputUsed",
    "ZarnAssignDigitalSource",
    "ZarnGetAssignedDigitalSource",
    "ZarnSetAnalogInputGain",
    "ZarnGetAnalogInputGain",
    "ZarnSetStereoMixLevel",
    "ZarnGetStereoMixLevel",
    "ZarnSetStereoMixMute",
    "ZarnGetStereoMixMute",
    "ZarnRouteStereoMixPhysicalOutput",
    "ZarnRouteStereoToNothing",
    "ZarnIsStereoMixRoutedToAnything",
    "ZarnIsStereoMixRoutedToDigitalOutputs",
    "ZarnGetStereoMixLeftPhysicalOutput",
    "ZarnGetStereoMixRightPhysicalOutput",
    "ZarnGetStripCount",
    "ZarnSetStripLevel",
    "ZarnGetStripLevel",
    "ZarnSetStripPan",
    "ZarnGetStripPan",
    "ZarnSetStripMute",
    "ZarnGetStripMute",
    "ZarnAssignPhysicalInputToStrip",
    "ZarnGetPhysicalInputToStrip",
    "ZarnSetStripUserTag",
    "ZarnGetStripUserTag",
    "ZarnSetStripAuxBusSelect",
    "ZarnGetStripAuxBusSelect",
    "ZarnSetStripAuxSendAmount",
    "ZarnGetStripAuxSendAmount",
    "ZarnGetStripInsertCount",
    "ZarnGetStripInsertedEffectAt",
    "ZarnGetStripInsertedEffectInput",
    "ZarnGetStripInsertedEffectOutput",
    "ZarnAddInsertEffect",
    "ZarnRemoveInsertEffect",
    "ZarnInsertStereoEffect",
    "ZarnRemoveStereoEffect",
    "ZarnSetInsertBypassState",
    "ZarnGetInsertBypassState",
    "ZarnAssignAuxBusToStereoEffect",
    "ZarnAssignAuxBusToPhysicalOutputPair",
    "ZarnAssignAuxBusReturnToPhysicalInputPair",
    "ZarnAssignAuxBusToNothing",
    "ZarnAssignAuxBusReturnToNothing",
    "ZarnIsAuxBusConnectedToNothing",
    "ZarnIsAuxBusReturnConnectedToNothing",
    "ZarnIsAuxBusConnectedToEffect",
    "ZarnGetAuxBusEffect",
    "ZarnIsAuxBusConnectedToPhysicalOutput",
    "ZarnIsAuxBusReturnConnectedToPhysicalInput",
    "ZarnSetAuxBusReturnLevel",
    "ZarnGetAuxBusReturnLevel",
    "ZarnSetRecordSelectMode",
    "ZarnGetRecordSelectMode",
    "ZarnSetRecordLevel",
    "ZarnGetRecordLevel",
    "ZarnAssignPeakMeterToStrip",
    "ZarnGetStripPeakMeterAssignedTo",
    "ZarnTriggerAndGetPeakMeterValues",
    "ZarnIsMidiChannelRoutedToMidiSubmix",
    "ZarnGetMidiChannelUserSource",
    "ZarnRouteMidiChannelToMidiSubmix",
    "ZarnRouteMidiChannelToUserSource",
    "ZarnSetWaveChannelFidelity",
    "ZarnGetWaveChannelFidelity",
    "ZarnSetInternalWaveSourceFilterCutoff",
    "ZarnGetInternalWaveSourceFilterCutoff",
    "ZarnSetInternalWaveSourceFilterBandwidth",
    "ZarnGetInternalWaveSourceFilterBandwidth",
    "ZarnGetEffectCount",
    "ZarnIsStereoEffect",
    "ZarnEffectInputInUse",
    "ZarnGetEffectInputUsageType",
    "ZarnGetEffectInputUsageTypeIndex",
    "ZarnGetEffectInputUsageTypeChnlIndex",
    "ZarnEffectOuputInUse",
    "ZarnGetEffectOutputUsageType",
    "ZarnGetEffectOutputUsageTypeIndex",
    "ZarnGetEffectOutputUsageTypeChnlIndex",
    "ZarnIsEffectAvailableForStereoInsertion",
    "ZarnIsEffectAvailableForMonoInsertion",
    "ZarnGetEffectParamType",
    "ZarnSetEffectParam",
    "ZarnGetEffectParam",
    "ZarnGetEffectParamRange",
    "ZarnGetEffectParamIncDecAmount",
    "ZarnHardwareDetect",
    "ZarnHardwareSerialNumber",
};
// The build fails if the independent list and kVarimixMethodCount differ in length, so the slot
// loop below never reads past either array.
static_assert(std::size(kInterfaceOrder) == kVarimixMethodCount);

TEST(VarimixExportsTest, EverySlotFollowsTheInterfaceOrder)
{
    // Comparing a string_view with a const char* compares contents, so a renamed or swapped row
    // fails with its slot number.
    for (std::size_t slot = 0; slot < kVarimixMethodCount; ++slot)
        EXPECT_EQ(kVarimixMethodNames[slot], kInterfaceOrder[slot]) << "slot " << slot;
}

// The library's dynamic symbol table (what nm -D lists), read through the
// loader: each export is there under its plain C name, not a mangled C++
// one, and that name is the row's own function.
class ExportedNames : public ::testing::Test {
  protected:
    void SetUp() override
    {
        Dl_info info{};
        // dladdr returns 0 when the address lies in no loaded object. POSIX has dladdr and dlsym
        // deal in void*, hence the cast of the function pointer.
        ASSERT_NE(dladdr(reinterpret_cast<void*>(&ZarnInitializeVarimix), &info), 0);
        library_ = info.dli_fname;
        // RTLD_NOLOAD returns a handle only if the library is already mapped, and it adds a
        // reference that TearDown's dlclose gives back.
        handle_ = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    void TearDown() override
    {
        // SetUp can stop at a failed assertion before any handle exists, hence the check.
        if (handle_) dlclose(handle_);
    }

    template <class Function> void ExpectPlainExport(const EngineExport<Function>& row)
    {
        const std::string name(row.name);
        // A mangled C++ name is not found under the plain name, so dlsym returns null and the
        // comparison fails.
        void* found = dlsym(handle_, name.c_str());
        EXPECT_EQ(found, reinterpret_cast<void*>(row.function)) << name << " in " << library_;
        Dl_info info{};
        ASSERT_NE(dladdr(reinterpret_cast<void*>(row.function), &info), 0) << name;
        // dli_sname is the symbol nearest the address; a mangled name or another alias there fails
        // this check even when dlsym found the row.
        EXPECT_STREQ(info.dli_sname, name.c_str()) << "the symbol of the function of row " << name;
        // The function must come from the same library as the symbol, not from a copy linked into
        // the test binary.
        EXPECT_STREQ(info.dli_fname, library_.c_str()) << name;
    }
    template <class Rows> void ExpectEveryRowExported(const Rows& rows)
    {
        // The rows have different function types, so they sit in a tuple. base::Apply expands the
        // tuple into a pack, and the comma fold calls ExpectPlainExport once per row, each
        // instance built for that row's own type.
        base::Apply([this](const auto&... row) { (this->ExpectPlainExport(row), ...); }, rows);
    }

    std::string library_;
    void* handle_ = nullptr;
};

TEST_F(ExportedNames, EveryEngineFunctionIsExportedUnderItsPlainName)
{
    ExpectEveryRowExported(kVarimixExports);
    ExpectEveryRowExported(kEngineLifecycleExports);
    // ZarnGetEffectParamCount is in neither row set, so it gets a row of its own here.
    ExpectPlainExport(EngineExport{"ZarnGetEffectParamCount", &ZarnGetEffectParamCount});
    // The names of the interface's definition, whatever the rows say.
    for (const char* name : kInterfaceOrder)
        EXPECT_NE(dlsym(handle_, name), nullptr) << name;
}

TEST(VarimixExportsTest, FixedQueriesDescribeTheCard)
{
    struct Case {
        const char* what;
        // A long long holds each query's result whatever integer type the query returns, so one
        // table serves every case.
        long long value;
        long long expected;
    } cases[] = {
        {"max mono analog strips", ZarnGetMaxMonoAnalogStripCount(), 4},
        {"max stereo digital strips", ZarnGetMaxStereoDigitalStripCount(), 2},
        {"max user strips", ZarnGetMaxUserStripCount(), 5},
        {"analog inputs", ZarnGetPhysicalMonoAnalogInputCount(), 4},
        {"analog outputs", ZarnGetPhysicalMonoAnalogOutputCount(), 6},
        {"digital inputs", ZarnGetPhysicalMonoDigitalInputCount(), 4},
        {"digital outputs", ZarnGetPhysicalMonoDigitalOutputCount(), 4},
        {"effects", ZarnGetEffectCount(), 16},
        {"effect 15 stereo", ZarnIsStereoEffect(15), 1},
        {"effect 16 stereo", ZarnIsStereoEffect(16), 0},
        {"parameter count export", ZarnGetEffectParamCount(7), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
}

} // namespace
