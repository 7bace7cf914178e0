// The effect editors' parts of the skin: the dark header band with its
// routing window and button bay, its Save, Load and Presets buttons, the
// light aluminium panel of each editor with dials printed around its knobs
// and wells under its displays (the reverb's middle section in a dark
// inset), and the toggle switches and phase buttons.

#include "mixer/mixtext/editor_layout.h"
#include "tools/mixart/knob_art.h"
#include "tools/mixart/materials.h"
#include "tools/mixart/skin_parts.h"
#include "tools/mixart/text_art.h"

#include <cmath>

namespace {

namespace colour = art_colour;
using namespace editor_layout;

constexpr Rgb kHeaderTop{58, 62, 70};
constexpr Rgb kHeaderBottom{30, 32, 37};
constexpr Rgb kInset{34, 38, 44};

void DrawHeader(Canvas& skin)
{
    const SkinRect r = SkinEditorHeader;
    BrushedMetal(skin, r, kHeaderTop, 1.6, 31);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            skin.Blend(x, y, kHeaderBottom, double(y - r.top) / r.Height() * 0.85);
    Bevel(skin, r, 1.0);
    // The routing labels' window (labels at (83, 6) and (83, 18), 57 wide),
    // the letters of the two channels beside it, the buttons' bay.
    LcdWindow(skin, BoxAt(r.left + 81, r.top + 5, 61, 27));
    Well(skin, BoxAt(r.left + 186, r.top + 7, 65, 20), Rgb{22, 24, 28});
    PrintPanelText(skin, "ZARN FX", BoxAt(r.left + 15, r.top + 22, 60, 12), ArtFont{u"Arial", 9, 700},
                   colour::kCyan, TextAlign::Left);
}

// One of the header's buttons: a small dark key with a light symbol, sunk
// and lit amber while pressed.
void DrawHeaderButton(Canvas& skin, const SkinRect& r, bool pressed, int symbol)
{
    skin.FillVertical(r, Rgb{40, 43, 49}, Rgb{30, 32, 37});
    const double x0 = r.left + 0.5, y0 = r.top + 0.5, x1 = r.right - 0.5, y1 = r.bottom - 0.5;
    skin.Paint(r, [&](double x, double y) {
        if (RoundedBoxDistance(x, y, x0, y0, x1, y1, 2.5) > 0) return Ink{};
        const double v = (y - y0) / (y1 - y0);
        const Rgb face =
            pressed ? Shade(Rgb{44, 47, 53}, 0.8 + 0.2 * v) : Shade(Rgb{78, 83, 92}, 1.2 - 0.45 * v);
        return Ink{face, 1.0};
    });
    if (!pressed)
        for (int x = r.left + 2; x < r.right - 2; ++x)
            skin.Blend(x, r.top + 1, colour::kWhite, 0.3);
    const Rgb ink = pressed ? colour::kAmber : Rgb{226, 230, 236};
    const double cx = (r.left + r.right) / 2.0 + (pressed ? 0.5 : 0),
                 cy = (r.top + r.bottom) / 2.0 + (pressed ? 0.5 : 0);
    switch (symbol) {
    case 0: // save: an arrow down into a tray
        Line(skin, cx, cy - 5, cx, cy + 1, 1.4, ink);
        Line(skin, cx - 3, cy - 2, cx, cy + 1.5, 1.3, ink);
        Line(skin, cx + 3, cy - 2, cx, cy + 1.5, 1.3, ink);
        Line(skin, cx - 5, cy + 1, cx - 5, cy + 4, 1.2, ink);
        Line(skin, cx - 5, cy + 4, cx + 5, cy + 4, 1.2, ink);
        Line(skin, cx + 5, cy + 4, cx + 5, cy + 1, 1.2, ink);
        break;
    case 1: // load: an arrow up out of a tray
        Line(skin, cx, cy - 5, cx, cy + 1.5, 1.4, ink);
        Line(skin, cx - 3, cy - 2, cx, cy - 5.5, 1.3, ink);
        Line(skin, cx + 3, cy - 2, cx, cy - 5.5, 1.3, ink);
        Line(skin, cx - 5, cy + 1, cx - 5, cy + 4, 1.2, ink);
        Line(skin, cx - 5, cy + 4, cx + 5, cy + 4, 1.2, ink);
        Line(skin, cx + 5, cy + 4, cx + 5, cy + 1, 1.2, ink);
        break;
    default: // presets: a list
        for (int i = -1; i <= 1; ++i) {
            Disc(skin, cx - 4.5, cy + i * 3.5, 0.9, ink);
            Line(skin, cx - 2.5, cy + i * 3.5, cx + 5, cy + i * 3.5, 1.2, ink);
        }
        break;
    }
}

// A bat-handle toggle switch in its slot: up while pressed (value 1), down
// while released (value 0).
void DrawToggle(Canvas& skin, const SkinRect& r, bool up)
{
    BrushedMetal(skin, r, colour::kAluminium, 1.6, 33);
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    RoundedBox(skin, cx - 4.5, r.top + 1.5, cx + 4.5, r.bottom - 1.5, 3, Rgb{150, 154, 160});
    RoundedBox(skin, cx - 3.5, r.top + 2.5, cx + 3.5, r.bottom - 2.5, 2.5, Rgb{26, 28, 32});
    // The bushing, then the bat from it to a round tip.
    Disc(skin, cx, cy, 2.6, Rgb{120, 124, 130});
    const double tip = up ? r.top + 4.5 : r.bottom - 4.5;
    Line(skin, cx, cy, cx, tip, 2.4, Rgb{200, 204, 210});
    Disc(skin, cx, tip, 2.3, Rgb{236, 238, 242});
    Disc(skin, cx - 0.7, tip - 0.7, 0.9, colour::kWhite, 0.8);
}

// A round push button with a lamp: the phase selector's, lit while pressed.
void DrawPhaseButton(Canvas& skin, const SkinRect& r, bool pressed)
{
    BrushedMetal(skin, r, colour::kAluminium, 1.6, 34);
    const double cx = (r.left + r.right) / 2.0, cy = r.top + 9.5 + (pressed ? 1 : 0);
    Disc(skin, cx + 0.6, cy + 0.9, 7.4, colour::kBlack, 0.35);
    skin.Paint(BoxAt(r.left, r.top, r.Width(), r.Height()), [&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        if (d > 7.2) return Ink{};
        const double light = 1.15 - 0.35 * ((y - cy) / 7.2) - 0.15 * ((x - cx) / 7.2);
        return Ink{Shade(Rgb{96, 100, 108}, pressed ? light * 0.8 : light), 1.0};
    });
    Led(skin, cx, cy, 3.0, colour::kAmber, pressed ? 1.0 : 0.0);
}

void DrawPanel(Canvas& skin, int effect)
{
    const SkinRect r = SkinEditorPanel(effect);
    BrushedMetal(skin, r, colour::kAluminium, 2.0, 40 + effect);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            skin.Blend(x, y, colour::kBlack, 0.08 * double(y - r.top) / r.Height());
    Bevel(skin, r, 1.2);
    Screw(skin, r.left + 5.5, r.top + 5.5, 2.3, 0.5 + effect);
    Screw(skin, r.right - 5.5, r.top + 5.5, 2.3, 1.1 + effect);
    Screw(skin, r.left + 5.5, r.bottom - 5.5, 2.3, 2.0 + effect);
    Screw(skin, r.right - 5.5, r.bottom - 5.5, 2.3, 0.2 + effect);
    const int ox = r.left, oy = r.top - kEditorPanelTop; // view to skin
    if (effect == 0) {
        // The reverb's middle section: a dark inset with aqua labels.
        RoundedBox(skin, ox + 4, oy + kReverbInsetTop, ox + 258, oy + kReverbInsetBottom, 5, kInset);
        const SkinRect inset = BoxAt(ox + 4, oy + kReverbInsetTop, 254, kReverbInsetBottom - kReverbInsetTop);
        for (int x = inset.left + 4; x < inset.right - 4; ++x) {
            skin.Blend(x, inset.top, colour::kBlack, 0.5);
            skin.Blend(x, inset.bottom, colour::kWhite, 0.45);
        }
    }
    const EditorLayout& layout = kEditors[effect];
    for (const EditorKnob& k : layout.knobs) {
        const KnobShape shape = k.size == EditorKnobSize::Large ? kLargeKnobShape : kSmallKnobShape;
        const double cx = ox + k.x + shape.cx, cy = oy + k.y + shape.cy;
        const bool dark = effect == 0 && k.y > kReverbInsetTop && k.y < kReverbInsetBottom;
        // The knob's shadow on the panel, and its dial.
        Disc(skin, cx + 0.8, cy + 1.2, shape.radius + 0.6, colour::kBlack, dark ? 0.4 : 0.22);
        const double inner = shape.radius + 1.8;
        DialTicks(skin, cx, cy, inner, inner + (k.size == EditorKnobSize::Large ? 2.8 : 2.2),
                  k.size == EditorKnobSize::Large ? 11 : 7, dark ? colour::kCyan : colour::kPrintOnLight,
                  0.8);
    }
    for (const EditorDisplay& d : layout.displays) {
        const SkinRect box = BoxAt(ox + d.x, oy + d.y, d.width, d.height);
        if (d.skinBackground)
            LcdWindow(skin, box);
        else
            Well(skin, box, colour::kBlack);
    }
    for (const EditorPlace& t : layout.toggles)
        Well(skin, BoxAt(ox + t.x, oy + t.y, SkinToggle.Width(), SkinToggle.Height()), Rgb{150, 154, 160});
    if (effect == 7)
        for (const EditorMeter& m : {kInputMeter, kReductionMeter})
            Well(skin, BoxAt(ox + m.x, oy + m.y, m.Width(), m.Height()), colour::kBlack);
}

} // namespace

void DrawEditorParts(Canvas& skin)
{
    for (int effect = 0; effect < kEditorCount; ++effect)
        DrawPanel(skin, effect);
    DrawHeader(skin);
    DrawHeaderButton(skin, SkinSaveButton, false, 0);
    DrawHeaderButton(skin, SkinSaveButtonPressed, true, 0);
    DrawHeaderButton(skin, SkinLoadButton, false, 1);
    DrawHeaderButton(skin, SkinLoadButtonPressed, true, 1);
    DrawHeaderButton(skin, SkinPresetsButton, false, 2);
    DrawHeaderButton(skin, SkinPresetsButtonPressed, true, 2);
    DrawToggle(skin, SkinToggle, false);
    DrawToggle(skin, SkinTogglePressed, true);
    DrawPhaseButton(skin, SkinPhaseButton, false);
    DrawPhaseButton(skin, SkinPhaseButtonPressed, true);
}
