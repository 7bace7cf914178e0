#pragma once
// The engine linked to the effects host as start-up links it: the model
// built, every applet instance created through the registry of the test's
// private home, the parameters bound; the start-up routing is the test's
// choice. The host is the in-memory host of Fxhostif, read through its
// testing side. Helpers name ports and programs by applet instance.

#include "engine/dsp/applet_ports.h"
#include "engine/dsp/effect_binding.h"
#include "engine/dsp/fxlink.h"
#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"
#include "engine/model/tracked_alloc.h"

#include "effects/framework/fxinterfaces.h"
#include "effects/framework/testing/fxtest_util.h"
#include "platform/card/fxhost_testing.h"
#include "platform/com/com.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>
#include <vector>

// Patches print as "source:output -> destination:input" in failure messages.
inline void PrintTo(const FxPatch& patch, std::ostream* os)
{
    *os << patch.source << ":" << patch.output << " -> " << patch.destination << ":" << patch.input;
}

class LinkedEngineTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        ASSERT_TRUE(BuildEngineModel());
        ASSERT_EQ(1, LinkEffectsHost());
        BindEffectParameters();
        host_ = ComPtr<IFxHost>::Share(Engine().effectsHost);
        dsp_ = AsTesting(host_.Get());
        ASSERT_NE(nullptr, dsp_);
    }

    void TearDown() override
    {
        Engine().cardEnabled = TRUE;
        UnlinkEffectsHost(true);
        dsp_ = nullptr;
        host_ = nullptr;
        FreeTrackedAllocations();
        CoUninitialize();
    }

    static IFxApplet* Instance(WORD instance) { return GetAppletInstance(instance); }

    static FxProgramHandle Handle(WORD instance)
    {
        IFxApplet* applet = Instance(instance);
        return applet ? fxtest::Info(applet).programHandle : 0;
    }

    // The host's patches in a fixed order, for comparisons that do not care
    // in which order the patches were made.
    std::vector<FxPatch> SortedPatches() const
    {
        std::vector<FxPatch> patches = dsp_->Patches();
        std::sort(patches.begin(), patches.end(), [](const FxPatch& a, const FxPatch& b) {
            return std::tie(a.source, a.output, a.destination, a.input) <
                   std::tie(b.source, b.output, b.destination, b.input);
        });
        return patches;
    }

    // Whether output `output` of instance `from` is connected to input
    // `input` of instance `to`, as the ports record it.
    static bool Connected(WORD from, WORD output, WORD to, WORD input)
    {
        ComPtr<IFxPort> port = fxtest::FindPort(Instance(from), FxPortOutput, output);
        if (!port) return false;
        for (const ComPtr<IFxPort>& peer : fxtest::Connections(port.Get())) {
            WORD number = 0;
            DWORD direction = 0;
            peer->GetNumber(&number);
            peer->GetDirection(&direction);
            if (fxtest::PortOwner(peer.Get()) == Instance(to) && number == input && direction == FxPortInput)
                return true;
        }
        return false;
    }

    static size_t ConnectionCount(WORD instance, FxPortDirection direction, WORD number)
    {
        ComPtr<IFxPort> port = fxtest::FindPort(Instance(instance), direction, number);
        return port ? fxtest::Connections(port.Get()).size() : 0;
    }

    FxCallRecording recording_; // the tests read the host's calls
    ComPtr<IFxHost> host_;
    FxHostTesting* dsp_ = nullptr;
};
