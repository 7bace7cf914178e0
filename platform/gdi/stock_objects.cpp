// The stock objects and the system colours of the classic look.
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

#include <array>
#include <mutex>

namespace {

// System colour indices run from 0 to kSysColorCount-1. GetSysColor and GetSysColorBrush reject
// anything outside that range.
constexpr int kSysColorCount = 25;

// The classic grey scheme.
constexpr COLORREF kSysColors[kSysColorCount] = {
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3D dark shadow
    RGB(223, 223, 223), // 3D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
};

// The twenty static colours of the default palette.
constexpr COLORREF kDefaultPalette[20] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
    RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
    RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};

struct StockSet {
    // Slots are indexed by the stock object constants up to DEFAULT_GUI_FONT. Slots that Stock()
    // does not fill stay null, so StockObject returns null for them.
    std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> objects{};
    std::array<HBRUSH, kSysColorCount> sysBrushes{};
    HBITMAP bitmap = nullptr;
};

template <class T> HGDIOBJ RegisterStock(std::shared_ptr<T> obj)
{
    obj->stock = true;
    return RegisterGdiObject(std::move(obj));
}

HGDIOBJ StockBrush(UINT style, COLORREF color)
{
    auto b = std::make_shared<BrushObject>();
    b->style = style;
    b->color = color;
    return RegisterStock(b);
}

HGDIOBJ StockPen(int style, COLORREF color)
{
    auto p = std::make_shared<PenObject>();
    p->style = style;
    p->color = color;
    return RegisterStock(p);
}

HGDIOBJ StockFont(const char* face, LONG height, BYTE pitchAndFamily, LONG weight)
{
    auto f = std::make_shared<FontObject>();
    f->logFont.lfHeight = height;
    f->logFont.lfWeight = weight;
    f->logFont.lfPitchAndFamily = pitchAndFamily;
    WideCopy(f->logFont.lfFaceName, W(face));
    return RegisterStock(f);
}

const StockSet& Stock()
{
    // Built once, on the first call to Stock(). Function-local static initialisation is done once
    // even with concurrent callers. The set is never deleted, so the returned reference and its
    // handles stay valid for the rest of the program.
    static const StockSet* set = [] {
        auto* s = new StockSet();
        s->objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
        s->objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
        s->objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
        s->objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
        s->objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
        s->objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
        s->objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
        s->objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
        s->objects[NULL_PEN] = StockPen(PS_NULL, 0);
        s->objects[OEM_FIXED_FONT] = StockFont("Terminal", 12, FIXED_PITCH | FF_MODERN, FW_NORMAL);
        s->objects[ANSI_FIXED_FONT] = StockFont("Courier", 13, FIXED_PITCH | FF_MODERN, FW_NORMAL);
        s->objects[ANSI_VAR_FONT] = StockFont("MS Sans Serif", 13, VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
        s->objects[SYSTEM_FONT] = StockFont("System", 16, VARIABLE_PITCH | FF_SWISS, FW_BOLD);
        s->objects[DEVICE_DEFAULT_FONT] = StockFont("System", 16, VARIABLE_PITCH | FF_SWISS, FW_BOLD);
        s->objects[SYSTEM_FIXED_FONT] = StockFont("Fixedsys", 15, FIXED_PITCH | FF_MODERN, FW_NORMAL);
        // In LOGFONT, a negative height gives the character height rather than the cell height.
        s->objects[DEFAULT_GUI_FONT] = StockFont("MS Shell Dlg", -11, VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
        auto pal = std::make_shared<PaletteObject>();
        for (COLORREF c : kDefaultPalette)
            pal->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
        s->objects[DEFAULT_PALETTE] = RegisterStock(pal);
        for (int i = 0; i < kSysColorCount; ++i)
            s->sysBrushes[i] = static_cast<HBRUSH>(StockBrush(BS_SOLID, kSysColors[i]));
        auto bitmap = std::make_shared<BitmapObject>();
        // A one-pixel surface with a two-entry black and white colour table, its pixel set to
        // value 1.
        bitmap->surface = Surface::Create(1, 1, 1, true, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}});
        bitmap->surface->SetMonoDevice(true);
        bitmap->surface->Set(0, 0, 1);
        s->bitmap = static_cast<HBITMAP>(RegisterStock(bitmap));
        return s;
    }();
    return *set;
}

} // namespace

HGDIOBJ StockObject(int index)
{
    // An out-of-range index returns null without building the stock set.
    if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
    return Stock().objects[static_cast<std::size_t>(index)];
}

HBITMAP StockBitmap()
{
    return Stock().bitmap;
}

HGDIOBJ GetStockObject(int index)
{
    return StockObject(index);
}

DWORD GetSysColor(int index)
{
    // An out-of-range index returns 0 rather than failing.
    if (index < 0 || index >= kSysColorCount) return 0;
    return kSysColors[index];
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kSysColorCount) return nullptr;
    // An out-of-range index returns a null brush.
    return Stock().sysBrushes[static_cast<std::size_t>(index)];
}
