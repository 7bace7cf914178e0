#pragma once
// The engine as a client sees it: the model built, the effects host linked and
// bound (or, for the cases of an engine without effects, not linked), the
// engine initialised, and one window of this process registered as a client
// whose notifications the test takes off its queue. Each case starts from
// the engine values a fresh library has (value cache, flags, card call log).

#include "engine/tests/fxlink_fixture.h"

#include "engine/mixcore.h"
#include "engine/varimix_events.h"

#include "platform/card/card_calllog.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/win.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

using EngineEvents = std::vector<std::pair<WPARAM, LPARAM>>;

// Its own set-up replaces the linked fixture's; the port read-outs are shared.
class EngineClientTest : public LinkedEngineTest {
  protected:
    explicit EngineClientTest(bool linked = true) : linked_(linked) {}

    void SetUp() override
    {
        win_testing::ResetWindowSystem();
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        ResetEngineValues();
        ASSERT_TRUE(BuildEngineModel());
        if (linked_) {
            ASSERT_EQ(1, LinkEffectsHost());
            BindEffectParameters();
            host_ = ComPtr<IFxHost>::Share(Engine().effectsHost);
            dsp_ = AsTesting(host_.Get());
            ASSERT_NE(nullptr, dsp_);
        }
        Engine().initialised = TRUE;
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "ZarnEngineClientFixture";
        ASSERT_NE(RegisterClass(&wc), 0);
        window_ = CreateWindowEx(0, wc.lpszClassName, "client", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(0, ZarnRegisterVarimixClient(HwndValue(window_), VarimixClientOrdinary));
        CardCallLogClear();
    }

    void TearDown() override
    {
        ZarnUnRegisterVarimixClient(0);
        Engine().cardEnabled = TRUE;
        if (linked_) UnlinkEffectsHost(true);
        dsp_ = nullptr;
        host_ = nullptr;
        FreeTrackedAllocations();
        ResetEngineValues();
        CoUninitialize();
        win_testing::ResetWindowSystem();
    }

    // The notifications that reached the client since the last call, as (code, lParam).
    EngineEvents TakeEvents()
    {
        EngineEvents events;
        MSG m;
        while (PeekMessage(&m, window_, WM_VARIMIX_NOTIFY, WM_VARIMIX_NOTIFY, PM_REMOVE))
            events.emplace_back(m.wParam, m.lParam);
        return events;
    }

    // The card's mixer control writes since the last call, as (control, value).
    static std::vector<std::pair<DWORD, DWORD>> TakeControlWrites()
    {
        std::vector<std::pair<DWORD, DWORD>> writes;
        for (const CardCall& call : CardCallLogOf("mxrSetControlValue"))
            writes.emplace_back(static_cast<DWORD>(call.args.at(1)), static_cast<DWORD>(call.args.at(2)));
        CardCallLogClear();
        return writes;
    }

    static void ResetEngineValues()
    {
        EngineSharedState& engine = Engine();
        for (auto& row : engine.effectParamCache)
            std::fill(std::begin(row), std::end(row), 0.0);
        std::fill(std::begin(engine.analogInputGains), std::end(engine.analogInputGains), WORD{0});
        engine.recordSelect = {};
        engine.peakMeterTap = {};
        engine.initialised = FALSE;
        engine.mixerBuilt = FALSE;
        engine.notificationsHeldBack = FALSE;
        engine.automaticBackup = TRUE;
        engine.loadingBackup = FALSE;
        engine.backupPath.clear();
    }

    bool linked_;
    HWND window_ = nullptr;
};

// The same engine with the effects host never linked.
class UnlinkedEngineClientTest : public EngineClientTest {
  protected:
    UnlinkedEngineClientTest() : EngineClientTest(false) {}
};
