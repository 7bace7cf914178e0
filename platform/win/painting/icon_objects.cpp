/*
 * Keeps process-wide icon and cursor objects in a mutex-guarded map keyed by each object's
 * address, which is also its handle. Resource loading picks an image from a group, packs its
 * colour and mask rows into DIBs and makes bitmaps of them, while CreateIconIndirect copies the
 * caller's bitmaps instead. Readers copy an object's facts out under the lock and draw or copy
 * bitmaps after releasing it. Destruction unlinks the entry under the lock but deletes the bitmaps
 * outside it, and shared objects stay in the table.
 */
#include "platform/win/painting/icon_objects.h"

#include "platform/gdi/gdi.h"
#include "platform/os/errors.h"
#include "platform/resources/byte_io.h"
#include "platform/win/input/cursor.h"
#include "platform/win/painting/resource_bitmaps.h"
#include "platform/win/painting/system_icons.h"
#include "platform/win/windows/system_metrics.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct IconFacts {
    // False for a cursor, whose hotspot comes from its image instead of the centre.
    bool icon = true;
    int width = 0, height = 0;
    WORD hotspotX = 0, hotspotY = 0;
    HBITMAP color = nullptr;
    HBITMAP mask = nullptr;
    bool shared = false; // a system icon, never destroyed
};

// Owns its bitmaps.
struct IconObject : IconFacts {
    IconObject() = default;
    IconObject(const IconObject&) = delete;
    IconObject& operator=(const IconObject&) = delete;
    ~IconObject()
    {
        if (color) DeleteObject(color);
        if (mask) DeleteObject(mask);
    }
};

struct IconObjects {
    std::mutex lock;
    // Each key is the object's own address, the same value handed out as its HICON or HCURSOR.
    std::map<const void*, std::unique_ptr<IconObject>> objects;
};

IconObjects& Icons()
{
    // Never deleted, so the table stays valid for callers running during static destruction.
    static auto* table = new IconObjects;
    return *table;
}

// A packed DIB of `rows` rows: the image's header with its own height, then
// the given colour table and rows.
std::vector<BYTE> ImageDib(const PackedDib& image, WORD bitCount, std::span<const BYTE> colors,
                           std::span<const BYTE> rows)
{
    // The header fields are written in order: size, width, height, one plane, bit count,
    // uncompressed, the rows' byte count as image size, two zero resolutions, the number of 4-byte
    // colour entries, and zero for important colours. The 8-byte monochrome table gives 2.
    ByteWriter w;
    w.U32(sizeof(DibInfoHeader));
    w.U32(static_cast<DWORD>(image.width));
    w.U32(static_cast<DWORD>(image.height));
    w.U16(1);
    w.U16(bitCount);
    w.U32(kDibRgb);
    w.U32(static_cast<DWORD>(rows.size()));
    w.U32(0);
    w.U32(0);
    w.U32(static_cast<DWORD>(colors.size() / 4));
    w.U32(0);
    w.Bytes(colors);
    w.Bytes(rows);
    return w.Take();
}

HICON Make(const IconImage& image, bool icon)
{
    auto object = std::make_unique<IconObject>();
    object->icon = icon;
    object->width = image.dib.width;
    object->height = image.dib.height;
    // Icons take the centre as hotspot, so a 32 x 32 icon gets (16, 16); cursors keep the image's
    // hotspot.
    object->hotspotX = icon ? static_cast<WORD>(image.dib.width / 2) : image.hotspotX;
    object->hotspotY = icon ? static_cast<WORD>(image.dib.height / 2) : image.hotspotY;
    std::vector<BYTE> color =
        ImageDib(image.dib, image.dib.header.biBitCount, image.dib.colors, image.dib.bits);
    // A two-entry colour table for the 1-bit mask: entry 0 black, entry 1 white.
    const BYTE monochrome[] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    std::vector<BYTE> mask = ImageDib(image.dib, 1, monochrome, image.dib.mask);
    object->color = CreateBitmapFromPackedDib(color.data(), color.size());
    object->mask = CreateBitmapFromPackedDib(mask.data(), mask.size());
    // On failure the object goes out of scope here, and its destructor deletes whichever bitmap
    // was made.
    if (!object->color || !object->mask) {
        resources_detail::SetResourceError(ERROR_RESOURCE_FAILED,
                                           "icon image could not be made into bitmaps");
        return nullptr;
    }
    auto& table = Icons();
    std::lock_guard<std::mutex> hold(table.lock);
    // The handle is the object's address, which stays fixed while the map's unique_ptr owns it.
    auto handle = reinterpret_cast<HICON>(object.get());
    table.objects[object.get()] = std::move(object);
    return handle;
}

HICON LoadSized(HINSTANCE module, UINT id, bool icon, int cx, int cy)
{
    auto group = icon ? LoadIconGroup(module, id) : LoadCursorGroup(module, id);
    if (!group) return nullptr;
    // Sizes of 0 or less become the standard icon or cursor size from the system metrics.
    if (cx <= 0) cx = GetSystemMetrics(icon ? SM_CXICON : SM_CXCURSOR);
    if (cy <= 0) cy = GetSystemMetrics(icon ? SM_CYICON : SM_CYCURSOR);
    UINT imageId = LookupIconIdFromGroup(*group, cx, cy);
    auto image = imageId ? LoadIconImage(module, imageId, !icon) : std::nullopt;
    // An image id of 0 means the group offered no image; only that case sets the resource error
    // here.
    if (!image) {
        if (!imageId) resources_detail::SetResourceError(ERROR_RESOURCE_FAILED, "icon group without images");
        return nullptr;
    }
    return Make(*image, icon);
}

BOOL Destroy(const void* handle)
{
    std::unique_ptr<IconObject> object;
    {
        auto& table = Icons();
        std::lock_guard<std::mutex> hold(table.lock);
        auto it = table.objects.find(handle);
        if (it == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Shared objects report success but stay in the table.
        if (it->second->shared) return TRUE;
        // Moved out so the destructor, which deletes the bitmaps, runs after the lock is released
        // when the function returns.
        object = std::move(it->second);
        table.objects.erase(it);
    }
    return TRUE;
}

// Copies out what drawing needs, so the table is not held while drawing.
bool Describe(HICON icon, IconFacts* out)
{
    auto& table = Icons();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.objects.find(icon);
    if (it == table.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    *out = *it->second;
    return true;
}

HBITMAP CopyBitmap(HBITMAP source, int width, int height)
{
    // Both bitmaps are selected into memory DCs for one SRCCOPY blit, and the old selections are
    // restored before the DCs are deleted so neither bitmap is left selected.
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HBITMAP copy = CreateCompatibleBitmap(nullptr, width, height);
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    return copy;
}

} // namespace

HICON LoadIcon(HINSTANCE module, UINT id)
{
    HICON icon = LoadSized(module, id, true, 0, 0);
    // Only a module-less load falls back to the system icon.
    if (!icon && !module) icon = win_detail::SystemIcon(id);
    return icon;
}

HICON CreateIconIndirect(const ICONINFO* info)
{
    BITMAP color{}, mask{};
    if (!info || !info->hbmColor || !info->hbmMask || !GetObjectW(info->hbmColor, sizeof color, &color) ||
        !GetObjectW(info->hbmMask, sizeof mask, &mask) || color.bmWidth != mask.bmWidth ||
        color.bmHeight != mask.bmHeight) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_unique<IconObject>();
    object->icon = info->fIcon != FALSE;
    object->width = color.bmWidth;
    object->height = color.bmHeight;
    object->hotspotX = static_cast<WORD>(object->icon ? color.bmWidth / 2 : info->xHotspot);
    object->hotspotY = static_cast<WORD>(object->icon ? color.bmHeight / 2 : info->yHotspot);
    object->color = CopyBitmap(info->hbmColor, color.bmWidth, color.bmHeight);
    // The mask is always made as a 1-bit bitmap and filled by a blit, so a caller's colour mask is
    // reduced to monochrome.
    object->mask = CreateBitmap(mask.bmWidth, mask.bmHeight, 1, 1, nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = SelectObject(from, info->hbmMask);
    HGDIOBJ oldTo = SelectObject(to, object->mask);
    BitBlt(to, 0, 0, mask.bmWidth, mask.bmHeight, from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    auto& table = Icons();
    std::lock_guard<std::mutex> hold(table.lock);
    auto handle = reinterpret_cast<HICON>(object.get());
    table.objects[object.get()] = std::move(object);
    return handle;
}

namespace win_detail {

void MarkIconShared(HICON icon)
{
    auto& table = Icons();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.objects.find(icon);
    if (it != table.objects.end()) it->second->shared = true;
}

} // namespace win_detail

HCURSOR LoadCursor(HINSTANCE module, UINT id)
{
    HCURSOR cursor = LoadSized(module, id, false, 0, 0);
    if (!cursor && !module) cursor = win_detail::SystemCursor(id);
    return cursor;
}

// The last argument is ignored; bitmaps go to LoadBitmap, icons and cursors to LoadSized with the
// given size.
void* LoadImage(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT)
{
    switch (type) {
    case IMAGE_BITMAP:
        return LoadBitmap(module, id);
    case IMAGE_ICON:
        return LoadSized(module, id, true, cx, cy);
    case IMAGE_CURSOR:
        return LoadSized(module, id, false, cx, cy);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL DestroyIcon(HICON icon)
{
    return Destroy(icon);
}

BOOL DestroyCursor(HCURSOR cursor)
{
    return Destroy(cursor);
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    IconFacts facts;
    if (!info || !Describe(icon, &facts)) return FALSE;
    info->fIcon = facts.icon ? TRUE : FALSE;
    info->xHotspot = facts.hotspotX;
    info->yHotspot = facts.hotspotY;
    // The copies are made after Describe has released the lock, from the bitmap handles it copied
    // out.
    info->hbmColor = CopyBitmap(facts.color, facts.width, facts.height);
    info->hbmMask = CopyBitmap(facts.mask, facts.width, facts.height);
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT)
{
    IconFacts facts;
    if (!Describe(icon, &facts)) return FALSE;
    const int w = facts.width, h = facts.height;
    // Sizes of 0 or less draw at the icon's own size; otherwise both blits stretch w x h to cx x
    // cy, so a 16 x 16 icon with cx 32 is drawn doubled.
    if (cx <= 0) cx = w;
    if (cy <= 0) cy = h;
    HDC source = CreateCompatibleDC(hdc);
    if (!source) return FALSE;
    HGDIOBJ old = SelectObject(source, facts.mask);
    BOOL ok = StretchBlt(hdc, x, y, cx, cy, source, 0, 0, w, h, SRCAND);
    SelectObject(source, facts.color);
    // The colour blit runs only when the mask blit succeeded.
    ok = ok && StretchBlt(hdc, x, y, cx, cy, source, 0, 0, w, h, SRCINVERT);
    SelectObject(source, old);
    DeleteDC(source);
    return ok;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, 0);
}
