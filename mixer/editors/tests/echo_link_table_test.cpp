// The echo's link as a state machine, driven as the echo editor drives it
// (its link button, its own settings loads, the engine's reports and the
// document's reloads, closing and reopening) over the document on the
// recording fake of the engine. Each row starts from a linked or unlinked
// editor with both delays at 200 ms and ends with what the button shows,
// whether the link holds, the engine's final delays, and a probe: a user's
// move of the left delay by +10, which must carry across exactly when the
// link holds.

#include "mixer/editors/echo_link_control.h"
#include "mixer/editors/echo_presets.h"

#include "mixer/editors/tests/chorus_flanger_echo_fixture.h"

#include "controls/dib.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "engine/varimix_events.h"
#include "platform/afx/message_entries.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace echo_link_table {
namespace {

using namespace mixdesk_tests;

constexpr WORD kEcho = 3;
constexpr const char* kFile = "/tmp/echo.FXS";

// The echo editor's part in the link: it hosts the control, routes the link
// command, brackets its own loads, applies the engine's reports of its
// effect (the shared steps) and saves the choice when its window goes.
class CEchoHostView : public CView {
  public:
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CView::ThisMessageMap,
                                    {
                                        on::Command(CEchoLinkControl::kCommand, &CEchoHostView::OnLink),
                                        on::Destroy(&CEchoHostView::OnDestroyView),
                                    });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The echo's panel under the header's place, as the editor shows it.
    void OnDraw(CDC* dc) override
    {
        RECT client{};
        GetClientRect(&client);
        const SkinPoint origin = SkinEditorPanelOrigin[kEcho];
        if (CDib* skin = GetSkinDib())
            skin->DrawRegion(dc->GetSafeHdc(), 0, kEditorPanelTop, origin.x, origin.y, client.right,
                             client.bottom - kEditorPanelTop);
    }
    void OnUpdate(CView*, LPARAM hint, void* hintObject) override
    {
        if (hint != HintEffectParamChanged) return;
        const VarimixEventParam param = HintParam(hintObject);
        if (VarimixParamLow(param) != kEcho) return;
        auto* document = static_cast<CMixdeskDoc*>(GetDocument());
        if (CDoubleParameter* p = document->GetEffectParamSet(kEcho)->GetParam(VarimixParamHigh(param)))
            p->AssignFromEngine(document->GetEffectParam(kEcho, VarimixParamHigh(param)));
    }
    BOOL LoadSettings(std::string path)
    {
        control.BeginLoad();
        const BOOL loaded = static_cast<CMixdeskDoc*>(GetDocument())->LoadEffectSettings(kEcho, path);
        control.EndLoad();
        return loaded;
    }

    CEchoLinkControl control;

  private:
    void OnLink() { control.OnLinkButton(); }
    void OnDestroyView()
    {
        control.Save();
        CView::OnDestroy();
    }
};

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
        host_ = std::make_unique<CWnd>();
        ASSERT_TRUE(host_->CreateEx(0, nullptr, "echo", WS_POPUP | WS_VISIBLE, RECT{100, 80, 362, 258}, nullptr, 0));
        view_ = std::make_unique<CEchoHostView>();
        ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 262, 178}, host_.get(), 1));
        view_->ConnectDocument(doc.get());
        const SkinPoint origin = SkinEditorPanelOrigin[kEcho];
        ASSERT_TRUE(view_->control.Create(view_.get(), doc.get(), &skin_, POINT{origin.x, origin.y}));
        Pump();
    }
    void CloseEditor()
    {
        if (view_) view_->DestroyWindow();
        view_.reset();
        if (host_) host_->DestroyWindow();
        host_.reset();
        Pump();
    }
    CEchoHostView& View() { return *view_; }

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
    void ClickLinkButton() { ClickAt(View().control.Button().GetSafeHwnd(), POINT{8, 6}); }

  private:
    std::unique_ptr<CWnd> host_;
    std::unique_ptr<CEchoHostView> view_;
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
         const std::size_t row = 5, columns = std::size(echo_presets::kWriteOrder);
         for (std::size_t i = 0; i < columns; ++i)
             t.Doc().SetEffectParam(kEcho, echo_presets::kWriteOrder[i], echo_presets::kEcho[row * columns + i]);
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
        ASSERT_EQ(View().control.Button().IsPressed() != FALSE, row.linkedBefore);
        ASSERT_EQ(View().control.Link().IsEngaged(), row.linkedBefore);
        TakeCalls();

        row.act(*this);
        EXPECT_EQ(View().control.Button().IsPressed() != FALSE, row.linkedAfter);
        EXPECT_EQ(View().control.Link().IsEngaged(), row.linkedAfter);
        EXPECT_FALSE(View().control.Link().IsLoading());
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

TEST_F(EchoLinkTable, TheLinkButtonsTwoLooksOverTheEchoPanel)
{
    SaveRememberedEchoLink(false);
    OpenEditor();
    HWND host = GetAncestor(View().GetSafeHwnd(), GA_ROOT);
    const BitmapPixels released = WindowPicture(host);
    ClickLinkButton();
    const BitmapPixels pressed = WindowPicture(host);
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(host, std::string(folder) + "/echo_link_button_pressed.png"));
    }
    ASSERT_EQ(released.pixels.size(), pressed.pixels.size());
    RECT button{};
    View().control.Button().GetWindowRect(&button);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&button), 2);
    int changed = 0;
    for (LONG y = 0; y < released.height; ++y)
        for (LONG x = 0; x < released.width; ++x)
            if (released.At(x, y) != pressed.At(x, y)) {
                ++changed;
                POINT at{x, y};
                EXPECT_TRUE(PtInRect(&button, at)) << "only the button changes: " << x << "," << y;
            }
    EXPECT_GT(changed, 0);
}

} // namespace
} // namespace echo_link_table
