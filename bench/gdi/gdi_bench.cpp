// The drawing layer's speed on the mixer's window: the 480x850 skin copied
// to the window in one blit, against a plain memcpy of the same bytes, and a
// full repaint with twenty controls' worth of blits and text (goal: under
// 4 ms), against the same memcpy.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 850;

// A packed 8-bit DIB with a 256-colour table and a pattern in its rows, as
// the skin resources are.
std::vector<BYTE> MakeSkinDib(int width, int height)
{
    std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + stride * height);
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = 8;
    std::memcpy(dib.data(), &h, sizeof h);
    auto* table = reinterpret_cast<RGBQUAD*>(dib.data() + sizeof h);
    for (int i = 0; i < 256; ++i)
        table[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    BYTE* bits = dib.data() + sizeof h + 256 * sizeof(RGBQUAD);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[y * stride + x] = static_cast<BYTE>((x / 8 + y / 8) % 250);
    return dib;
}

struct Window {
    HBITMAP backing = nullptr;
    HDC dc = nullptr;
    Window()
    {
        backing = CreateCompatibleBitmap(nullptr, kWidth, kHeight);
        RECT clip{0, 0, kWidth, kHeight};
        dc = CreateSurfaceDC(backing, POINT{0, 0}, &clip);
    }
    ~Window()
    {
        DeleteDC(dc);
        DeleteObject(backing);
    }
};

struct MemoryBitmap {
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
    explicit MemoryBitmap(const BITMAPINFO* info)
    {
        bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryBitmap()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

BITMAPINFO Info32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    return info;
}

void BM_MemcpyBaseline(benchmark::State& state)
{
    std::vector<BYTE> from(std::size_t{kWidth} * kHeight * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond);

void BM_SkinBlit32(benchmark::State& state)
{
    BITMAPINFO info = Info32(kWidth, kHeight);
    MemoryBitmap skin(&info);
    Window window;
    for (auto _ : state) {
        BitBlt(window.dc, 0, 0, kWidth, kHeight, skin.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SkinBlit32)->Unit(benchmark::kMicrosecond);

// The mixer's repaint: the 8-bit skin drawn into an 8-bit back buffer of its
// own format, twenty controls (a skin part, a colour-keyed knob frame, a label
// and a value), then the back buffer copied to the 32-bit window.
void BM_FullRepaint(benchmark::State& state)
{
    std::vector<BYTE> dib = MakeSkinDib(kWidth, kHeight);
    auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    MemoryBitmap back(info);
    HBITMAP skinBitmap = CreateBitmapFromPackedDib(dib.data(), dib.size());
    HDC skinDc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSkin = SelectObject(skinDc, skinBitmap);
    Window window;
    HFONT label = CreateFontW(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    HFONT value = CreateFontW(14, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    SetBkMode(back.dc, TRANSPARENT);
    for (auto _ : state) {
        StretchDIBits(back.dc, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, bits, info, DIB_RGB_COLORS,
                      SRCCOPY);
        for (int i = 0; i < 20; ++i) {
            int x = (i % 5) * 96, y = (i / 5) * 200 + 20;
            BitBlt(back.dc, x, y, 60, 120, skinDc, 300, 600, SRCCOPY);
            TransparentBlt(back.dc, x + 14, y + 10, 32, 32, skinDc, 32 * (i % 8), 700, 32, 32,
                           RGB(3, 252, 21));
            RECT r{x, y + 130, x + 90, y + 146};
            SelectObject(back.dc, label);
            DrawTextW(back.dc, u"Chorus", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            r = RECT{x, y + 150, x + 90, y + 168};
            SelectObject(back.dc, value);
            DrawTextW(back.dc, u"-12.5 dB", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        BitBlt(window.dc, 0, 0, kWidth, kHeight, back.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    SelectObject(back.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(label);
    DeleteObject(value);
    SelectObject(skinDc, oldSkin);
    DeleteDC(skinDc);
    DeleteObject(skinBitmap);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
