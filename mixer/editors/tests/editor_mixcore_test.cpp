// The editors against the real engine server on the simulated card: an
// effect's settings saved to a .FXS file through the Save button come back
// through the Load button and through a dropped file, the controls following
// the engine's notices; every value display holds its whole text, unit
// included, over the whole range the engine gives its parameter, in the
// unit the engine measures it in.

#include "mixer/editors/tests/editor_fixture.h"
#include "server/mixcore/tests/server_process_support.h"

#include "mixer/app/effect_param_sets.h"
#include "mixer/app/engine_link.h"

#include "controls/numeric_control.h"
#include "controls/testing/control_access.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/painting/window_picture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace editor_tests {
namespace {

using mixcore_tests::Eventually;

class EditorOnMixcore : public EditorTest {
  protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        std::string why;
        ASSERT_TRUE(StartRealEngine(&why)) << why;
        folder_ = std::filesystem::temp_directory_path() / ("editors_fxs_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        if (doc) {
            for (WORD effect = 0; effect < kEditorEffectCount; ++effect)
                if (CFrameWnd* frame = doc->GetEffectEditor(effect)) frame->DestroyWindow();
        }
        Pump();
        doc.reset();
        EndRealEngine();
        std::filesystem::remove_all(folder_);
        EditorTest::TearDown();
    }
    // The document on the real engine, its events arriving at the main window.
    void StartOnEngine()
    {
        ASSERT_EQ(MixdeskEngine().Connect(), S_OK);
        CreateMainWindow();
        ShowWindow(MainWindow(), SW_SHOW);
        WORD client = 0xFFFF;
        ASSERT_EQ(MixdeskEngine().Engine()->ZarnRegisterVarimixClient(HwndValue(MainWindow()), 0, &client), S_OK);
        MixdeskEngine().SetClientId(client);
        doc = std::make_unique<CMixdeskDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
    }
    // The reverb's values as its knobs show them.
    std::vector<double> ReverbKnobs()
    {
        std::vector<double> values;
        for (std::size_t i = 0; i < 7; ++i) values.push_back(ViewOf(0)->GetKnob(i)->GetParameter()->GetValue());
        return values;
    }
    // The reverb's values in the engine, in the order of its knobs. The
    // engine has taken a change when its call returns; the knobs follow
    // once its notices have arrived, one by one.
    std::vector<double> EngineReverbValues()
    {
        CEffectParamSet* set = doc->GetEffectParamSet(0);
        std::vector<double> values;
        for (std::size_t i = 0; i < 7; ++i) {
            const CParameter* knob = ViewOf(0)->GetKnob(i)->GetParameter();
            for (int member = 0; member < set->GetMemberCount(); ++member)
                if (set->GetMember(member) == knob)
                    values.push_back(doc->GetEffectParam(0, set->GetMemberParamIndex(member)));
        }
        return values;
    }
    bool KnobsBecome(const std::vector<double>& values)
    {
        return Eventually([&] {
            Pump();
            return ReverbKnobs() == values;
        });
    }
    // The title follows the engine's notice that the settings were loaded,
    // which may come after the notices of the values.
    bool TitleBecomes(const std::string& title)
    {
        return Eventually([&] {
            Pump();
            return Title(0) == title;
        });
    }

    std::filesystem::path folder_;
};

TEST_F(EditorOnMixcore, ReverbSettingsSavedToAFileComeBackByLoadAndByDrop)
{
    StartOnEngine();
    ASSERT_NE(Open(0), nullptr);
    CEffectPanelView* view = ViewOf(0);
    // Cathedral: the knobs follow the engine's notices.
    view->ApplyPreset(32969);
    const std::vector<double> cathedral = EngineReverbValues();
    ASSERT_EQ(cathedral.size(), 7u);
    EXPECT_EQ(cathedral[0], 25.3);
    ASSERT_TRUE(KnobsBecome(cathedral));

    const std::string file = (folder_ / "Cathedral.FXS").string();
    win_script::AnswerFileDialog({file});
    view->SendMessage(WM_COMMAND, ID_EFFECT_SAVE_SETTINGS, 0);
    Pump();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    EXPECT_EQ(Title(0), "Reverb - Cathedral.FXS");

    // Another setting, then the file through the Load button.
    view->ApplyPreset(32970);
    ASSERT_TRUE(KnobsBecome(EngineReverbValues()));
    ASSERT_NE(ReverbKnobs(), cathedral);
    win_script::AnswerFileDialog({file});
    view->SendMessage(WM_COMMAND, ID_EFFECT_LOAD_SETTINGS, 0);
    EXPECT_TRUE(KnobsBecome(cathedral));
    EXPECT_TRUE(TitleBecomes("Reverb - Cathedral.FXS")) << Title(0);

    // And dropped on the editor.
    view->ApplyPreset(32976);
    ASSERT_TRUE(KnobsBecome(EngineReverbValues()));
    ASSERT_NE(ReverbKnobs(), cathedral);
    SetWindowText(doc->GetEffectEditor(0)->GetSafeHwnd(), "Reverb : Room");
    EXPECT_TRUE(view->LoadDroppedFile(file.c_str()));
    EXPECT_TRUE(KnobsBecome(cathedral));
    EXPECT_TRUE(TitleBecomes("Reverb - Cathedral.FXS")) << Title(0);

    // A file that holds no settings is refused and changes nothing.
    const std::string bad = (folder_ / "Broken.FXS").string();
    std::ofstream(bad) << "not effect settings";
    EXPECT_FALSE(view->LoadDroppedFile(bad.c_str()));
    Pump();
    EXPECT_EQ(ReverbKnobs(), cathedral);
}

TEST_F(EditorOnMixcore, EveryDisplayHoldsItsWholeTextOverItsParametersRange)
{
    StartOnEngine();
    const char* names[kEditorEffectCount] = {"reverb",   "chorus",        "flanger",    "stereo_echo",
                                             "auto_wah", "pitch_shifter", "distortion", "compressor"};
    int x = 0;
    for (WORD effect = 0; effect < kEditorEffectCount; ++effect, x += 30)
        ASSERT_NE(Open(effect, x, 40 + x), nullptr) << effect;
    for (WORD effect = 0; effect < kEditorEffectCount; ++effect) {
        CEffectPanelView* view = ViewOf(effect);
        ASSERT_NE(view, nullptr);
        for (std::size_t i = 0; CNumericControl* display = view->GetDisplay(i); ++i) {
            auto* parameter = dynamic_cast<CDoubleParameter*>(display->GetParameter());
            ASSERT_NE(parameter, nullptr);
            const double engineValue = parameter->GetValue();
            const RECT area = ControlTestAccess::Part(*display, CNumericControl::kValuePart);
            for (double value : {parameter->GetMin(), parameter->GetMax(), engineValue}) {
                parameter->AssignFromEngine(value);
                const RECT text = ControlTestAccess::TextRect(*display);
                EXPECT_TRUE(text.left >= area.left && text.right <= area.right)
                    << names[effect] << " display " << i << " shows \"" << display->DrawnText() << "\" over "
                    << text.left << ".." << text.right << " in a value area of " << area.left << ".."
                    << area.right;
                // Every digit of the number is shown.
                const NumericFormat format{display->GetStyle().digits, display->GetStyle().decimals, false,
                                           true, false};
                EXPECT_EQ(std::atof(display->ValueText().c_str()), ShownNumber(value, format))
                    << names[effect] << " display " << i << " shows \"" << display->ValueText() << "\" for "
                    << value;
            }
            parameter->AssignFromEngine(engineValue);
        }
    }
    // The editors at the engine's start-up values, for a person to look at.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        Pump();
        for (WORD effect = 0; effect < kEditorEffectCount; ++effect)
            EXPECT_TRUE(WriteWindowPng(doc->GetEffectEditor(effect)->GetSafeHwnd(),
                                       std::string(folder) + "/editor_engine_" + names[effect] + ".png"));
    }
}

TEST_F(EditorOnMixcore, DisplaysShowTheEnginesValuesInTheirOwnUnits)
{
    StartOnEngine();
    ASSERT_NE(Open(4), nullptr);
    ASSERT_NE(Open(7, 300), nullptr);
    // The engine's start-up values: a 3:1 ratio, attacks of 10 and 40 ms.
    EXPECT_EQ(ViewOf(7)->GetDisplay(0)->DrawnText(), "3.0:1");
    EXPECT_EQ(ViewOf(7)->GetDisplay(2)->DrawnText(), "10.0 ms");
    EXPECT_EQ(ViewOf(4)->GetDisplay(2)->DrawnText(), "+40 ms");
    // The longest compressor attack keeps all its digits. The preset's
    // values come back as one notice each, in no set order.
    ViewOf(7)->ApplyPreset(33017);
    EXPECT_TRUE(Eventually([&] {
        Pump();
        return ViewOf(7)->GetDisplay(2)->DrawnText() == "500.0 ms" &&
               ViewOf(7)->GetDisplay(0)->DrawnText() == "4.0:1";
    })) << ViewOf(7)->GetDisplay(2)->DrawnText() << ", " << ViewOf(7)->GetDisplay(0)->DrawnText();
}

} // namespace
} // namespace editor_tests
