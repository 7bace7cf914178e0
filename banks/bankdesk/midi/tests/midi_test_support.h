#pragma once
// What the bank manager's MIDI tests share: Banktext loaded, the card's
// synthesizer with the bank engine, the main window standing for the main
// dialog, the sound-configuration model over the engine binding, and the
// controller state sending through it with the start table installed. The
// synthesizer's port records every message it receives (Sent).

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/midi/midi_controller_state.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/bankdesk/testing/banktext_loaded.h"
#include "banks/bankdesk/testing/notification_recorder.h"
#include "banks/bankdesk/testing/posted_message_recorder.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "controls/registry_settings.h"
#include "platform/card/bankengine/synth_midi.h"
#include "platform/win/dialogs/ui_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A packed message as the synthesizer's port records it.
constexpr DWORD Packed(BYTE status, BYTE d1, BYTE d2 = 0)
{
    return status | static_cast<DWORD>(d1) << 8 | static_cast<DWORD>(d2) << 16;
}

// A listener that refuses every message sent through it (notification 31)
// with the bank engine's "MIDI device unavailable" while `refusing` is set.
class RefusingSender : public IBankListener {
  public:
    bool refusing = true;
    int OnNotify(UINT code, NotifyParam, NotifyParam) override
    {
        if (code == BNC_SEND_MIDI && refusing) throw CCPVoskException(BDE_MIDI_DEVICE_UNAVAILABLE);
        return 0;
    }
};

class MidiTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_script::Reset();
        ASSERT_TRUE(banktext);
        ASSERT_TRUE(owner.CreateMain());
        ASSERT_TRUE(SynthSession::SetUp());
        model = std::make_unique<CSoundConfiguration>(&owner, settings);
        ASSERT_TRUE(model->OpenEngine());
        state = std::make_unique<CMidiControllerState>(&owner);
        state->AddListener(model.get());
        for (int index = 0; index < kControllerCount; ++index)
            state->SetEntry(index, StartEntry(index));
        ASSERT_TRUE(model->SetMidiOutput(TRUE)); // the port opened before, so its announcement is out of the way
        owner.TakeMidiOutOpened();
        SynthForgetMidi();
    }
    void TearDown() override
    {
        state.reset();
        model.reset();
        Posted().Take();
        owner.TakeMidiOutOpened();
        owner.DestroyMain();
        win_script::Reset();
    }

    // The messages the synthesizer received since the last look (taken).
    static std::vector<DWORD> Sent()
    {
        std::vector<DWORD> messages;
        for (const SynthMidiMessage& m : SynthReceivedMidi())
            messages.push_back(m.message);
        SynthForgetMidi();
        return messages;
    }

    // The notifications the recording listener got since the last look, but
    // the messages sent (31), in order (taken).
    std::vector<RecordedNotification> Announced()
    {
        std::vector<RecordedNotification> seen;
        for (const RecordedNotification& n : log.Take())
            if (n.code != BNC_SEND_MIDI) seen.push_back(n);
        return seen;
    }
    PostedMessageRecorder Posted() { return PostedMessageRecorder(owner.GetSafeHwnd()); }

    BanktextLoaded banktext;
    TestBankdeskApp app;
    TestBankdeskOwner owner;
    CRegistrySettings settings;
    std::unique_ptr<CSoundConfiguration> model;
    // Listeners a test registers live as long as the state, whose worker may still call them.
    RefusingSender refuser;
    NotificationLog log;
    RecordingListener listener{log, "slot"};
    std::unique_ptr<CMidiControllerState> state;
};

