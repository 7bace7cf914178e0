// The mixer as the engine reaches it: Algolib loaded from the install folder
// and registered, the class created by its version-independent ProgID through
// COM, then driven on the in-memory host by strip selection and one put.

#include "effects/framework/testing/fxtest_util.h"
#include "effects/mixer/mixer_program.h"
#include "platform/card/fxhost_testing.h"
#include "platform/com/com.h"
#include "platform/os/module.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace {

TEST(MixerAlgolibTest, CreatedByProgIdAfterRegistrationAndDrivenLikeTheEngine)
{
    // COM has to be initialized on this thread before the ProgID lookup and the creation below,
    // and it is paired with the CoUninitialize at the end.
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    HMODULE module = LoadLibrary("Algolib.dll");
    ASSERT_NE(nullptr, module) << LastLoadErrorText();
    // DllRegisterServer is called directly, the way a registration tool would call it. It writes
    // the ProgID entries that CLSIDFromProgID reads next, so without it the lookup fails.
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    ASSERT_NE(nullptr, registerServer);
    ASSERT_EQ(S_OK, registerServer());

    CLSID clsid{};
    ASSERT_EQ(S_OK, CLSIDFromProgID("FXApplet.ZarnMixer", &clsid));
    // Both GUIDs are compared as strings so that a mismatch prints readable values.
    EXPECT_EQ(GuidToString(CLSID_MixerApplet), GuidToString(clsid));
    {
        // The applet and host live in this inner scope, so both are released before FreeLibrary
        // unloads the code that implements them.
        ComPtr<IFxApplet> applet;
        ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IFxApplet::iid,
                                         applet.ReceiveVoid()));
        EXPECT_EQ(u"Zarn Mixer", WString(fxtest::Info(applet.Get()).longName));

        ComPtr<IFxHost> host;
        ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
        // The calls run in the engine's order: Initialize with the host, Load, then Start. Start
        // runs before any put.
        ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
        ASSERT_EQ(S_OK, applet->Load());
        ASSERT_EQ(S_OK, applet->Start());
        {
            ComPtr<IFxParam> selection = fxtest::FindParam(applet.Get(), u"Strip Selection");
            ComPtr<IFxParam> balance = fxtest::FindParam(applet.Get(), u"Balance");
            ASSERT_TRUE(selection && balance);
            EXPECT_EQ(11u, fxtest::Params(applet.Get()).size());
            EXPECT_EQ(44u, fxtest::Ports(applet.Get()).size());
            // "Analog 1" + 2, balance fully left.
            ASSERT_EQ(S_OK, fxtest::Put(selection.Get(), 4 + 2));
            ASSERT_EQ(S_OK, fxtest::Put(balance.Get(), -1.0));
            // The handle is read from the info only after Load.
            const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
            // 0x8030 and 0x8032 are the selected strip's left and right gain registers. With
            // balance fully left, the left register keeps full level shifted right by 2 for an
            // analog strip (0x7FFFFFFF >> 2 = 0x1FFFFFFF), and the right one is zero.
            EXPECT_EQ(0x1FFFFFFFu, AsTesting(host.Get())->Register(handle, 0x8030));
            EXPECT_EQ(0u, AsTesting(host.Get())->Register(handle, 0x8032));
        }
        EXPECT_EQ(S_OK, applet->Stop());
        EXPECT_EQ(S_OK, applet->Unload());
    }
    // The library is freed only after every interface from it has been released.
    FreeLibrary(module);
    CoUninitialize();
}

} // namespace
