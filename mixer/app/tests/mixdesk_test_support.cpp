/*
 * Builds the fixtures the mixer document's tests use. Script writes a ScriptedMixer into the
 * recording fake's value store, keyed by method name and argument strings, and the document reads
 * those values back when it starts. CHintSpyView records each update hint it receives.
 * CTestMainFrame routes the engine's notify and lost messages to CMixdeskDoc and logs every event
 * in one list for the whole process. MixdeskDocTest attaches the fake to the shared engine link
 * before any document exists and tears everything down in reverse order, while StartRealEngine and
 * EndRealEngine instead bring the real server up and down around a test.
 */
#include "mixer/app/tests/mixdesk_test_support.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_messages.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/afx/message_entries.h"
#include "platform/com/com.h"
#include "platform/os/process.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/testing/win_testing.h"
#include "varimix/varimix_ids.h"

#include <csignal>
#include <ostream>

namespace mixdesk_tests {

namespace {

// Turns call arguments into the string keys the fake's store is indexed by; for example, {2, 0}
// gives {"2", "0"}.
std::vector<std::string> Keys(std::initializer_list<int> values)
{
    std::vector<std::string> keys;
    for (int value : values)
        keys.push_back(std::to_string(value));
    return keys;
}

// Scripts one strip's level, pan and both aux sends under its (type, index) key; each send's key
// gets a third element, the send number 0 or 1.
void ScriptStrip(CRecordingVarimix& fake, int type, int index, const StripValues& strip)
{
    fake.SetValue("ZarnGetStripLevel", Keys({type, index}), strip.level);
    fake.SetValue("ZarnGetStripPan", Keys({type, index}), strip.pan);
    for (int send = 0; send < 2; ++send)
        fake.SetValue("ZarnGetStripAuxSendAmount", Keys({type, index, send}), strip.sends[send]);
}

} // namespace

ScriptedMixer TypicalMixer()
{
    ScriptedMixer mixer;
    // A strip's values count up from its base: strip(1000) has level 1000, pan 1001 and sends 1002
    // and 1003, so every value in the typical mixer differs and a misrouted read shows up.
    auto strip = [](WORD base) {
        return StripValues{base, WORD(base + 1), {WORD(base + 2), WORD(base + 3)}};
    };
    mixer.mono = {strip(1000), strip(1100)};
    mixer.digital = {strip(2000)};
    mixer.user = {strip(4000), strip(4100), strip(4200)};
    mixer.wave = strip(3000);
    mixer.midi = strip(3100);
    mixer.auxReturns[0] = 500;
    mixer.auxReturns[1] = 501;
    mixer.auxReturns[2] = 502;
    mixer.auxReturns[3] = 503;
    mixer.stereoMix[0] = 600;
    mixer.stereoMix[1] = 601;
    mixer.recordLevel = 700;
    mixer.analogGains[0] = 800;
    mixer.analogGains[1] = 801;
    return mixer;
}

// Gives each (effect, parameter) pair a distinct non-integer value; effect 3, parameter 2 gives
// 302.5, which lies inside the range Script sets for it, (-4, 303).
double EffectValue(WORD effect, WORD parameter)
{
    return effect * 100 + parameter + 0.5;
}

void Script(CRecordingVarimix& fake, const ScriptedMixer& mixer)
{
    // Only these three kinds have a variable number of strips, so each gets a count and one block
    // per strip; wave and midi are single strips scripted at index 0.
    const std::pair<int, const std::vector<StripValues>*> kinds[] = {
        {StripMonoAnalog, &mixer.mono}, {StripStereoDigital, &mixer.digital}, {StripUser, &mixer.user}};
    for (const auto& [type, strips] : kinds) {
        fake.SetValue("ZarnGetStripCount", Keys({type}), static_cast<double>(strips->size()));
        for (std::size_t index = 0; index < strips->size(); ++index)
            ScriptStrip(fake, type, static_cast<int>(index), (*strips)[index]);
    }
    ScriptStrip(fake, StripWave, 0, mixer.wave);
    ScriptStrip(fake, StripMidi, 0, mixer.midi);
    // The pool sizes are scripted as the fixed maxima, whatever mixer is passed in.
    fake.SetValue("ZarnGetMaxMonoAnalogStripCount", {}, kMaxMonoAnalogStrips);
    fake.SetValue("ZarnGetMaxStereoDigitalStripCount", {}, kMaxStereoDigitalStrips);
    fake.SetValue("ZarnGetMaxUserStripCount", {}, kMaxUserStrips);
    for (int bus = 0; bus < 4; ++bus)
        fake.SetValue("ZarnGetAuxBusReturnLevel", Keys({bus}), mixer.auxReturns[bus]);
    for (int channel = 0; channel < 2; ++channel)
        fake.SetValue("ZarnGetStereoMixLevel", Keys({channel}), mixer.stereoMix[channel]);
    fake.SetValue("ZarnGetRecordLevel", {}, mixer.recordLevel);
    for (int input = 0; input < 2; ++input)
        fake.SetValue("ZarnGetAnalogInputGain", Keys({input}), mixer.analogGains[input]);
    fake.SetValue("ZarnGetEffectCount", {}, kEffectCount);
    for (int effect = 0; effect < kEffectCount; ++effect) {
        for (int parameter = 0; parameter < kMaxEffectParams; ++parameter) {
            const auto e = static_cast<WORD>(effect), p = static_cast<WORD>(parameter);
            fake.SetValue("ZarnGetEffectParam", Keys({effect, parameter}), EffectValue(e, p));
            // The range is scripted as a whole reply: S_OK with a low bound of -(effect + 1) and a
            // high bound of the value minus 0.5 plus 1. Effect 0, parameter 0 gives (-1, 1) around
            // the value 0.5.
            fake.SetReply(
                "ZarnGetEffectParamRange", Keys({effect, parameter}),
                varimix_testing::VarimixReply{S_OK, {-(effect + 1.0), effect * 100.0 + parameter + 1}, {}});
        }
    }
}

CHintSpyView::~CHintSpyView()
{
    // Detaches from a document that still exists, so the document's view list does not keep this
    // destroyed view.
    if (CDocument* document = GetDocument()) document->RemoveView(this);
}

void CHintSpyView::OnUpdate(CView*, LPARAM hint, void* hintObject)
{
    // This hint's object is an InsertLocationHint, not a parameter. It is copied into lastLocation
    // and recorded with param 0, so HintParam is never applied to it.
    if (hint == HintRevealInsertedEffect) {
        lastLocation = *static_cast<const InsertLocationHint*>(hintObject);
        seen.push_back({hint, 0});
        return;
    }
    seen.push_back({hint, HintParam(hintObject)});
}

std::ostream& operator<<(std::ostream& out, const CHintSpyView::Seen& seen)
{
    // gtest uses this operator to print Seen values in failure messages; std::dec puts the stream
    // back to decimal after the hexadecimal param.
    return out << "hint " << seen.hint << " param 0x" << std::hex << seen.param << std::dec;
}

const MessageMap& CTestMainFrame::ThisMessageMap()
{
    // The map chains to CFrameWnd's map, so any message other than these two falls through to the
    // base frame.
    static const MessageMap map(&CFrameWnd::ThisMessageMap,
                                {
                                    on::Message(WM_VARIMIX_NOTIFY, &CTestMainFrame::OnVarimixNotify),
                                    on::Message(WM_MIXDESK_ENGINE_LOST, &CTestMainFrame::OnEngineLostMessage),
                                });
    return map;
}

std::vector<std::pair<DWORD, DWORD>>& CTestMainFrame::EventsSeen()
{
    // A function-local static, so the log is shared by every frame and outlives any one of them;
    // SetUp clears it for each test.
    static std::vector<std::pair<DWORD, DWORD>> events;
    return events;
}

LRESULT CTestMainFrame::OnVarimixNotify(WPARAM wParam, LPARAM lParam)
{
    // Logs the code and parameter first, then returns the document's dispatch result as the
    // message's result.
    EventsSeen().emplace_back(static_cast<DWORD>(wParam), VarimixParamOf(lParam));
    return CMixdeskDoc::DispatchVarimixEvent(wParam, lParam);
}

LRESULT CTestMainFrame::OnEngineLostMessage(WPARAM, LPARAM)
{
    CMixdeskDoc::OnEngineLost();
    return 0;
}

bool StartRealEngine(std::string* why)
{
    // Drops whatever engine the link held before the real server is registered.
    MixdeskEngine().Disconnect();
    mixcore_tests::SetCard(true, true);
    ProcessOptions options;
    options.wait = true;
    const ProcessResult registration = StartProcess({"mixcore", "-RegServer"}, options);
    // COM is started even when registration fails, so EndRealEngine's CoUninitialize still pairs
    // with it.
    CoInitialize(nullptr);
    *why = registration.error;
    return registration.started && registration.exitCode == 0;
}

void EndRealEngine()
{
    // Unregisters only when the link holds an engine and a client id other than 0xFFFF, which this
    // code treats as no client.
    if (IZarnVarimix* engine = MixdeskEngine().Engine(); engine && MixdeskEngine().ClientId() != 0xFFFF)
        engine->ZarnUnRegisterVarimixClient(MixdeskEngine().ClientId());
    MixdeskEngine().Disconnect();
    mixcore_tests::SetCard(true, false); // the server ends with the card
    // The result of Eventually is ignored; any server still listed after it gives up is killed
    // below.
    mixcore_tests::Eventually([] { return mixcore_tests::ServerPids().empty(); });
    for (int pid : mixcore_tests::ServerPids()) // a failed test leaves no server behind
        ::kill(pid, SIGKILL);
    CoUninitialize();
}

void MixdeskDocTest::SetUp()
{
    // The window system, the scripted dialogs and the event log are reset before the application
    // is made, so nothing carries over from an earlier test.
    win_testing::ResetWindowSystem();
    win_script::Reset();
    CTestMainFrame::EventsSeen().clear();
    app = std::make_unique<CWinApp>(kAppTitle);
    fake = CRecordingVarimix::Create();
    MixdeskEngine().Disconnect();
    // The fake is attached only after Disconnect, so the link never holds two engines.
    MixdeskEngine().Attach(fake.Get());
    MixdeskEngine().SetClientId(kClientId);
}

void MixdeskDocTest::TearDown()
{
    // Teardown runs in reverse order: the document goes before the window and the link, and the
    // application goes last.
    doc.reset();
    if (IsWindow(mainWindow_)) DestroyWindow(mainWindow_);
    mainWindow_ = nullptr;
    MixdeskEngine().Disconnect();
    app.reset();
    win_script::Reset();
    win_testing::ResetWindowSystem();
}

void MixdeskDocTest::StartDocument()
{
    doc = std::make_unique<CMixdeskDoc>();
    view.ConnectDocument(doc.get());
    // OnNewDocument is where the document reads the engine, which is why StartTypicalDocument
    // scripts the fake before calling this.
    ASSERT_TRUE(doc->OnNewDocument());
}

void MixdeskDocTest::StartTypicalDocument()
{
    Script(*fake.Get(), TypicalMixer());
    StartDocument();
    // The calls and hints of the start are discarded, so a test sees only what its own steps
    // cause.
    TakeCalls();
    TakeHints();
}

HWND MixdeskDocTest::CreateMainWindow()
{
    auto frame = std::make_unique<CTestMainFrame>();
    CTestMainFrame* raw = frame.get();
    EXPECT_TRUE(raw->Create(nullptr, kAppTitle, WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
    // The framework now owns the frame; raw stays usable while the window lives, and TearDown
    // destroys the window if it is still open.
    AfxAdoptWindowObject(std::move(frame));
    app->SetMainWnd(raw);
    mainWindow_ = raw->GetSafeHwnd();
    return mainWindow_;
}

void MixdeskDocTest::Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // WM_QUIT is posted again instead of being dispatched, and pumping stops, so a test
            // can still find the quit and its exit code in the queue.
            PostQuitMessage(static_cast<int>(msg.wParam)); // left for the test to see
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace mixdesk_tests
