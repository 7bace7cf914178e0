// The common view: the routing labels by what feeds the effect, the title
// on the document's hints, the settings files (save, load, a dropped file,
// a cancelled dialog, a refused file), help, and the controls following the
// engine.

#include "mixer/editors/tests/editor_fixture.h"

#include "mixer/app/effect_param_sets.h"

#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell_testing.h"

#include <filesystem>
#include <fstream>

namespace editor_tests {
namespace {

class EditorView : public EditorTest {
  protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        StartMixer();
    }
    // What feeds input `input` of `effect` in the scripted engine.
    void Feed(WORD effect, WORD input, WORD type, WORD index, WORD channel, WORD physical)
    {
        const std::vector<std::string> keys{std::to_string(effect), std::to_string(input)};
        fake->SetValue("ZarnEffectInputInUse", keys, 1);
        fake->SetValue("ZarnEffectOuputInUse", keys, 1);
        fake->SetValue("ZarnGetEffectInputUsageType", keys, type);
        fake->SetValue("ZarnGetEffectInputUsageTypeIndex", keys, index);
        fake->SetValue("ZarnGetEffectInputUsageTypeChnlIndex", keys, channel);
        fake->SetValue("ZarnGetPhysicalInputToStrip",
                       {std::to_string(type), std::to_string(index), std::to_string(input)}, physical);
    }
    // The file manager drops the files on the middle of the editor's panel.
    bool DropOn(WORD effect, const std::vector<std::string>& paths)
    {
        RECT rect{};
        GetWindowRect(ViewOf(effect)->GetSafeHwnd(), &rect);
        const POINT at{(rect.left + rect.right) / 2, rect.top + 45};
        win_input::MoveMouse(at);
        win_input::PressButton(win_input::Button::Left);
        Pump();
        const bool dropped = win_shell::DropFiles(at, paths);
        win_input::ReleaseButton(win_input::Button::Left);
        Pump();
        return dropped;
    }
    std::string TempFile(const std::string& name)
    {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        std::ofstream(path) << "settings";
        return path;
    }
};

TEST_F(EditorView, TheRoutingLabelsNameWhatFeedsTheEffect)
{
    struct Case {
        const char* what;
        WORD type, index, physical;
        bool second; // input 1 fed too (channel 1, physical + 1)
        const char* first;
        const char* secondLabel;
    };
    const Case cases[] = {
        {"nothing", 0xFFFF, 0, 0, false, "Unused", "Unused"},
        {"mono strip 1 on analog 3", 0, 1, 2, false, "Analog 3", "Unused"},
        {"two mono strips", 0, 0, 0, true, "Analog 1", "Analog 2"},
        {"aux bus 3 feeds both", 6, 2, 0, false, "Aux 3", "Aux 3"},
        {"digital strip on inputs 2/3", 1, 1, 2, true, "Dig 3/4[L]", "Dig 3/4[R]"},
        {"wave", 2, 0, 0, true, "Wave[L]", "Wave[R]"},
        {"user source 5", 4, 0, 4, true, "U 3[L]", "U 3[R]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake = CRecordingVarimix::Create();
        MixdeskEngine().Disconnect();
        MixdeskEngine().Attach(fake.Get());
        if (c.type != 0xFFFF) Feed(0, 0, c.type, c.index, 0, c.physical);
        if (c.second) Feed(0, 1, c.type, c.index, 1, static_cast<WORD>(c.physical + 1));
        const std::array<std::string, 2> labels = DescribeEffectRouting(*doc, 0);
        EXPECT_EQ(labels[0], c.first);
        EXPECT_EQ(labels[1], c.secondLabel);
    }
}

TEST_F(EditorView, TheDocumentsRoutingRefreshReachesTheLabelsAndRepaintsOnlyAChange)
{
    Open(0);
    CEffectPanelView* view = ViewOf(0);
    EXPECT_EQ(view->GetRoutingLabel(0), "Unused");
    Feed(0, 0, 6, 3, 0, 0);
    doc->UpdateEffectEditorRouting();
    EXPECT_EQ(view->GetRoutingLabel(0), "Aux 4");
    EXPECT_EQ(view->GetRoutingLabel(1), "Aux 4");
    // Nothing changed: nothing to repaint.
    Pump();
    RECT dirty{};
    doc->UpdateEffectEditorRouting();
    EXPECT_FALSE(GetUpdateRect(view->GetSafeHwnd(), &dirty, FALSE));
}

TEST_F(EditorView, SettingsSavedAndLoadedNameTheFileInTheTitleOnTheEnginesNotice)
{
    Open(6);
    CEffectPanelView* view = ViewOf(6);
    const std::string saved = TempFile("Crunch.FXS");
    win_script::AnswerFileDialog({saved});
    view->SendMessage(WM_COMMAND, ID_EFFECT_SAVE_SETTINGS, 0);
    Pump();
    EXPECT_EQ(fake->CountCalls("ZarnSaveEffectSnapshot"), 1);
    EXPECT_EQ(view->GetSettingsPath(), saved);
    EXPECT_EQ(Title(6), "Distortion - Crunch.FXS");

    const std::string loaded = TempFile("Fuzz.FXS");
    win_script::AnswerFileDialog({loaded});
    view->SendMessage(WM_COMMAND, ID_EFFECT_LOAD_SETTINGS, 0);
    Pump();
    EXPECT_EQ(fake->Calls().back(), "ZarnLoadEffectSnapshot(6, " + loaded + ", &)");
    EXPECT_EQ(view->GetSettingsPath(), loaded);
    // The title follows when the engine reports the load (hint 4); a mixer
    // snapshot and the default mixer retitle the same way.
    EXPECT_EQ(Title(6), "Distortion - Crunch.FXS");
    Hint(HintEffectSnapshotLoaded);
    EXPECT_EQ(Title(6), "Distortion - Fuzz.FXS");
    SetWindowText(doc->GetEffectEditor(6)->GetSafeHwnd(), "Distortion : Fuzz Box");
    Hint(HintMixerSnapshotLoaded);
    EXPECT_EQ(Title(6), "Distortion - Fuzz.FXS");
    SetWindowText(doc->GetEffectEditor(6)->GetSafeHwnd(), "x");
    Hint(HintDefaultMixerSet);
    EXPECT_EQ(Title(6), "Distortion - Fuzz.FXS");
}

TEST_F(EditorView, ADroppedFileIsLoadedIntoTheEditorsEffect)
{
    Open(7);
    CEffectPanelView* view = ViewOf(7);
    const std::string dropped = TempFile("Vocal Squash.FXS");
    EXPECT_TRUE(DropOn(7, {dropped}));
    EXPECT_EQ(fake->Calls().back(), "ZarnLoadEffectSnapshot(7, " + dropped + ", &)");
    EXPECT_TRUE(win_script::FileDialogsAsked().empty());
    Hint(HintEffectSnapshotLoaded);
    EXPECT_EQ(Title(7), "Compressor - Vocal Squash.FXS");

    // The engine refuses a file: the document says so, the path is forgotten
    // and the next retitle shows the bare title.
    // Two files at once load nothing.
    TakeCalls();
    EXPECT_FALSE(DropOn(7, {dropped, TempFile("Other.FXS")}));
    EXPECT_EQ(fake->CountCalls("ZarnLoadEffectSnapshot"), 0);
    fake->SetValue("ZarnLoadEffectSnapshot", {"7", dropped}, 3);
    EXPECT_FALSE(DropOn(7, {dropped}));
    EXPECT_EQ(win_script::MessageBoxesAsked().size(), 1u);
    EXPECT_EQ(view->GetSettingsPath(), "");
    Hint(HintEffectSnapshotLoaded);
    EXPECT_EQ(Title(7), "Compressor");
}

TEST_F(EditorView, ACancelledOpenDialogLoadsNothingAndForgetsThePath)
{
    Open(5);
    CEffectPanelView* view = ViewOf(5);
    EXPECT_TRUE(view->LoadDroppedFile(TempFile("Up.FXS").c_str()));
    TakeCalls();
    win_script::CancelFileDialog();
    EXPECT_FALSE(view->LoadSettings(""));
    EXPECT_EQ(fake->CountCalls("ZarnLoadEffectSnapshot"), 0);
    EXPECT_EQ(view->GetSettingsPath(), "");
}

TEST_F(EditorView, HelpOpensTheEditorsTopic)
{
    const DWORD topics[] = {132, 0, 0, 0, 136, 137, 138, 139};
    for (WORD effect : {0, 4, 5, 6, 7}) {
        Open(effect);
        HELPINFO info;
        ViewOf(effect)->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        const auto asked = win_shell::HelpRequests();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().command, HELP_CONTEXT);
        EXPECT_EQ(asked.back().data, topics[effect]) << effect;
        // The reverb's view offers context help in its frame.
        const LONG_PTR exStyle = GetWindowLongPtr(ViewOf(effect)->GetSafeHwnd(), GWL_EXSTYLE);
        EXPECT_EQ((exStyle & WS_EX_CONTEXTHELP) != 0, effect == 0) << effect;
        EXPECT_EQ(exStyle & WS_EX_CLIENTEDGE, 0) << effect;
    }
}

TEST_F(EditorView, EngineChangesReachTheKnobsOfAnyOpenEditorButTheEchosAreLeftToItsEditor)
{
    Open(6);
    CEffectParamSet* distortion = doc->GetEffectParamSet(6);
    // Parameter 0 (edge) is the set's member 2.
    EngineChanged(6, 0, 42);
    EXPECT_EQ(distortion->GetMember(2)->GetValue(), 42);
    // Another effect's change is pulled in too, by whichever editor is open.
    EngineChanged(0, 3, 2.5);
    EXPECT_EQ(doc->GetEffectParamSet(0)->GetParam(3)->GetValue(), 2.5);
    TakeCalls();
    EngineChanged(3, 1, 99);
    EXPECT_EQ(fake->CountCalls("ZarnGetEffectParam"), 0);
}

} // namespace
} // namespace editor_tests
