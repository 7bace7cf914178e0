/*
 * Shows a borderless popup holding a bitmap resource and two text lines, and removes it on Close.
 * Show registers the class, creates the window with this object as its creation parameter, and
 * reads the picture's header and palette from the resource bytes. It then loads the lines and
 * centres the window. Proc recovers the object from the window's user data and paints. Each paint
 * draws the picture and text into a fresh off-screen bitmap through Draw and copies it to the
 * window in one blit. dib_ and bits_ are non-owning views of the bytes that ResourceBytes
 * returned.
 */
#include "server/mixcore/splash_window.h"

#include "server/mixcore/mixcore_ids.h"
#include "server/mixcore/server_report.h"

#include "platform/resources/resource_image.h"
#include "platform/resources/resources.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_class.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <cstring>
#include <vector>

namespace mixcore {

namespace {

constexpr const char* kSplashClass = "VirUrevVarimixSplashWnd";
constexpr UINT kLineFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

// Reads the header in place. Callers reach it only after LoadPicture has found the bytes long
// enough for a BITMAPINFOHEADER.
const BITMAPINFOHEADER& Header(std::span<const BYTE> dib)
{
    return *reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
}

// The colour-table entries of a packed DIB: the colours-used field, or the
// full table of a 1, 4 or 8-bit image, none for deeper images.
DWORD ColourCount(const BITMAPINFOHEADER& header)
{
    // For example, an 8-bit image with biClrUsed 64 has 64 entries, and the same image with 0 has
    // 256.
    if (header.biClrUsed) return header.biClrUsed;
    switch (header.biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

} // namespace

int SplashWindow::width() const
{
    return loaded() ? Header(dib_).biWidth : 0;
}

int SplashWindow::height() const
{
    if (!loaded()) return 0;
    const LONG h = Header(dib_).biHeight;
    // A negative height marks a top-down DIB, and the size is its absolute value, e.g. -300 gives
    // 300.
    return h < 0 ? -h : h;
}

bool SplashWindow::Show(HINSTANCE module, UINT bitmapId)
{
    // A splash already showing counts as shown, and the module, picture and lines are not
    // reloaded.
    if (window_) return true;
    module_ = module;
    bitmapId_ = bitmapId;
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &SplashWindow::Proc;
    wc.hInstance = module;
    wc.lpszClassName = kSplashClass;
    RegisterClass(&wc); // already registered by an earlier splash: fine
    // `this` travels as the creation parameter, so that WM_CREATE can store it for Proc.
    window_ =
        CreateWindowEx(0, kSplashClass, kSplashClass, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, module, this);
    if (!window_) return false;
    LoadPicture(bitmapId);
    line1_ = LoadText(module, IDS_SPLASH_STARTING);
    line2_ = LoadText(module, IDS_SPLASH_VERSION);
    // These are fixed rows for a 300-row picture. With nothing loaded, width() is 0, so both
    // rectangles are empty.
    rect1_ = RECT{0, 0, width(), 15};
    rect2_ = RECT{0, 282, width(), 298};
    // When the picture failed to load, the window keeps the zero size it was created with.
    if (loaded()) {
        // The picture is centred in the full-screen client area; e.g. a 1920-wide area and a
        // 360-wide picture give x = 780. HWND_BOTTOM keeps it beneath other windows, and
        // SWP_NOACTIVATE leaves activation where it is.
        const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - width()) / 2;
        const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - height()) / 2;
        SetWindowPos(window_, HWND_BOTTOM, x, y, width(), height(), SWP_NOACTIVATE);
    }
    ShowWindow(window_, SW_SHOWNORMAL);
    return true;
}

void SplashWindow::Close()
{
    if (!window_) return;
    // UpdateWindow paints the ready line at once, before the window is destroyed, so the line
    // shows once.
    line1_ = LoadText(module_, IDS_SPLASH_READY);
    InvalidateRect(window_, &rect1_, TRUE);
    UpdateWindow(window_);
    HWND window = window_;
    // window_ is cleared before DestroyWindow, so a second Close, such as the destructor's, finds
    // nothing to do.
    window_ = nullptr;
    DestroyWindow(window);
    // The palette goes with the window, and a later Show makes a new one through LoadPicture.
    if (palette_) DeleteObject(palette_);
    palette_ = nullptr;
}

void SplashWindow::LoadPicture(UINT bitmapId)
{
    // These are cleared first, so any rejection below leaves the splash unloaded.
    dib_ = {};
    bits_ = nullptr;
    std::optional<std::span<const BYTE>> bytes = ResourceBytes(module_, bitmapId, RT_BITMAP);
    if (!bytes || bytes->size() < sizeof(BITMAPINFOHEADER)) return;
    const BITMAPINFOHEADER& header = Header(*bytes);
    const DWORD colours = ColourCount(header);
    // The bits follow the header and the colour table; e.g. a 40-byte header with 64 colours puts
    // them at 40 + 64 * 4 = 296.
    const std::size_t bitsOffset = header.biSize + std::size_t(colours) * sizeof(RGBQUAD);
    // These checks keep the colour-table reads below inside the resource's bytes.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || colours > 256 || bitsOffset > bytes->size()) return;
    dib_ = *bytes;
    bits_ = bytes->data() + bitsOffset;
    // Images deeper than 8 bits with no colours-used value get no palette.
    if (colours == 0) return;
    // The buffer is sized for the header plus one entry per colour; LOGPALETTE's own one-entry
    // array leaves one spare.
    std::vector<BYTE> store(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(store.data());
    // 0x300 is the palette version that GDI expects.
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(colours);
    const auto* table = reinterpret_cast<const RGBQUAD*>(bytes->data() + header.biSize);
    // RGBQUAD stores blue first, so each entry is copied field by field into red, green, blue
    // order.
    for (DWORD i = 0; i < colours; ++i)
        logical->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    palette_ = CreatePalette(logical);
}

HBITMAP SplashWindow::Draw(HDC reference) const
{
    if (!loaded()) return nullptr;
    // The picture and text are drawn off screen, so the window gets both in one copy with no
    // flicker between them.
    HDC memory = CreateCompatibleDC(reference);
    HBITMAP picture = CreateCompatibleBitmap(reference, width(), height());
    HGDIOBJ oldBitmap = SelectObject(memory, picture);
    // The palette is selected before SetDIBitsToDevice, so that on a palette display 8-bit pixels
    // map to the picture's colours.
    HPALETTE oldPalette = palette_ ? SelectPalette(memory, palette_, FALSE) : nullptr;
    if (palette_) RealizePalette(memory);
    // All height() rows are copied from row 0, and DIB_RGB_COLORS reads the colour table as RGB
    // values.
    SetDIBitsToDevice(memory, 0, 0, DWORD(width()), DWORD(height()), 0, 0, 0, UINT(height()), bits_,
                      reinterpret_cast<const BITMAPINFO*>(dib_.data()), DIB_RGB_COLORS);
    // Transparent mode keeps the band's colour behind the black text.
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    HGDIOBJ oldFont = SelectObject(memory, GetStockObject(ANSI_VAR_FONT));
    RECT r1 = rect1_, r2 = rect2_;
    DrawText(memory, line1_.c_str(), -1, &r1, kLineFormat);
    DrawText(memory, line2_.c_str(), -1, &r2, kLineFormat);
    SelectObject(memory, oldFont);
    // The previous objects are restored before DeleteDC, so the returned bitmap is no longer
    // selected in a DC and the caller can use and delete it.
    if (oldPalette) SelectPalette(memory, oldPalette, FALSE);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    return picture;
}

void SplashWindow::Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (HBITMAP picture = Draw(dc)) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, picture);
        // The palette is realized on the window's DC too, so the copy keeps the picture's colours.
        HPALETTE oldPalette = palette_ ? SelectPalette(dc, palette_, FALSE) : nullptr;
        if (palette_) RealizePalette(dc);
        BitBlt(dc, 0, 0, width(), height(), memory, 0, 0, SRCCOPY);
        if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
        SelectObject(memory, old);
        DeleteDC(memory);
        // Draw hands the bitmap over, so a new one is made and deleted on every paint.
        DeleteObject(picture);
    }
    // EndPaint runs even when Draw returned nothing, so the paint always ends.
    EndPaint(hwnd, &ps);
}

LRESULT SplashWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_CREATE stores the SplashWindow passed through CreateWindowEx. Messages before it, such as
    // WM_NCCREATE, find no pointer and go to DefWindowProc.
    if (msg == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    auto* self = reinterpret_cast<SplashWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    // Both paint and erase draw the whole picture. Returning 1 marks the erase as handled.
    if (self && (msg == WM_PAINT || msg == WM_ERASEBKGND)) {
        self->Paint(hwnd);
        return 1;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace mixcore
