// The echo's link as a state machine, driven through the echo editor (its
// link button, its own settings loads, the engine's reports and the
// document's reloads, closing and reopening) over the document on the
// recording fake of the engine. Each row starts from a linked or unlinked
// editor with both delays at 200 ms and ends with what the button shows,
// whether the link holds, the engine's final delays, and a probe: a user's
// move of the left delay by +10, which must carry across exactly when the
// link holds.

#include "mixer/editors/echo_editor.h"

#include "mixer/editors/tests/chorus_flanger_echo_fixture.h"

#include "platform/win/dialogs/ui_script.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"

#include <functional>
#include <string>

namespace echo_link_table {
namespace {

using namespace mixdesk_tests;

constexpr WORD kEcho = 3;
constexpr const char* kFile = "/tmp/echo.FXS";

class EchoLinkTable : public editor_tests::SkinnedDocTest {
  public:
    void SetUp() override
    {
        SkinnedDocTest::SetUp();
        StartEchoDocument();
        CreateMainWindow();
    }
    void TearDown() override
    {
        CloseEditor();
        SkinnedDocTest::TearDown();
    }

    void OpenEditor()
    {
        Open(kEcho);
        view_ = dynamic_cast<CEffectEchodelayView*>(ViewOf(kEcho));
        ASSERT_NE(view_, nullptr);
    }
    void CloseEditor()
    {
        if (CFrameWnd* frame = doc ? doc->GetEffectEditor(kEcho) : nullptr) frame->DestroyWindow();
        view_ = nullptr;
        Pump();
    }
    CEffectEchodelayView& View() { return *view_; }

    double Engine(int parameter) const { return EngineValue(kEcho, WORD(parameter)); }
    CDoubleParameter* Delay(int parameter) { return doc->GetEffectParamSet(kEcho)->GetParam(WORD(parameter)); }
    // The engine's part: every effect write made without this program's
    // notifications switched off comes back as event 26.
    void ReportWrites()
    {
        bool quiet = false;
        for (const std::string& call : TakeCalls()) {
            if (call.starts_with("ZarnDisableNotification")) quiet = true;
            if (call.starts_with("ZarnEnableNotification")) quiet = false;
            unsigned effect = 0, parameter = 0;
            if (!quiet && std::sscanf(call.c_str(), "ZarnSetEffectParam(%u, %u,", &effect, &parameter) == 2)
                EngineEvent(VarimixEffectParam, VarimixParamWords(WORD(effect), WORD(parameter)));
        }
    }
    void ClickLinkButton() { ClickAt(View().LinkControl().Button().GetSafeHwnd(), POINT{8, 6}); }

  private:
    CEffectEchodelayView* view_ = nullptr;
};

struct Row {
    const char* event;
    bool linkedBefore;
    std::function<void(EchoLinkTable&)> act;
    bool linkedAfter; // the button pressed and the link holding
    double left, right; // the engine's delays afterwards
};

const Row kRows[] = {
    {"button pressed", false, [](EchoLinkTable& t) { t.ClickLinkButton(); }, true, 200, 200},
    {"button released", true, [](EchoLinkTable& t) { t.ClickLinkButton(); }, false, 200, 200},
    {"another client's change of the left delay", true,
     [](EchoLinkTable& t) {
         t.SetEngineDelays(260, 200);
         t.EngineEvent(VarimixEffectParam, VarimixParamWords(kEcho, 0));
     },
     true, 260, 200},
    {"own load", true,
     [](EchoLinkTable& t) {
         t.SetEngineDelays(500, 200); // what the file holds
         EXPECT_TRUE(t.View().LoadSettings(kFile));
         t.EngineEvent(VarimixEffectSnapshotLoaded);
     },
     true, 500, 200},
    {"cancelled load", true,
     [](EchoLinkTable& t) {
         win_script::CancelFileDialog();
         EXPECT_FALSE(t.View().LoadSettings(""));
     },
     true, 200, 200},
    {"failed load", true,
     [](EchoLinkTable& t) {
         t.Fake().SetReply("ZarnLoadEffectSnapshot", {"3", kFile}, {S_OK, {5}, {}});
         win_script::AnswerMessageBox(IDOK);
         EXPECT_FALSE(t.View().LoadSettings(kFile));
     },
     true, 200, 200},
    {"failed load, unlinked", false,
     [](EchoLinkTable& t) {
         t.Fake().SetReply("ZarnLoadEffectSnapshot", {"3", kFile}, {S_OK, {5}, {}});
         win_script::AnswerMessageBox(IDOK);
         EXPECT_FALSE(t.View().LoadSettings(kFile));
     },
     false, 200, 200},
    {"hint 4 from another editor", true, [](EchoLinkTable& t) { t.EngineEvent(VarimixEffectSnapshotLoaded); },
     true, 200, 200},
    {"hint 4 from another editor, unlinked", false,
     [](EchoLinkTable& t) { t.EngineEvent(VarimixEffectSnapshotLoaded); }, false, 200, 200},
    {"mixer snapshot load", true,
     [](EchoLinkTable& t) {
         t.SetEngineDelays(500, 200);
         t.EngineEvent(VarimixMixerSnapshotLoaded);
     },
     true, 500, 200},
    {"default mixer", true,
     [](EchoLinkTable& t) {
         t.SetEngineDelays(120, 900);
         t.EngineEvent(VarimixDefaultMixerSet);
     },
     true, 120, 900},
    {"preset 32954", true,
     [](EchoLinkTable& t) {
         t.View().ApplyPreset(32954);
         t.ReportWrites();
     },
     true, 1600, 1800},
    {"destroy and reopen", true,
     [](EchoLinkTable& t) {
         t.CloseEditor();
         t.OpenEditor();
     },
     true, 200, 200},
    {"destroy and reopen, unlinked", false,
     [](EchoLinkTable& t) {
         t.CloseEditor();
         t.OpenEditor();
     },
     false, 200, 200},
};

TEST_F(EchoLinkTable, EachEventLeavesTheLinkAndTheEnginesDelaysAsItsRowSays)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.event);
        SetEngineDelays(200, 200);
        EngineEvent(VarimixEffectSnapshotLoaded); // the document at 200 / 200
        SaveRememberedEchoLink(row.linkedBefore);
        OpenEditor();
        ASSERT_EQ(View().LinkControl().Button().IsPressed() != FALSE, row.linkedBefore);
        ASSERT_EQ(View().LinkControl().Link().IsEngaged(), row.linkedBefore);
        TakeCalls();

        row.act(*this);
        EXPECT_EQ(View().LinkControl().Button().IsPressed() != FALSE, row.linkedAfter);
        EXPECT_EQ(View().LinkControl().Link().IsEngaged(), row.linkedAfter);
        EXPECT_FALSE(View().LinkControl().Link().IsLoading());
        EXPECT_EQ(Engine(0), row.left);
        EXPECT_EQ(Engine(1), row.right);
        EXPECT_EQ(Delay(0)->GetValue(), row.left);
        EXPECT_EQ(Delay(1)->GetValue(), row.right);

        // The probe: the user moves the left delay by +10.
        Delay(0)->SetValue(row.left + 10);
        ReportWrites();
        EXPECT_EQ(Engine(0), row.left + 10);
        EXPECT_EQ(Engine(1), row.linkedAfter ? row.right + 10 : row.right);

        CloseEditor();
        EXPECT_EQ(LoadRememberedEchoLink(), row.linkedAfter) << "the choice remembered at closing";
        win_script::Reset();
        fake->SetReply("ZarnLoadEffectSnapshot", {"3", kFile}, {S_OK, {0}, {}});
    }
}

} // namespace
} // namespace echo_link_table
