// The skin: every part at its place, the knob strips last (nothing is cut
// from them). Places the parts do not use stay a plain dark grey.

#include "tools/mixart/knob_art.h"
#include "tools/mixart/skin_parts.h"

void DrawKnobParts(Canvas& skin)
{
    DrawKnobStrip(skin, SkinStripKnobFrames, KnobLook::Pan);
    DrawKnobStrip(skin, SkinLargeKnobFrames, KnobLook::Large);
    DrawKnobStrip(skin, SkinSmallKnobFrames, KnobLook::Small);
    DrawKnobStrip(skin, SkinAltKnobFrames, KnobLook::Trim);
}

Canvas DrawSkin()
{
    Canvas skin(kSkinWidth, kSkinHeight, Rgb{24, 25, 28});
    DrawStripParts(skin);
    DrawPanelParts(skin);
    DrawEditorParts(skin);
    DrawPopupParts(skin);
    DrawKnobParts(skin);
    return skin;
}
