// The buttons and small pictures drawn from bitmap resources: dark keys
// with silver symbols (amber while pressed, grey while disabled), LCD
// labels of the record sources, the spin buttons, the silence pictures,
// the strip's insert, link and digital source buttons, and the toolbar.

#include "tools/mixart/button_art.h"
#include "mixer/mixtext/surface_layout.h"
#include "tools/mixart/materials.h"
#include "tools/mixart/text_art.h"

#include <cmath>
#include <string>
#include <numbers>

namespace {

namespace colour = art_colour;

// The three looks of a key. Disabled pictures are drawn for the add-strip keys, some record labels
// and the strip and digital buttons; the other keys get only normal and pressed ones.
enum class KeyState { Normal, Pressed, Disabled };

// The switch breaks out for Normal, so Normal reaches the final return and gets the light silver
// ink.
Rgb SymbolInk(KeyState state)
{
    switch (state) {
    case KeyState::Pressed:
        return colour::kAmber;
    case KeyState::Disabled:
        return Rgb{92, 96, 104};
    case KeyState::Normal:
        break;
    }
    return Rgb{222, 226, 232};
}

// A dark key filling a picture of the given size, on the graphite it sits
// in: raised with a lit top edge, or sunk while pressed.
Canvas Key(int width, int height, KeyState state, std::uint32_t seed)
{
    // The whole picture is graphite first, so the corners outside the rounded key face keep the
    // panel the key sits in.
    Canvas c(width, height);
    BrushedMetal(c, BoxAt(0, 0, width, height), colour::kGraphiteDeep, 1.2, seed);
    const double x0 = 0.5, y0 = 0.5, x1 = width - 0.5, y1 = height - 0.5;
    const Rgb face = state == KeyState::Pressed    ? Rgb{44, 47, 53}
                     : state == KeyState::Disabled ? Rgb{54, 57, 62}
                                                   : Rgb{80, 85, 94};
    c.Paint(BoxAt(0, 0, width, height), [&](double x, double y) {
        // Samples outside the rounded rectangle (corner radius 2.5, inset half a pixel) return
        // zero cover and leave the graphite showing.
        if (RoundedBoxDistance(x, y, x0, y0, x1, y1, 2.5) > 0) return Ink{};
        // v runs from 0 at the top edge to 1 at the bottom. A raised face goes from 1.2 (lighter
        // than the face colour) down to 0.75. A pressed face goes from 0.8 up to 1.05, so its
        // light is reversed.
        const double v = (y - y0) / (y1 - y0);
        const double light = state == KeyState::Pressed ? 0.8 + 0.25 * v : 1.2 - 0.45 * v;
        return Ink{Shade(face, light), 1.0};
    });
    // Row 1 gets a highlight on raised keys (fainter when disabled) or a dark line when pressed.
    // Two pixels are skipped at each end so the line stays inside the rounded corners.
    if (state != KeyState::Pressed)
        for (int x = 2; x < width - 2; ++x)
            c.Blend(x, 1, colour::kWhite, state == KeyState::Disabled ? 0.12 : 0.3);
    else
        for (int x = 2; x < width - 2; ++x)
            c.Blend(x, 1, colour::kBlack, 0.35);
    return c;
}

// Offsets a symbol down and right by one pixel on a pressed key.
double Press(KeyState state)
{
    // Shader-drawn symbols shift by this fraction; symbols printed as text instead shift by a
    // whole pixel d, because PrintText takes an integer box.
    return state == KeyState::Pressed ? 0.6 : 0.0;
}

void KeyText(Canvas& c, const char* text, KeyState state, int size = 8)
{
    // The text box covers the whole key, shifted one pixel right and down when pressed.
    const int d = state == KeyState::Pressed ? 1 : 0;
    PrintText(c, text, BoxAt(d, d, c.Width(), c.Height()), ArtFont{u"Arial", size, 700}, SymbolInk(state));
}

// The command panel's symbols, by button.
void EffectsSymbol(Canvas& c, KeyState s)
{
    KeyText(c, "FX", s);
}

void BanksSymbol(Canvas& c, KeyState s)
{
    // Three white keys with two black ones between them.
    const double p = Press(s), x0 = 3.5 + p, y0 = 4.5 + p;
    const Rgb ink = SymbolInk(s);
    // White keys are 2.6 wide and 3.2 apart, leaving 0.6 gaps. Unpressed, the first spans x 3.5 to
    // 6.1.
    for (int k = 0; k < 3; ++k)
        RoundedBox(c, x0 + k * 3.2, y0, x0 + k * 3.2 + 2.6, y0 + 7.5, 0.6, ink);
    // Black keys are filled, not painted, so they have hard edges over the white keys. Their left
    // edge is x0 + 2.2 truncated: x 5 and 8 unpressed, 6 and 9 pressed.
    for (int k = 0; k < 2; ++k)
        c.Fill(BoxAt(int(x0 + 2.2 + k * 3.2), int(y0), 2, 4), Rgb{20, 21, 24});
}

void SourcesSymbol(Canvas& c, KeyState s)
{
    // A MIDI socket: a ring with five pins.
    const double p = Press(s), cx = c.Width() / 2.0 + p, cy = c.Height() / 2.0 + p;
    const Rgb ink = SymbolInk(s);
    // A ring between radius 3.9 and 5.2. Each sample is either in or out, and Paint's 16 samples
    // per pixel smooth the edge.
    c.Paint(BoxAt(0, 0, c.Width(), c.Height()), [&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        return Ink{ink, d < 5.2 && d > 3.9 ? 1.0 : 0.0};
    });
    for (int pin = 0; pin < 5; ++pin) {
        // Five pins 45 degrees apart on a half circle of radius 2.4. Pin 0 sits at (cx - 1.7, cy +
        // 1.7), pin 1 straight below and pin 3 straight right; the minus on sin turns the maths
        // angle into screen y, which grows downward.
        const double a = std::numbers::pi * (0.25 + 0.25 * pin) + std::numbers::pi;
        Disc(c, cx + 2.4 * std::cos(a), cy - 2.4 * std::sin(a) + 0.3, 0.75, ink);
    }
}

void MuteSymbol(Canvas& c, KeyState s)
{
    // Pressed mute prints the M in red rather than the amber other pressed symbols use.
    const int d = s == KeyState::Pressed ? 1 : 0;
    PrintText(c, "M", BoxAt(d, d, c.Width(), c.Height()), ArtFont{u"Arial", 10, 700},
              s == KeyState::Pressed ? colour::kRed : SymbolInk(s));
}

void LinkSymbol(Canvas& c, KeyState s, double scale = 1.0)
{
    // Two links of a chain at a slant.
    const double p = Press(s), cx = c.Width() / 2.0 + p, cy = c.Height() / 2.0 + p;
    const Rgb ink = SymbolInk(s);
    const double dx = 2.0 * scale, dy = 2.0 * scale;
    // Two capsules, for i = -1 and 1, centred 2 * scale off the middle on a rising diagonal: i =
    // -1 lower left, i = 1 upper right.
    for (int i = -1; i <= 1; i += 2) {
        const double x = cx + i * dx, y = cy - i * dy;
        c.Paint(BoxAt(0, 0, c.Width(), c.Height()), [&](double px, double py) {
            // A capsule along the slant, outlined.
            const double ax = x - 1.6 * scale, ay = y + 1.6 * scale, bx = x + 1.6 * scale,
                         by = y - 1.6 * scale;
            const double d = SegmentDistance(px, py, ax, ay, bx, by);
            // Points 1.1 to 2.4 (times scale) from the segment form the capsule's outline. Each
            // capsule is painted separately, so where they cross the second blends over the first.
            return Ink{ink, d < 2.4 * scale && d > 1.1 * scale ? 1.0 : 0.0};
        });
    }
}

void ViewSymbol(Canvas& c, KeyState s)
{
    const double p = Press(s), cx = c.Width() / 2.0 + p;
    const Rgb ink = SymbolInk(s);
    // Three bars 2.6 apart at y 5.5, 8.1 and 10.7, then a downward chevron whose tip is at y 15.2.
    for (int i = 0; i < 3; ++i)
        Line(c, cx - 4, 5.5 + i * 2.6 + p, cx + 4, 5.5 + i * 2.6 + p, 1.1, ink);
    Line(c, cx - 2.5, 13.2 + p, cx, 15.2 + p, 1.1, ink);
    Line(c, cx + 2.5, 13.2 + p, cx, 15.2 + p, 1.1, ink);
}

void AddStripSymbol(Canvas& c, KeyState s, const char* letter)
{
    const double p = Press(s);
    const Rgb ink = SymbolInk(s);
    // A small plus centred on (5.5, 5.5), with the strip's letter in a 10 x 11 box below and right
    // of it.
    Line(c, 3.5 + p, 5.5 + p, 7.5 + p, 5.5 + p, 1.2, ink);
    Line(c, 5.5 + p, 3.5 + p, 5.5 + p, 7.5 + p, 1.2, ink);
    const int d = s == KeyState::Pressed ? 1 : 0;
    PrintText(c, letter, BoxAt(6 + d, 5 + d, 10, 11), ArtFont{u"Arial", 9, 700}, ink);
}

// Draws the key, lays the symbol over it in the same state and files it under the name. Symbol is
// any callable taking (Canvas&, KeyState), so the lambdas below can bind extra arguments.
template <typename Symbol>
void AddKey(ArtBook& book, const std::string& file, int width, int height, KeyState state, Symbol symbol,
            std::uint32_t seed)
{
    Canvas c = Key(width, height, state, seed);
    symbol(c, state);
    book.AddBitmap(file, std::move(c));
}

void AddCommandPanel(ArtBook& book)
{
    // kButtons is indexed by position: 0 to 2 effects, banks and sources; 3 to 5 the add-strip
    // keys; 6 mute; 7 link; 8 view. Each bitmap takes its size from its box. The normal and
    // pressed pictures of a button share a seed.
    const PanelBox* b = command_layout::kButtons;
    using S = KeyState;
    AddKey(book, "panel_effects.bmp", b[0].width, b[0].height, S::Normal, EffectsSymbol, 1);
    AddKey(book, "panel_effects_pressed.bmp", b[0].width, b[0].height, S::Pressed, EffectsSymbol, 1);
    AddKey(book, "panel_banks.bmp", b[1].width, b[1].height, S::Normal, BanksSymbol, 2);
    AddKey(book, "panel_banks_pressed.bmp", b[1].width, b[1].height, S::Pressed, BanksSymbol, 2);
    AddKey(book, "panel_sources.bmp", b[2].width, b[2].height, S::Normal, SourcesSymbol, 3);
    AddKey(book, "panel_sources_pressed.bmp", b[2].width, b[2].height, S::Pressed, SourcesSymbol, 3);
    // letters and names are paired by index with kButtons 3 to 5.
    const char* letters[3] = {"A", "D", "U"};
    const char* names[3] = {"panel_add_mono", "panel_add_digital", "panel_add_user"};
    for (int i = 0; i < 3; ++i) {
        // The lambda captures i by reference, but AddKey calls it before the iteration ends, so
        // each key gets its own letter.
        auto symbol = [&](Canvas& c, KeyState s) { AddStripSymbol(c, s, letters[i]); };
        const PanelBox& box = b[3 + i];
        AddKey(book, std::string(names[i]) + ".bmp", box.width, box.height, S::Normal, symbol, 4 + i);
        AddKey(book, std::string(names[i]) + "_pressed.bmp", box.width, box.height, S::Pressed, symbol,
               4 + i);
        AddKey(book, std::string(names[i]) + "_disabled.bmp", box.width, box.height, S::Disabled, symbol,
               4 + i);
    }
    AddKey(book, "panel_mute.bmp", b[6].width, b[6].height, S::Normal, MuteSymbol, 7);
    AddKey(book, "panel_mute_pressed.bmp", b[6].width, b[6].height, S::Pressed, MuteSymbol, 7);
    auto link = [](Canvas& c, KeyState s) { LinkSymbol(c, s); };
    AddKey(book, "panel_link.bmp", b[7].width, b[7].height, S::Normal, link, 8);
    AddKey(book, "panel_link_pressed.bmp", b[7].width, b[7].height, S::Pressed, link, 8);
    AddKey(book, "panel_view.bmp", b[8].width, b[8].height, S::Normal, ViewSymbol, 9);
    AddKey(book, "panel_view_pressed.bmp", b[8].width, b[8].height, S::Pressed, ViewSymbol, 9);
}

// A record source's LCD label: lime while shown, amber while pressed, grey
// where the source cannot be had.
Canvas RecordLabel(const char* text, KeyState state)
{
    const PanelBox box = record_layout::kSourceButton;
    // A one-pixel graphite frame around the LCD glass.
    Canvas c(box.width, box.height, colour::kGraphiteDeep);
    const SkinRect glass = BoxAt(1, 1, box.width - 2, box.height - 2);
    c.Fill(glass, colour::kLcd);
    // The top two glass rows get a dark line and a glass-tinted line. The frame's bottom row
    // catches light (barely when pressed), and the right column gets a faint highlight.
    for (int x = 1; x < box.width - 1; ++x) {
        c.Blend(x, 1, colour::kBlack, 0.6);
        c.Blend(x, 2, colour::kLcdGlass, 0.6);
        c.Blend(x, box.height - 1, colour::kWhite, state == KeyState::Pressed ? 0.05 : 0.25);
    }
    for (int y = 1; y < box.height - 1; ++y)
        c.Blend(box.width - 1, y, colour::kWhite, 0.18);
    const Rgb ink = state == KeyState::Pressed    ? colour::kAmber
                    : state == KeyState::Disabled ? Rgb{70, 82, 74}
                                                  : colour::kLime;
    const int d = state == KeyState::Pressed ? 1 : 0;
    // The largest lettering that fits the glass.
    ArtFont font{u"Arial", 9, 700};
    // Shrinks the bold font one size at a time while the text is wider than width - 3, stopping at
    // 6 even if it still does not fit. A label too wide at 9 tries 8, then 7.
    while (font.height > 6 && TextWidth(text, font) > box.width - 3)
        --font.height;
    PrintText(c, text, BoxAt(1 + d, 1 + d, box.width - 2, box.height - 2), font, ink);
    return c;
}

void AddRecordSources(ArtBook& book)
{
    struct Source {
        const char* file;
        const char* text;
        bool disabled; // has a disabled picture
    };
    const Source sources[] = {
        {"record_none", "OFF", false},    {"record_mix", "MIX", true},      {"record_aux1", "AUX1", true},
        {"record_aux2", "AUX2", true},    {"record_aux3", "AUX3", true},    {"record_aux4", "AUX4", true},
        {"record_in1", "IN 1", false},    {"record_in2", "IN 2", false},    {"record_in3", "IN 3", false},
        {"record_in4", "IN 4", false},    {"record_in12", "IN12", false},   {"record_in34", "IN34", false},
        {"record_dig12", "D1/2", false},  {"record_dig34", "D3/4", false},  {"record_wave", "WAVE", true},
        {"record_midi", "MIDI", false},   {"record_user12", "USR1", false}, {"record_user34", "USR2", false},
        {"record_user56", "USR3", false}, {"record_user78", "USR4", false}, {"record_user910", "USR5", false},
    };
    // Every source gets normal and pressed labels; only those marked disabled also get
    // base_disabled.bmp.
    for (const Source& s : sources) {
        const std::string base = s.file;
        book.AddBitmap(base + ".bmp", RecordLabel(s.text, KeyState::Normal));
        book.AddBitmap(base + "_pressed.bmp", RecordLabel(s.text, KeyState::Pressed));
        if (s.disabled) book.AddBitmap(base + "_disabled.bmp", RecordLabel(s.text, KeyState::Disabled));
    }
}

void AddSpinButtons(ArtBook& book)
{
    constexpr int kWidth = 9, kHeight = 6;
    // Four pictures, up and down, each released and pressed, named e.g. spin_down_pressed.bmp.
    for (bool up : {true, false})
        for (bool pressed : {false, true}) {
            Canvas c(kWidth, kHeight, pressed ? Rgb{38, 40, 45} : Rgb{84, 89, 98});
            Bevel(c, BoxAt(0, 0, kWidth, kHeight), pressed ? -1.2 : 1.2);
            const Rgb ink = pressed ? colour::kAmber : Rgb{226, 230, 236};
            const double cx = kWidth / 2.0 + (pressed ? 0.5 : 0), cy = kHeight / 2.0 + (pressed ? 0.5 : 0);
            c.Paint(BoxAt(0, 0, kWidth, kHeight), [&](double x, double y) {
                // A small triangle, pointing up or down.
                const double t = up ? (y - (cy - 1.5)) : ((cy + 1.5) - y);
                return Ink{ink, t >= 0 && t <= 3 && std::abs(x - cx) <= t * 0.9 + 0.2 ? 1.0 : 0.0};
            });
            book.AddBitmap(std::string("spin_") + (up ? "up" : "down") + (pressed ? "_pressed" : "") + ".bmp",
                           std::move(c));
        }
}

void AddSilence(ArtBook& book)
{
    // Minus infinity dB: the infinity sign in the display's colour, and in
    // its drag colour while the level's fader or knob is held.
    for (bool dragging : {false, true}) {
        Canvas c(13, 12, colour::kBlack);
        PrintText(c, "\xE2\x88\x9E", BoxAt(0, 0, 13, 12), ArtFont{u"Arial", 13, 700},
                  dragging ? Rgb{255, 255, 0} : colour::kLime);
        book.AddBitmap(dragging ? "silence_dragging.bmp" : "silence.bmp", std::move(c));
    }
}

void AddStripButtons(ArtBook& book)
{
    using S = KeyState;
    // The insert button: a lamp lit while the strip has inserted effects.
    const PanelBox insert = strip_layout::kInsertButton;
    // Six insert pictures: with and without inserts, each in three states. The lamp is lit only
    // with inserts and not disabled, so every no-inserts picture and the disabled one with inserts
    // show it unlit.
    for (bool inserts : {true, false})
        for (S s : {S::Normal, S::Pressed, S::Disabled}) {
            Canvas c = Key(insert.width, insert.height, s, 20);
            const int d = s == S::Pressed ? 1 : 0;
            PrintText(c, "INS", BoxAt(2 + d, d, 18, insert.height), ArtFont{u"Arial", 9, 700}, SymbolInk(s));
            const bool lit = inserts && s != S::Disabled;
            // The lamp sits 6.5 pixels in from the right edge, vertically centred, and moves with
            // the press like the text.
            Led(c, insert.width - 6.5 + d, insert.height / 2.0 + d, 2.6, colour::kAmber, lit ? 1.0 : 0.0);
            const std::string base = inserts ? "strip_inserts" : "strip_no_inserts";
            book.AddBitmap(base +
                               (s == S::Normal    ? ""
                                : s == S::Pressed ? "_pressed"
                                                  : "_disabled") +
                               ".bmp",
                           std::move(c));
        }
    // The link button, and the mask the echo editor draws it through.
    const PanelBox link = strip_layout::kLinkButton;
    for (S s : {S::Normal, S::Pressed, S::Disabled}) {
        Canvas c = Key(link.width, link.height, s, 21);
        LinkSymbol(c, s, 0.8);
        book.AddBitmap(std::string("strip_link") +
                           (s == S::Normal    ? ""
                            : s == S::Pressed ? "_pressed"
                                              : "_disabled") +
                           ".bmp",
                       std::move(c));
    }
    // True inside the same rounded rectangle as Key's face (radius 2.5, inset half a pixel),
    // tested at each pixel centre, so the corners are false.
    MaskPicture mask{link.width, link.height, std::vector<bool>(std::size_t(link.width * link.height))};
    for (int y = 0; y < link.height; ++y)
        for (int x = 0; x < link.width; ++x)
            mask.key[std::size_t(y * link.width + x)] =
                RoundedBoxDistance(x + 0.5, y + 0.5, 0.5, 0.5, link.width - 0.5, link.height - 0.5, 2.5) <= 0;
    book.AddMask("link_mask.bmp", std::move(mask));
    // Beside the link of stereo strips: two rings, one per channel.
    const PanelBox badge = strip_layout::kStereoBadge;
    Canvas stereo(badge.width, badge.height);
    BrushedMetal(stereo, BoxAt(0, 0, badge.width, badge.height), colour::kGraphite, 2.4, 22);
    for (int ring = 0; ring < 2; ++ring) {
        // Ring centres are 5.2 apart with outer radius 4.3, so the two rings overlap in the
        // middle.
        const double cx = badge.width / 2.0 + (ring ? 2.6 : -2.6), cy = badge.height / 2.0;
        stereo.Paint(BoxAt(0, 0, badge.width, badge.height), [&](double x, double y) {
            const double dd = std::hypot(x - cx, y - cy);
            return Ink{colour::kPrintDim, dd < 4.3 && dd > 3.1 ? 1.0 : 0.0};
        });
    }
    book.AddBitmap("strip_stereo.bmp", std::move(stereo));
    // The digital source buttons: the card's or front unit's input (EXT),
    // and the internal source (INT).
    for (int internal = 0; internal < 2; ++internal)
        for (S s : {S::Normal, S::Pressed, S::Disabled}) {
            // The digital buttons have a fixed 19 x 16 size rather than a layout box.
            Canvas c = Key(19, 16, s, 23 + internal);
            KeyText(c, internal ? "INT" : "EXT", s);
            book.AddBitmap(std::string(internal ? "digital_internal" : "digital_external") +
                               (s == S::Normal    ? ""
                                : s == S::Pressed ? "_pressed"
                                                  : "_disabled") +
                               ".bmp",
                           std::move(c));
        }
}

// The hidden toolbar's images, 16 x 15 each: open, save, effects list,
// internal sources, about.
void AddToolbar(ArtBook& book)
{
    // Five 16-wide images side by side in one 80 x 15 strip on a grey background. Image k spans x
    // 16k to 16k + 15, which is why the drawings below add 16, 32, 48 or 64.
    constexpr int kImage = 16, kHeight = 15, kCount = 5;
    Canvas c(kImage * kCount, kHeight, Rgb{192, 192, 192});
    const Rgb ink{40, 44, 52};
    // Open: a folder.
    RoundedBox(c, 1.5, 4.5, 13.5, 12.5, 1, Rgb{214, 170, 60});
    RoundedBox(c, 1.5, 3.5, 6.5, 5.5, 0.8, Rgb{214, 170, 60});
    // Save: a floppy disk.
    RoundedBox(c, 16 + 2.5, 1.5, 16 + 13.5, 13.5, 1, Rgb{50, 70, 130});
    c.Fill(BoxAt(16 + 5, 2, 6, 4), Rgb{220, 224, 230});
    c.Fill(BoxAt(16 + 4, 9, 8, 4), Rgb{240, 240, 240});
    // Effects list and internal sources, as on the command panel.
    PrintText(c, "FX", BoxAt(32, 0, 16, kHeight), ArtFont{u"Arial", 9, 700}, ink);
    // The same ring radii as SourcesSymbol, centred at x 56, the middle of the fourth image, with
    // no pins.
    c.Paint(BoxAt(48, 0, 16, kHeight), [&](double x, double y) {
        const double d = std::hypot(x - 56, y - 7.5);
        return Ink{ink, d < 5.2 && d > 3.9 ? 1.0 : 0.0};
    });
    // About: a question mark in a circle.
    Disc(c, 64 + 8, 7.5, 6, Rgb{40, 90, 170});
    PrintText(c, "?", BoxAt(64, 0, 16, kHeight), ArtFont{u"Arial", 10, 700}, colour::kWhite);
    book.AddBitmap("toolbar.bmp", std::move(c));
}

} // namespace

void AddButtonPictures(ArtBook& book)
{
    // Each helper appends its own files to the book and shares no state with the others.
    AddCommandPanel(book);
    AddRecordSources(book);
    AddSpinButtons(book);
    AddSilence(book);
    AddStripButtons(book);
    AddToolbar(book);
}
