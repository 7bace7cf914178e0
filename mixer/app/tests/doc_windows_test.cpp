// The windows the document opens by class name: the effects list (made once,
// shown and hidden, its rows refreshed, also when another program changes
// an insert chain or a bus's send) and the effect editors (one per
// effect 0-7, focused when open, forgotten when gone), and the hint that
// reveals an inserted EQ.

#include "mixer/app/tests/mixdesk_test_support.h"

#include "mixer/app/mixdesk_windows.h"

#include "platform/afx/cmd_ui.h"
#include "platform/afx/message_entries.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "varimix/varimix_events.h"

namespace mixdesk_tests {
namespace {

using ::testing::ElementsAre;

// Stand-ins for the effects list and the editors, registered under the
// names the document creates them by.
std::vector<std::string>& Trail()
{
    static std::vector<std::string> trail;
    return trail;
}

class CStandInEffectsList : public CWnd, public IEffectsListWindow {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kEffectsListClassName, &CWnd::Class, CreatorOf<CStandInEffectsList>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    BOOL CreateForDocument(CMixdeskDoc* document) override
    {
        Trail().push_back(document ? "list created" : "list created without document");
        return CreateEx(0, AfxRegisterWndClass(0), "Effects", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0);
    }
    void RefreshRow(int row) override { Trail().push_back("row " + std::to_string(row)); }
};

class CStandInEditorView : public CView, public IEffectEditorView {
  public:
    void OnDraw(CDC*) override {}
    void UpdateRoutingLabels() override { Trail().push_back("routing"); }
};

class CStandInEditorFrame : public CFrameWnd, public IEffectEditorFrame {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kEffectEditorFrameClassName, &CFrameWnd::Class,
                                       CreatorOf<CStandInEditorFrame>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    ~CStandInEditorFrame() override { Trail().push_back("frame deleted"); }
    BOOL CreateEditor(CWnd* parent, int x, int y, WORD effect, const std::string& title) override
    {
        Trail().push_back("editor " + std::to_string(effect) + " at " + std::to_string(x) + "," +
                          std::to_string(y) + " '" + title + "'" +
                          (parent == AfxGetMainWnd() && parent ? " owned" : ""));
        if (!Create(nullptr, title.c_str(), WS_POPUP, RECT{x, y, x + 268, y + 200}, parent)) return FALSE;
        view_.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, RECT{0, 0, 10, 10}, this, AFX_IDW_PANE_FIRST);
        SetActiveView(&view_, FALSE);
        return TRUE;
    }

  private:
    CStandInEditorView view_;
};

class DocWindowsTest : public MixdeskDocTest {
  protected:
    void SetUp() override
    {
        MixdeskDocTest::SetUp();
        Trail().clear();
        StartTypicalDocument();
        CreateMainWindow();
    }
    static void RegisterStandIns()
    {
        RegisterCreatableClass<CStandInEffectsList>();
        RegisterCreatableClass<CStandInEditorFrame>();
    }
};

TEST_F(DocWindowsTest, TheEffectsListIsMadeOnceThenShownAndHidden)
{
    RegisterStandIns();
    doc->RefreshEffectsList(3); // nothing yet
    doc->ShowEffectsList(TRUE);
    EXPECT_TRUE(doc->IsEffectsListVisible());
    doc->RefreshEffectsList(3);
    doc->ShowEffectsList(FALSE);
    EXPECT_FALSE(doc->IsEffectsListVisible());
    doc->RefreshEffectsList(4); // hidden: not redrawn
    doc->ShowEffectsList(TRUE);
    doc->LoadMixLevelsFromEngine();
    EXPECT_THAT(Trail(), ElementsAre("list created", "row 3", "row -1"));
}

TEST_F(DocWindowsTest, AnInsertOrABusSendChangedByAnotherProgramRefreshesTheEffectsListsUsage)
{
    RegisterStandIns();
    doc->ShowEffectsList(TRUE);
    Trail().clear();
    CMixdeskDoc::DispatchVarimixEvent(VarimixInsertAdded, VarimixParamBytes(0, 1, 0, 0));
    CMixdeskDoc::DispatchVarimixEvent(VarimixInsertRemoved, VarimixParamBytes(4, 0, 0, 0));
    CMixdeskDoc::DispatchVarimixEvent(VarimixAuxBusRouting, VarimixParamWords(2, 0));
    EXPECT_THAT(Trail(), ElementsAre("row -1", "row -1", "row -1"));
}

TEST_F(DocWindowsTest, TheEffectsListCommandIsCheckedWhileTheListShows)
{
    RegisterStandIns();
    struct State : CCmdUI {
        void SetCheck(int check) override { checked = check; }
        int checked = -1;
    } state;
    state.SetItem(32774, 0, nullptr);
    state.DoUpdate(doc.get(), FALSE);
    EXPECT_EQ(state.checked, 0);
    doc->ShowEffectsList(TRUE);
    state.DoUpdate(doc.get(), FALSE);
    EXPECT_EQ(state.checked, 1);
}

TEST_F(DocWindowsTest, AnEditorIsOpenedOncePerEffectAndForgottenWhenItGoes)
{
    RegisterStandIns();
    doc->OpenEffectEditor(3, 40, 50, "", nullptr);
    doc->OpenEffectEditor(8, 0, 0, "", nullptr); // the EQs have no editor
    CFrameWnd* echo = doc->GetEffectEditor(3);
    ASSERT_NE(echo, nullptr);
    doc->OpenEffectEditor(3, 0, 0, "again", nullptr);
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == echo->GetSafeHwnd() || IsChild(echo->GetSafeHwnd(), focus))
        << "the open editor takes the focus";
    doc->UpdateEffectEditorRouting();
    doc->InvalidateEffectEditors();
    EXPECT_THAT(Trail(), ElementsAre("editor 3 at 40,50 '' owned", "routing"));

    // The frame goes without telling the document: it is not used again.
    echo->DestroyWindow();
    EXPECT_EQ(doc->GetEffectEditor(3), nullptr);
    doc->UpdateEffectEditorRouting();
    EXPECT_THAT(Trail(), ElementsAre("editor 3 at 40,50 '' owned", "routing", "frame deleted"));
    doc->OpenEffectEditor(3, 1, 2, "Echo", nullptr);
    EXPECT_NE(doc->GetEffectEditor(3), nullptr);
    doc->ForgetEffectEditor(3);
    EXPECT_EQ(doc->GetEffectEditor(3), nullptr);
}

TEST_F(DocWindowsTest, WithoutTheWindowClassesNothingOpens)
{
    // Registered under the names by other tests of this program, or not at
    // all: a class that is not of the right kind opens nothing either.
    struct CNotAList : CWnd {
        static const CRuntimeClass* Class()
        {
            static const CRuntimeClass cls(kEffectsListClassName, &CWnd::Class, CreatorOf<CNotAList>);
            return &cls;
        }
    };
    RegisterCreatableClass<CNotAList>();
    doc->ShowEffectsList(TRUE);
    EXPECT_FALSE(doc->IsEffectsListVisible());
    RegisterStandIns();
}

TEST_F(DocWindowsTest, AnInsertedEqIsRevealedToTheViews)
{
    doc->RevealInsertedEffect(1, 9, 0, 1);
    doc->RevealInsertedEffect(1, 7, 0, 1);  // the compressor has an editor
    doc->RevealInsertedEffect(6, 16, 2, 0); // no such effect
    EXPECT_THAT(TakeHints(), ElementsAre(CHintSpyView::Seen{HintRevealInsertedEffect, 0}));
    EXPECT_EQ(view.lastLocation.usageType, 1);
    EXPECT_EQ(view.lastLocation.usageIndex, 0);
    EXPECT_EQ(view.lastLocation.channel, 1);
}

} // namespace
} // namespace mixdesk_tests
