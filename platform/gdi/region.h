#pragma once
// An area of the plane as a set of non-overlapping rectangles: the shape
// behind HRGN and behind every clip. The drawing code walks the rectangles,
// so a clip made of a few rectangles costs a few passes.

#include "platform/base/geometry.h"

#include <vector>

class Region {
  public:
    Region() = default;
    explicit Region(const RECT& r) { Set(r); }

    void Set(const RECT& r);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    const std::vector<RECT>& Rects() const { return rects_; }
    RECT Bounds() const;
    bool Contains(POINT pt) const;
    bool Equals(const Region& other) const;

    void Offset(LONG dx, LONG dy);
    void Intersect(const RECT& r);
    void Intersect(const Region& other);
    void Subtract(const RECT& r);
    void Subtract(const Region& other);
    void Unite(const Region& other);
    void Xor(const Region& other);

    // NULLREGION, SIMPLEREGION or COMPLEXREGION, as the region functions report.
    int Complexity() const;

  private:
    std::vector<RECT> rects_;
};
