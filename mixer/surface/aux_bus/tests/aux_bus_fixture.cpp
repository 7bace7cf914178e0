/*
 * Lets the aux bus panel tests set up a fake engine one routing at a time. Each helper stores the
 * values or replies the panel's engine calls will read, keyed by the calls' integer arguments.
 * StartPanel builds the surface on a quiet start state. Tests then act through real menu clicks
 * (Choose) or engine hints (Announce), pump messages, and read back the button texts and the
 * routing calls made since the last TakeCalls.
 */
#include "mixer/surface/aux_bus/tests/aux_bus_fixture.h"

#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "varimix/varimix_events.h"

namespace surface_tests {

// Turns integer arguments into the fake's key strings, e.g. Keys({0, 1, 0, 2}) gives "0", "1",
// "0", "2".
std::vector<std::string> Keys(std::initializer_list<int> values)
{
    std::vector<std::string> keys;
    for (int value : values)
        keys.push_back(std::to_string(value));
    return keys;
}

void AuxBusTest::SetUp()
{
    SurfaceTest::SetUp();
    // The main mixer view creates the panel by class name, so the class is registered before any
    // surface starts.
    RegisterCreatableClass<CAuxBusPanel>();
}

void AuxBusTest::StartPanel()
{
    // The start state is set before StartSurface so the surface is built from it: no bus sends or
    // returns anywhere, and there is no front unit or multi-out card.
    for (int bus = 0; bus < kAuxBuses; ++bus) {
        SendNowhere(bus);
        ReturnNowhere(bus);
    }
    Record(0, 0);
    SetHardware(false, false);
    StartSurface(TypicalMixer());
    ASSERT_NE(Panel(), nullptr);
    // Drops the calls made while starting, so Edits and Changes see only what a test does.
    TakeCalls();
}

CAuxBusPanel* AuxBusTest::Panel() const
{
    return dynamic_cast<CAuxBusPanel*>(surface_->GetPanelWindow(surface_ids::kAuxBusPanel));
}

void AuxBusTest::SendNowhere(int bus)
{
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", Keys({bus}), 1);
    fake->SetValue("ZarnIsAuxBusConnectedToEffect", Keys({bus}), 0);
}

void AuxBusTest::SendToEffect(int bus, int effect)
{
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", Keys({bus}), 0);
    fake->SetValue("ZarnIsAuxBusConnectedToEffect", Keys({bus}), 1);
    fake->SetValue("ZarnGetAuxBusEffect", Keys({bus}), effect);
}

void AuxBusTest::SendToOutputs(int bus, bool digital, int first)
{
    // Both connection flags are cleared so that neither the nothing answer nor the effect answer
    // claims the bus.
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", Keys({bus}), 0);
    fake->SetValue("ZarnIsAuxBusConnectedToEffect", Keys({bus}), 0);
    // The reply's values are the digital flag and the pair's two channels, e.g. SendToOutputs(2,
    // true, 0) answers 1, 0, 1.
    fake->SetReply("ZarnIsAuxBusConnectedToPhysicalOutput", Keys({bus}),
                   {S_OK, {digital ? 1.0 : 0.0, double(first), double(first + 1)}, {}});
}

void AuxBusTest::ReturnNowhere(int bus)
{
    fake->SetValue("ZarnIsAuxBusReturnConnectedToNothing", Keys({bus}), 1);
}

void AuxBusTest::ReturnFromInputs(int bus, bool digital, int first)
{
    fake->SetValue("ZarnIsAuxBusReturnConnectedToNothing", Keys({bus}), 0);
    fake->SetReply("ZarnIsAuxBusReturnConnectedToPhysicalInput", Keys({bus}),
                   {S_OK, {digital ? 1.0 : 0.0, double(first), double(first + 1)}, {}});
}

void AuxBusTest::Record(int mode, int a, int b)
{
    // The reply lists a, b, then mode, while the helper takes mode first: Record(4, 3) answers a
    // as 3 and mode as 4.
    fake->SetReply("ZarnGetRecordSelectMode", {}, {S_OK, {double(a), double(b), double(mode)}, {}});
}

void AuxBusTest::SetHardware(bool frontUnit, bool multiOut)
{
    fake->SetReply("ZarnIsDriveBayConnected", {}, {frontUnit ? S_OK : S_FALSE, {}, {}});
    // The multi-out card is reported through hardware detect key 3. Then the engine wrapper is
    // told to refresh its hardware state so the new answers take effect.
    fake->SetValue("ZarnHardwareDetect", Keys({3}), multiOut ? 1 : 0);
    MixdeskEngine().RefreshHardware(true);
}

void AuxBusTest::Announce(int bus, int side)
{
    // Side 0 announces a send change and side 1 a return change; both words travel in the hint's
    // parameter.
    Hint(HintAuxBusRoutingChanged, VarimixParamWords(static_cast<WORD>(bus), static_cast<WORD>(side)));
}

void AuxBusTest::Choose(bool send, int bus, UINT command)
{
    COwnerDrawButton* button = send ? Panel()->GetSendButton(bus) : Panel()->GetReturnButton(bus);
    RECT place{};
    button->GetWindowRect(&place);
    // The menu command is queued before the click, because the click on the button's centre
    // (screen coordinates) opens the routing menu. For example, a button spanning 100 to 180 is
    // clicked at 140.
    win_script::ChooseMenuCommand(command);
    win_input::Click(POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    Pump();
}

std::string AuxBusTest::SendText(int bus) const
{
    return Panel()->GetSendButton(bus)->GetText();
}

std::string AuxBusTest::ReturnText(int bus) const
{
    return Panel()->GetReturnButton(bus)->GetText();
}

std::vector<std::string> AuxBusTest::Changes()
{
    std::vector<std::string> changes;
    // Narrower than the drop tests' Edits: only routing assignments and record select changes are
    // kept, in call order.
    for (const std::string& call : TakeCalls())
        if (call.rfind("ZarnAssign", 0) == 0 || call.rfind("ZarnSetRecordSelectMode", 0) == 0)
            changes.push_back(call);
    return changes;
}

} // namespace surface_tests
