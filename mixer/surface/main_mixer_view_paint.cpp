// The main mixer view's background: every visible strip's background and
// the skin's separators and panel, painted into one back buffer and copied
// to the view in one piece, so nothing flickers.

#include "mixer/surface/main_mixer_view.h"

#include "controls/dib.h"
#include "controls/skin_drawing.h"
#include "platform/gdi/gdi.h"
#include "varimix/varimix_ids.h"

BOOL CMainMixerView::OnEraseBkgnd(HDC dc)
{
    RECT client;
    GetClientRect(&client);
    HDC memory = CreateCompatibleDC(dc);
    if (!memory || !backBuffer_) {
        if (memory) DeleteDC(memory);
        return CScrollView::OnEraseBkgnd(dc);
    }
    HGDIOBJ old = SelectObject(memory, backBuffer_);
    const CSurfaceLayout layout = state_.Layout();
    for (WORD type : {StripMonoAnalog, StripStereoDigital, StripUser}) {
        if (!layout.IsShown(type)) continue;
        const StripArray& strips = *ArrayOf(type);
        for (std::size_t i = 0; i < strips.size(); ++i) {
            const RECT place = layout.Strip(type, static_cast<int>(i));
            if (strips[i]) strips[i].as->PaintBackground(memory, place.left, place.top);
        }
    }
    for (auto [type, slot] : {std::pair{StripWave, &wave_}, std::pair{StripMidi, &midi_}}) {
        const RECT place = layout.Strip(type, 0);
        if (layout.IsShown(type) && *slot) slot->as->PaintBackground(memory, place.left, place.top);
    }
    for (const SkinCopy& copy : layout.Background(client.right))
        DrawSkinPart(memory, copy.srcX, copy.srcY, copy.width, copy.height, copy.destX, 0);
    if (const CDib* skin = GetSkinDib()) skin->RealizeInDC(dc, FALSE);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    return TRUE;
}
