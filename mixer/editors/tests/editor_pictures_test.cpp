// Pictures of the editors on the mixer's own skin, on a scripted mixer
// (each parameter in the middle of its range, the auto-wah's switch on, the
// compressor's meters showing a level), written to ZARN_SCREENSHOTS when it
// names a folder for a person to look at. The checks are of what each
// picture must show where, and that every label is drawn whole: its ink
// inside the view, clear of the other labels and of every control.

#include "mixer/editors/tests/editor_fixture.h"

#include "mixer/editors/compressor_editor.h"

#include "mixer/app/effect_param_sets.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/text_clearance.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <algorithm>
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

// Where a label's ink lies in the view: its text drawn alone in the font
// the view draws it in, the cells' blank rows and columns left out.
RECT LabelInk(CEffectPanelView& view, std::size_t index)
{
    const RECT cells = view.LabelRect(index);
    const EditorLabel& label = view.Record().labels[index];
    const std::string text = CEffectPanelView::LabelText(label);
    const LONG width = cells.right - cells.left, height = cells.bottom - cells.top;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ oldBitmap = SelectObject(dc, canvas);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ oldFont = SelectObject(dc, view.LabelFont(dc, index));
    SetBkMode(dc, TRANSPARENT);
    if (label.Wraps())
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &all,
                 DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    else
        TextOut(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    const BitmapPixels pixels = ReadBitmapPixels(canvas);
    DeleteObject(canvas);
    DeleteDC(dc);
    RECT ink{width, height, 0, 0};
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            if (pixels.ColorAt(x, y) != RGB(255, 255, 255)) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    OffsetRect(&ink, cells.left, cells.top);
    return ink;
}

bool Overlap(const RECT& a, const RECT& b)
{
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           "," + std::to_string(r.bottom) + ")";
}

TEST_F(EditorPictures, EveryLabelIsWholeAndClearOfTheOthersAndOfTheControls)
{
    StartMixer();
    for (WORD effect = 0; effect < kEditorEffectCount; ++effect) {
        SCOPED_TRACE(effect);
        ASSERT_NE(Open(effect, 20 + 10 * effect, 40), nullptr);
        CEffectPanelView* view = ViewOf(effect);
        RECT client{};
        view->GetClientRect(&client);
        // The controls' places in the view.
        std::vector<RECT> controls;
        for (HWND child = GetWindow(view->GetSafeHwnd(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child)) continue;
            RECT place{};
            GetWindowRect(child, &place);
            MapWindowPoints(nullptr, view->GetSafeHwnd(), reinterpret_cast<POINT*>(&place), 2);
            controls.push_back(place);
        }
        // The controls' own texts whole, no control covering another.
        EXPECT_THAT(win_testing::LayoutFaults(view->GetSafeHwnd()), ::testing::IsEmpty());
        const std::size_t count = view->Record().labels.size();
        std::vector<RECT> inks;
        for (std::size_t i = 0; i < count; ++i)
            inks.push_back(LabelInk(*view, i));
        for (std::size_t i = 0; i < count; ++i) {
            const RECT label = inks[i];
            ASSERT_FALSE(IsRectEmpty(&label)) << i;
            EXPECT_TRUE(label.left >= 0 && label.right <= client.right && label.bottom <= client.bottom)
                << "label " << i << " at " << Describe(label);
            // A blank column at least between two labels.
            RECT spaced = label;
            InflateRect(&spaced, 1, 0);
            for (std::size_t j = i + 1; j < count; ++j)
                EXPECT_FALSE(Overlap(spaced, inks[j]))
                    << "labels " << i << " " << Describe(label) << " and " << j << " " << Describe(inks[j]);
            for (const RECT& control : controls)
                EXPECT_FALSE(Overlap(label, control))
                    << "label " << i << " " << Describe(label) << " under a control at " << Describe(control);
        }
    }
}

} // namespace
} // namespace editor_tests
