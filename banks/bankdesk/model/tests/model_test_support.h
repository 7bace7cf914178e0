#pragma once
// What the model's tests share: the card's synthesizer with the build's
// factory banks, Banktext, the main window with the audition combos and the
// drum button as its children, and the model wired to them with fixed text
// metrics and a recording listener.

#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/bankdesk/testing/banktext_loaded.h"
#include "banks/bankdesk/testing/fixed_text_metrics.h"
#include "banks/bankdesk/testing/notification_recorder.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "controls/registry_settings.h"
#include "platform/afx/button.h"
#include "platform/afx/combo_box.h"
#include "platform/card/bankengine/synth_midi.h"
#include "platform/card/bankengine/testing/bank_engine_testing.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"

#include <gtest/gtest.h>

#include <memory>

inline constexpr int kPixelsPerCharacter = 7;

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_script::Reset();
        ASSERT_TRUE(banktext);
        ASSERT_TRUE(owner.CreateMain());
        seams = LoadedBankEngineTesting();
        ASSERT_NE(seams, nullptr);
    }
    void TearDown() override
    {
        model.reset();
        if (seams) seams->StopRecording();
        owner.TakeMidiOutOpened();
        owner.DestroyMain();
        win_script::Reset();
    }

    // The synthesizer set up, the model made, opened and wired as the main
    // dialog wires it, the lists built once; the MIDI record emptied.
    void OpenModel(SynthSession::FactoryBanks banks = SynthSession::kBoth)
    {
        ASSERT_TRUE(SynthSession::SetUp(banks));
        seams->StartRecording(true);
        ASSERT_TRUE(bankCombo.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE, RECT{131, 59, 249, 300}, &owner,
                                     1027));
        ASSERT_TRUE(presetCombo.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE, RECT{305, 59, 420, 300}, &owner,
                                       1028));
        ASSERT_TRUE(drumButton.Create("Drums", BS_PUSHBUTTON | WS_VISIBLE, RECT{10, 10, 50, 30}, &owner, 1004));
        model = std::make_unique<CSoundConfiguration>(&owner, settings);
        ASSERT_TRUE(model->OpenEngine());
        model->SetOwner(&owner);
        model->SetBankCombo(&bankCombo);
        model->SetPresetCombo(&presetCombo);
        model->SetDrumButton(&drumButton);
        model->SetTextMetrics(&metrics);
        model->AddListener(&listener);
        model->RefreshAuditionLists();
        log.Take();
        SynthForgetMidi();
    }

    // Dispatches everything waiting in the thread's queue.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The messages the synthesizer received since the last look.
    std::vector<DWORD> TakeMidi()
    {
        std::vector<DWORD> messages;
        for (const SynthMidiMessage& m : SynthReceivedMidi())
            messages.push_back(m.message);
        SynthForgetMidi();
        return messages;
    }
    std::vector<std::string> ComboTexts(const CComboBox& combo) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < combo.GetCount(); ++i)
            texts.push_back(combo.GetLBText(i).c_str());
        return texts;
    }
    std::string Selected(const CComboBox& combo) const { return combo.GetLBText(combo.GetCurSel()).c_str(); }
    // The codes the model broadcast since the last look.
    std::vector<UINT> TakeCodes()
    {
        std::vector<UINT> codes;
        for (const RecordedNotification& n : log.Take())
            codes.push_back(n.code);
        return codes;
    }

    BanktextLoaded banktext;
    TestBankdeskApp app;
    TestBankdeskOwner owner;
    CRegistrySettings settings;
    BankEngineTesting* seams = nullptr;
    CComboBox bankCombo, presetCombo;
    CButton drumButton;
    FixedTextMetrics metrics{kPixelsPerCharacter};
    NotificationLog log;
    RecordingListener listener{log, "listener"};
    std::unique_ptr<CSoundConfiguration> model;
};
