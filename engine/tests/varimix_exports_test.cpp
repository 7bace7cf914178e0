#include "engine/varimix_exports.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

namespace {

// The unqualified name of the exported function at an address, as the
// library's symbol table has it.
template <class Function> std::string SymbolName(Function* function)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(function), &info) || !info.dli_sname) return "(no symbol)";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 ? demangled.get() : info.dli_sname;
    return name.substr(0, name.find('('));
}

template <class Function> void ExpectRowNamesItsFunction(const EngineExport<Function>& row)
{
    EXPECT_EQ(SymbolName(row.function), row.name);
}

template <class Rows> void ExpectEveryRowNamesItsFunction(const Rows& rows)
{
    std::apply([](const auto&... row) { (ExpectRowNamesItsFunction(row), ...); }, rows);
}

TEST(VarimixExportsTest, EveryRowNamesItsOwnFunction)
{
    ExpectEveryRowNamesItsFunction(kVarimixExports);
    ExpectEveryRowNamesItsFunction(kEngineLifecycleExports);
}

TEST(VarimixExportsTest, SlotsFollowTheInterfaceOrder)
{
    // First, last and a few landmarks of the interface's fixed slot order.
    EXPECT_EQ(kVarimixMethodNames.front(), "ZarnRegisterVarimixClient");
    EXPECT_EQ(kVarimixMethodNames[9], "ZarnLoadMixerSnapShot");
    EXPECT_EQ(kVarimixMethodNames[49], "ZarnSetStripLevel");
    EXPECT_EQ(kVarimixMethodNames[103], "ZarnGetEffectCount");
    EXPECT_EQ(kVarimixMethodNames.back(), "ZarnHardwareSerialNumber");
}

TEST(VarimixExportsTest, FixedQueriesDescribeTheCard)
{
    struct Case {
        const char* what;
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
