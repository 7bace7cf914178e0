// The aux bus panel on the main mixer view: what it shows for every routing
// kind of a bus, what its send and return menus do to the engine, and how a
// bus taken as the record source stops sending; F1 in its menus.

#include "mixer/surface/aux_bus/tests/aux_bus_fixture.h"
#include "mixer/surface/tests/menu_help_probe.h"
#include "mixer/surface/tests/text_clearance.h"

#include "mixer/mixtext/mixdesk_command_ids.h"

#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <functional>

namespace surface_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(AuxBusTest, ShowsWhereEachBusIsSentAndReturnsFrom)
{
    // StartPanel scripts every bus to nowhere, so this first routing only shows that StartPanel
    // wipes it. The panel sees the routing only through the reload hint below.
    SendToEffect(1, 2);
    SendToOutputs(2, false, 2);
    SendToOutputs(3, true, 2);
    ReturnFromInputs(0, false, 0);
    ReturnFromInputs(2, true, 2);
    StartPanel();
    // StartPanel scripted every bus nowhere: script the routing again and reload.
    SendToEffect(1, 2);
    SendToOutputs(2, false, 2);
    SendToOutputs(3, true, 2);
    ReturnFromInputs(0, false, 0);
    ReturnFromInputs(2, true, 2);
    // Bus 1 sends to an effect, and the engine is made to answer that its return is connected.
    // With that routing the panel shows "FX" on the return and disables the button.
    fake->SetValue("ZarnIsAuxBusReturnConnectedToNothing", Keys({1}), 0);
    // The reload hint makes the panel read every bus again at once. Announce, by contrast, tells
    // it about one side of one bus.
    Hint(HintMixerReloaded, 0);

    EXPECT_EQ(SendText(0), "None");
    EXPECT_EQ(SendText(1), "Flanger");
    // The output pair is given by its zero-based first channel: first 2 reads as "Out 3/4".
    EXPECT_EQ(SendText(2), "Out 3/4");
    // With no multi-out card, a digital output pair is named for the front unit. The next test
    // shows the same pair with the card.
    EXPECT_EQ(SendText(3), "Front 3/4");
    EXPECT_EQ(ReturnText(0), "A1/2");
    EXPECT_EQ(ReturnText(1), "FX");
    // IsDisabled is the owner-drawn look and IsWindowEnabled is the window's own state. A disabled
    // return must hold in both.
    EXPECT_TRUE(Panel()->GetReturnButton(1)->IsDisabled());
    EXPECT_FALSE(Panel()->GetReturnButton(1)->IsWindowEnabled());
    EXPECT_EQ(ReturnText(2), "D3/4");
    EXPECT_EQ(ReturnText(3), "None");
    // A bus is lit while it sends anywhere or returns from inputs.
    for (int bus = 0; bus < kAuxBuses; ++bus)
        EXPECT_TRUE(Panel()->GetLevelBar(bus)->IsActive()) << bus;
    // Bus 0 loses both its send and its return, but only the return side (1) is announced. That is
    // enough for the text to read "None" and for the level bar to go dark.
    SendNowhere(0);
    ReturnNowhere(0);
    Announce(0, 1);
    EXPECT_EQ(ReturnText(0), "None");
    EXPECT_FALSE(Panel()->GetLevelBar(0)->IsActive());
}

TEST_F(AuxBusTest, TheMultiOutCardNamesItsDigitalPair)
{
    StartPanel();
    // Here there is no front unit but there is a multi-out card. The same digital pair 3/4 that
    // read "Front 3/4" in the first test is named for the card.
    SetHardware(false, true);
    SendToOutputs(3, true, 2);
    Announce(3, 0);
    EXPECT_EQ(SendText(3), "Dig 3/4");
}

TEST_F(AuxBusTest, SendingToAnEffectDisablesTheReturnUntilTheSendGoes)
{
    StartPanel();
    // Effect 3 reads as "Echo". The send takes the return as well, so the return shows "FX", is
    // greyed, and bus 0 becomes the panel's current bus.
    SendToEffect(0, 3);
    Announce(0, 0);
    EXPECT_EQ(SendText(0), "Echo");
    EXPECT_EQ(ReturnText(0), "FX");
    EXPECT_TRUE(Panel()->GetReturnButton(0)->IsDisabled());
    EXPECT_EQ(Panel()->GetCurrentBus(), 0);
    SendNowhere(0);
    // Letting the send go and announcing the send side alone is enough to re-enable the return,
    // both in its look and as a window.
    Announce(0, 0);
    EXPECT_EQ(SendText(0), "None");
    EXPECT_FALSE(Panel()->GetReturnButton(0)->IsDisabled());
    EXPECT_TRUE(Panel()->GetReturnButton(0)->IsWindowEnabled());
}

// One menu item per test case: which button's menu, the item, and the engine call it must log.
struct MenuCall {
    bool send;
    UINT command;
    const char* call; // with %d for the bus; "" when nothing is asked of the engine
};

// Runs EachItemAsksTheEngineForItsRouting once for each MenuCall listed in
// INSTANTIATE_TEST_SUITE_P below.
class AuxBusMenuCommands : public AuxBusTest, public ::testing::WithParamInterface<MenuCall> {};

TEST_P(AuxBusMenuCommands, EachItemAsksTheEngineForItsRouting)
{
    StartPanel();
    // With both a front unit and a multi-out card, none of the items is refused for missing
    // hardware, so each choice reaches the engine.
    SetHardware(true, true);
    // Two different buses show that the number in the call follows the clicked button and is not
    // fixed.
    for (int bus : {0, 3}) {
        Choose(GetParam().send, bus, GetParam().command);
        const std::vector<std::string> changes = Changes();
        // An empty call string marks an item that must change nothing in the engine.
        if (*GetParam().call == '\0') {
            EXPECT_THAT(changes, IsEmpty());
            continue;
        }
        char expected[96];
        // The bus fills %d: for bus 3, "ZarnAssignAuxBusToStereoEffect(%d, 3)" becomes
        // "ZarnAssignAuxBusToStereoEffect(3, 3)". 96 characters hold the longest formatted call.
        std::snprintf(expected, sizeof expected, GetParam().call, bus);
        EXPECT_THAT(changes, ElementsAre(std::string(expected))) << GetParam().command;
    }
}

// Effect items pass a stereo effect index: reverb 0, echo 3, distortion 6. Pair items pass a
// digital flag and two zero-based channels, so analog 5/6 is (0, 4, 5). Both digital 3/4 send
// items ask for the same pair.
INSTANTIATE_TEST_SUITE_P(
    SendAndReturn, AuxBusMenuCommands,
    ::testing::Values(
        MenuCall{true, ID_EFFECT_REVERB, "ZarnAssignAuxBusToStereoEffect(%d, 0)"},
        MenuCall{true, ID_EFFECT_STEREO_ECHO, "ZarnAssignAuxBusToStereoEffect(%d, 3)"},
        MenuCall{true, ID_EFFECT_DISTORTION, "ZarnAssignAuxBusToStereoEffect(%d, 6)"},
        MenuCall{true, ID_SEND_ANALOG_12, "ZarnAssignAuxBusToPhysicalOutputPair(%d, 0, 0, 1)"},
        MenuCall{true, ID_SEND_DIGITAL_12, "ZarnAssignAuxBusToPhysicalOutputPair(%d, 1, 0, 1)"},
        MenuCall{true, ID_SEND_DIGITAL_34, "ZarnAssignAuxBusToPhysicalOutputPair(%d, 1, 2, 3)"},
        MenuCall{true, ID_SEND_MULTI_DIGITAL_34, "ZarnAssignAuxBusToPhysicalOutputPair(%d, 1, 2, 3)"},
        MenuCall{true, ID_SEND_ANALOG_34, "ZarnAssignAuxBusToPhysicalOutputPair(%d, 0, 2, 3)"},
        MenuCall{true, ID_SEND_ANALOG_56, "ZarnAssignAuxBusToPhysicalOutputPair(%d, 0, 4, 5)"},
        MenuCall{true, ID_SEND_NOWHERE, "ZarnAssignAuxBusToNothing(%d)"},
        MenuCall{false, ID_RETURN_ANALOG_12, "ZarnAssignAuxBusReturnToPhysicalInputPair(%d, 0, 0, 1)"},
        MenuCall{false, ID_RETURN_ANALOG_34, "ZarnAssignAuxBusReturnToPhysicalInputPair(%d, 0, 2, 3)"},
        MenuCall{false, ID_RETURN_DIGITAL_12, "ZarnAssignAuxBusReturnToPhysicalInputPair(%d, 1, 0, 1)"},
        MenuCall{false, ID_RETURN_DIGITAL_34, "ZarnAssignAuxBusReturnToPhysicalInputPair(%d, 1, 2, 3)"},
        MenuCall{false, ID_RETURN_NOWHERE, "ZarnAssignAuxBusReturnToNothing(%d)"}));

TEST_F(AuxBusTest, ItemsOfMissingHardwareCannotBeChosen)
{
    // StartPanel sets no front unit and no multi-out card. Each of the three items is greyed, so
    // no choice reaches the engine.
    StartPanel();
    Choose(true, 1, ID_SEND_DIGITAL_34);
    Choose(true, 1, ID_SEND_ANALOG_56);
    Choose(false, 1, ID_RETURN_DIGITAL_34);
    EXPECT_THAT(Changes(), IsEmpty());
    // Each menu the script opened is kept with how it ended. Here there are three, each ended on a
    // disabled item.
    const auto menus = win_script::TrackedMenus();
    ASSERT_EQ(menus.size(), 3u);
    for (const auto& menu : menus)
        EXPECT_EQ(menu.outcome, win_script::MenuOutcome::ItemDisabled);
}

TEST_F(AuxBusTest, EditEffectOpensTheEditorOfTheBussEffectOnly)
{
    StartPanel();
    // Only bus 2 sends to an effect, since StartPanel left bus 1 sending nowhere. Edit Effect can
    // be chosen on bus 2 and is greyed on bus 1.
    SendToEffect(2, 5);
    Choose(true, 2, ID_SEND_EDIT_EFFECT);
    Choose(true, 1, ID_SEND_EDIT_EFFECT);
    const auto menus = win_script::TrackedMenus();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].outcome, win_script::MenuOutcome::Chosen);
    EXPECT_EQ(menus[1].outcome, win_script::MenuOutcome::ItemDisabled);
}

TEST_F(AuxBusTest, RecordingABusStopsItsSendAndAnyRoutingReleasesTheRecording)
{
    StartPanel();
    SendToEffect(1, 3);
    Announce(1, 0);
    // Drops the calls logged so far, so Changes below sees only those of the click.
    TakeCalls();
    Choose(true, 1, ID_SEND_RECORD_SOURCE);
    // The fake still answers the old send when the panel looks again after
    // choosing the source, so the send is let go once more.
    EXPECT_THAT(Changes(), ElementsAre("ZarnAssignAuxBusToNothing(1)", "ZarnSetRecordSelectMode(4, 1, 0)",
                                       "ZarnAssignAuxBusToNothing(1)"));
    // The engine now records bus 1 and sends it nowhere.
    SendNowhere(1);
    // Record mode 4 with bus 1 as its first pair value is what the engine was asked for above.
    Record(4, 1);
    Announce(1, 0);
    // A recorded bus reads "Record" and stays lit, although it sends nowhere.
    EXPECT_EQ(SendText(1), "Record");
    EXPECT_TRUE(Panel()->GetLevelBar(1)->IsActive());

    // The same item again clears the record selection.
    Choose(true, 1, ID_SEND_RECORD_SOURCE);
    // The fake is scripted with Record(0, 0) only after the click, so it still answers mode 4
    // while the panel works. The release is therefore asked again, as the send was let go again
    // above.
    EXPECT_THAT(Changes(), ElementsAre("ZarnSetRecordSelectMode(0, 1, 0)", "ZarnAssignAuxBusToNothing(1)",
                                       "ZarnSetRecordSelectMode(0, 1, 0)"));
    Record(0, 0);
    EXPECT_EQ(SendText(1), "None");

    // A send chosen while the bus is recorded releases the recording first.
    Record(4, 1);
    // Chorus is stereo effect 1. The recording is released before the send is asked for.
    Choose(true, 1, ID_EFFECT_CHORUS);
    EXPECT_THAT(Changes(),
                ElementsAre("ZarnSetRecordSelectMode(0, 1, 0)", "ZarnAssignAuxBusToStereoEffect(1, 1)"));
}

TEST_F(AuxBusTest, ARecordedBusKeepsItsRecordingWhenTheEngineRefusesTheChosenSend)
{
    StartPanel();
    Record(4, 1);
    Announce(1, 0);
    TakeCalls();
    // The reply is keyed by the call's arguments, so only this call, bus 1 to effect 1, fails with
    // E_FAIL.
    fake->SetReply("ZarnAssignAuxBusToStereoEffect", Keys({1, 1}), {E_FAIL, {}, {}});
    Choose(true, 1, ID_EFFECT_CHORUS);
    // After the refused send, the recording is asked back with the same mode and bus (4, 1). The
    // bus therefore still reads "Record".
    EXPECT_THAT(Changes(), ElementsAre("ZarnSetRecordSelectMode(0, 1, 0)", "ZarnAssignAuxBusToStereoEffect(1, 1)",
                                       "ZarnSetRecordSelectMode(4, 1, 0)"));
    EXPECT_EQ(SendText(1), "Record");
    // The same holds for a refused output pair, analog 1/2 here.
    fake->SetReply("ZarnAssignAuxBusToPhysicalOutputPair", Keys({1, 0, 0, 1}), {E_FAIL, {}, {}});
    Choose(true, 1, ID_SEND_ANALOG_12);
    EXPECT_THAT(Changes(), ElementsAre("ZarnSetRecordSelectMode(0, 1, 0)",
                                       "ZarnAssignAuxBusToPhysicalOutputPair(1, 0, 0, 1)",
                                       "ZarnSetRecordSelectMode(4, 1, 0)"));
    EXPECT_EQ(SendText(1), "Record");
}

TEST_F(AuxBusTest, ARecordSourceChosenElsewhereTakesTheBusesSend)
{
    SendToOutputs(2, false, 0);
    StartPanel();
    SendToOutputs(2, false, 0);
    // The surface is told the record mode went from 0 to 4. Bus 2, the only bus sending anywhere,
    // has its send let go and is shown recorded.
    surface_->OnRecordSourceChanged(0, 4);
    EXPECT_THAT(Changes(), ElementsAre("ZarnAssignAuxBusToNothing(2)"));
    EXPECT_EQ(SendText(2), "Record");
    // Leaving mode 4 leaves bus 2 with no send, since it was let go above, so it reads "None".
    surface_->OnRecordSourceChanged(4, 1);
    EXPECT_EQ(SendText(2), "None");
}

TEST_F(AuxBusTest, Picture)
{
    SetHardware(true, false);
    StartPanel();
    SendToEffect(0, 0);
    fake->SetValue("ZarnIsAuxBusReturnConnectedToNothing", Keys({0}), 0);
    SendToOutputs(1, false, 0);
    ReturnFromInputs(1, false, 2);
    // Bus 2 is the recorded bus in the picture. The other buses show an effect with its FX return,
    // an output pair with an input return, and a digital return.
    Record(4, 2);
    ReturnFromInputs(3, true, 0);
    Hint(HintMixerReloaded, 0);
    // Handles the pending messages so that the reload is painted before the window is captured.
    Pump();
    const HWND frame = frame_->GetSafeHwnd();
    // A PNG is written only when ZARN_SCREENSHOTS names a folder. The capture itself is checked on
    // every run.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(frame, std::string(folder) + "/aux_bus_panel.png"));
    }
    EXPECT_FALSE(WindowPicture(frame).pixels.empty());
}

// Every text of the panel, over routings that show every name a send or a
// return can take: each inside the field the skin draws for it and under no
// other window (the return bar below the send's name paints over it).
TEST_F(AuxBusTest, EveryTextIsDrawnWholeInsideItsField)
{
    using namespace aux_layout;
    using Routing = std::function<void(AuxBusTest&)>;
    // Together the four routings show every effect name (effects 0-7), every output and input
    // pair, the multi-out digital name and "Record".
    const Routing routings[] = {
        [](AuxBusTest& t) {
            for (int bus = 0; bus < kAuxBuses; ++bus)
                t.SendToEffect(bus, bus);
        },
        [](AuxBusTest& t) {
            for (int bus = 0; bus < kAuxBuses; ++bus)
                t.SendToEffect(bus, bus + 4);
        },
        [](AuxBusTest& t) {
            t.SendToOutputs(0, false, 0);
            t.SendToOutputs(1, false, 2);
            t.SendToOutputs(2, false, 4);
            t.SendToOutputs(3, true, 0);
            t.ReturnFromInputs(0, false, 0);
            t.ReturnFromInputs(1, false, 2);
            t.ReturnFromInputs(2, true, 0);
            t.ReturnFromInputs(3, true, 2);
        },
        [](AuxBusTest& t) {
            // The multi-out card is present here, so the digital pair 3/4 gets the card's name.
            // Bus 2 is recorded.
            t.SetHardware(true, true);
            t.SendToOutputs(0, true, 2);
            t.Record(4, 2);
        },
    };
    StartPanel();
    const HWND panel = Panel()->GetSafeHwnd();
    for (const Routing& routing : routings) {
        // Every routing starts from the same state: all buses nowhere, nothing recorded, no extra
        // hardware. This way no name is left over from the previous routing.
        for (int bus = 0; bus < kAuxBuses; ++bus) {
            SendNowhere(bus);
            ReturnNowhere(bus);
        }
        Record(0, 0);
        SetHardware(false, false);
        routing(*this);
        Hint(HintMixerReloaded, 0);
        Pump();
        for (int bus = 0; bus < kAuxBuses; ++bus) {
            COwnerDrawButton* send = Panel()->GetSendButton(bus);
            COwnerDrawButton* back = Panel()->GetReturnButton(bus);
            // Each text is checked against the field the layout gives its row, drawn in its
            // button's ink, and owned by its button's window.
            const DrawnText texts[] = {
                {"send " + SendText(bus), ButtonTextInk(*send, panel), RectOf(Row(kSendField, bus)),
                 send->GetSafeHwnd()},
                {"return " + ReturnText(bus), ButtonTextInk(*back, panel), RectOf(Row(kReturnKeyField, bus)),
                 back->GetSafeHwnd()},
            };
            // Each fault becomes a non-fatal failure, so every bus of every routing is still
            // checked.
            for (const DrawnText& text : texts)
                for (const std::string& fault : ClearanceFaults(panel, text))
                    ADD_FAILURE() << "bus " << bus << ": " << fault;
        }
    }
}

// A send or return button opens its menu when it is released; once the
// menu closes the button shows its name as before the click, not the
// pressed look's background.
TEST_F(AuxBusTest, AButtonShowsItsNameAgainWhenItsMenuCloses)
{
    StartPanel();
    // Bus 1 sends to an effect, which greys its return. The return button tested is therefore bus
    // 0's, which stays enabled and opens a menu.
    SendToEffect(1, 0);
    Announce(1, 0);
    for (const bool send : {true, false}) {
        SCOPED_TRACE(send ? "send" : "return");
        COwnerDrawButton* button = send ? Panel()->GetSendButton(1) : Panel()->GetReturnButton(0);
        const HWND hwnd = button->GetSafeHwnd();
        RECT client{}, place{};
        ::GetClientRect(hwnd, &client);
        button->GetWindowRect(&place);
        auto look = [&] {
            std::vector<COLORREF> colours;
            for (int y = 0; y < client.bottom; ++y)
                for (int x = 0; x < client.right; ++x)
                    colours.push_back(WindowColorAt(hwnd, x, y));
            return colours;
        };
        // The button's client area, pixel by pixel, before the click.
        const std::vector<COLORREF> before = look();
        // The menu the click opens is closed without a choice, so the click returns.
        win_script::DismissMenu();
        // Clicks the button's middle, in screen coordinates, as taken from GetWindowRect.
        win_input::Click(POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
        Pump();
        EXPECT_FALSE(button->IsPressed());
        EXPECT_TRUE(look() == before) << "the button does not look as before its click";
    }
}

TEST_F(AuxBusTest, F1InTheSendAndReturnMenusAsksForTheirContexts)
{
    StartPanel();
    // The outputs submenu answers with the send menu's context, and the return menu with its own.
    const struct {
        const char* name;
        bool send;
        UINT item;
        ULONG_PTR context;
    } rows[] = {
        {"send", true, ID_SEND_NOWHERE, 116},
        {"send's outputs (a submenu)", true, ID_SEND_ANALOG_34, 116},
        {"return", false, ID_RETURN_ANALOG_34, 117},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        COwnerDrawButton* button = row.send ? Panel()->GetSendButton(1) : Panel()->GetReturnButton(1);
        // Collects the help contexts asked for when F1 is pressed on the item, in the menu the
        // lambda opens.
        EXPECT_THAT(HelpContextsOfF1(Panel()->GetSafeHwnd(), row.item,
                                     [&] {
                                         ClickMiddleOf(button->GetSafeHwnd());
                                         Pump();
                                     }),
                    ElementsAre(row.context));
        EXPECT_TRUE(Changes().empty()); // F1 chooses nothing
    }
}

} // namespace
} // namespace surface_tests
