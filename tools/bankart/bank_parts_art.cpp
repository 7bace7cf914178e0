// The skin's parts below the main dialog's face: the dialogs' background,
// the small and large buttons' light keys (raised, and sunk while pressed),
// the switches' lamps (lit green, and dark), the menus' strip; and the large
// buttons' mask, which shares the large key's shape.

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "tools/bankart/bank_art.h"
#include "tools/mixart/materials.h"

#include <cmath>

namespace {

namespace colour = art_colour;
using namespace bank_layout;

// The rows under the face that no window shows: a plain dark sheet.
void DrawSheet(Canvas& skin)
{
    skin.Fill({0, kBackgroundHeight, kBankSkinWidth, kBankSkinHeight}, colour::kGraphiteDeep);
}

// The dialogs' background: light aluminium lit along its top and left (the
// dialogs show its top-left part at their sizes, so nothing marks the others).
void DrawDialogArea(Canvas& skin)
{
    const SkinRect r = kDialogArea;
    BrushedMetal(skin, r, bank_colour::kDialog, 1.8, 120);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            skin.Blend(x, y, colour::kBlack, 0.06 * double(y - r.top) / r.Height());
    for (int x = r.left; x < r.right; ++x) {
        skin.Blend(x, r.top, colour::kWhite, 0.5);
        skin.Blend(x, r.top + 1, colour::kWhite, 0.2);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        skin.Blend(r.left, y, colour::kWhite, 0.4);
        skin.Blend(r.left + 1, y, colour::kWhite, 0.15);
    }
}

// A light key filling the box, on the ground around it: raised with a lit
// top and a dark rim, or sunk while pressed (darker, the light from below).
void DrawKey(Canvas& skin, const SkinRect& box, double radius, bool pressed, Rgb ground, std::uint32_t seed)
{
    BrushedMetal(skin, box, ground, 1.6, seed);
    const double x0 = box.left + 0.5, y0 = box.top + 0.5, x1 = box.right - 0.5, y1 = box.bottom - 0.5;
    skin.Paint(box, [&](double x, double y) {
        const double d = RoundedBoxDistance(x, y, x0, y0, x1, y1, radius);
        if (d > 0) return Ink{};
        const double v = (y - y0) / (y1 - y0);
        Rgb face = pressed ? Mix(Shade(bank_colour::kKeyDark, 0.86), bank_colour::kKeyDark, 0.1 + 0.6 * v)
                           : Mix(bank_colour::kKeyLight, bank_colour::kKeyDark, 0.1 + 0.55 * v);
        if (d > -1.0) face = Shade(face, pressed ? 0.55 : 0.62); // the rim
        return Ink{face, 1.0};
    });
    // The lit edge inside the rim: at the top of a raised key, at the bottom
    // of a sunk one; a sunk key's inner shadow under its top.
    for (int x = box.left + int(radius); x < box.right - int(radius); ++x) {
        if (pressed) {
            skin.Blend(x, box.top + 1, colour::kBlack, 0.35);
            skin.Blend(x, box.top + 2, colour::kBlack, 0.15);
            skin.Blend(x, box.bottom - 2, colour::kWhite, 0.3);
        } else {
            skin.Blend(x, box.top + 1, colour::kWhite, 0.8);
            skin.Blend(x, box.bottom - 2, colour::kBlack, 0.12);
        }
    }
}

void DrawSmallButtons(Canvas& skin)
{
    DrawKey(skin, BoxAt(kSmallButtonFace.x, kSmallButtonFace.y, kSmallButtonWidth, kSmallButtonHeight), 3.0,
            false, bank_colour::kPlate, 121);
    DrawKey(skin, BoxAt(kSmallButtonPressed.x, kSmallButtonPressed.y, kSmallButtonWidth, kSmallButtonHeight),
            3.0, true, bank_colour::kPlate, 122);
}

// The large faces: the key over the button's 84 x 24, the mask's spare
// columns and rows plain ground.
void DrawLargeButtons(Canvas& skin)
{
    for (bool pressed : {false, true}) {
        const SkinPoint at = pressed ? kLargeButtonPressed : kLargeButtonFace;
        const SkinRect all = BoxAt(at.x, at.y, kLargeButtonMaskWidth, kLargeButtonMaskHeight);
        BrushedMetal(skin, all, bank_colour::kDialog, 1.8, 123);
        DrawKey(skin, BoxAt(at.x, at.y, kLargeButtonWidth, kLargeButtonHeight), kLargeButtonRadius, pressed,
                bank_colour::kDialog, pressed ? 125 : 124);
    }
}

// A switch: a lamp in a dark bezel on the face, lit green or dark. Its
// centre lies in the smallest switch's 12 x 14, so every switch shows it
// whole.
void DrawSwitch(Canvas& skin, SkinPoint at, bool on)
{
    const SkinRect box = BoxAt(at.x, at.y, kSwitchWidth, kSwitchHeight);
    BrushedMetal(skin, box, bank_colour::kFace, 1.6, on ? 126 : 127);
    const double cx = at.x + 6.0, cy = at.y + 7.0;
    // The bezel: a dark ring lit at its lower right, the lamp inside.
    skin.Paint(box, [&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        if (d > 5.6) return Ink{};
        if (d > 4.6) {
            const double light = 0.5 + 0.5 * ((x - cx) + (y - cy)) / (5.6 * 1.4);
            return Ink{Mix(Rgb{40, 42, 46}, Rgb{230, 232, 236}, std::clamp(light, 0.0, 1.0)), 1.0};
        }
        return Ink{Rgb{10, 12, 12}, 1.0};
    });
    Led(skin, cx, cy, 3.6, on ? bank_colour::kLedOn : bank_colour::kLedOff, on ? 1.0 : 0.0);
    if (!on) Disc(skin, cx - 1.2, cy - 1.3, 1.0, colour::kWhite, 0.25);
}

// The menus' strip: the bar's and the popups' ground, light and even, so
// that any item cut from it reads the same.
void DrawMenuStrip(Canvas& skin)
{
    const SkinRect r = kMenuStrip;
    BrushedMetal(skin, r, Rgb{212, 214, 218}, 1.2, 128);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            skin.Blend(x, y, colour::kBlack, 0.05 * double(y - r.top) / r.Height());
}

} // namespace

bool OnLargeKey(double x, double y)
{
    return RoundedBoxDistance(x, y, 0.5, 0.5, kLargeButtonWidth - 0.5, kLargeButtonHeight - 0.5,
                              kLargeButtonRadius) <= 0;
}

MaskPicture LargeButtonMask()
{
    MaskPicture mask{kLargeButtonMaskWidth, kLargeButtonMaskHeight,
                     std::vector<bool>(std::size_t(kLargeButtonMaskWidth * kLargeButtonMaskHeight))};
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.key[std::size_t(y * mask.width + x)] = OnLargeKey(x + 0.5, y + 0.5);
    return mask;
}

void DrawSkinParts(Canvas& skin)
{
    DrawSheet(skin);
    DrawDialogArea(skin);
    DrawSmallButtons(skin);
    DrawLargeButtons(skin);
    DrawSwitch(skin, kSwitchOn, true);
    DrawSwitch(skin, kSwitchOff, false);
    DrawMenuStrip(skin);
}

Canvas DrawBankSkin()
{
    Canvas skin(kBankSkinWidth, kBankSkinHeight);
    DrawMainFace(skin);
    DrawSkinParts(skin);
    return skin;
}
