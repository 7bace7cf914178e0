#pragma once
// The mixer's shared drawing layout: the colour and font tables that every
// control picks from by index, the palette index that marks transparency,
// and the places in the skin bitmap that several panels cut their pictures
// from. The skin art generator (a build-time tool) includes this header and
// draws the skin at exactly these places, so the numbers live here once.
// Plain constants only: no platform header, nothing to link.

#include <cstdint>

struct LayoutRgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Rectangle in skin pixels: left and top inside, right and bottom outside.
struct SkinRect {
    int left;
    int top;
    int right;
    int bottom;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
};

struct SkinPoint {
    int x;
    int y;
};

// The 16 colours; each has a solid brush and a 1-pixel pen of the same index
// (gdi_tables.h).
enum ColorIndex : int {
    ColorDarkRed = 0,
    ColorDarkGreen = 1,
    ColorOlive = 2,
    ColorNavy = 3,
    ColorPurple = 4,
    ColorTeal = 5,
    ColorGrey = 6,
    ColorRed = 7,
    ColorGreen = 8,
    ColorYellow = 9,
    ColorBlue = 10,
    ColorMagenta = 11,
    ColorCyan = 12,
    ColorSilver = 13,
    ColorBlack = 14,
    ColorWhite = 15,
};
constexpr int kColorCount = 16;

inline constexpr LayoutRgb kColorTable[kColorCount] = {
    {128, 0, 0},     {0, 128, 0},     {128, 128, 0}, {0, 0, 128},     {128, 0, 128}, {0, 128, 128},
    {128, 128, 128}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},   {0, 0, 255},   {255, 0, 255},
    {0, 255, 255},   {192, 192, 192}, {0, 0, 0},     {255, 255, 255},
};

// The pen table has one more entry than the colours: a dotted grey pen.
constexpr int PenDottedGrey = 16;
constexpr int kPenCount = 17;
inline constexpr LayoutRgb kDottedPenColor{160, 160, 160};

// The 17 fonts, as LOGFONT rows: height and width in logical units (0: the
// default), weight (0 normal, 1 the thin rows, 700 bold), pitch-and-family
// byte, face name as the mixer names it, underline. Escapement, orientation,
// italic, strike-out, character set and precisions are 0.
enum FontIndex : int {
    FontSmall8 = 0,
    FontSmall10 = 1,
    FontArial12 = 2,
    FontArial14 = 3,
    FontArial14Bold = 4,
    FontCourierNew14 = 5,
    FontCourier10 = 6,
    FontCourier16 = 7,
    FontCourier20 = 8,
    FontSansSerif8 = 9,
    FontSansSerif8Bold = 10,
    FontArial16 = 11,
    FontArial16Bold = 12,
    FontArial32Bold = 13,
    FontArial16Underlined = 14,
    FontArial18 = 15,
    FontArial18Underlined = 16,
};
constexpr int kFontCount = 17;

struct FontRow {
    const char* face;
    int height;
    int width;
    int weight;
    std::uint8_t pitchAndFamily;
    bool underline;
};

// "Small Font" without a final s and weight 1 for the thin Arial rows are
// the mixer's own spellings.
inline constexpr FontRow kFontTable[kFontCount] = {
    {"Small Font", 8, 6, 0, 0x20, false}, {"Small Font", 10, 0, 0, 0x20, false},
    {"Arial", 12, 0, 0, 0, false},        {"Arial", 14, 0, 0, 0, false},
    {"Arial", 14, 0, 700, 0, false},      {"Courier New", 14, 7, 0, 0x31, false},
    {"Courier", 10, 8, 0, 0x31, false},   {"Courier", 16, 10, 0, 0x31, false},
    {"Courier", 20, 12, 0, 0x31, false},  {"Sansserif", 8, 6, 0, 0, false},
    {"Sansserif", 8, 6, 700, 0, false},   {"Arial", 16, 0, 1, 0, false},
    {"Arial", 16, 0, 700, 0, false},      {"Arial", 32, 0, 700, 0, false},
    {"Arial", 16, 0, 1, 0, true},         {"Arial", 18, 0, 1, 0, false},
    {"Arial", 18, 0, 1, 0, true},
};

// The palette index that is transparent in the skin and in every mask: a
// mask pixel of this index shows the picture in front (a knob frame, a
// button face), any other shows the background behind the control.
constexpr int SkinKeyIndex = 253;

// The skin: one picture (bitmap 168 of the resource library) holding every
// face, knob strip and button the panels cut from it 1:1. The rectangles
// below are all of its places the mixer uses; the generator draws each
// picture at its place and the resource library's test checks that they all
// lie inside the picture and do not overlap beyond the rows the Parts share.
constexpr int kSkinWidth = 1380;
constexpr int kSkinHeight = 880;

// The knob pictures are strips of this many frames side by side.
constexpr int kKnobFrames = 31;

// Knob frame strips.
constexpr SkinRect SkinStripKnobFrames{569, 592, 1379, 620}; // 31 large knob frames, 26 x 28 each
constexpr SkinRect SkinLargeKnobFrames{570, 629, 1379, 656}; // 31 large knob frames, 26 x 27 each
constexpr SkinRect SkinSmallKnobFrames{569, 667, 1158, 684}; // 31 small knob frames, 19 x 17 each
constexpr SkinRect SkinAltKnobFrames{570, 689, 1160, 707};   // 31 small knob frames, 19 x 18 each

// Channel strips (56 x 439 windows; the face is drawn one row below the
// skin's top, so a control at strip y has its background at skin y + 1).
constexpr SkinRect SkinStripFace{0, 1, 56, 440};
constexpr SkinRect SkinStripTop{0, 1, 56, 23};              // top of a mono strip without its gain knob
constexpr SkinRect SkinGainBackdrop{240, 712, 296, 734};    // top of a mono strip with its gain knob
constexpr SkinRect SkinDigitalBackdrop{169, 712, 225, 734}; // top of a digital strip
constexpr SkinRect SkinSeparator{56, 0, 66, 439};           // between the strip sections
constexpr SkinRect SkinStripFaderTrack{80, 0, 103, 152};
constexpr SkinRect SkinStripFaderThumb{86, 525, 101, 548}; // 15 x 23
constexpr SkinRect SkinMuteButton{27, 525, 47, 545};
constexpr SkinRect SkinMuteButtonPressed{5, 525, 25, 545};
constexpr SkinRect SkinSoloButton{27, 494, 46, 514};
constexpr SkinRect SkinSoloButtonPressed{6, 494, 25, 514};
constexpr SkinPoint SkinGainKnobBackground{260, 715};
constexpr SkinPoint SkinPanKnobBackground{14, 175};
constexpr SkinPoint SkinSendSliderBackground[2] = {{13, 73}, {13, 90}};

// The right-hand panel (aux buses, record, command buttons, stereo mix) and
// its edges; the view copies them behind the panel's windows.
constexpr SkinRect SkinPanelBackground{1078, 2, 1194, 441};    // 116 wide; 115 when no strip is visible
constexpr SkinRect SkinPanelEdge{1235, 2, 1244, 441};          // the panel's last 9 (or 8) columns
constexpr SkinRect SkinPanelEndCap{1232, 2, 1253, 441};        // 21 columns closing the panel alone
constexpr SkinRect SkinPanelCollapsedFill{1246, 2, 1260, 441}; // beside the panel while collapsed
constexpr SkinRect SkinMasterFaderTrack{1204, 0, 1219, 151};
constexpr SkinRect SkinMasterFaderThumb{66, 525, 81, 549}; // 15 x 24
constexpr SkinRect SkinStereoRoutingButton{1099, 410, 1168, 422};
constexpr SkinRect SkinStereoRecordIndicator{1168, 410, 1175, 422};
constexpr SkinPoint SkinRecordKnobBackground{1104, 163};
// Aux bus b (0-3): its return level bar's background (65 x 6) and its return
// button (26 x 10: its face holds the 10-pixel font inside the bevel).
constexpr SkinRect SkinAuxReturnBar(int bus)
{
    return {1113, 40 + 26 * bus, 1178, 46 + 26 * bus};
}
constexpr SkinRect SkinAuxReturnButton(int bus)
{
    return {1151, 46 + 26 * bus, 1177, 56 + 26 * bus};
}

// Menus: every owner-drawn item shows the same patch of the skin from its
// point, cut to the item's size; the menu bar's empty rows are tiled from
// the bar's point. The patch is held wide and high enough for any item.
constexpr SkinPoint MenuSkinOffset{931, 463};    // popup menus
constexpr SkinPoint MenuBarSkinOffset{966, 463}; // the main frame's menu bar
constexpr int kMenuBarTileWidth = 360;
constexpr SkinRect SkinMenuPatch{931, 463, 1379, 503};

// The insert popup: header and append area (both from one point), the
// panels of the inserted effects, and the equalisers' type button (shared
// with the editors' toggle buttons).
constexpr SkinPoint SkinInsertHeader{648, 282}; // 100 x 18 header, 100 x 20 append area
constexpr SkinRect SkinInsertHeaderPatch{648, 282, 748, 302};
constexpr SkinRect SkinEffectPanel{648, 278, 748, 301};         // an effect without a knob, 100 x 23
constexpr SkinRect SkinEffectPanelWithKnob{648, 300, 748, 323}; // with a knob
constexpr SkinRect SkinShelvingEqPanel{650, 150, 750, 277};     // 100 x 127
constexpr SkinRect SkinParametricEqPanel{650, 0, 750, 149};     // 100 x 149
constexpr SkinRect SkinToggle{649, 409, 662, 429};
constexpr SkinRect SkinTogglePressed{649, 433, 662, 453};

// The internal-sources dialog (client 319 x 176) and its buttons, the assign
// dialog (173 x 210), its OK and Cancel buttons and its two source marks.
constexpr SkinRect SkinSourcesDialog{754, 264, 1073, 440};
constexpr SkinRect SkinSourcesButton{648, 324, 701, 348};
constexpr SkinRect SkinSourcesButtonPressed{648, 351, 701, 375};
constexpr SkinRect SkinAssignDialog{1165, 668, 1338, 878};
constexpr SkinRect SkinAssignButton{651, 325, 704, 347};
constexpr SkinRect SkinAssignButtonPressed{651, 352, 704, 374};
constexpr SkinRect SkinAssignMark{82, 161, 96, 178};
constexpr SkinRect SkinAssignMarkPressed{82, 181, 96, 198};

// The effect editors: the header band every editor shares, its three
// buttons, the LFO phase selector's buttons, and one panel per editor.
constexpr SkinRect SkinEditorHeader{649, 456, 911, 495}; // 262 x 39
constexpr SkinRect SkinSaveButton{1022, 166, 1041, 182};
constexpr SkinRect SkinSaveButtonPressed{1022, 186, 1041, 202};
constexpr SkinRect SkinLoadButton{1047, 209, 1066, 225};
constexpr SkinRect SkinLoadButtonPressed{1047, 229, 1066, 245};
constexpr SkinRect SkinPresetsButton{1022, 229, 1041, 245};
constexpr SkinRect SkinPresetsButtonPressed{1022, 209, 1041, 225};
constexpr SkinRect SkinPhaseButton{80, 160, 97, 179};
constexpr SkinRect SkinPhaseButtonPressed{80, 180, 97, 201};

// An editor's frame is 268 pixels wide and of its effect's height; its view
// (the frame less a tool window's caption and dialog frames) shows the
// header band and, from view row 38, the editor's panel.
constexpr int kEditorCount = 8; // effects 0 reverb .. 7 compressor
constexpr int kEditorWidth = 268;
inline constexpr int kEditorHeight[kEditorCount] = {326, 234, 234, 199, 268, 152, 230, 266};
constexpr int kEditorNonClientWidth = 6;   // two dialog frames of 3
constexpr int kEditorNonClientHeight = 21; // the tool window's caption (15) and two dialog frames
constexpr int kEditorHeaderHeight = 39;
constexpr int kEditorPanelTop = 38;
inline constexpr SkinPoint SkinEditorPanelOrigin[kEditorCount] = {
    {755, 0}, {380, 309}, {110, 209}, {380, 170}, {110, 0}, {380, 485}, {380, 0}, {110, 389},
};
constexpr SkinRect SkinEditorPanel(int effect)
{
    const SkinPoint origin = SkinEditorPanelOrigin[effect];
    return {origin.x, origin.y, origin.x + kEditorWidth - kEditorNonClientWidth,
            origin.y + kEditorHeight[effect] - kEditorNonClientHeight - kEditorPanelTop};
}

struct SkinAtlasEntry {
    const char* name;
    SkinRect rect;
    int frames; // pictures side by side in the rectangle (1 for a single one)
};

// Every place above as one table, for the generator and the tests to walk.
inline constexpr SkinAtlasEntry SkinAtlasRects[] = {
    {"SkinStripKnobFrames", SkinStripKnobFrames, kKnobFrames},
    {"SkinLargeKnobFrames", SkinLargeKnobFrames, kKnobFrames},
    {"SkinSmallKnobFrames", SkinSmallKnobFrames, kKnobFrames},
    {"SkinAltKnobFrames", SkinAltKnobFrames, kKnobFrames},
    {"SkinStripFace", SkinStripFace, 1},
    {"SkinGainBackdrop", SkinGainBackdrop, 1},
    {"SkinDigitalBackdrop", SkinDigitalBackdrop, 1},
    {"SkinSeparator", SkinSeparator, 1},
    {"SkinStripFaderTrack", SkinStripFaderTrack, 1},
    {"SkinStripFaderThumb", SkinStripFaderThumb, 1},
    {"SkinMuteButton", SkinMuteButton, 1},
    {"SkinMuteButtonPressed", SkinMuteButtonPressed, 1},
    {"SkinSoloButton", SkinSoloButton, 1},
    {"SkinSoloButtonPressed", SkinSoloButtonPressed, 1},
    {"SkinPanelBackground", SkinPanelBackground, 1},
    {"SkinPanelEndCap", SkinPanelEndCap, 1},
    {"SkinPanelCollapsedFill", SkinPanelCollapsedFill, 1},
    {"SkinMasterFaderTrack", SkinMasterFaderTrack, 1},
    {"SkinMasterFaderThumb", SkinMasterFaderThumb, 1},
    {"SkinMenuPatch", SkinMenuPatch, 1},
    {"SkinEffectPanel", SkinEffectPanel, 1},
    {"SkinEffectPanelWithKnob", SkinEffectPanelWithKnob, 1},
    {"SkinShelvingEqPanel", SkinShelvingEqPanel, 1},
    {"SkinParametricEqPanel", SkinParametricEqPanel, 1},
    {"SkinToggle", SkinToggle, 1},
    {"SkinTogglePressed", SkinTogglePressed, 1},
    {"SkinSourcesDialog", SkinSourcesDialog, 1},
    {"SkinSourcesButton", SkinSourcesButton, 1},
    {"SkinSourcesButtonPressed", SkinSourcesButtonPressed, 1},
    {"SkinAssignDialog", SkinAssignDialog, 1},
    {"SkinEditorHeader", SkinEditorHeader, 1},
    {"SkinSaveButton", SkinSaveButton, 1},
    {"SkinSaveButtonPressed", SkinSaveButtonPressed, 1},
    {"SkinLoadButton", SkinLoadButton, 1},
    {"SkinLoadButtonPressed", SkinLoadButtonPressed, 1},
    {"SkinPresetsButton", SkinPresetsButton, 1},
    {"SkinPresetsButtonPressed", SkinPresetsButtonPressed, 1},
    {"SkinPhaseButton", SkinPhaseButton, 1},
    {"SkinPhaseButtonPressed", SkinPhaseButtonPressed, 1},
    {"SkinReverbPanel", SkinEditorPanel(0), 1},
    {"SkinChorusPanel", SkinEditorPanel(1), 1},
    {"SkinFlangerPanel", SkinEditorPanel(2), 1},
    {"SkinEchoPanel", SkinEditorPanel(3), 1},
    {"SkinAutoWahPanel", SkinEditorPanel(4), 1},
    {"SkinPitchShifterPanel", SkinEditorPanel(5), 1},
    {"SkinDistortionPanel", SkinEditorPanel(6), 1},
    {"SkinCompressorPanel", SkinEditorPanel(7), 1},
};

// One frame's width of a frame strip: the strip's width divided by the frame
// count, rounded down (the strips carry a few spare pixels at the right).
constexpr int FrameWidth(const SkinRect& strip, int frames)
{
    return strip.Width() / frames;
}
