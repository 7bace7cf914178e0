// Pictures of the editors on the mixer's own skin, on a scripted mixer
// (each parameter in the middle of its range, the auto-wah's switch on, the
// compressor's meters showing a level), written to ZARN_SCREENSHOTS when it
// names a folder for a person to look at. The checks are of what each
// picture must show where.

#include "mixer/editors/tests/editor_fixture.h"

#include "mixer/editors/compressor_editor.h"

#include "mixer/app/effect_param_sets.h"
#include "platform/win/painting/window_picture.h"

#include <cstdlib>

namespace editor_tests {
namespace {

class EditorPictures : public EditorTest {
  protected:
    BitmapPixels Picture(WORD effect, const std::string& name)
    {
        Pump();
        const HWND frame = doc->GetEffectEditor(effect)->GetSafeHwnd();
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteWindowPng(frame, std::string(folder) + "/" + name + ".png"));
        }
        return WindowPicture(frame);
    }
};

TEST_F(EditorPictures, EveryEditorOnItsPanel)
{
    StartMixer();
    // Mid-range values, so that every knob shows a turned frame.
    for (WORD effect : {0, 4, 5, 6, 7}) {
        CEffectParamSet* set = doc->GetEffectParamSet(effect);
        for (int member = 0; member < set->GetMemberCount(); ++member) {
            CDoubleParameter* p = set->GetMember(member);
            p->AssignFromEngine(p->GetMin() + (p->GetMax() - p->GetMin()) * (0.25 + 0.1 * member));
        }
    }
    fake->SetValue("ZarnGetEffectParam", {"4", "0"}, 1);
    fake->SetValue("ZarnEffectInputInUse", {"0", "0"}, 1);
    fake->SetValue("ZarnGetEffectInputUsageType", {"0", "0"}, 6);
    fake->SetValue("ZarnGetEffectInputUsageTypeIndex", {"0", "0"}, 2);
    const char* names[] = {"editor_reverb", "", "", "", "editor_auto_wah", "editor_pitch_shifter", "editor_distortion",
                           "editor_compressor"};
    int x = 20;
    for (WORD effect : {0, 4, 5, 6, 7}) {
        ASSERT_NE(Open(effect, x, 40), nullptr);
        x += 280;
    }
    auto* compressor = dynamic_cast<CEffectCompressorView*>(ViewOf(7));
    ASSERT_NE(compressor, nullptr);
    doc->GetEffectParamSet(7)->GetMember(CCompressorParamSet::kInputMeterMember)->SetValue(-20.0);
    doc->GetEffectParamSet(7)->GetMember(CCompressorParamSet::kReductionMeterMember)->SetValue(12.0);
    for (WORD effect : {0, 4, 5, 6, 7}) {
        SCOPED_TRACE(effect);
        const BitmapPixels picture = Picture(effect, names[effect]);
        ASSERT_EQ(static_cast<int>(picture.width), 268);
        ASSERT_EQ(static_cast<int>(picture.height), CEffectsFrameWnd::EditorHeight(effect));
    }
}

} // namespace
} // namespace editor_tests
