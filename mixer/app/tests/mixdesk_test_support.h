#pragma once
// What the mixer document's tests share: a mixer scripted into the recording
// fake of IZarnVarimix, a view that records the hints it receives, a stand-in
// for the main frame (it forwards the engine's messages to the document as
// the real frame does), and the fixture that puts them together with a fresh
// window system and the test program's texts.

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"
#include "server/testing/recording_varimix.h"

#include "platform/afx/frame_wnd.h"
#include "platform/afx/view.h"
#include "platform/afx/win_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mixdesk_tests {

using varimix_testing::CRecordingVarimix;

// The texts of the test program (mixdesk_test.rc).
inline constexpr const char* kAppTitle = "Zarn Mixer";

// The values of one strip in the scripted engine.
struct StripValues {
    WORD level = 0;
    WORD pan = 0;
    WORD sends[2] = {0, 0};
};

// A whole mixer: strips by kind, the fixed levels, and for every effect
// parameter p of effect e the value e * 100 + p + 0.5 within the range
// (-(e + 1), e * 100 + p + 1).
struct ScriptedMixer {
    std::vector<StripValues> mono, digital, user;
    StripValues wave, midi;
    WORD auxReturns[4] = {0, 0, 0, 0};
    WORD stereoMix[2] = {0, 0};
    WORD recordLevel = 0;
    WORD analogGains[2] = {0, 0};
};

// A typical mixer: 2 mono, 1 digital, 3 user strips, each value distinct.
ScriptedMixer TypicalMixer();
// Writes the mixer into the fake's store (counts, pool sizes, values,
// effect values and ranges).
void Script(CRecordingVarimix& fake, const ScriptedMixer& mixer);
double EffectValue(WORD effect, WORD parameter);

// A view of the document that writes down each hint with its parameter.
class CHintSpyView : public CView {
  public:
    struct Seen {
        LPARAM hint;
        DWORD param;
        bool operator==(const Seen&) const = default;
    };
    ~CHintSpyView() override;
    void OnDraw(CDC*) override {}
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

    std::vector<Seen> seen;
    // The location of the last hint 1134.
    InsertLocationHint lastLocation;
};
std::ostream& operator<<(std::ostream& out, const CHintSpyView::Seen& seen);

// The main frame's part in the engine link: WM_VARIMIX_NOTIFY to
// DispatchVarimixEvent, WM_MIXDESK_ENGINE_LOST to OnEngineLost.
class CTestMainFrame : public CFrameWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The engine events that arrived (code, parameter), in order.
    static std::vector<std::pair<DWORD, DWORD>>& EventsSeen();

  private:
    LRESULT OnVarimixNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnEngineLostMessage(WPARAM, LPARAM);
};

class MixdeskDocTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The document made and started as the framework does (OnNewDocument),
    // with the spy view attached.
    void StartDocument();
    // The typical mixer scripted and the document started on it; the calls
    // and hints of the start are taken.
    void StartTypicalDocument();
    // The main window (the stand-in frame), registered with the application.
    HWND CreateMainWindow();
    HWND MainWindow() const { return mainWindow_; }
    // Dispatches everything waiting in the queue.
    void Pump();
    // The calls logged since the last TakeCalls.
    std::vector<std::string> TakeCalls() { return fake->TakeCalls(); }
    // The hints seen since the last call; the list is emptied.
    std::vector<CHintSpyView::Seen> TakeHints() { return std::exchange(view.seen, {}); }

    ComPtr<CRecordingVarimix> fake;
    std::unique_ptr<CWinApp> app;
    std::unique_ptr<CMixdeskDoc> doc;
    CHintSpyView view;

  private:
    HWND mainWindow_ = nullptr;
};

// The end-to-end tests' engine: the simulated card plugged in and enabled,
// the real engine server registered and COM started; false (with *why) when
// the registration failed. EndRealEngine unregisters the link's client,
// disconnects it, disables the card so that the server ends (killing one
// that does not) and ends COM.
bool StartRealEngine(std::string* why);
void EndRealEngine();

// The client id the fixture's link holds.
inline constexpr WORD kClientId = 3;

} // namespace mixdesk_tests
