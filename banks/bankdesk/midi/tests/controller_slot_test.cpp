// The controller slots and the sustain switch over the controller state:
// what a slot shows for its controller, what moving its slider sends, how
// it follows changes from elsewhere (on the worker thread, by posting), the
// pitch wheel's spring, pan's centring, a failed send put back, and the
// sustain switch following incoming control change 64.

#include "banks/bankdesk/midi/tests/midi_test_support.h"

#include "banks/bankdesk/drawing/skin_slider.h"
#include "banks/bankdesk/midi/controller_slot.h"
#include "banks/bankdesk/midi/sustain_button.h"
#include "controls/dib.h"
#include "platform/afx/button.h"
#include "platform/afx/combo_box.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/painting/window_picture.h"

#include <cstdlib>

namespace {

// Fixture with two controller slots, each bound to a combo, a skinned slider and the shared
// controller state, plus the sustain switch watching the same state.
class SlotTest : public MidiTest {
  protected:
    void SetUp() override
    {
        MidiTest::SetUp();
        ASSERT_TRUE(skin.BorrowBitmapResource(banktext.Module(), IDB_BANK_SKIN));
        skin.CreatePaletteFromColorTable();
        owner.SetWindowPos(nullptr, 100, 100, 300, 160, SWP_NOZORDER);
        owner.ShowWindow(SW_SHOW);
        for (int i = 0; i < 2; ++i) {
            const int left = 10 + i * 140;
            ASSERT_TRUE(lists[i].Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_VSCROLL, RECT{left, 60, left + 104, 240},
                                        &owner, IDC_CONTROLLER_CHOICE_1 + i));
            ASSERT_TRUE(sliders[i].Create(WS_VISIBLE, RECT{left + 20, 90, left + 84, 104}, &owner,
                                          IDC_CONTROLLER_SLIDER_1 + i));
            // Each slider takes its skin from the layout entry with the same index as its slot.
            sliders[i].SetSkin(&skin, bank_layout::kControllerSliders[i].left, bank_layout::kControllerSliders[i].top);
            sliders[i].SetThumbSize(bank_layout::kControllerThumbSize);
            sliders[i].PrepareDrawing();
            slots[i].AttachControllerState(state.get());
            slots[i].AttachCombo(&lists[i]);
            slots[i].SetSlider(&sliders[i]);
        }
        ASSERT_TRUE(sustainSwitch.Create("&OFF", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_VISIBLE, RECT{10, 10, 60, 30},
                                         &owner, IDC_SUSTAIN));
        sustain.SetButton(&sustainSwitch);
        sustain.AttachControllerState(state.get());
        // SetState(0) shows the switch off and stores sustain 0 without sending; Sent() then
        // discards what setup recorded, so each test sees only its own messages.
        sustain.SetState(0);
        Sent();
    }
    void TearDown() override
    {
        // The slots and the switch stop listening before the base fixture's teardown runs.
        for (CControllerSlot& slot : slots)
            slot.Detach();
        sustain.Detach();
        MidiTest::TearDown();
    }
    // The worker's posts handled: the sliders and the switch moved.
    void Settle()
    {
        // The worker's notifications reach the controls as posted messages; draining it and then
        // dispatching the queue on this thread makes those updates visible to the checks.
        state->DrainWorker();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    int Move(int slot, int value, UINT code = SB_THUMBTRACK)
    {
        // Moves the thumb without redrawing, as a drag would, then hands the scroll code to the
        // slot; the return value is the slot's, which the tests expect to be 1 when sent and 0
        // when refused.
        sliders[slot].SetPos(value, FALSE);
        return slots[slot].OnSliderScroll(code, value);
    }
    std::string Caption()
    {
        return sustainSwitch.GetWindowText().c_str();
    }

    CDib skin;
    CComboBox lists[2];
    CSkinSlider sliders[2];
    CControllerSlot slots[2];
    CButton sustainSwitch;
    CSustainButton sustain;
};

// The pitch wheel spans 0 to 16383, starts centred at 8192 and steps by 128 and 512; Pan spans 0
// to 127, starts at 64 and steps by 1 and 16.
TEST_F(SlotTest, ASlotShowsItsControllersRangeValueAndSteps)
{
    EXPECT_EQ(lists[0].GetCount(), 14);
    ASSERT_TRUE(slots[0].SelectController(PitchWheel));
    EXPECT_EQ(sliders[0].GetRangeMin(), 0);
    EXPECT_EQ(sliders[0].GetRangeMax(), 16383);
    EXPECT_EQ(sliders[0].GetPos(), 8192);
    EXPECT_EQ(sliders[0].GetLineSize(), 128);
    EXPECT_EQ(sliders[0].GetPageSize(), 512);
    EXPECT_EQ(slots[0].GetHintText(), "Pitch Wheel   0 ");
    ASSERT_TRUE(slots[0].SelectController(Pan));
    EXPECT_EQ(sliders[0].GetRangeMax(), 127);
    EXPECT_EQ(sliders[0].GetPos(), 64);
    EXPECT_EQ(sliders[0].GetLineSize(), 1);
    EXPECT_EQ(sliders[0].GetPageSize(), 16);
    // Bank select is not selectable in a slot, so the call fails and the slot keeps Pan.
    EXPECT_FALSE(slots[0].SelectController(BankSelect));
    EXPECT_EQ(slots[0].Selection(), Pan);
    // With no combo selection, Refresh leaves the slot at -1 and sends nothing.
    lists[1].SetCurSel(-1);
    slots[1].Refresh(); // no selection: nothing
    EXPECT_EQ(slots[1].Selection(), -1);
    EXPECT_EQ(Sent(), (std::vector<DWORD>{}));
}

TEST_F(SlotTest, ThePitchWheelSpringsBackAndItsHintShowsTheOffset)
{
    // Dragging to 0 shows the offset 0 - 8192 = -8192; the end of the scroll sends 0 again and
    // then springs back to 8192, sent as LSB 0 and MSB 0x40.
    slots[0].SelectController(PitchWheel);
    EXPECT_EQ(Move(0, 0), 1);
    EXPECT_TRUE(slots[0].Hint().IsShown());
    EXPECT_EQ(slots[0].Hint().GetText(), "  -8192 ");
    // The screenshot is taken only when the environment variable names a folder.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        Settle();
        RECT area{};
        owner.GetWindowRect(&area);
        area.top -= 40;
        EXPECT_TRUE(WriteScreenPng(area, std::string(folder) + "/bankdesk_controller_slot_hint.png"));
    }
    Move(0, 0, SB_ENDSCROLL);
    EXPECT_FALSE(slots[0].Hint().IsShown());
    EXPECT_EQ(sliders[0].GetPos(), 8192);
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0xEF, 0, 0), Packed(0xEF, 0, 0), Packed(0xEF, 0, 0x40)}));
}

TEST_F(SlotTest, SlotsOnOneControllerFollowEachOtherAndIncomingMidi)
{
    slots[0].SelectController(Volume);
    slots[1].SelectController(Volume);
    // Slot 0's own notification reaches it too, and the second check makes sure it does not move
    // slot 0 back.
    Move(0, 30);
    Settle();
    EXPECT_EQ(sliders[1].GetPos(), 30);
    EXPECT_EQ(sliders[0].GetPos(), 30) << "not set back by its own notification";
    MidiMessageWords cc7 = ChannelMessage(kMidiControlChange, 15, 7, 90);
    state->OnNotify(BNC_MIDI_INPUT, PointerParam(&cc7.data), PointerParam(&cc7.status));
    Settle();
    EXPECT_EQ(sliders[0].GetPos(), 90);
    EXPECT_EQ(sliders[1].GetPos(), 90);
    // After a MIDI reset, Volume returns to its start value of 100.
    state->MidiReset();
    Settle();
    EXPECT_EQ(sliders[0].GetPos(), 100);
}

TEST_F(SlotTest, TheSpaceBarCentresPanOnly)
{
    slots[0].SelectController(Pan);
    Move(0, 10);
    // Pan centres at 64 on the reset request, while slot 1's Volume keeps 20.
    slots[0].OnSliderScroll(kSliderResetRequest, 0); // the space bar on the slider
    EXPECT_EQ(sliders[0].GetPos(), 64);
    slots[1].SelectController(Volume);
    Move(1, 20);
    slots[1].OnSliderScroll(kSliderResetRequest, 0);
    EXPECT_EQ(sliders[1].GetPos(), 20);
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0xBF, 10, 10), Packed(0xBF, 10, 10), Packed(0xBF, 10, 64),
                                          Packed(0xBF, 7, 20), Packed(0xBF, 7, 20)}));
}

TEST_F(SlotTest, AFailedDragReturnsToTheValueTheSynthesizerHad)
{
    slots[0].SelectController(Volume);
    Move(0, 50);
    // From here the refusing listener makes each send fail, so moves to 60 and 70 return 0.
    state->AddListener(&refuser);
    EXPECT_EQ(Move(0, 60), 0);
    EXPECT_EQ(Move(0, 70), 0);
    refuser.refusing = false;
    EXPECT_EQ(Move(0, 70, SB_ENDSCROLL), 1);
    refuser.refusing = true;
    // A new drag fails at 80 after 70 succeeded, so the slider goes back to 70 and not to 50.
    EXPECT_EQ(Move(0, 80), 0);
    EXPECT_EQ(Move(0, 80, SB_ENDSCROLL), 0);
    EXPECT_EQ(sliders[0].GetPos(), 70) << "back to the value before this drag's first failure";
}

TEST_F(SlotTest, TheSustainSwitchTogglesAndFollowsIncomingPedal)
{
    EXPECT_EQ(Caption(), "&OFF");
    EXPECT_EQ(sustain.GetHintText(), "Sustain Off");
    sustain.Toggle();
    EXPECT_TRUE(sustain.IsOn());
    EXPECT_EQ(Caption(), "&ON");
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0xBF, 64, 127)}));
    // Incoming pedal values follow OnNotify's exact-127 rule: 100 shows off, 127 on, 0 off, and
    // the caption and check state agree each time.
    for (const auto& [value, on] : {std::pair{100, false}, std::pair{127, true}, std::pair{0, false}}) {
        MidiMessageWords cc64 = ChannelMessage(kMidiControlChange, 15, 64, static_cast<BYTE>(value));
        state->OnNotify(BNC_MIDI_INPUT, PointerParam(&cc64.data), PointerParam(&cc64.status));
        Settle();
        EXPECT_EQ(sustain.IsOn(), on) << value;
        EXPECT_EQ(Caption(), on ? "&ON" : "&OFF") << value;
        EXPECT_EQ(sustainSwitch.GetCheck(), on ? BST_CHECKED : BST_UNCHECKED) << value;
    }
    sustain.Toggle();
    state->MidiReset();
    EXPECT_FALSE(sustain.IsOn());
    EXPECT_EQ(Caption(), "&OFF");
}

} // namespace
