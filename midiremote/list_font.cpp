/*
 * Gives a combo box the font FittingFont chooses for its entry texts and the width its text is
 * laid out in. The entries are read back from the list and the width from the combo's text area.
 * The device context is released before the chosen font is set.
 */
#include "midiremote/list_font.h"

#include "platform/gdi/fitting_font.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/window.h"
#include "platform/win/painting/paint.h"

#include <string>
#include <vector>

namespace {

// The width the field lays an entry's text out in: a drop-down combo's
// edit's formatting rectangle, else the field's text box.
int TextRoom(HWND combo)
{
    COMBOBOXINFO info{};
    // A failed query gives 0, which makes FitListFont leave the font alone.
    if (!::SendMessage(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info))) return 0;
    RECT room = info.rcItem;
    // When the combo has an edit child, that edit's formatting rectangle replaces the item
    // rectangle as the measure.
    if (info.hwndItem) ::SendMessage(info.hwndItem, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    return static_cast<int>(room.right - room.left);
}

std::vector<std::string> Entries(HWND combo)
{
    std::vector<std::string> entries;
    const LRESULT count = ::SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
        const LRESULT length = ::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
        if (length < 0) continue;
        // One extra char holds the terminating null that CB_GETLBTEXT writes; the resize drops it
        // again.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        entries.push_back(std::move(text));
    }
    return entries;
}

} // namespace

void FitListFont(HWND combo)
{
    const std::vector<std::string> entries = Entries(combo);
    const int room = TextRoom(combo);
    if (entries.empty() || room <= 0) return;
    const HFONT font = reinterpret_cast<HFONT>(::SendMessage(combo, WM_GETFONT, 0, 0));
    HDC dc = GetDC(combo);
    if (!dc) return;
    const HFONT fitting = FittingFont(dc, font, entries, room);
    ReleaseDC(combo, dc);
    // The font is sent only when it changes, with redraw requested, so a current font that already
    // fits causes no repaint.
    if (fitting != font) ::SendMessage(combo, WM_SETFONT, reinterpret_cast<WPARAM>(fitting), TRUE);
}
