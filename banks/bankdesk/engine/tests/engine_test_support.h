#pragma once
// What the engine binding's tests share: the synthesizer set up, the main
// window, the application's registry settings, the bank engine's seams, and
// the binding made on top of them.

#include "banks/bankdesk/engine/bank_engine.h"
#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "controls/registry_settings.h"
#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/card/bankengine/testing/bank_engine_testing.h"
#include "platform/win/dialogs/ui_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_script::Reset();
        ASSERT_TRUE(owner.CreateMain());
        seams = LoadedBankEngineTesting();
        ASSERT_NE(seams, nullptr);
    }
    void TearDown() override
    {
        engine.reset();
        seams->StopRecording();
        owner.TakeMidiOutOpened(); // nothing left for a later test's window
        owner.DestroyMain();
        win_script::Reset();
    }

    // The synthesizer set up, recording on, and the binding made and opened.
    void OpenEngine(SynthSession::FactoryBanks banks = SynthSession::kBoth)
    {
        ASSERT_TRUE(SynthSession::SetUp(banks));
        seams->StartRecording(true);
        Make();
        ASSERT_TRUE(engine->Open());
    }
    void Make() { engine = std::make_unique<CBankEngine>(&owner, settings); }

    // The calls recorded since the last look, as text ("message h=... p1 p2 -> result").
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        for (const BankEngineCall& call : seams->Calls())
            calls.push_back(call.ToString());
        seams->ClearCalls();
        return calls;
    }
    // The numbers of the messages recorded since the last look.
    std::vector<DWORD> TakeMessages()
    {
        std::vector<DWORD> messages;
        for (const BankEngineCall& call : seams->Calls())
            messages.push_back(call.message);
        seams->ClearCalls();
        return messages;
    }
    // The code `run` raised, 0 when it raised nothing.
    template <class Run> static int Raised(Run run)
    {
        try {
            run();
        } catch (const CCPVoskException& error) {
            return error.GetCode();
        }
        return 0;
    }

    TestBankdeskApp app;
    TestBankdeskOwner owner;
    CRegistrySettings settings;
    BankEngineTesting* seams = nullptr;
    std::unique_ptr<CBankEngine> engine;
};
