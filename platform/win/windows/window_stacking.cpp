// The stacking order of top-level windows: topmost windows above the others,
// and every owned window above its owner. A window brought forward takes the
// windows it owns along, so that a dialog, an editor or a list a window owns
// never ends up behind it.

#include "platform/win/windows/ui_internal.h"

#include <algorithm>
#include <iterator>

namespace win_detail {
namespace {

// Owner chains are short; the bound only guards against a broken one.
constexpr int kMaxOwnerDepth = 64;

// A window stands among the topmost ones when it or any of its owners is
// topmost: what a topmost window owns must not sink below it.
bool InTopBandLocked(WindowSystem& sys, HWND hwnd)
{
    for (int depth = 0; hwnd && depth < kMaxOwnerDepth; ++depth) {
        auto w = sys.FindLocked(hwnd);
        if (!w) return false;
        if (w->exStyle & WS_EX_TOPMOST) return true;
        hwnd = w->owner;
    }
    return false;
}

// Whether `owner` owns `hwnd`, directly or through windows it owns.
bool OwnsLocked(WindowSystem& sys, HWND owner, HWND hwnd)
{
    auto w = sys.FindLocked(hwnd);
    for (int depth = 0; w && w->owner && depth < kMaxOwnerDepth; ++depth) {
        if (w->owner == owner) return true;
        w = sys.FindLocked(w->owner);
    }
    return false;
}

std::ptrdiff_t IndexOf(const std::vector<HWND>& z, HWND hwnd)
{
    return std::distance(z.begin(), std::find(z.begin(), z.end(), hwnd));
}

} // namespace

void PlaceInZOrderLocked(WindowSystem& sys, Window& w, HWND insertAfter)
{
    auto& z = sys.desktop().zOrder;
    std::erase(z, w.hwnd);
    auto inTopBand = [&](HWND h) { return InTopBandLocked(sys, h); };
    // The band of windows this one may stand among.
    const std::ptrdiff_t bandEnd = std::find_if_not(z.begin(), z.end(), inTopBand) - z.begin();
    const bool top = inTopBand(w.hwnd);
    const std::ptrdiff_t begin = top ? 0 : bandEnd, end = top ? bandEnd : std::ssize(z);
    std::ptrdiff_t at = begin;
    if (insertAfter == HWND_BOTTOM) {
        at = end;
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        const auto after = std::find(z.begin() + begin, z.begin() + end, insertAfter);
        if (after != z.begin() + end) at = after - z.begin() + 1;
    }
    // Never below its owner: at most right above it.
    if (w.owner)
        if (const auto owner = IndexOf(z, w.owner); owner < std::ssize(z)) at = std::min(at, owner);
    z.insert(z.begin() + at, w.hwnd);
    // The windows it owns that now lie below it come up right above it, in
    // the order they had among themselves.
    std::vector<HWND> lifted;
    for (auto it = z.begin() + at + 1; it != z.end();) {
        // (A topmost window it owns keeps to the topmost band.)
        if (OwnsLocked(sys, w.hwnd, *it) && (top || !inTopBand(*it))) {
            lifted.push_back(*it);
            it = z.erase(it);
        } else {
            ++it;
        }
    }
    z.insert(z.begin() + at, lifted.begin(), lifted.end());
}

} // namespace win_detail
