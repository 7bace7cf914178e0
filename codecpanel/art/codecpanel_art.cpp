// Draws the codec panel's pictures at build time:
//   codecpanel_art icon <file.ico>        the program's icon: a codec chip with
//                                         a level trace, 32 x 32 and 16 x 16;
//   codecpanel_art logo <file.bmp>        155 x 60: the maker's badge;
//   codecpanel_art left|up|down <file.bmp> 15 x 15: the signal-flow arrows.
// Shapes are sampled 4 x 4 times a pixel for smooth edges; the texts are
// drawn by the platform's GDI. Bitmaps are 24-bit on the dialog's face colour.

#include "platform/base/message_text.h"
#include "platform/gdi/gdi.h"
#include "platform/os/tool_convention.h"
#include "platform/resources/dib.h"
#include "platform/resources/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kTool = "codecpanel_art";
constexpr std::string_view kUsage =
    "usage: codecpanel_art icon|logo|left|up|down <file>\n"
    "Draws the codec panel's icon (<file.ico>), its logo or one of its arrows (<file.bmp>).\n";

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour Blend(Colour a, Colour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour FromRef(COLORREF c)
{
    return {double(GetRValue(c)), double(GetGValue(c)), double(GetBValue(c))};
}

DWORD Pack(Colour c)
{
    auto byte = [](double v) { return DWORD(std::clamp(std::lround(v), 0L, 255L)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// What lies at a point of the picture: a colour and how much it covers.
struct Coat {
    Colour colour;
    double cover = 0;
};
using Layer = std::function<Coat(double x, double y)>;

// Pixels 0x00RRGGBB, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;

    Picture(int w, int h, Colour ground) : width(w), height(h), pixels(size_t(w) * size_t(h), Pack(ground)) {}
    Colour At(int x, int y) const
    {
        DWORD p = pixels[size_t(y) * size_t(width) + size_t(x)];
        return {double((p >> 16) & 0xFF), double((p >> 8) & 0xFF), double(p & 0xFF)};
    }
    // The layer over every pixel, 16 samples each, blended onto what is there.
    void Lay(const Layer& layer)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Colour sum;
                double cover = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        Coat c = layer(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
                        sum = {sum.r + c.colour.r * c.cover, sum.g + c.colour.g * c.cover,
                               sum.b + c.colour.b * c.cover};
                        cover += c.cover;
                    }
                if (cover <= 0) continue;
                Colour mean{sum.r / cover, sum.g / cover, sum.b / cover};
                pixels[size_t(y) * size_t(width) + size_t(x)] = Pack(Blend(At(x, y), mean, cover / 16));
            }
    }
    // Text by the platform's GDI, transparent over the picture.
    void Write(const char* text, RECT box, int pixelHeight, LONG weight, Colour colour, UINT format)
    {
        BITMAPINFO info{};
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = CreateCompatibleDC(nullptr);
        if (!bitmap || !dc || !bits) {
            if (dc) DeleteDC(dc);
            if (bitmap) DeleteObject(bitmap);
            return;
        }
        std::copy(pixels.begin(), pixels.end(), static_cast<DWORD*>(bits));
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HFONT font = CreateFontW(-pixelHeight, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(BYTE(colour.r), BYTE(colour.g), BYTE(colour.b)));
        DrawText(dc, text, -1, &box, format | DT_NOPREFIX | DT_SINGLELINE);
        SelectObject(dc, oldFont);
        DeleteObject(font);
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        const DWORD* drawn = static_cast<const DWORD*>(bits);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = drawn[i] & 0x00FFFFFF;
        DeleteObject(bitmap);
    }
};

// Coverage of a rounded rectangle (x0, y0)-(x1, y1) with corner radius r at a point.
double InRoundedBox(double x, double y, double x0, double y0, double x1, double y1, double r)
{
    double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return std::hypot(x - cx, y - cy) <= r ? 1.0 : 0.0;
}

// Whether a point lies on the polyline within half a width.
bool OnTrace(double x, double y, const std::vector<std::pair<double, double>>& points, double halfWidth)
{
    for (size_t i = 1; i < points.size(); ++i) {
        auto [ax, ay] = points[i - 1];
        auto [bx, by] = points[i];
        double dx = bx - ax, dy = by - ay;
        double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        if (std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= halfWidth) return true;
    }
    return false;
}

const Colour kInk{18, 92, 110};      // the panel's teal
const Colour kInkLight{64, 196, 214}; // its light tone on dark ground
const Colour kAmber{244, 166, 52};
const Colour kChip{34, 38, 46};
const Colour kPin{196, 202, 210};

// The icon: a codec chip with pins on every side, a level trace across it.
std::vector<BYTE> DrawIcon(int size)
{
    const double s = size / 32.0;
    Picture p(size, size, Colour{});
    std::vector<DWORD> alpha(size_t(size) * size_t(size), 0);
    const double body0 = 4.5 * s, body1 = 27.5 * s;
    Layer pins = [&](double x, double y) {
        for (int i = 0; i < 4; ++i) {
            double at = (8.5 + i * 5.0) * s;
            bool across = std::abs(x - at) < 1.2 * s, along = std::abs(y - at) < 1.2 * s;
            if ((across && (y < body0 + 1 || y > body1 - 1) && y > 0.5 * s && y < 31.5 * s) ||
                (along && (x < body0 + 1 || x > body1 - 1) && x > 0.5 * s && x < 31.5 * s))
                return Coat{kPin, 1.0};
        }
        return Coat{};
    };
    Layer body = [&](double x, double y) {
        double c = InRoundedBox(x, y, body0, body0, body1, body1, 2.5 * s);
        return Coat{Blend(Colour{52, 58, 70}, kChip, (y - body0) / (body1 - body0)), c};
    };
    std::vector<std::pair<double, double>> trace = {{7.5 * s, 17 * s},  {11 * s, 17 * s}, {13.5 * s, 9 * s},
                                                    {17 * s, 24 * s}, {20 * s, 12.5 * s}, {22.5 * s, 17 * s},
                                                    {24.5 * s, 17 * s}};
    Layer wave = [&](double x, double y) {
        return Coat{x < 16 * s ? kInkLight : kAmber, OnTrace(x, y, trace, std::max(1.3 * s, 0.8)) ? 1.0 : 0.0};
    };
    // Opacity: what any layer covers.
    Picture cover(size, size, Colour{});
    Layer any = [&](double x, double y) {
        double c = std::max({pins(x, y).cover, body(x, y).cover});
        return Coat{Colour{255, 255, 255}, c};
    };
    cover.Lay(any);
    p.Lay(pins);
    p.Lay(body);
    p.Lay(wave);
    std::vector<DWORD> argb(p.pixels.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        DWORD a = cover.pixels[i] & 0xFF;
        if (a == 0) continue;
        // The colour as it was before blending onto black, at its coverage.
        Colour c{double((p.pixels[i] >> 16) & 0xFF), double((p.pixels[i] >> 8) & 0xFF),
                 double(p.pixels[i] & 0xFF)};
        double k = 255.0 / double(a);
        argb[i] = a << 24 | Pack(Colour{c.r * k, c.g * k, c.b * k});
    }
    return BuildIconImage32(size, size, argb);
}

// The logo: a dark badge with the maker's name, the product line and a row
// of level bars.
Picture DrawLogo(Colour face)
{
    Picture p(155, 60, face);
    p.Lay([](double x, double y) {
        double c = InRoundedBox(x, y, 0.5, 0.5, 154.5, 59.5, 7);
        return Coat{Colour{86, 94, 108}, c};
    });
    p.Lay([](double x, double y) {
        double c = InRoundedBox(x, y, 1.5, 1.5, 153.5, 58.5, 6);
        return Coat{Blend(Colour{54, 60, 72}, Colour{20, 23, 29}, y / 60), c};
    });
    // A teal rule under the name.
    p.Lay([](double x, double y) {
        return Coat{Blend(kInkLight, kInk, x / 155), (y > 36 && y < 38 && x > 12 && x < 104) ? 1.0 : 0.0};
    });
    // Level bars at the right, rising from teal to amber.
    p.Lay([](double x, double y) {
        constexpr double kHeights[6] = {10, 16, 22, 28, 34, 40};
        for (int i = 0; i < 6; ++i) {
            double x0 = 110 + i * 6.5;
            if (x >= x0 && x < x0 + 4.5 && y > 50 - kHeights[i] && y < 50)
                return Coat{Blend(kInkLight, kAmber, i / 5.0), 1.0};
        }
        return Coat{};
    });
    p.Write("ORVANE", RECT{12, 8, 108, 36}, 21, FW_BOLD, Colour{244, 246, 250}, DT_LEFT | DT_VCENTER);
    p.Write("AC97 codec mixer", RECT{12, 39, 108, 53}, 11, FW_NORMAL, Colour{150, 214, 226},
            DT_LEFT | DT_VCENTER);
    return p;
}

// An arrow of the signal flow pointing the given way, in the panel's teal.
Picture DrawArrow(Colour face, std::string_view way)
{
    Picture p(15, 15, face);
    p.Lay([way](double x, double y) {
        // Drawn pointing right, then turned: u along the arrow, v across it.
        double u = x, v = y;
        if (way == "left") u = 15 - x;
        if (way == "up") u = 15 - y, v = x;
        if (way == "down") u = y, v = x;
        bool shaft = u >= 1.5 && u <= 8.5 && std::abs(v - 7.5) <= 1.6;
        bool head = u >= 7.5 && u <= 13.8 && std::abs(v - 7.5) <= (13.8 - u) * 0.95;
        return Coat{kInk, shaft || head ? 1.0 : 0.0};
    });
    return p;
}

std::optional<std::vector<BYTE>> BmpOf(const Picture& p, std::string* why)
{
    const size_t stride = (size_t(p.width) * 3 + 3) / 4 * 4;
    std::vector<BYTE> bits(stride * size_t(p.height), 0);
    for (int y = 0; y < p.height; ++y) {
        BYTE* row = bits.data() + stride * size_t(p.height - 1 - y); // bottom-up
        for (int x = 0; x < p.width; ++x) {
            DWORD px = p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
            row[3 * x] = BYTE(px);
            row[3 * x + 1] = BYTE(px >> 8);
            row[3 * x + 2] = BYTE(px >> 16);
        }
    }
    return BuildBmpFile(p.width, p.height, 24, {}, bits, why);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 3) return ToolUsageError(kTool, "expected a picture and an output file", kUsage);
    const std::string_view kind = argv[1];
    const bool icon = kind == "icon";
    if (!icon && kind != "logo" && kind != "left" && kind != "up" && kind != "down")
        return ToolUsageError(kTool, "unknown picture " + QuotedForMessage(kind), kUsage);
    if (std::string complaint = OutputPathComplaint(argv[2], icon ? ".ico" : ".bmp"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    std::string why;
    std::optional<std::vector<BYTE>> file;
    if (icon) {
        file = BuildIconFile({DrawIcon(32), DrawIcon(16)}, &why);
    } else {
        const Colour face = FromRef(GetSysColor(COLOR_3DFACE));
        file = BmpOf(kind == "logo" ? DrawLogo(face) : DrawArrow(face, kind), &why);
    }
    if (!file) return ToolFailure(kTool, why);
    return WriteToolOutput(kTool, argv[2],
                           std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}
