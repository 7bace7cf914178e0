// Draws the ASIO control panel's two pictures at build time, as 8-bit BMP
// files with 256-colour palettes:
//   asio_art logo <file.bmp>    131 x 37: a graphite badge with "ASIO" and a
//                               wave, on the dialog's face colour;
//   asio_art banner <file.bmp>  340 x 39: the product name on a navy-to-teal
//                               band with an amber rule beneath.
// The pictures are drawn in true colour with the platform's GDI (its fonts
// stand in for the Windows faces) and reduced to 256 colours by median cut.

#include "platform/base/message_text.h"
#include "platform/gdi/gdi.h"
#include "platform/os/tool_convention.h"
#include "platform/resources/dib.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Channels are ints so blends compute without wraparound; Set packs them unmasked, so each must
// stay within 0..255.
struct Rgb {
    int r, g, b;
};

// Linear blend from a at t = 0 to b at t = 1, rounded per channel; Mix(black, white, 0.18) gives
// 45.9, so 46 in each channel.
Rgb Mix(Rgb a, Rgb b, double t)
{
    auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

// A true-colour picture with a DC to draw on it; pixels are 0x00RRGGBB, top row first.
class Canvas {
  public:
    // The negative height makes the DIB top-down, so row 0 is the top row and At and Set index y *
    // width + x, with no row padding at 32 bits; a failed call leaves pixels_ or dc_ null for Ok()
    // to report.
    Canvas(int width, int height) : width_(width), height_(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<DWORD*>(bits);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
    }
    // The bitmap is selected out before deletion, as GDI will not delete an object still selected
    // into a DC.
    ~Canvas()
    {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ok() const { return pixels_ != nullptr && dc_ != nullptr; }
    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // No bounds check: callers keep 0 <= x < Width() and 0 <= y < Height().
    Rgb At(int x, int y) const
    {
        DWORD p = pixels_[static_cast<size_t>(y) * width_ + x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
    void Set(int x, int y, Rgb c)
    {
        pixels_[static_cast<size_t>(y) * width_ + x] = (DWORD(c.r) << 16) | (DWORD(c.g) << 8) | DWORD(c.b);
    }
    // Text in one colour, transparent, in a face of the given pixel height and weight.
    void Text(const char* text, RECT box, int height, LONG weight, Rgb colour, UINT format)
    {
        HFONT font = CreateFontW(-height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
        HGDIOBJ old = SelectObject(dc_, font);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(colour.r, colour.g, colour.b));
        // DT_VCENTER works only with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand from
        // becoming an underline.
        DrawText(dc_, text, -1, &box, format | DT_NOPREFIX | DT_SINGLELINE);
        SelectObject(dc_, old);
        DeleteObject(font);
    }
    int TextWidth(const char* text, int height, LONG weight)
    {
        HFONT font = CreateFontW(-height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
        HGDIOBJ old = SelectObject(dc_, font);
        SIZE size{};
        GetTextExtentPoint32(dc_, text, -1, &size);
        SelectObject(dc_, old);
        DeleteObject(font);
        return size.cx;
    }

  private:
    int width_, height_;
    HBITMAP bitmap_ = nullptr;
    DWORD* pixels_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// How much of pixel (x, y) lies inside a rounded rectangle of the canvas's
// size inset by one pixel: 0 outside, 1 inside, between on the rounded edge.
double RoundedCoverage(int x, int y, int width, int height, double radius)
{
    // Clamps the pixel centre into the rectangle shrunk by radius, so d is 0 along straight edges
    // and grows only in the corners, and radius - d + 0.5 gives a one-pixel soft edge; with radius
    // 7, pixel (0, 0) has d = 9.19 and coverage 0, and pixel (3, 3) has d = 4.95 and coverage 1.
    double px = x + 0.5, py = y + 0.5;
    double cx = std::clamp(px, radius, width - radius), cy = std::clamp(py, radius, height - radius);
    double d = std::hypot(px - cx, py - cy);
    return std::clamp(radius - d + 0.5, 0.0, 1.0);
}

void DrawLogo(Canvas& c)
{
    // The system's dialog face colour fills the cut-off corners around the badge.
    const DWORD face = GetSysColor(COLOR_3DFACE);
    const Rgb background{static_cast<int>(GetRValue(face)), static_cast<int>(GetGValue(face)),
                         static_cast<int>(GetBValue(face))};
    const Rgb top{58, 63, 72}, bottom{24, 26, 31}, rim{96, 104, 118};
    const double radius = 7.0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            Rgb fill = Mix(top, bottom, double(y) / (c.Height() - 1));
            // The same shape shrunk by one pixel each side with radius 6; where it covers less
            // than fully, the rim colour shows, drawing a one-pixel lighter border.
            double inner = RoundedCoverage(x - 1, y - 1, c.Width() - 2, c.Height() - 2, radius - 1);
            double outer = RoundedCoverage(x, y, c.Width(), c.Height(), radius);
            Rgb edge = Mix(rim, fill, inner);
            c.Set(x, y, Mix(background, edge, outer));
        }
    c.Text("ASIO", RECT{12, 0, 90, c.Height()}, 25, FW_BOLD, Rgb{245, 246, 248}, DT_LEFT | DT_VCENTER);
    // A damped wave beside the name, in the amber of the banner's rule.
    const Rgb amber{240, 160, 48};
    // For the 131 x 37 logo the wave runs from x 84 to 120 around row 18.
    const int left = 84, right = c.Width() - 10, middle = c.Height() / 2;
    for (int x = left; x < right; ++x)
        for (int y = 6; y < c.Height() - 6; ++y) {
            double t = double(x - left) / (right - left);
            // Three full periods across the span, amplitude shrinking linearly from 10 pixels at
            // the left to 4.5 at the right; at t = 0 the curve is on the middle row.
            double wave = middle - 10.0 * std::sin(t * 3.0 * 2 * M_PI) * (1.0 - 0.55 * t);
            double distance = std::abs(y + 0.5 - wave);
            // Full ink within 0.6 pixel of the curve, fading to none at 1.6, so the stroke is
            // about three pixels wide; distance 1.1 gives ink 0.5.
            double ink = std::clamp(1.6 - distance, 0.0, 1.0);
            if (ink > 0) c.Set(x, y, Mix(c.At(x, y), amber, ink));
        }
}

// Fills the whole band first, then draws text and divider over it at positions derived from the
// measured name width.
void DrawBanner(Canvas& c)
{
    const Rgb left{14, 26, 43}, right{17, 75, 95}, amber{240, 160, 48};
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            Rgb fill = Mix(left, right, double(x) / (c.Width() - 1));
            double shade = 1.0 - 0.18 * double(y) / (c.Height() - 1); // lighter at the top
            fill = {int(fill.r * shade), int(fill.g * shade), int(fill.b * shade)};
            if (y == 0) fill = Mix(fill, Rgb{255, 255, 255}, 0.18);
            // With height 39, row 36 is half amber as a soft edge and rows 37 and 38 are solid
            // amber.
            if (y >= c.Height() - 3) fill = y == c.Height() - 3 ? Mix(fill, amber, 0.5) : amber;
            c.Set(x, y, fill);
        }
    // Text is centred over the rows above the amber rule, not the whole height.
    const int textBottom = c.Height() - 3;
    const int nameWidth = c.TextWidth("QOR ZARN", 21, FW_BOLD);
    c.Text("QOR ZARN", RECT{12, 0, 12 + nameWidth + 2, textBottom}, 21, FW_BOLD, Rgb{250, 250, 252},
           DT_LEFT | DT_VCENTER);
    // The divider sits 10 pixels past the name's measured end, 8 past its text box.
    const int rule = 12 + nameWidth + 10;
    for (int y = 9; y < textBottom - 7; ++y)
        c.Set(rule, y, Mix(c.At(rule, y), amber, 0.9));
    c.Text("ASIO Driver", RECT{rule + 10, 0, c.Width(), textBottom}, 16, FW_NORMAL, Rgb{159, 211, 230},
           DT_LEFT | DT_VCENTER);
    c.Text("low-latency audio", RECT{0, 0, c.Width() - 10, textBottom}, 11, FW_NORMAL, Rgb{120, 160, 176},
           DT_RIGHT | DT_VCENTER);
}

// Median cut of the picture's colours to at most 256 palette entries.
std::vector<Rgb> Palette(const Canvas& c)
{
    std::map<DWORD, int> counts;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            Rgb p = c.At(x, y);
            ++counts[(DWORD(p.r) << 16) | (DWORD(p.g) << 8) | DWORD(p.b)];
        }
    struct Entry {
        std::array<int, 3> rgb;
        int count;
    };
    std::vector<std::vector<Entry>> boxes(1);
    for (auto [key, count] : counts)
        boxes[0].push_back({{int(key >> 16), int((key >> 8) & 0xFF), int(key & 0xFF)}, count});
    auto spread = [](const std::vector<Entry>& box, int channel) {
        auto [lo, hi] =
            std::minmax_element(box.begin(), box.end(), [channel](const Entry& a, const Entry& b) {
                return a.rgb[channel] < b.rgb[channel];
            });
        return hi->rgb[channel] - lo->rgb[channel];
    };
    // Each round splits the box with the widest single-channel range; only a strictly larger
    // spread replaces the best, so ties go to the earlier box and lower channel.
    while (boxes.size() < 256) {
        // best == boxes.size() means none found; distinct colours always differ in some channel,
        // so only one-colour boxes are passed over.
        size_t best = boxes.size();
        int bestSpread = 0, bestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            for (int ch = 0; ch < 3; ++ch)
                if (int s = spread(boxes[i], ch); s > bestSpread) {
                    best = i;
                    bestSpread = s;
                    bestChannel = ch;
                }
        }
        if (best == boxes.size()) break; // every colour has its own entry
        std::vector<Entry>& box = boxes[best];
        std::sort(box.begin(), box.end(), [bestChannel](const Entry& a, const Entry& b) {
            return a.rgb[bestChannel] < b.rgb[bestChannel];
        });
        // Cut at the pixel-weighted median: cut is the first index whose preceding counts reach
        // half the total, kept within 1..size-1 so both halves hold colours. Example: counts 5, 1,
        // 1, 1 (total 8) give cut 1, splitting {5} from {1, 1, 1}.
        long total = 0, half = 0;
        for (const Entry& e : box)
            total += e.count;
        size_t cut = 1;
        for (; cut < box.size() - 1; ++cut) {
            half += box[cut - 1].count;
            if (2 * half >= total) break;
        }
        // The upper half is copied out and the box shrunk before push_back, because push_back may
        // reallocate boxes and leave the box reference dangling.
        std::vector<Entry> upper(box.begin() + static_cast<long>(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> palette;
    for (const auto& box : boxes) {
        // Each entry is its box's count-weighted mean; no box is empty and every count is at least
        // 1, so weight is never 0.
        double sum[3] = {0, 0, 0}, weight = 0;
        for (const Entry& e : box) {
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += double(e.rgb[ch]) * e.count;
            weight += e.count;
        }
        palette.push_back({int(std::lround(sum[0] / weight)), int(std::lround(sum[1] / weight)),
                           int(std::lround(sum[2] / weight))});
    }
    return palette;
}

// Exhaustive search by squared RGB distance; the first of equal entries wins, and the palette
// holds at most 256 entries, so the index fits a BYTE.
BYTE Nearest(const std::vector<Rgb>& palette, Rgb p)
{
    size_t best = 0;
    // Larger than any real distance, which is at most 3 * 255 * 255 = 195075.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
        int dr = palette[i].r - p.r, dg = palette[i].g - p.g, db = palette[i].b - p.b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<BYTE>(best);
}

constexpr std::string_view kTool = "asio_art";
constexpr std::string_view kUsage =
    "usage: asio_art logo|banner <file.bmp>\n"
    "Draws the ASIO control panel's logo (131 x 37) or banner (340 x 39) into <file.bmp>.\n";

int WriteEightBit(const Canvas& c, const char* path)
{
    std::vector<Rgb> palette = Palette(c);
    std::vector<DibColor> colours;
    for (Rgb p : palette)
        colours.push_back(DibColor{BYTE(p.b), BYTE(p.g), BYTE(p.r), 0});
    // Colours go in blue, green, red order; the table is padded to 256 with black entries no pixel
    // uses.
    colours.resize(256, DibColor{0, 0, 0, 0});
    // Each row is rounded up to a multiple of 4 bytes: 131 becomes 132, 340 stays 340; the padding
    // bytes stay 0.
    const int stride = (c.Width() + 3) / 4 * 4;
    std::vector<BYTE> bits(size_t(stride) * c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) // rows are stored bottom-up
            bits[size_t(c.Height() - 1 - y) * stride + size_t(x)] = Nearest(palette, c.At(x, y));
    std::string why;
    auto file = BuildBmpFile(c.Width(), c.Height(), 8, colours, bits, &why);
    if (!file) return ToolFailure(kTool, why);
    return WriteToolOutput(kTool, path,
                           std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 3) return ToolUsageError(kTool, "expected a picture and an output file", kUsage);
    const std::string_view picture = argv[1];
    if (picture != "logo" && picture != "banner")
        return ToolUsageError(kTool, "unknown picture " + QuotedForMessage(picture), kUsage);
    if (std::string complaint = OutputPathComplaint(argv[2], ".bmp"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    const bool logo = picture == "logo";
    Canvas canvas(logo ? 131 : 340, logo ? 37 : 39);
    if (!canvas.Ok()) return ToolFailure(kTool, "cannot make a drawing surface");
    if (logo)
        DrawLogo(canvas);
    else
        DrawBanner(canvas);
    return WriteEightBit(canvas, argv[2]);
}
