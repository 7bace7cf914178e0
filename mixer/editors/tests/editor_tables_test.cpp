// Each editor's controls as built, read back from the windows: knobs,
// displays and toggles (place, size, parameter, digits, decimals, unit,
// sign, spin buttons, step, skin background), and its labels, against the
// tables of the editors' design written out here.

#include "mixer/editors/tests/editor_fixture.h"

#include "mixer/editors/compressor_editor.h"

#include "mixer/app/effect_param_sets.h"
#include "controls/resource_strings.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

namespace editor_tests {
namespace {

// Expected place and binding of one knob. x and y are in the view's client coordinates, width and
// height are the knob's frame, and parameter is the index passed to the effect's parameter set's
// GetParam.
struct KnobRow {
    int x, y, width, height;
    WORD parameter;
};
// Expected place, binding and style of one numeric display. spin defaults to true. A negative
// skin.x means no skin background, so style.skin must be 0 and skinX and skinY go unchecked.
struct DisplayRow {
    int x, y, width, height;
    WORD parameter;
    int digits, decimals;
    const char* unit;
    bool sign;
    bool spin = true;
    POINT skin{-1, -1}; // the skin background's source, or none
};
// Expected label, compared with the view's recorded labels in order. An all-zero wrap means the
// label has no wrap rectangle.
struct LabelRow {
    const char* text;
    int x, y;
    int color;
    RECT wrap{0, 0, 0, 0};
};
// Expected toggle. command is the toggle window's dialog control ID, and parameter is compared
// with the view record's toggle at the same index.
struct ToggleRow {
    int x, y;
    UINT command;
    WORD parameter;
};
// One editor's whole design. effect is the number given to Open and ViewOf. font is the style font
// every display of that editor must carry: 1 unless a table sets it, as the pitch table does with
// 2.
struct EditorRows {
    WORD effect;
    std::vector<KnobRow> knobs;
    std::vector<DisplayRow> displays;
    std::vector<LabelRow> labels;
    std::vector<ToggleRow> toggles;
    int font = 1;
};

// A large knob is L by LH. A small knob is S wide and either SH or MH high; only the reverb's
// middle row of knobs uses MH.
constexpr int L = 26, LH = 27, S = 19, SH = 17, MH = 18; // knob frame sizes
// Colour indices compared with each label's color field.
constexpr int kBlack = 14, kAqua = 12;

// In the reverb's table, the last three displays have no spin buttons and take their background
// from the skin at the given point. The two aqua labels in the middle row wrap within a rectangle
// that starts at their own point.
const EditorRows kReverb{
    0,
    {{160, 81, L, LH, 0},
     {76, 81, L, LH, 2},
     {122, 158, S, MH, 4},
     {49, 212, S, MH, 1},
     {197, 212, S, MH, 3},
     {67, 272, S, SH, 5},
     {169, 272, S, SH, 6}},
    {{65, 64, 47, 12, 2, 3, 0, "%", false},
     {149, 64, 47, 12, 0, 2, 1, "s", false},
     {21, 277, 39, 10, 5, 2, 1, "ms", true},
     {200, 277, 39, 10, 6, 2, 1, "ms", true},
     {108, 194, 47, 12, 4, 3, 0, "%", false, false, {863, 156}},
     {35, 199, 47, 12, 1, 3, 0, "%", false, false, {790, 161}},
     {182, 199, 47, 12, 3, 3, 0, "ms", false, false, {937, 161}}},
    {{"Decay", 144, 47, kBlack},
     {"Level", 69, 47, kBlack},
     {"Diffusion", 112, 183, kAqua},
     {"Early Level", 75, 213, kAqua, {75, 213, 120, 241}},
     {"Late Delay", 165, 213, kAqua, {165, 213, 190, 241}},
     {"HF Decay", 17, 259, kBlack},
     {"LF Decay", 199, 259, kBlack}},
    {},
};

// The auto-wah has the one toggle among these tables. It spans y 167 to 187, between the
// "Inverted" label above it at 151 and "Normal" below it at 194.
const EditorRows kAutoWah{
    4,
    {{77, 77, L, LH, 6}, {160, 77, L, LH, 4}, {33, 152, S, SH, 1}, {206, 151, S, SH, 5}, {33, 214, S, SH, 2},
     {208, 215, S, SH, 3}},
    {{66, 60, 47, 12, 6, 2, 0, "dB", true},
     {149, 60, 47, 12, 4, 4, 0, "Hz", true},
     {26, 139, 39, 10, 1, 4, 0, "ms", true},
     {199, 139, 39, 10, 5, 3, 0, "Hz", true},
     {23, 201, 44, 10, 2, 4, 0, "ms", true},
     {201, 202, 39, 10, 3, 3, 0, "%", false}},
    {{"Sensitivity", 62, 44, kBlack},
     {"Frequency", 146, 44, kBlack},
     {"Attack", 30, 124, kBlack},
     {"Width", 192, 124, kBlack},
     {"Release", 26, 185, kBlack},
     {"Range", 203, 185, kBlack},
     {"Inverted", 124, 151, kBlack},
     {"Normal", 120, 194, kBlack}},
    {{126, 167, 95, 0}},
};

// The pitch displays show no unit, and this is the only table whose displays use font 2.
const EditorRows kPitch{
    5,
    {{76, 77, L, LH, 0}, {154, 77, L, LH, 1}},
    {{65, 60, 47, 12, 0, 2, 0, "", true}, {143, 60, 47, 12, 1, 2, 0, "", true}},
    {{"Semitones", 65, 44, kBlack}, {"Cents", 149, 44, kBlack}},
    {},
    2,
};

const EditorRows kDistortion{
    6,
    {{167, 77, L, LH, 0}, {69, 77, L, LH, 1}, {117, 178, S, SH, 2}, {38, 152, S, SH, 3}, {195, 152, S, SH, 4}},
    {{156, 60, 47, 12, 0, 3, 0, "", false},
     {57, 60, 47, 12, 1, 2, 0, "dB", true},
     {111, 166, 39, 10, 2, 5, 0, "Hz", false},
     {32, 140, 39, 10, 3, 5, 0, "Hz", false},
     {189, 140, 39, 10, 4, 5, 0, "Hz", false}},
    {{"Edge", 164, 43, kBlack},
     {"Gain", 64, 43, kBlack},
     {"Lowpass", 88, 149, kBlack},
     {"EQ Freq", 8, 123, kBlack},
     {"EQ Width", 168, 123, kBlack}},
    {},
};

// The compressor's scale labels "0" to "-90" (y 149) and "0" to "-60" (y 211) are plain labels
// here. The meters they mark are checked in a separate test below.
const EditorRows kCompressor{
    7,
    {{78, 73, L, LH, 3}, {161, 73, L, LH, 4}, {207, 147, S, SH, 0}, {209, 211, S, SH, 1}, {34, 148, S, SH, 2},
     {34, 210, S, SH, 5}},
    {{66, 56, 47, 12, 3, 3, 1, ":1", false},
     {150, 56, 47, 12, 4, 2, 1, "dB", true},
     {202, 134, 39, 10, 0, 3, 1, "ms", false},
     {199, 198, 48, 10, 1, 4, 1, "ms", false},
     {28, 135, 40, 10, 2, 2, 1, "dB", true},
     {29, 197, 39, 10, 5, 1, 1, "ms", false}},
    {{"Ratio", 73, 39, kBlack},       {"Output", 150, 39, kBlack},        {"Attack", 205, 117, kBlack},
     {"Release", 203, 180, kBlack},   {"Threshold", 24, 117, kBlack},     {"Pre-Delay", 26, 180, kBlack},
     {"Input Level", 82, 118, kBlack}, {"Gain Reduction", 82, 180, kBlack}, {"0", 174, 149, kBlack},
     {"-15", 156, 149, kBlack},       {"-30", 141, 149, kBlack},          {"-45", 126, 149, kBlack},
     {"-60", 111, 149, kBlack},       {"-75", 96, 149, kBlack},           {"-90", 81, 149, kBlack},
     {"0", 168, 211, kBlack},         {"-15", 145, 211, kBlack},          {"-30", 125, 211, kBlack},
     {"-45", 105, 211, kBlack},       {"-60", 85, 211, kBlack}},
    {},
};

// Maps the test parameter to its table. Only 4 to 7 have their own case, so 0 and any other value
// give the reverb's table.
const EditorRows& RowsOf(WORD effect)
{
    switch (effect) {
    case 4:
        return kAutoWah;
    case 5:
        return kPitch;
    case 6:
        return kDistortion;
    case 7:
        return kCompressor;
    default:
        return kReverb;
    }
}

// Runs the same check once per effect number supplied by INSTANTIATE_TEST_SUITE_P.
class EditorTables : public EditorTest, public ::testing::WithParamInterface<WORD> {
  protected:
    // The main window and a typical document must exist before a test can open an editor.
    void SetUp() override
    {
        EditorTest::SetUp();
        CreateMainWindow();
        StartTypicalDocument();
    }
    // Gives a control's rectangle in the view's client coordinates by mapping only the top-left
    // corner and keeping the size. For example, a control at screen (300,200)-(326,227) in a view
    // whose client origin is at screen (140,119) becomes (160,81,186,108).
    RECT PlaceInView(CWnd* view, CWnd* control) const
    {
        RECT rect{};
        GetWindowRect(control->GetSafeHwnd(), &rect);
        POINT corner{rect.left, rect.top};
        ScreenToClient(view->GetSafeHwnd(), &corner);
        return RECT{corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
    }
};

TEST_P(EditorTables, TheControlsStandWhereTheTablesSayAndShowTheirParameters)
{
    const EditorRows& rows = RowsOf(GetParam());
    const WORD e = rows.effect;
    // Gives parameters 0 to 7 distinct step amounts, 0.25 × (p+1). A display's first step then
    // shows whose step it read; parameter 4, for instance, gives 1.25.
    for (WORD p = 0; p < 8; ++p)
        fake->SetValue("ZarnGetEffectParamIncDecAmount", {std::to_string(e), std::to_string(p)}, 0.25 * (p + 1));
    ASSERT_NE(Open(e), nullptr);
    CEffectPanelView* view = ViewOf(e);
    ASSERT_NE(view, nullptr);
    CEffectParamSet* set = doc->GetEffectParamSet(e);

    for (std::size_t i = 0; i < rows.knobs.size(); ++i) {
        SCOPED_TRACE("knob " + std::to_string(i));
        const KnobRow& row = rows.knobs[i];
        CKnob* knob = view->GetKnob(i);
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(PlaceInView(view, knob), (RECT{row.x, row.y, row.x + row.width, row.y + row.height}));
        CDoubleParameter* parameter = set->GetParam(row.parameter);
        EXPECT_EQ(knob->GetParameter(), parameter);
        // The knob spans the engine's range of its parameter.
        ASSERT_NE(knob->GetTaper(), nullptr);
        // The taper must send the parameter's minimum to 0 and its maximum to 1, so the knob's
        // travel covers the whole range.
        EXPECT_DOUBLE_EQ(knob->GetTaper()->ToScale(parameter->GetMin()), 0.0);
        EXPECT_DOUBLE_EQ(knob->GetTaper()->ToScale(parameter->GetMax()), 1.0);
    }
    // The index one past the table must give no knob, so the view has no knob the table lacks.
    EXPECT_EQ(view->GetKnob(rows.knobs.size()), nullptr);

    for (std::size_t i = 0; i < rows.displays.size(); ++i) {
        SCOPED_TRACE("display " + std::to_string(i));
        const DisplayRow& row = rows.displays[i];
        CNumericControl* display = view->GetDisplay(i);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(PlaceInView(view, display), (RECT{row.x, row.y, row.x + row.width, row.y + row.height}));
        EXPECT_EQ(display->GetParameter(), set->GetParam(row.parameter));
        const NumericControlStyle& style = display->GetStyle();
        EXPECT_EQ(style.digits, row.digits);
        EXPECT_EQ(style.decimals, row.decimals);
        EXPECT_EQ(style.unit, row.unit);
        EXPECT_EQ(style.showPlus, row.sign ? 1 : 0);
        EXPECT_EQ(style.spinButtons, row.spin ? 1 : 0);
        EXPECT_EQ(style.font, rows.font);
        // Ties the step to the bound parameter. Parameter 2, for instance, must show 0.75.
        EXPECT_DOUBLE_EQ(style.steps[0], 0.25 * (row.parameter + 1));
        EXPECT_EQ(style.skin, row.skin.x >= 0 ? 1 : 0);
        if (row.skin.x >= 0) {
            EXPECT_EQ(style.skinX, row.skin.x);
            EXPECT_EQ(style.skinY, row.skin.y);
        }
        // Every display of every editor shares these two indices, whatever its table says.
        EXPECT_EQ(style.textColor, 8);
        EXPECT_EQ(style.backgroundBrush, 14);
    }
    EXPECT_EQ(view->GetDisplay(rows.displays.size()), nullptr);

    // Labels come from the view's record in the order they were made. The counts must match before
    // any label is compared.
    const auto& labels = view->Record().labels;
    ASSERT_EQ(labels.size(), rows.labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE("label " + std::to_string(i));
        const EditorLabel& label = labels[i];
        // A label carries either literal text or a resource ID; a null text means the ID's
        // resource string is compared.
        EXPECT_EQ(label.text ? std::string(label.text) : LoadResString(static_cast<UINT>(label.textId)),
                  rows.labels[i].text);
        EXPECT_EQ(label.x, rows.labels[i].x);
        EXPECT_EQ(label.y, rows.labels[i].y);
        EXPECT_EQ(label.color, rows.labels[i].color);
        const RECT wrap{label.wrap.left, label.wrap.top, label.wrap.right, label.wrap.bottom};
        EXPECT_EQ(wrap.left, rows.labels[i].wrap.left);
        EXPECT_EQ(wrap.right, rows.labels[i].wrap.right);
        EXPECT_EQ(wrap.top, rows.labels[i].wrap.top);
        EXPECT_EQ(wrap.bottom, rows.labels[i].wrap.bottom);
    }

    for (std::size_t i = 0; i < rows.toggles.size(); ++i) {
        const ToggleRow& row = rows.toggles[i];
        COwnerDrawButton* toggle = view->GetToggle(i);
        ASSERT_NE(toggle, nullptr);
        // Every toggle is 13 by 20 pixels, so the table holds only its corner.
        EXPECT_EQ(PlaceInView(view, toggle), (RECT{row.x, row.y, row.x + 13, row.y + 20}));
        EXPECT_EQ(static_cast<UINT>(GetDlgCtrlID(toggle->GetSafeHwnd())), row.command);
        EXPECT_TRUE(toggle->IsToggleMode());
        EXPECT_EQ(view->Record().toggles[i].parameter, row.parameter);
    }
    EXPECT_EQ(view->GetToggle(rows.toggles.size()), nullptr);
}

// The five editors that have tables, named Effect0, Effect4 and so on in the test output.
INSTANTIATE_TEST_SUITE_P(Editors, EditorTables,
                         ::testing::Values(WORD{0}, WORD{4}, WORD{5}, WORD{6}, WORD{7}),
                         [](const auto& info) { return "Effect" + std::to_string(info.param); });

// The pixels of a meter in a lit zone colour (green, yellow, red), read
// from its frame's picture.
int LitPixels(CPeakMeter& meter)
{
    // The picture is taken of the meter's top-level frame. The meter's screen rectangle is
    // therefore shifted by the frame's screen origin before pixels are read.
    RECT rect{};
    GetWindowRect(meter.GetSafeHwnd(), &rect);
    const HWND frame = GetAncestor(meter.GetSafeHwnd(), GA_ROOT);
    RECT frameRect{};
    GetWindowRect(frame, &frameRect);
    const BitmapPixels picture = WindowPicture(frame);
    int lit = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x) {
            const COLORREF c = picture.ColorAt(x - frameRect.left, y - frameRect.top);
            // Only exact pure green, yellow and red count as lit, so anti-aliased or blended
            // pixels are not counted.
            if (c == RGB(0, 255, 0) || c == RGB(255, 255, 0) || c == RGB(255, 0, 0)) ++lit;
        }
    return lit;
}

TEST_F(EditorTest, TheCompressorsMetersLightTheirShareAndNeverANegativeSegment)
{
    CreateMainWindow();
    StartTypicalDocument();
    // The ranges the engine gives its meters.
    doc->GetEffectParamSet(7)->GetMember(CCompressorParamSet::kInputMeterMember)->SetRange(-186.0, 0.0);
    doc->GetEffectParamSet(7)->GetMember(CCompressorParamSet::kReductionMeterMember)->SetRange(-186.0, 60.0);
    ASSERT_NE(Open(7), nullptr);
    auto* view = dynamic_cast<CEffectCompressorView*>(ViewOf(7));
    ASSERT_NE(view, nullptr);
    CPeakMeter& input = view->InputMeter();
    CPeakMeter& reduction = view->ReductionMeter();
    RECT rect{};
    GetWindowRect(input.GetSafeHwnd(), &rect);
    EXPECT_EQ(rect.right - rect.left, 92);
    EXPECT_EQ(rect.bottom - rect.top, 10);
    GetWindowRect(reduction.GetSafeHwnd(), &rect);
    EXPECT_EQ(rect.right - rect.left, 82);
    EXPECT_EQ(GetDlgCtrlID(input.GetSafeHwnd()), 20);
    EXPECT_EQ(GetDlgCtrlID(reduction.GetSafeHwnd()), 21);

    CEffectParamSet* set = doc->GetEffectParamSet(7);
    CDoubleParameter* inputLevel = set->GetMember(CCompressorParamSet::kInputMeterMember);
    CDoubleParameter* reductionLevel = set->GetMember(CCompressorParamSet::kReductionMeterMember);
    // Binding starts both at the floor: nothing lit.
    EXPECT_EQ(inputLevel->GetValue(), -186.0);
    EXPECT_EQ(LitPixels(input), 0);
    EXPECT_EQ(LitPixels(reduction), 0);
    // Half the scale lights half the segments: 0-14 of 30, 0-9 of 20.
    inputLevel->SetValue(-45.0);
    EXPECT_EQ(input.GetLevel(), 14);
    // Level 14 means segments 0 through 14, fifteen in all, and the count takes each lit segment
    // as 2 by 8 pixels.
    EXPECT_EQ(LitPixels(input), 15 * 2 * 8);
    // On the reduction range of -186 to 60, a reading of 30 must give segment 9.
    reductionLevel->SetValue(30.0);
    EXPECT_EQ(reduction.GetLevel(), 9);
    // The document's tick: readings below the floor light nothing, however
    // often the meters fall, and no segment is drawn outside the meter.
    for (double reading : {-100.0, -186.0, -1000.0}) {
        inputLevel->SetValue(reading);
        // Forty ticks of 60 ms each, 2400 ms per reading, let the meter fall as far as it can.
        for (int tick = 0; tick < 40; ++tick) {
            clock_.Advance(60);
            input.DecayStep();
        }
        // A level of -1 means no segment is lit.
        EXPECT_EQ(input.GetLevel(), -1) << reading;
        // At most the held peak's one segment stays lit (until a click).
        EXPECT_EQ(input.GetMarker(), 14) << reading;
        EXPECT_LE(LitPixels(input), 2 * 8) << reading;
    }
    // Drains the pending messages before teardown.
    Pump();
}

} // namespace
} // namespace editor_tests

namespace editor_tests {
namespace {

TEST_F(EditorTest, AKnobTurnedToItsEndsWritesTheEnginesRangeExactly)
{
    CreateMainWindow();
    StartTypicalDocument();
    ASSERT_NE(Open(7), nullptr);
    // Knob 2 is the compressor's attack time (parameter 0), whose range the
    // engine gave as (-8, 701).
    CKnob* attack = ViewOf(7)->GetKnob(2);
    ASSERT_NE(attack, nullptr);
    // Discards the calls recorded so far, so that only the knob's writes are compared.
    TakeCalls();
    // One full travel up, then one back down. The writes must be the range's exact ends, not
    // nearby stepped values.
    attack->MoveBy(kKnobFrames);
    attack->MoveBy(-kKnobFrames);
    EXPECT_EQ(TakeEffectWrites(7), (std::vector<std::string>{"0=701", "0=-8"}));
}

} // namespace
} // namespace editor_tests
