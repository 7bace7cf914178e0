// Image lists as a process-wide table of lists, each a vector of icons of
// one size. Bitmap strips are cut into cx-wide slices with their masks;
// drawing is the icon drawing of the window layer.
#include "platform/win/controls/image_list.h"

#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// Image lists live in a process-wide table keyed by handle values that are counted, not allocated,
// and each list is a vector of icons all at the list's cx x cy size. Each entry point looks its
// handle up under the table mutex and then works on the list without the lock. Added icons are
// redrawn stretched to the list size and rebuilt as new icons. Bitmap strips are cut into cx-wide
// slices, each paired with the matching slice of the mask or with an all-opaque mask. The list
// owns every icon it holds and destroys it on replacement, removal or destruction, while GetIcon
// hands out a new icon that the caller owns.
struct ImageListHandle {}; // never dereferenced: handles are keys of the table

namespace {

// One list holds its image size, the creation flags (only ILC_MASK is read, by ImageList_Add) and
// its icons in index order.
struct ImageListObject {
    int cx = 0, cy = 0;
    UINT flags = 0;
    std::vector<HICON> images;

    // Destroying the object destroys every icon, so erasing a table entry releases all of that
    // list's images.
    ~ImageListObject()
    {
        for (HICON icon : images)
            DestroyIcon(icon);
    }
};

struct Table {
    std::mutex mutex;
    std::unordered_map<HIMAGELIST, std::unique_ptr<ImageListObject>> lists;
    // The counter only grows, by 0x10 per created list, so a destroyed list's handle is not minted
    // again and Find answers nullptr for it.
    std::uintptr_t next = 0x1000;
};

Table& Lists()
{
    // A function-local static is built on first use, whatever order other statics are initialised
    // in.
    static Table table;
    return table;
}

// The list behind a handle; nullptr for a bad one. Image lists are used by
// the thread that draws with them, so the object is not locked after lookup.
ImageListObject* Find(HIMAGELIST list)
{
    auto& t = Lists();
    std::lock_guard lock(t.mutex);
    auto it = t.lists.find(list);
    return it == t.lists.end() ? nullptr : it->second.get();
}

// A copy of cx x cy pixels at (x, 0) of `source`; monochrome for masks.
HBITMAP Slice(HBITMAP source, int x, int cx, int cy, bool mono)
{
    HDC screen = GetDC(nullptr);
    // Masks get a 1-bit bitmap and colour slices take the screen's format.
    HBITMAP slice = mono ? CreateBitmap(cx, cy, 1, 1, nullptr) : CreateCompatibleBitmap(screen, cx, cy);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldTo = SelectObject(to, slice);
    if (source) {
        HGDIOBJ oldFrom = SelectObject(from, source);
        // This copies columns x to x+cx-1 of rows 0 to cy-1; for example, x = 32 with cx = 16
        // copies columns 32 to 47.
        BitBlt(to, 0, 0, cx, cy, from, x, 0, SRCCOPY);
        SelectObject(from, oldFrom);
    } else {
        // No mask: every pixel opaque.
        RECT all{0, 0, cx, cy};
        FillRect(to, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    return slice;
}

bool Valid(const ImageListObject& l, int index)
{
    return index >= 0 && index < static_cast<int>(l.images.size());
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int)
{
    if (cx <= 0 || cy <= 0 || cx > 256 || cy > 256) return nullptr;
    auto object = std::make_unique<ImageListObject>();
    object->cx = cx;
    object->cy = cy;
    object->flags = flags;
    // The reservation is only a hint and is capped at 1024 entries, so a huge `initial` value does
    // not allocate a huge vector.
    if (initial > 0) object->images.reserve(static_cast<std::size_t>(std::min(initial, 1024)));
    auto& t = Lists();
    std::lock_guard lock(t.mutex);
    auto handle = reinterpret_cast<HIMAGELIST>(t.next);
    t.next += 0x10;
    t.lists.emplace(handle, std::move(object));
    return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    std::unique_ptr<ImageListObject> gone;
    {
        auto& t = Lists();
        std::lock_guard lock(t.mutex);
        auto it = t.lists.find(list);
        if (it == t.lists.end()) return FALSE;
        gone = std::move(it->second);
        t.lists.erase(it);
    }
    return TRUE; // the icons go with `gone`, outside the lock
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    ImageListObject* l = Find(list);
    return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    ImageListObject* l = Find(list);
    if (!l || !cx || !cy) return FALSE;
    *cx = l->cx;
    *cy = l->cy;
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    ImageListObject* l = Find(list);
    if (!l || (index != -1 && !Valid(*l, index))) return -1;
    ICONINFO info{};
    // GetIconInfo hands back bitmaps that this function must delete, which happens after the copy
    // is built.
    if (!GetIconInfo(icon, &info)) return -1;
    // The icon at the list's size: drawn stretched into slices of that size.
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateCompatibleBitmap(screen, l->cx, l->cy);
    HBITMAP mask = CreateBitmap(l->cx, l->cy, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAP size{};
    // The source size is read from the colour bitmap and is used for the mask stretch as well.
    GetObjectW(info.hbmColor, sizeof size, &size);
    HDC from = CreateCompatibleDC(dc);
    HGDIOBJ oldDc = SelectObject(dc, color);
    HGDIOBJ oldFrom = SelectObject(from, info.hbmColor);
    StretchBlt(dc, 0, 0, l->cx, l->cy, from, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    // The same memory DC is reused to stretch the mask into the 1-bit bitmap.
    SelectObject(dc, mask);
    SelectObject(from, info.hbmMask);
    StretchBlt(dc, 0, 0, l->cx, l->cy, from, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(dc, oldDc);
    DeleteDC(from);
    DeleteDC(dc);
    ICONINFO made{TRUE, 0, 0, mask, color};
    HICON copy = CreateIconIndirect(&made);
    // The icon holds its own copies of the bitmaps, so the temporaries are deleted whether or not
    // it was created.
    DeleteObject(color);
    DeleteObject(mask);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (!copy) return -1;
    if (index == -1) {
        l->images.push_back(copy);
        return static_cast<int>(l->images.size()) - 1;
    }
    // The old icon is destroyed before its slot is overwritten.
    DestroyIcon(l->images[static_cast<std::size_t>(index)]);
    l->images[static_cast<std::size_t>(index)] = copy;
    return index;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon)
{
    return ImageList_ReplaceIcon(list, -1, icon);
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    ImageListObject* l = Find(list);
    BITMAP size{};
    if (!l || !GetObjectW(image, sizeof size, &size) || size.bmWidth < l->cx || size.bmHeight < l->cy)
        return -1;
    int first = static_cast<int>(l->images.size());
    // Only whole slices are taken. For example, a 50-wide strip with cx = 16 gives images at x =
    // 0, 16 and 32, and the last 2 columns are ignored.
    for (int x = 0; x + l->cx <= size.bmWidth; x += l->cx) {
        HBITMAP color = Slice(image, x, l->cx, l->cy, false);
        // The mask strip is used only when the list was created with ILC_MASK; otherwise each
        // image is fully opaque.
        HBITMAP bits = Slice((l->flags & ILC_MASK) ? mask : nullptr, x, l->cx, l->cy, true);
        ICONINFO made{TRUE, 0, 0, bits, color};
        HICON icon = CreateIconIndirect(&made);
        DeleteObject(color);
        DeleteObject(bits);
        // The loop stops at the first failure, and the images already appended stay in the list.
        if (!icon) break;
        l->images.push_back(icon);
    }
    // For example, a list that held 4 images answers 4, the index of the first slice.
    return static_cast<int>(l->images.size()) > first ? first : -1;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    ImageListObject* l = Find(list);
    if (!l || (index != -1 && !Valid(*l, index))) return FALSE;
    if (index == -1) {
        for (HICON icon : l->images)
            DestroyIcon(icon);
        l->images.clear();
        return TRUE;
    }
    DestroyIcon(l->images[static_cast<std::size_t>(index)]);
    // Erasing shifts every later image down by one index.
    l->images.erase(l->images.begin() + index);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT)
{
    ImageListObject* l = Find(list);
    if (!l || !Valid(*l, index)) return FALSE;
    // The style argument is ignored, and the image is drawn at the list's cx x cy.
    return DrawIconEx(hdc, x, y, l->images[static_cast<std::size_t>(index)], l->cx, l->cy, 0, nullptr, 0);
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT)
{
    ImageListObject* l = Find(list);
    if (!l || !Valid(*l, index)) return nullptr;
    ICONINFO info{};
    if (!GetIconInfo(l->images[static_cast<std::size_t>(index)], &info)) return nullptr;
    // The new icon is built from the stored icon's bitmaps, which are then deleted because the
    // copy keeps its own.
    HICON copy = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return copy;
}
