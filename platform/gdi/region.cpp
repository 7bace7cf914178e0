/*
 * Keeps an area as a list of rectangles and implements the set operations on it: intersection,
 * subtraction, union, exclusive or and translation. Union and exclusive or are both built on
 * Subtract, and Equals is too, so Subtract is the core routine. Starting from the single rectangle
 * that Set stores, each operation only adds pieces that lie outside the others, so the list stays
 * disjoint. The rectangles are never merged. The same area can therefore be stored as different
 * lists, which is why Equals compares areas rather than lists.
 */
#include "platform/gdi/region.h"

#include "platform/gdi/gdi_types.h"

#include <algorithm>

void Region::Set(const RECT& r)
{
    rects_.clear();
    // An empty rectangle stores nothing, so Empty() is true exactly when the region has no area.
    if (!IsRectEmpty(&r)) rects_.push_back(r);
}

RECT Region::Bounds() const
{
    // Starts from an all-zero rectangle, which UnionRect treats as empty. An empty region
    // therefore reports {0,0,0,0}.
    RECT b{};
    for (const RECT& r : rects_)
        UnionRect(&b, &b, &r);
    return b;
}

bool Region::Contains(POINT pt) const
{
    // PtInRect excludes the right and bottom edges. The point (10,5) is outside {0,0,10,10}.
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) { return PtInRect(&r, pt); });
}

bool Region::Equals(const Region& other) const
{
    // Equal areas: nothing of either lies outside the other.
    Region a = *this;
    a.Subtract(other);
    Region b = other;
    b.Subtract(*this);
    // The rectangle lists cannot be compared directly, because one area can be split in several
    // ways. Each subtraction works on a copy, so neither region is changed.
    return a.Empty() && b.Empty();
}

void Region::Offset(LONG dx, LONG dy)
{
    for (RECT& r : rects_)
        OffsetRect(&r, dx, dy);
}

void Region::Intersect(const RECT& clip)
{
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        RECT i;
        // IntersectRect returns false for an empty overlap, so pieces with no area are dropped
        // rather than stored.
        if (IntersectRect(&i, &r, &clip)) out.push_back(i);
    }
    rects_ = std::move(out);
}

void Region::Intersect(const Region& other)
{
    std::vector<RECT> out;
    for (const RECT& a : rects_)
        for (const RECT& b : other.rects_) {
            RECT i;
            // Every pair is tested, so m and n rectangles can give up to m*n pieces. The pieces
            // stay disjoint because each input list is disjoint.
            if (IntersectRect(&i, &a, &b)) out.push_back(i);
        }
    rects_ = std::move(out);
}

void Region::Subtract(const RECT& cut)
{
    // An empty cut removes nothing, so the list is left as it is.
    if (IsRectEmpty(&cut)) return;
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        RECT i;
        if (!IntersectRect(&i, &r, &cut)) {
            out.push_back(r);
            continue;
        }
        // What is left of r around the cut: the bands above and below, then
        // the pieces left and right of the cut within its rows.
        if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        // Example: r {0,0,10,10} and cut {3,4,6,20} give i {3,4,6,10}. That leaves the band
        // {0,0,10,4} above and nothing below, then {0,4,3,10} on the left and {6,4,10,10} on the
        // right.
        if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    rects_ = std::move(out);
}

void Region::Subtract(const Region& other)
{
    // Cutting one rectangle at a time gives the same area whatever the order.
    for (const RECT& r : other.rects_)
        Subtract(r);
}

void Region::Unite(const Region& other)
{
    Region added = other;
    // Only the part of other that this region does not already cover is appended, so the combined
    // list stays disjoint.
    added.Subtract(*this);
    rects_.insert(rects_.end(), added.rects_.begin(), added.rects_.end());
}

void Region::Xor(const Region& other)
{
    Region onlyOther = other;
    // This must be computed before the Subtract below changes this region. Otherwise it would
    // subtract the region that has already been reduced.
    onlyOther.Subtract(*this);
    Subtract(other);
    rects_.insert(rects_.end(), onlyOther.rects_.begin(), onlyOther.rects_.end());
}

int Region::Complexity() const
{
    // The result follows the number of stored pieces. An area that happens to be split into two
    // rectangles reports COMPLEXREGION even if its outline is a rectangle.
    if (rects_.empty()) return NULLREGION;
    return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
