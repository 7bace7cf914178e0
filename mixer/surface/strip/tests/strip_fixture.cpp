/*
 * Prepares and drives the strip tests on the recording fake. SetUp zeroes the program-wide solo
 * count, and TearDown empties both program-wide link groups, so no solo or link carries over into
 * the next test. StartStrips scripts the routing into the fake before the surface starts, because
 * the strips read it as they are made. The click helpers turn client points into screen points,
 * inject real mouse input, and advance the fake clock so that two clicks are either kept apart or
 * paired.
 */
#include "mixer/surface/strip/tests/strip_fixture.h"

#include "mixer/surface/strip/solo_mute_logic.h"
#include "mixer/surface/strip/strip_links.h"

#include "controls/observer_group.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

namespace strip_tests {

void StripTest::SetUp()
{
    SurfaceTest::SetUp();
    RegisterCreatableClass<CMixerStrip>();
    // The count is a static shared by every strip; a solo left over from an earlier test would
    // otherwise mute these strips.
    ProgramSoloCount().Reset();
}

void StripTest::TearDown()
{
    SurfaceTest::TearDown();
    RegisterRecordingWindows();
    // The groups outlive each test as statics; without clearing them, members joined in one test
    // would still move together in the next.
    FaderLinkGroup().Clear();
    GainLinkGroup().Clear();
}

void StripTest::ScriptRouting()
{
    fake->SetValue("ZarnGetPhysicalMonoAnalogInputCount", {}, 4);
    fake->SetValue("ZarnGetPhysicalMonoDigitalInputCount", {}, 4);
    fake->SetValue("ZarnGetPhysicalInputToStrip", {"0", "0", "0"}, 0);
    fake->SetValue("ZarnGetPhysicalInputToStrip", {"0", "1", "0"}, 1);
    fake->SetValue("ZarnGetPhysicalInputToStrip", {"1", "0", "0"}, 0);
    for (int user = 0; user < 3; ++user)
        fake->SetValue("ZarnGetPhysicalInputToStrip", {"4", std::to_string(user), "0"}, 2 * user);
    fake->SetValue("ZarnIsAuxBusConnectedToEffect", {"0"}, 1);
    fake->SetValue("ZarnGetAuxBusEffect", {"0"}, 0);
    fake->SetReply("ZarnIsAuxBusConnectedToPhysicalOutput", {"1"}, {S_OK, {0, 0, 1}, {}});
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", {"2"}, 1);
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", {"3"}, 1);
    // Each strip's second send goes to bus 2.
    for (const char* type : {"0", "1", "2", "3", "4"})
        for (const char* index : {"0", "1", "2"})
            fake->SetValue("ZarnGetStripAuxBusSelect", {type, index, "1"}, 1);
}

void StripTest::StartStrips()
{
    ScriptRouting();
    StartSurface(TypicalMixer());
}

CMixerStrip* StripTest::Strip(WORD type, WORD index) const
{
    // Null when the surface has no window there or it is not a CMixerStrip.
    return dynamic_cast<CMixerStrip*>(surface_->GetStripWindow(type, index));
}

HWND StripTest::Control(WORD type, WORD index, UINT id) const
{
    CMixerStrip* strip = Strip(type, index);
    return strip ? GetDlgItem(strip->GetSafeHwnd(), static_cast<int>(id)) : nullptr;
}

void StripTest::ClickAt(HWND window, POINT client)
{
    // A full second after any earlier click, so this one is never paired with it.
    clock_.Advance(1000); // never a double click
    Pump();
    ClientToScreen(window, &client);
    win_input::Click(client);
    Pump();
}

void StripTest::DoubleClickAt(HWND window, POINT client)
{
    clock_.Advance(1000);
    Pump();
    ClientToScreen(window, &client);
    win_input::Click(client);
    // Only 50 ms apart, so the two clicks are meant to be taken as a double click.
    clock_.Advance(50);
    win_input::Click(client);
    Pump();
}

void StripTest::ClickControl(WORD type, WORD index, UINT id)
{
    HWND control = Control(type, index, id);
    // On failure this returns from the helper alone; the calling test goes on.
    ASSERT_NE(control, nullptr) << "control " << id;
    RECT client{};
    GetClientRect(control, &client);
    ClickAt(control, POINT{client.right / 2, client.bottom / 2});
}

std::vector<std::string> StripTest::TakeCallsOf(std::initializer_list<const char*> methods)
{
    std::vector<std::string> kept;
    // TakeCalls empties the record, so the calls filtered out here are lost as well.
    for (const std::string& call : TakeCalls())
        for (const char* method : methods)
            if (call.rfind(std::string(method) + "(", 0) == 0) kept.push_back(call);
    return kept;
}

} // namespace strip_tests
