// The standard icons, drawn at the standard icon size: the application's
// window, the error's red disc with a cross, the question's and the
// information's blue discs with "?" and "i", and the warning's yellow
// triangle with "!". Each is a colour image on black with a mask whose set
// bits leave the background showing.
#include "platform/win/painting/system_icons.h"

#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/win/windows/system_metrics.h"

#include <array>
#include <mutex>

namespace win_detail {
namespace {

enum class Shape { Window, Disc, Triangle };

struct IconLook {
    UINT id;
    Shape shape;
    COLORREF fill;
    COLORREF ink;
    const char* glyph; // drawn in the middle; nullptr for the cross of the error
};

// SystemIcon matches ids against this table, and its cache has one slot per entry in the same
// order; each id appears only once.
constexpr IconLook kLooks[] = {
    {IDI_APPLICATION, Shape::Window, RGB(255, 255, 255), RGB(0, 0, 128), ""},
    {IDI_ERROR, Shape::Disc, RGB(210, 30, 30), RGB(255, 255, 255), nullptr},
    {IDI_QUESTION, Shape::Disc, RGB(30, 90, 200), RGB(255, 255, 255), "?"},
    {IDI_WARNING, Shape::Triangle, RGB(250, 210, 40), RGB(0, 0, 0), "!"},
    {IDI_INFORMATION, Shape::Disc, RGB(30, 90, 200), RGB(255, 255, 255), "i"},
};

// Draws the outline of the shape filled with `fill`, framed with `frame`.
void DrawShape(HDC hdc, Shape shape, int size, COLORREF fill, COLORREF frame)
{
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, frame);
    // The previous brush and pen are put back before the new ones are deleted, since a GDI object
    // must not be deleted while it is selected into a DC.
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    switch (shape) {
    case Shape::Window:
        Rectangle(hdc, 1, 3, size - 1, size - 3);
        break;
    case Shape::Disc:
        Ellipse(hdc, 1, 1, size - 1, size - 1);
        break;
    case Shape::Triangle: {
        // The apex sits at the top middle and the base along the bottom; for size 32 the corners
        // are (16,1), (30,29) and (1,29).
        const POINT corners[] = {{size / 2, 1}, {size - 2, size - 3}, {1, size - 3}};
        Polygon(hdc, corners, 3);
        break;
    }
    }
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void DrawMark(HDC hdc, const IconLook& look, int size)
{
    // The application's window gets a title bar in the ink colour instead of a glyph, one pixel
    // inside the frame, so its empty glyph string is never drawn.
    if (look.shape == Shape::Window) {
        RECT title{2, 4, size - 2, 9};
        HBRUSH bar = CreateSolidBrush(look.ink);
        FillRect(hdc, &title, bar);
        DeleteObject(bar);
        return;
    }
    if (!look.glyph) {
        HPEN pen = CreatePen(PS_SOLID, 4, look.ink);
        HGDIOBJ old = SelectObject(hdc, pen);
        // The cross runs between 30% and 70% of the size; for size 32, a is 9 and b is 23.
        const int a = size * 3 / 10, b = size - a;
        MoveToEx(hdc, a, a, nullptr);
        LineTo(hdc, b, b);
        MoveToEx(hdc, b, a, nullptr);
        LineTo(hdc, a, b);
        SelectObject(hdc, old);
        DeleteObject(pen);
        return;
    }
    // A negative height asks for the character height in pixels, here two thirds of the icon: 21
    // for size 32.
    HFONT font = CreateFontW(-size * 2 / 3, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             W("Arial").c_str());
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, look.ink);
    // The triangle's box is pushed down by an eighth of the size (4 for size 32), so the '!' sits
    // in the wider lower part.
    RECT box{0, look.shape == Shape::Triangle ? size / 8 : 0, size, size};
    DrawText(hdc, look.glyph, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old);
    DeleteObject(font);
}

HICON Draw(const IconLook& look)
{
    const int size = GetSystemMetrics(SM_CXICON);
    HBITMAP color = CreateBitmap(size, size, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    HDC hdc = CreateCompatibleDC(nullptr);
    RECT all{0, 0, size, size};
    // The mask is drawn first. It is filled white everywhere, which sets the bits so the
    // background shows, and then the shape is drawn in black, which clears the bits the icon
    // covers.
    HGDIOBJ old = SelectObject(hdc, mask);
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawShape(hdc, look.shape, size, RGB(0, 0, 0), RGB(0, 0, 0));
    SelectObject(hdc, color);
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawShape(hdc, look.shape, size, look.fill, RGB(64, 64, 64));
    DrawMark(hdc, look, size);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    ICONINFO info{};
    info.hbmColor = color;
    info.hbmMask = mask;
    return MakeSharedIcon(info);
}

} // namespace

HICON MakeSharedIcon(ICONINFO info)
{
    // The bitmaps are deleted whether or not the icon was made. Marking the icon shared keeps
    // DestroyIcon from removing a handle that SystemIcon keeps cached.
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (icon) MarkIconShared(icon);
    return icon;
}

HICON SystemIcon(UINT id)
{
    // Each icon is drawn on its first request and kept for the life of the process. The mutex
    // covers both the lookup and the drawing, so concurrent first calls draw the icon only once.
    static std::mutex lock;
    static std::array<HICON, std::size(kLooks)> made{};
    std::lock_guard hold(lock);
    for (std::size_t i = 0; i < std::size(kLooks); ++i) {
        if (kLooks[i].id != id) continue;
        if (!made[i]) made[i] = Draw(kLooks[i]);
        return made[i];
    }
    return nullptr;
}

} // namespace win_detail
