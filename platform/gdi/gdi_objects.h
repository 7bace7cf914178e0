#pragma once
// The objects behind the drawing layer's handles and the table that checks
// those handles. A handle value carries the object's kind, its slot and the
// slot's generation, so a deleted or forged handle is found out and the call
// fails instead of touching freed memory. The table is shared by all threads
// of the process; objects are held by shared pointers, so a call that found an
// object keeps it alive until it returns even if another thread deletes it.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

#include <atomic>
#include <memory>
#include <vector>

enum class GdiKind : BYTE { Dc = 1, Bitmap, Pen, Brush, Font, Palette, Region };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;
    HGDIOBJ handle = nullptr; // set once when registered
    // How many DC states (current or saved) hold this object; a held object
    // cannot be deleted.
    std::atomic<int> useCount{0};
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    std::unique_ptr<Surface> surface;
    // The memory DC it is selected into (one at most), 0 when free.
    std::atomic<std::uintptr_t> ownerDc{0};
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // For a pattern brush: a copy of the bitmap taken when the brush was made.
    std::shared_ptr<const Surface> pattern;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONTW logFont;
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(GdiKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(GdiKind::Region) {}
    Region region;
};

// A counted hold on an object by a DC state: copying the state holds again.
template <class T> class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(std::shared_ptr<T> obj) : obj_(std::move(obj)) { Hold(); }
    ObjectRef(const ObjectRef& other) : obj_(other.obj_) { Hold(); }
    ObjectRef& operator=(const ObjectRef& other)
    {
        if (this != &other) {
            Release();
            obj_ = other.obj_;
            Hold();
        }
        return *this;
    }
    ~ObjectRef() { Release(); }
    T* get() const { return obj_.get(); }
    T* operator->() const { return obj_.get(); }
    explicit operator bool() const { return obj_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return obj_; }

  private:
    void Hold()
    {
        if (obj_) ++obj_->useCount;
    }
    void Release()
    {
        if (obj_) --obj_->useCount;
        obj_.reset();
    }
    std::shared_ptr<T> obj_;
};

// Registers an object and returns its new handle (null when the table is full).
HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> obj);
// The object a handle names, when it is alive and of the kind asked for.
std::shared_ptr<GdiObject> FindGdiObject(HGDIOBJ h);
template <class T> std::shared_ptr<T> FindGdi(HGDIOBJ h, GdiKind kind)
{
    auto obj = FindGdiObject(h);
    if (!obj || obj->kind != kind) return nullptr;
    return std::static_pointer_cast<T>(obj);
}
// Takes the handle out of the table; the object lives on while calls hold it.
std::shared_ptr<GdiObject> UnregisterGdiObject(HGDIOBJ h);
// The handle of a registered object (null when it has none).
inline HGDIOBJ HandleOfGdiObject(const GdiObject* obj)
{
    return obj ? obj->handle : nullptr;
}

inline std::shared_ptr<BitmapObject> FindBitmap(HGDIOBJ h)
{
    return FindGdi<BitmapObject>(h, GdiKind::Bitmap);
}
inline std::shared_ptr<PenObject> FindPen(HGDIOBJ h)
{
    return FindGdi<PenObject>(h, GdiKind::Pen);
}
inline std::shared_ptr<BrushObject> FindBrush(HGDIOBJ h)
{
    return FindGdi<BrushObject>(h, GdiKind::Brush);
}
inline std::shared_ptr<FontObject> FindFont(HGDIOBJ h)
{
    return FindGdi<FontObject>(h, GdiKind::Font);
}
inline std::shared_ptr<PaletteObject> FindPalette(HGDIOBJ h)
{
    return FindGdi<PaletteObject>(h, GdiKind::Palette);
}
inline std::shared_ptr<RegionObject> FindRegion(HGDIOBJ h)
{
    return FindGdi<RegionObject>(h, GdiKind::Region);
}

// The stock objects, made once per process.
HGDIOBJ StockObject(int index);
// The 1x1 monochrome bitmap every new memory DC starts with.
HBITMAP StockBitmap();
