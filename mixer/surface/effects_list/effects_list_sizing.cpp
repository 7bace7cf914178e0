/*
 * Clamps a proposed WM_SIZING rectangle in place, choosing the rule by the dragged edge. It reads
 * no window and needs only the current rectangle and the two limits.
 */
#include "mixer/surface/effects_list/effects_list_sizing.h"

#include "platform/win/core/window_types.h"

BOOL LimitEffectsListSizing(WPARAM edge, RECT* proposed, const RECT& current, int maxWidth, int maxHeight)
{
    // A null rectangle is left to the default sizing.
    if (!proposed) return FALSE;
    RECT& rect = *proposed;
    BOOL limited = FALSE;
    // Keeps the left edge and pulls the right edge in; e.g. left 100, maxWidth 90 and right 250
    // give right 190.
    auto limitWidth = [&] {
        if (rect.right - rect.left > maxWidth) {
            rect.right = rect.left + maxWidth;
            limited = TRUE;
        }
    };
    switch (edge) {
    case WMSZ_BOTTOM:
    case WMSZ_BOTTOMRIGHT:
        if (rect.bottom - rect.top > maxHeight) {
            rect.bottom = rect.top + maxHeight;
            limited = TRUE;
        }
        limitWidth();
        break;
    case WMSZ_RIGHT:
        limitWidth();
        break;
    case WMSZ_LEFT:
    case WMSZ_TOP:
    case WMSZ_TOPLEFT:
    case WMSZ_TOPRIGHT:
        // The proposed rectangle is ignored: the window snaps to its full size at its current
        // top-left corner, e.g. current (100, 100) with limits 90 x 300 gives (100, 100, 190,
        // 400).
        rect = RECT{current.left, current.top, current.left + maxWidth, current.top + maxHeight};
        limited = TRUE;
        break;
    case WMSZ_BOTTOMLEFT:
        rect.left = current.left;
        // The height is forced to maxHeight even when the proposal is shorter, so this case always
        // reports TRUE, and the right edge stays as proposed.
        rect.bottom = rect.top + maxHeight;
        limited = TRUE;
        break;
    // Any other edge value leaves the rectangle alone and returns FALSE.
    default:
        break;
    }
    return limited;
}
