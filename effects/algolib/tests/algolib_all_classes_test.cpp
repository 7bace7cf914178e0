// Every class of Algolib through the engine's whole path: the library loaded
// from the install folder and registered, each class resolved by its
// version-independent ProgID and created through CoCreateInstance, then all
// of them loaded, started, stopped and unloaded together on one in-memory
// effects host, which ends with no program, patch or program reference left.

#include "effects/algolib/algolib_classes.h"
#include "effects/framework/testing/fxtest_util.h"
#include "platform/card/fxhost_testing.h"
#include "platform/com/com.h"
#include "platform/os/module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LiveApplet {
    std::string progId;
    ComPtr<IFxApplet> applet;
    FxProgramHandle handle = 0;
};

class AlgolibAllClassesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        module_ = LoadLibrary("Algolib.dll");
        ASSERT_NE(nullptr, module_) << LastLoadErrorText();
        ASSERT_EQ(S_OK, Call("DllRegisterServer"));
        ASSERT_EQ(S_OK, CreateFxHost(host_.Receive()));
        testing_ = AsTesting(host_.Get());
        ASSERT_NE(nullptr, testing_);
    }
    void TearDown() override
    {
        host_ = nullptr;
        if (module_) FreeLibrary(module_);
        CoUninitialize();
    }

    HRESULT Call(const char* name)
    {
        auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module_, name));
        return fn ? fn() : E_NOTIMPL;
    }

    // The state the host reports for an applet's program after Start or
    // Stop; the I/O busses have no program to run and stay open throughout.
    std::optional<FxProgramState> StateOf(const LiveApplet& a) const { return testing_->State(a.handle); }
    bool IsIo(const LiveApplet& a) const
    {
        const auto snapshot = testing_->Program(a.handle);
        return snapshot && snapshot->isIo;
    }

    HMODULE module_ = nullptr;
    ComPtr<IFxHost> host_;
    FxHostTesting* testing_ = nullptr;
};

TEST_F(AlgolibAllClassesTest, EveryClassLoadsStartsStopsAndUnloadsOnOneHost)
{
    ASSERT_EQ(15u, std::size(kAlgolibClasses));
    std::vector<LiveApplet> live;
    for (const AlgolibClassInfo& c : kAlgolibClasses) {
        LiveApplet a{AlgolibVersionIndependentProgId(c), nullptr, 0};
        SCOPED_TRACE(a.progId);
        CLSID clsid{};
        ASSERT_EQ(S_OK, CLSIDFromProgID(a.progId.c_str(), &clsid));
        EXPECT_EQ(GuidToString(c.clsid), GuidToString(clsid));
        ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IFxApplet::iid,
                                         a.applet.ReceiveVoid()));
        ASSERT_EQ(S_OK, a.applet->Initialize(host_.Get()));
        live.push_back(std::move(a));
    }

    for (LiveApplet& a : live) {
        SCOPED_TRACE(a.progId);
        ASSERT_EQ(S_OK, a.applet->Load());
        a.handle = fxtest::Info(a.applet.Get()).programHandle;
        EXPECT_NE(0u, a.handle);
        EXPECT_EQ(IsIo(a) ? FxProgramState::Io : FxProgramState::Loaded, StateOf(a));
    }
    EXPECT_EQ(live.size(), testing_->Programs().size()) << "every class's program lives at once";

    for (LiveApplet& a : live) {
        SCOPED_TRACE(a.progId);
        EXPECT_TRUE(SUCCEEDED(a.applet->Start()));
        EXPECT_EQ(IsIo(a) ? FxProgramState::Io : FxProgramState::Running, StateOf(a));
    }
    for (LiveApplet& a : live) {
        SCOPED_TRACE(a.progId);
        EXPECT_TRUE(SUCCEEDED(a.applet->Stop()));
        EXPECT_EQ(IsIo(a) ? FxProgramState::Io : FxProgramState::Loaded, StateOf(a));
    }
    for (LiveApplet& a : live) {
        SCOPED_TRACE(a.progId);
        EXPECT_EQ(S_OK, a.applet->Unload());
        EXPECT_EQ(std::nullopt, StateOf(a));
    }

    live.clear();
    EXPECT_TRUE(testing_->Programs().empty());
    EXPECT_TRUE(testing_->Patches().empty());
    EXPECT_EQ(0, testing_->LiveProgramReferences());
    EXPECT_EQ(S_OK, Call("DllCanUnloadNow")) << "no applet object is left";
}

} // namespace
