// The skin's parts of the smaller windows: the insert popup's header patch
// and effect panels, the equalisers' panels, the internal-sources dialog
// with its buttons, the assign dialog with its buttons and source marks,
// and the patch behind every owner-drawn menu.

#include "mixer/mixtext/surface_layout.h"
#include "tools/mixart/knob_art.h"
#include "tools/mixart/materials.h"
#include "tools/mixart/skin_parts.h"
#include "tools/mixart/text_art.h"

namespace {

namespace colour = art_colour;

void DrawKnobSeat(Canvas& skin, double cx, double cy, const KnobShape& shape)
{
    Disc(skin, cx + 0.8, cy + 1.2, shape.radius + 0.6, colour::kBlack, 0.22);
    DialTicks(skin, cx, cy, shape.radius + 1.8, shape.radius + 4.0, 7, colour::kPrintOnLight, 0.8);
}

// An equaliser's panel: a title band, then its knobs' dials and its displays' wells.
void DrawEqPanel(Canvas& skin, const SkinRect& r, const PanelPoint* knobs, const PanelBox* displays,
                 int count, std::uint32_t seed)
{
    using namespace insert_layout;
    BrushedMetal(skin, r, colour::kAluminium, 2.0, seed);
    const SkinRect band = BoxAt(r.left, r.top, r.Width(), kTitleBandHeight);
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            skin.Blend(x, y, colour::kWhite, 0.25 - 0.15 * double(y - band.top) / band.Height());
    Groove(skin, r.left + 3, r.right - 3, band.bottom);
    for (int i = 0; i < count; ++i) {
        DrawKnobSeat(skin, r.left + knobs[i].x + kSmallKnobShape.cx, r.top + knobs[i].y + kSmallKnobShape.cy,
                     kSmallKnobShape);
        Well(skin,
             BoxAt(r.left + displays[i].x, r.top + displays[i].y, displays[i].width, displays[i].height),
             colour::kBlack);
    }
}

// The face of the dialogs' push buttons: a convex light bar the dialogs cut
// to each button's size, so its edges lie at the left and at the top.
void DrawDialogButton(Canvas& skin, const SkinRect& r, bool pressed)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const double v = double(y - r.top) / 23.0;
            const double light = pressed ? 0.78 + 0.12 * v : 1.14 - 0.3 * v;
            skin.Set(x, y, Shade(Rgb{188, 192, 198}, light));
        }
    for (int x = r.left; x < r.right; ++x)
        skin.Blend(x, r.top, pressed ? colour::kBlack : colour::kWhite, pressed ? 0.5 : 0.6);
    for (int y = r.top; y < r.bottom; ++y) {
        skin.Blend(r.left, y, pressed ? colour::kBlack : colour::kWhite, pressed ? 0.5 : 0.5);
        skin.Blend(r.left + 52, y, colour::kBlack, 0.45); // the right edge of a 53-wide button
    }
}

void DrawSourcesDialog(Canvas& skin)
{
    using namespace sources_layout;
    const SkinRect r = SkinSourcesDialog;
    BrushedMetal(skin, r, Rgb{44, 48, 56}, 2.0, 51);
    Well(skin, BoxAt(r.left + kList.x, r.top + kList.y, kList.width, kList.height), colour::kBlack);
    // The buttons stand in a raised column.
    const SkinRect column =
        BoxAt(r.left + kButtons[0].x - 4, r.top + 4, kButtons[0].width + 8, kClientHeight - 8);
    BrushedMetal(skin, column, Rgb{56, 61, 70}, 1.6, 52);
    Bevel(skin, column, 1.2);
    for (const PanelBox& b : kButtons)
        Well(skin, BoxAt(r.left + b.x, r.top + b.y, b.width, b.height), Rgb{20, 22, 26});
}

void DrawAssignDialog(Canvas& skin)
{
    using namespace sources_layout;
    const SkinRect r = SkinAssignDialog;
    BrushedMetal(skin, r, colour::kAluminium, 2.0, 53);
    Bevel(skin, r, 1.0);
    for (const PanelBox& list : kAssignLists)
        Well(skin, BoxAt(r.left + list.x, r.top + list.y, list.width, list.height), colour::kBlack);
    const char* marks[2] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        const PanelBox& m = kAssignMarks[i];
        Well(skin, BoxAt(r.left + m.x, r.top + m.y, m.width, m.height), Rgb{150, 154, 160});
        PrintPanelText(skin, marks[i], BoxAt(r.left + m.x - 9, r.top + m.y, 9, m.height),
                       ArtFont{u"Arial", 9, 700}, colour::kPrintOnLight, TextAlign::Left);
    }
    Groove(skin, r.left + 6, r.right - 6, r.top + kAssignOk.y - 8);
}

void DrawMenuPatch(Canvas& skin)
{
    // Every item shows this patch from its top row, so each item reads as a
    // lightly domed bar of brushed aluminium.
    const SkinRect r = SkinMenuPatch;
    BrushedMetal(skin, r, Rgb{206, 209, 212}, 1.4, 54);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            skin.Blend(x, y, colour::kBlack, 0.1 * double(y - r.top) / 20.0);
    for (int x = r.left; x < r.right; ++x)
        skin.Blend(x, r.top, colour::kWhite, 0.45);
}

} // namespace

void DrawPopupParts(Canvas& skin)
{
    using namespace insert_layout;
    // The effect panels and the header patch share one piece of aluminium.
    const SkinRect patch{SkinEffectPanel.left, SkinEffectPanel.top, SkinEffectPanelWithKnob.right,
                         SkinEffectPanelWithKnob.bottom};
    BrushedMetal(skin, patch, colour::kAluminium, 2.0, 50);
    DrawKnobSeat(skin, SkinEffectPanelWithKnob.left + kEffectKnob.x + kSmallKnobShape.cx,
                 SkinEffectPanelWithKnob.top + kEffectKnob.y + kSmallKnobShape.cy, kSmallKnobShape);
    DrawEqPanel(skin, SkinParametricEqPanel, kParametricKnobs, kParametricDisplays, 3, 55);
    DrawEqPanel(skin, SkinShelvingEqPanel, kShelvingKnobs, kShelvingDisplays, 2, 56);
    Well(skin,
         BoxAt(SkinShelvingEqPanel.left + kShelvingTypeButton.x,
               SkinShelvingEqPanel.top + kShelvingTypeButton.y, SkinToggle.Width(), SkinToggle.Height()),
         Rgb{150, 154, 160});
    DrawDialogButton(
        skin, BoxAt(SkinSourcesButton.left, SkinSourcesButton.top, 56, SkinSourcesButton.Height()), false);
    DrawDialogButton(skin,
                     BoxAt(SkinSourcesButtonPressed.left, SkinSourcesButtonPressed.top, 56,
                           SkinSourcesButtonPressed.Height()),
                     true);
    DrawSourcesDialog(skin);
    DrawAssignDialog(skin);
    DrawMenuPatch(skin);
}
