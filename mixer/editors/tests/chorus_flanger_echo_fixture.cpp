/*
 * Implements the helpers that the chorus, flanger and echo tests add to the editors' fixture. A
 * click is a real mouse move, press and release, pumped after each step. The engine's echo delays
 * are set and read through the fake's getter replies, and engine events reach the document as the
 * main frame would hand them over. StartEchoDocument must run before the others, because it starts
 * the document they use.
 */
#include "mixer/editors/tests/chorus_flanger_echo_fixture.h"

#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"

namespace editor_tests {

void SkinnedDocTest::ClickAt(HWND window, POINT client)
{
    // Moving the test clock one second forward keeps two clicks in a row from counting as a double
    // click.
    clock_.Advance(1000);
    ClientToScreen(window, &client);
    win_input::MoveMouse(client);
    win_input::PressButton(win_input::Button::Left);
    // Pumping between press and release lets the window handle the press before the release
    // arrives.
    Pump();
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
}

void SkinnedDocTest::SetEngineDelays(double left, double right)
{
    fake->SetValue("ZarnGetEffectParam", {"3", "0"}, left);
    fake->SetValue("ZarnGetEffectParam", {"3", "1"}, right);
}

double SkinnedDocTest::EngineValue(WORD effect, WORD parameter) const
{
    auto reply = fake->StoredReply("ZarnGetEffectParam", {std::to_string(effect), std::to_string(parameter)});
    return reply && !reply->outs.empty() ? reply->outs[0] : -1;
}

void SkinnedDocTest::EngineEvent(DWORD code, DWORD param)
{
    CMixdeskDoc::DispatchVarimixEvent(code, static_cast<LPARAM>(param));
    Pump();
}

void SkinnedDocTest::StartEchoDocument()
{
    Script(*fake.Get(), TypicalMixer());
    for (const char* parameter : {"0", "1"})
        fake->SetReply("ZarnGetEffectParamRange", {"3", parameter}, varimix_testing::VarimixReply{S_OK, {0, 2000}, {}});
    SetEngineDelays(200, 200);
    StartDocument();
    // Clears the start's calls and hints, so a test sees only what it causes itself.
    TakeCalls();
    TakeHints();
}

} // namespace editor_tests
