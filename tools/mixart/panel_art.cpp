// The right-hand panel's parts of the skin: one blue-graphite face behind
// the aux bus panel, the record panel, the command buttons and the stereo
// mix, with LCD windows behind their texts, grooves for the return bars,
// silver return keys, the stereo mix's scales, meter wells and routing
// plate; the panel's edges; the stereo-mix fader track and its red thumb.

#include "mixer/mixtext/surface_layout.h"
#include "tools/mixart/materials.h"
#include "tools/mixart/skin_parts.h"
#include "tools/mixart/text_art.h"

#include <cmath>

namespace {

namespace colour = art_colour;

constexpr Rgb kPanelFace{42, 46, 54};

SkinRect OnPanel(int x, int y, int width, int height)
{
    return BoxAt(SkinPanelBackground.left + x, SkinPanelBackground.top + y, width, height);
}
int PanelX(int x)
{
    return SkinPanelBackground.left + x;
}
int PanelY(int y)
{
    return SkinPanelBackground.top + y;
}
SkinRect OnPanel(const PanelBox& b, int dx = 0, int dy = 0)
{
    return OnPanel(b.x + dx, b.y + dy, b.width, b.height);
}

// A silver key plate (the aux return buttons): black lettering reads on it.
void SilverKey(Canvas& skin, const SkinRect& r)
{
    skin.FillVertical(r, Rgb{214, 217, 221}, Rgb{156, 160, 166});
    Bevel(skin, r, 1.3);
    for (int x = r.left; x < r.right; ++x)
        skin.Blend(x, r.bottom, colour::kBlack, 0.4);
}

void DrawAuxSection(Canvas& skin)
{
    using namespace aux_layout;
    PrintPanelText(skin, "AUX BUSES", OnPanel(4, 3, 96, 11), kLabelFont, colour::kPrintOnDark,
                   TextAlign::Left);
    Screw(skin, PanelX(108), PanelY(8), 2.4, 0.9);
    Groove(skin, PanelX(2), PanelX(112), PanelY(16));
    PrintText(skin, "SEND", OnPanel(kSendButton.x, 19, kSendButton.width - 12, 9), kScaleFont,
              colour::kPrintDim);
    PrintText(skin, "RETURN", OnPanel(kReturnButton.x - 4, 19, kReturnButton.width + 10, 9), kScaleFont,
              colour::kPrintDim);
    for (int bus = 0; bus < 4; ++bus) {
        const int dy = kRowPitch * bus;
        // The bus number, the send's name, the return bar's slot, the return key.
        Well(skin, OnPanel(Row(kLabelField, bus)), colour::kLcd);
        LcdWindow(skin, OnPanel(Row(kSendField, bus)));
        const int slot = kReturnBar.y + kReturnBar.height / 2 - 1 + dy;
        Well(skin, OnPanel(kReturnBar.x + 1, slot, kReturnBar.width - 2, 2), Rgb{10, 11, 13});
        SilverKey(skin, SkinAuxReturnButton(bus));
    }
    Groove(skin, PanelX(2), PanelX(112), PanelY(144));
}

void DrawRecordSection(Canvas& skin)
{
    using namespace record_layout;
    const PanelBox panel = panel_layout::kRecordPanel;
    PrintVerticalText(skin, "RECORD", OnPanel(2, panel.y + 2, 13, panel.height - 4), kLabelFont,
                      colour::kPrintOnDark);
    LcdWindow(skin, OnPanel(kTitle.x - 1, panel.y + kTitle.y - 1, kTitle.width + 1,
                            kLevelLabel.Bottom() - kTitle.y + 1));
    LcdWindow(skin, OnPanel(kLamp.x - 1, panel.y + kLamp.y - 1, kLamp.width + 1, kLamp.height + 2));
    Well(skin, OnPanel(kSourceButton, 0, panel.y), colour::kGraphiteDeep);
}

void DrawCommandSection(Canvas& skin)
{
    const PanelBox panel = panel_layout::kCommandPanel;
    const PanelBox* buttons = command_layout::kButtons;
    for (int i = 0; i < command_layout::kButtonCount; ++i)
        Well(skin, OnPanel(buttons[i], panel.x, panel.y), colour::kGraphiteDeep);
    const int gapTop = panel.y + buttons[3].Bottom(), gapBottom = panel.y + buttons[6].y;
    PrintText(skin, "STEREO MIX", OnPanel(panel.x, gapTop, panel.width, gapBottom - gapTop), kScaleFont,
              colour::kPrintDim);
    // The column beside the buttons carries the maker's name.
    const int x = panel.Right() + 2, width = panel_layout::kWidth - 9 - x;
    PrintVerticalText(skin, "ZARN", OnPanel(x, panel.y + 10, width, 44), ArtFont{u"Arial", 10, 700},
                      colour::kCyan);
    Screw(skin, PanelX(x + width / 2) + 0.5, PanelY(panel.y + 3) + 0.5, 2.2, 0.4);
    Screw(skin, PanelX(x + width / 2) + 0.5, PanelY(panel.Bottom() - 3) + 0.5, 2.2, 1.9);
}

// Where a meter segment's centre lies, from the meter's top, for a level in
// dB (the meter's taper: -62 dB nothing lit, 0 dB all of it).
double MeterRow(double decibels)
{
    using namespace stereo_layout;
    const int segment = int(std::floor((kMeterSegments - 1) * (decibels + 62.0) / 62.0));
    const int pitch = kMeterSegmentHeight + kMeterGap;
    return kMeter[0].height - (segment * pitch + 1) - kMeterSegmentHeight + kMeterSegmentHeight / 2.0;
}

void DrawStereoSection(Canvas& skin)
{
    using namespace stereo_layout;
    const PanelBox panel = panel_layout::kStereoMixStrip;
    const int top = panel.y;
    Groove(skin, PanelX(2), PanelX(112), PanelY(top - 2));
    // The two level displays and the unit between them behind one window.
    LcdWindow(skin, OnPanel(kLevelDisplay[0].x - 2, top + kUnitText.y + 1,
                            kLevelDisplay[1].Right() - kLevelDisplay[0].x + 4, kUnitText.height - 2));
    // The meters' well, and marks beside it at the meter's dB steps.
    Well(skin,
         OnPanel(kMeter[0].x - 1, top + kMeter[0].y - 1, kMeter[1].Right() - kMeter[0].x + 2,
                 kMeter[0].height + 2),
         colour::kLcd);
    for (double db : {0.0, -6.0, -12.0, -24.0, -48.0}) {
        const int row = int(std::lround(MeterRow(db))) + top + kMeter[0].y;
        for (int x = kFader[0].Right() + 1; x < kMeter[0].x - 1; ++x)
            skin.Blend(PanelX(x), PanelY(row), colour::kPrintDim, 0.9);
        for (int x = kMeter[1].Right() + 1; x < kFader[1].x - 1; ++x)
            skin.Blend(PanelX(x), PanelY(row), colour::kPrintDim, 0.9);
    }
    // The faders' dB scales on the outer sides.
    const double thumbCentre = kFader[0].height - kFaderThumbY - SkinMasterFaderThumb.Height() / 2.0;
    struct Mark {
        double decibels;
        const char* label;
    };
    const Mark marks[] = {{0, "0"},    {-5, "5"},   {-10, "10"}, {-20, "20"},
                          {-30, "30"}, {-40, "40"}, {-60, "60"}};
    for (const Mark& m : marks) {
        const int row =
            int(std::lround(top + kFader[0].y + thumbCentre - FaderPositionOfDecibels(m.decibels)));
        const Rgb ink = m.decibels == 0 ? colour::kAmber : colour::kPrintOnDark;
        for (int x = kFader[0].x - 5; x < kFader[0].x - 1; ++x)
            skin.Blend(PanelX(x), PanelY(row), ink, 0.9);
        for (int x = kFader[1].Right() + 1; x < kFader[1].Right() + 5; ++x)
            skin.Blend(PanelX(x), PanelY(row), ink, 0.9);
        PrintText(skin, m.label, OnPanel(4, row - 4, kFader[0].x - 10, 9), kScaleFont, ink, TextAlign::Right);
        PrintText(skin, m.label, OnPanel(kFader[1].Right() + 6, row - 4, 20, 9), kScaleFont, ink,
                  TextAlign::Left);
    }
    const int labelTop = top + kFader[0].Bottom() + 1,
              labelHeight = kRoutingButton.y - kFader[0].Bottom() - 1;
    PrintPanelText(skin, "L", OnPanel(kFader[0].x, labelTop, kFader[0].width, labelHeight), kLabelFont,
                   colour::kPrintOnDark);
    PrintPanelText(skin, "R", OnPanel(kFader[1].x, labelTop, kFader[1].width, labelHeight), kLabelFont,
                   colour::kPrintOnDark);
    PrintPanelText(skin, "MASTER",
                   OnPanel(kFader[0].Right(), labelTop, kFader[1].x - kFader[0].Right(), labelHeight),
                   kScaleFont, colour::kPrintDim);
    // The routing plate and the record indicator (their own pictures, cut
    // from here).
    LcdWindow(skin, OnPanel(kRoutingField, 0, top));
    LcdWindow(skin, OnPanel(kRecordIndicatorField, 0, top));
}

void DrawMasterTrack(Canvas& skin)
{
    using namespace stereo_layout;
    const SkinRect track = SkinMasterFaderTrack;
    // The face under the left fader, with the thumb's slot.
    skin.Blit(skin, OnPanel(kFader[0], 0, panel_layout::kStereoMixStrip.y), track.left, track.top);
    Well(skin, BoxAt(track.left + 6, track.top + 8, 3, track.Height() - 16), Rgb{6, 7, 8});
}

void DrawEdges(Canvas& skin)
{
    const SkinRect cap = SkinPanelEndCap;
    // The panel's face continues for three columns, then a rail, then dark.
    skin.Blit(skin, BoxAt(SkinPanelBackground.right - 3, cap.top, 3, cap.Height()), cap.left, cap.top);
    const SkinRect rail{SkinPanelEdge.left, cap.top, SkinPanelEdge.right, cap.bottom};
    BrushedMetal(skin, rail, Rgb{58, 62, 70}, 1.5, 23);
    Bevel(skin, rail, 1.4);
    VerticalGroove(skin, rail.left + 4, rail.top + 4, rail.bottom - 4);
    const SkinRect beyond{rail.right, cap.top, SkinPanelCollapsedFill.right, cap.bottom};
    BrushedMetal(skin, beyond, colour::kGraphiteDeep, 1.4, 24);
    for (int y = beyond.top; y < beyond.bottom; ++y)
        skin.Blend(beyond.left, y, colour::kBlack, 0.5);
    Screw(skin, rail.left + 4.5, rail.top + 10, 2.3, 0.2);
    Screw(skin, rail.left + 4.5, rail.bottom - 10, 2.3, 1.4);
}

void DrawMasterThumb(Canvas& skin)
{
    const SkinRect r = SkinMasterFaderThumb;
    const double h = r.Height();
    const Rgb body{196, 44, 38};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const double v = (y - r.top + 0.5) / h, u = (x - r.left + 0.5) / r.Width();
            double light = v < 0.5 ? 1.2 - 0.45 * v : 0.6 + 0.3 * (v - 0.5);
            if ((y - r.top) % 3 == 0 && std::abs(v - 0.5) > 0.14) light *= 0.75;
            skin.Set(x, y, Shade(Shade(body, light), 1.0 - 0.3 * std::abs(u - 0.5) * 2));
        }
    const int centre = r.top + int(h / 2) - 1;
    for (int x = r.left + 1; x < r.right - 1; ++x) {
        skin.Set(x, centre, colour::kWhite);
        skin.Blend(x, centre + 1, colour::kWhite, 0.5);
    }
    Bevel(skin, r, 1.0);
}

} // namespace

void DrawPanelParts(Canvas& skin)
{
    const SkinRect face = SkinPanelBackground;
    BrushedMetal(skin, face, kPanelFace, 2.2, 21);
    for (int y = face.top; y < face.bottom; ++y) {
        skin.Blend(face.left, y, colour::kBlack, 0.55);
        skin.Blend(face.left + 1, y, colour::kWhite, 0.14);
    }
    DrawAuxSection(skin);
    DrawRecordSection(skin);
    DrawCommandSection(skin);
    DrawStereoSection(skin);
    DrawMasterTrack(skin);
    DrawEdges(skin);
    DrawMasterThumb(skin);
}
