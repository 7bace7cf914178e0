// The reverb as the engine reaches it: Algolib registered, the class created
// by its version-independent ProgID, then loaded on the in-memory host.

#include "effects/common/testing/applet_test_support.h"
#include "effects/reverb/reverb_applet.h"

#include <gtest/gtest.h>

namespace {

TEST(ReverbAlgolibTest, CreatedByProgIdAfterRegistrationAndLoadsItsProgram)
{
    AlgolibSession algolib;
    ASSERT_TRUE(algolib.ok());
    // Creation goes through the ProgID, passed together with CLSID_ReverbApplet, and the info
    // texts are checked before any host is attached or any program is loaded.
    ComPtr<IFxApplet> applet = algolib.Create("FXApplet.ZarnReverb", CLSID_ReverbApplet);
    ASSERT_TRUE(applet);
    ExpectInfoBeforeLoad(applet.Get(), u"Zarn Reverb", u"Halora");

    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());
    const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
    // Load must leave exactly one program named "Halora" on the host, and it is the one the applet
    // reports as its own handle.
    EXPECT_EQ(std::vector<FxProgramHandle>{handle}, AsTesting(host.Get())->FindPrograms("Halora"));
    {
        ComPtr<IFxParam> decay = fxtest::FindParam(applet.Get(), u"Decay Time");
        ASSERT_TRUE(decay);
        EXPECT_EQ(7u, fxtest::Params(applet.Get()).size());
        EXPECT_EQ(S_OK, fxtest::Put(decay.Get(), 30));
        // 30 s traced through DecayWord: (30 − 1.5) × 350.877 = 10000, whose root 100 times
        // 14763950.08 is 1476395008, which is 0x58000000.
        EXPECT_EQ(0x58000000u, AsTesting(host.Get())->Register(handle, kReverbDecay));
    }
    EXPECT_EQ(S_OK, applet->Unload());
}

} // namespace
