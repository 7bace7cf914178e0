// The engine link: a failure in the transport loses the engine (nothing more
// is called, the user is told once and the mixer closes), a method's own
// failure does not, and without an engine nothing is called at all.

#include "mixer/app/tests/mixdesk_test_support.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_messages.h"

#include "platform/com/com.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"

namespace mixdesk_tests {
namespace {

TEST(EngineLink, TransportFailuresAreTheOnesThatMeanTheEngineIsOutOfReach)
{
    for (HRESULT hr : {RPC_E_DISCONNECTED, RPC_E_TIMEOUT, RPC_E_INVALID_DATA, RPC_E_SERVERFAULT,
                       CO_E_OBJNOTCONNECTED, HRESULT_FROM_WIN32(RPC_S_SERVER_TOO_BUSY)})
        EXPECT_TRUE(IsTransportFailure(hr)) << std::hex << hr;
    for (HRESULT hr : {S_OK, S_FALSE, E_FAIL, E_ACCESSDENIED, E_INVALIDARG, E_POINTER})
        EXPECT_FALSE(IsTransportFailure(hr)) << std::hex << hr;
}

class EngineLinkTest : public MixdeskDocTest {};

TEST_F(EngineLinkTest, AServerGoneIsToldOnceAndTheMixerCloses)
{
    Script(*fake.Get(), TypicalMixer());
    StartDocument();
    const HWND main = CreateMainWindow();
    fake->FailAll(RPC_E_DISCONNECTED);
    TakeCalls();

    EXPECT_EQ(doc->GetStripLevel(0, 0), 0);
    EXPECT_TRUE(MixdeskEngine().IsLost());
    EXPECT_EQ(MixdeskEngine().Engine(), nullptr);
    // Nothing more goes out, whatever the document is asked.
    doc->SetStripMute(0, 0, TRUE);
    doc->GetMonoAnalogStripParams(0)->GetLevel()->SetValue(5);
    doc->OnTimer(2);
    CMixdeskDoc::DispatchVarimixEvent(VarimixDefaultMixerSet, 0);
    EXPECT_EQ(TakeCalls().size(), 1u);

    // One notice, from the message loop.
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, main, WM_MIXDESK_ENGINE_LOST, WM_MIXDESK_ENGINE_LOST, PM_NOREMOVE));
    Pump();
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, main);
    EXPECT_EQ(boxes[0].text, "The mixing engine was lost.") << "it ran: not a start that failed";
    EXPECT_EQ(boxes[0].caption, kAppTitle);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_FALSE(IsWindow(main));
    CMixdeskDoc::OnEngineLost();
    EXPECT_EQ(win_script::MessageBoxesAsked().size(), 1u);
}

// The mixer ending on a quit signal or with its display (the engine server
// goes with the session then) does not tell of an engine that goes meanwhile.
TEST_F(EngineLinkTest, AnEngineLostWhileTheMixerEndsIsNotTold)
{
    Script(*fake.Get(), TypicalMixer());
    StartDocument();
    const HWND main = CreateMainWindow();
    RequestProgramEnd(kSessionHangUp); // no routing here: the program counts as ending at once
    fake->FailAll(RPC_E_DISCONNECTED);
    doc->GetStripLevel(0, 0);
    Pump();
    CMixdeskDoc::OnEngineLost();
    EXPECT_TRUE(MixdeskEngine().IsLost());
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
    EXPECT_TRUE(IsWindow(main)) << "the mixer's own end closes it";
    UnrouteQuitSignals(); // the next test's program is not ending
}

// An engine server that ends through its shutdown says so (the primary
// client gone) before its connections close, but the mixer may find a call
// failed before it reads that news. The server's end is then the one thing
// asked: Yes quits with -1, No keeps the mixer, and neither tells of a loss.
TEST_F(EngineLinkTest, AServerThatSaidItEndsIsAskedAboutEvenWhenACallFailedFirst)
{
    for (const int answer : {IDYES, IDNO}) {
        MixdeskEngine().Disconnect();
        MixdeskEngine().Attach(fake.Get());
        fake->FailAll(S_OK);
        const size_t before = win_script::MessageBoxesAsked().size();
        StartDocument();
        const HWND main = CreateMainWindow();
        fake->FailAll(RPC_E_DISCONNECTED);
        doc->GetStripLevel(0, 0); // the loss is posted first
        ASSERT_TRUE(PostMessage(main, WM_VARIMIX_NOTIFY, VarimixPrimaryClientGone, 0));
        win_script::AnswerMessageBox(answer);
        Pump();
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), before + 1) << answer;
        EXPECT_EQ(boxes.back().text, "The engine server has ended. Quit the mixer?");
        MSG msg;
        const bool quit = PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        EXPECT_EQ(quit, answer == IDYES);
        if (quit) {
            EXPECT_EQ(static_cast<int>(msg.wParam), -1);
        }
        EXPECT_TRUE(IsWindow(main)) << "nothing closes the mixer but the answer's quit";
        DestroyWindow(main);
        PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE); // the main window's own
    }
}

TEST_F(EngineLinkTest, AMethodsOwnFailureKeepsTheEngine)
{
    StartDocument();
    CreateMainWindow();
    for (HRESULT hr : {E_FAIL, E_ACCESSDENIED, E_INVALIDARG}) {
        fake->FailAll(hr);
        doc->GetStripLevel(0, 0);
        doc->RemoveUserInputStrip(0);
    }
    fake->FailAll(S_OK);
    EXPECT_FALSE(MixdeskEngine().IsLost());
    EXPECT_NE(MixdeskEngine().Engine(), nullptr);
    Pump();
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
}

TEST_F(EngineLinkTest, LostBeforeTheMainWindowExistsTheStartUpTellsWithoutOwner)
{
    fake->FailAll(RPC_E_TIMEOUT);
    StartDocument(); // reads an empty mixer and calls nothing after the first failure
    EXPECT_TRUE(MixdeskEngine().IsLost());
    EXPECT_EQ(fake->Calls().size(), 1u);
    EXPECT_EQ(doc->GetUserStripSetCount(), 0);
    ReportEngineLost();
    ReportEngineLost();
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, "The mixing engine was lost.");
}

TEST_F(EngineLinkTest, AnEngineThatNeverCameIsToldAsOneThatCannotBeReached)
{
    MixdeskEngine().Disconnect();
    ReportEngineLost();
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The mixing engine cannot be reached.");
}

TEST_F(EngineLinkTest, WithoutAnEngineNothingIsCalled)
{
    MixdeskEngine().Disconnect();
    StartDocument();
    EXPECT_EQ(doc->GetMonoAnalogStripSetCount(), 0);
    EXPECT_EQ(doc->CreateUserInputStrip(), 0xFFFF);
    EXPECT_FALSE(doc->GetStripMute(2, 0));
    doc->OnTimer(2);
    EXPECT_TRUE(fake->Calls().empty());
    EXPECT_FALSE(MixdeskEngine().IsLost()) << "never connected is not lost";
    EXPECT_EQ(MixdeskEngine().Call(&IZarnVarimix::ZarnVarimixInitialisedOk), kNoEngine);
}

TEST_F(EngineLinkTest, ConnectFailsCleanlyWhenTheClassIsNotRegistered)
{
    MixdeskEngine().Disconnect();
    CoInitialize(nullptr);
    EXPECT_TRUE(FAILED(MixdeskEngine().Connect()));
    EXPECT_FALSE(MixdeskEngine().IsConnected());
    CoUninitialize();
}

} // namespace
} // namespace mixdesk_tests
