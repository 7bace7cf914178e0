// The LFO phase selector over the document on the recording fake of the
// engine: which button an engine value presses, what a click writes and
// when it writes nothing, and its look over the chorus panel.

#include "mixer/editors/lfo_phase_selector.h"

#include "mixer/editors/tests/chorus_flanger_echo_fixture.h"

#include "controls/dib.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace lfo_phase_selector {
namespace {

using namespace mixdesk_tests;

// The effect and parameter numbers that SetEngineValue scripts as the keys "1" and "4".
constexpr WORD kChorus = 1;
constexpr WORD kPhase = 4;
// The selector's top-left corner in the panel's client coordinates.
constexpr POINT kSelectorAt{151, 164 - 38};

// A plain view of the document showing the chorus panel, as the editor's
// view holds the selector.
class CPanelView : public CView {
  public:
    // Copies the chorus panel's region of the skin to the client area from (0,0). Without a skin
    // it draws nothing.
    void OnDraw(CDC* dc) override
    {
        RECT client{};
        GetClientRect(&client);
        const SkinPoint origin = SkinEditorPanelOrigin[kChorus];
        if (CDib* skin = GetSkinDib())
            skin->DrawRegion(dc->GetSafeHdc(), 0, 0, origin.x, origin.y, client.right, client.bottom);
    }
};

class LfoPhaseSelector : public editor_tests::SkinnedDocTest {
  protected:
    void SetUp() override
    {
        SkinnedDocTest::SetUp();
        StartTypicalDocument();
        // A 262 by 170 popup at (100,80) holds the panel, which fills it. The panel is connected
        // to the document, as an editor's view would be.
        ASSERT_TRUE(host_.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, RECT{100, 80, 362, 250}, nullptr,
                                   0));
        ASSERT_TRUE(panel_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 262, 170}, &host_, 1));
        panel_.ConnectDocument(doc.get());
    }
    void TearDown() override
    {
        // The selector is destroyed first, while its parent panel still exists, then the panel,
        // then the host.
        selector_.reset();
        panel_.DestroyWindow();
        host_.DestroyWindow();
        SkinnedDocTest::TearDown();
    }

    void SetEngineValue(double value)
    {
        fake->SetValue("ZarnGetEffectParam", {"1", "4"}, value);
    }
    // The selector made as the chorus editor makes it.
    void CreateSelector()
    {
        selector_ = std::make_unique<CLfoPhaseSelector>();
        const RECT normal{SkinPhaseButton.left, SkinPhaseButton.top, SkinPhaseButton.right, SkinPhaseButton.bottom};
        const RECT pressed{SkinPhaseButtonPressed.left, SkinPhaseButtonPressed.top, SkinPhaseButtonPressed.right,
                           SkinPhaseButtonPressed.bottom};
        const SkinPoint origin = SkinEditorPanelOrigin[kChorus];
        // The background source is the panel's skin origin plus the selector's offset, so the
        // selector's background matches the panel pixels under it.
        selector_->SetBackground(&mixtext_.Skin(), origin.x + kSelectorAt.x, origin.y + kSelectorAt.y);
        ASSERT_TRUE(selector_->Create(&panel_, kSelectorAt.x, kSelectorAt.y, 15, kChorus, kPhase, &mixtext_.Skin(), normal,
                                      &mixtext_.Skin(), pressed, nullptr, RECT{}));
        // Lets creation finish painting before the test looks at the buttons.
        Pump();
    }
    // The buttons pressed, as "13" for buttons 1 and 3; "" for none.
    std::string Pressed()
    {
        std::string pressed;
        for (int number = 1; number <= CLfoPhaseSelector::kButtons; ++number)
            if (selector_->GetButton(number)->IsPressed()) pressed += std::to_string(number);
        return pressed;
    }
    // A person's click in the middle of button `number`.
    void ClickButton(int number) { ClickAt(selector_->GetButton(number)->GetSafeHwnd(), POINT{8, 9}); }
    // Takes, and so clears, the recorded calls and keeps only the parameter writes. Each call
    // therefore sees only the writes made since the previous TakeCalls.
    std::vector<std::string> Writes()
    {
        std::vector<std::string> writes;
        for (const std::string& call : TakeCalls())
            if (call.starts_with("ZarnSetEffectParam")) writes.push_back(call);
        return writes;
    }

    CWnd host_;
    CPanelView panel_;
    std::unique_ptr<CLfoPhaseSelector> selector_;
};

TEST_F(LfoPhaseSelector, TheEngineValuePlusOneTruncatedNamesTheButtonAndOnlyOneToFivePressOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        const char* pressed;
    } cases[] = {
        {0, "1"},    {1, "2"},     {2, "3"},      {3, "4"},     {4, "5"},   {2.7, "3"},   {4.99, "5"},
        {-0.5, ""},  {-0.99, ""},  {-1, ""},      {5, ""},      {4.999999, "5"},        {104.5, ""},
        {nan, ""},   {-7, ""},     {65536, ""},
    };
    // The whole table runs against one selector, so each case also shows that a refresh releases
    // the button pressed by the case before it.
    CreateSelector();
    for (const auto& c : cases) {
        SetEngineValue(c.value);
        selector_->RefreshFromEngine();
        EXPECT_EQ(Pressed(), c.pressed) << "engine value " << c.value;
        // Button numbers run from 1; 0 means none is selected. "3" gives 3.
        EXPECT_EQ(selector_->GetSelectedButton(), *c.pressed ? c.pressed[0] - '0' : 0) << c.value;
        if (!std::isnan(c.value)) {
            // The selection is the value plus one even out of range, so 104.5 gives 105.5. NaN is
            // skipped because it never compares equal.
            EXPECT_EQ(selector_->GetSelection(), c.value + 1);
        }
    }
    EXPECT_TRUE(Writes().empty()) << "a refresh writes nothing";
}

TEST_F(LfoPhaseSelector, CreationSelectsTheEngineValueWithFiveButtonsInARow)
{
    SetEngineValue(2);
    TakeCalls();
    CreateSelector();
    EXPECT_EQ(Pressed(), "3");
    // Creation reads the engine exactly once.
    EXPECT_EQ(fake->CountCalls("ZarnGetEffectParam"), 1);
    RECT place{};
    selector_->GetWindowRect(&place);
    MapWindowPoints(nullptr, panel_.GetSafeHwnd(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, kSelectorAt.x);
    EXPECT_EQ(place.top, kSelectorAt.y);
    EXPECT_EQ(place.right - place.left, 99);
    EXPECT_EQ(place.bottom - place.top, 37);
    for (int number = 1; number <= 5; ++number) {
        CSelectorButton* button = selector_->GetButton(number);
        RECT r{};
        button->GetWindowRect(&r);
        MapWindowPoints(nullptr, selector_->GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
        // Buttons stand 19 pixels apart, at x 0, 19, 38, 57 and 76.
        EXPECT_EQ(r.left, 19 * (number - 1)) << number;
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right - r.left, SkinPhaseButton.Width());
        EXPECT_EQ(button->GetDlgCtrlID(), number);
        EXPECT_TRUE(button->IsToggleMode());
    }
    // Only the numbers 1 to 5 name a button.
    EXPECT_EQ(selector_->GetButton(0), nullptr);
    EXPECT_EQ(selector_->GetButton(6), nullptr);
}

TEST_F(LfoPhaseSelector, AClickWritesItsValueOnceAndMovesThePressedButton)
{
    SetEngineValue(2);
    CreateSelector();
    TakeCalls();
    ClickButton(3); // the selected one: nothing, and it stays pressed
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Pressed(), "3");
    ClickButton(5);
    // A click writes its button number minus one, so button 5 writes 4.
    EXPECT_THAT(Writes(), ::testing::ElementsAre("ZarnSetEffectParam(1, 4, 4)"));
    EXPECT_EQ(Pressed(), "5");
    EXPECT_EQ(selector_->GetSelection(), 5.0);
    ClickButton(1);
    EXPECT_THAT(Writes(), ::testing::ElementsAre("ZarnSetEffectParam(1, 4, 0)"));
    EXPECT_EQ(Pressed(), "1");
    // The engine now holds what the click wrote, so a refresh keeps it.
    selector_->RefreshFromEngine();
    EXPECT_EQ(Pressed(), "1");
}

TEST_F(LfoPhaseSelector, WithNoButtonSelectedClicksAreIgnoredUntilARefreshFindsAValidValue)
{
    // Engine value 7 names no button, so the selector starts with none selected.
    SetEngineValue(7);
    CreateSelector();
    TakeCalls();
    ClickButton(2);
    ClickButton(4);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Pressed(), "") << "a click does not press a button by itself";
    SetEngineValue(1);
    selector_->RefreshFromEngine();
    EXPECT_EQ(Pressed(), "2");
    ClickButton(4);
    EXPECT_THAT(Writes(), ::testing::ElementsAre("ZarnSetEffectParam(1, 4, 3)"));
    EXPECT_EQ(Pressed(), "4");
}

TEST_F(LfoPhaseSelector, SelectReleasesThePreviousButtonAndPressesTheNamedOne)
{
    SetEngineValue(0);
    CreateSelector();
    // Select takes a selection, that is, an engine value plus one. 4.5 truncates to button 4, 0.0
    // presses none, and 5.0 presses button 5.
    selector_->Select(4.5);
    EXPECT_EQ(Pressed(), "4");
    selector_->Select(0.0);
    EXPECT_EQ(Pressed(), "");
    selector_->Select(5.0);
    EXPECT_EQ(Pressed(), "5");
}

// Two blank columns at least between two labels, so that "-180" and "-90"
// read as two figures.
TEST_F(LfoPhaseSelector, EveryLabelEndsClearOfTheNextAndWithinTheSelector)
{
    CreateSelector();
    HDC dc = GetDC(selector_->GetSafeHwnd());
    ASSERT_NE(dc, nullptr);
    // The label font is selected so the text is measured as drawn, and the previous font is put
    // back afterwards.
    const HGDIOBJ previous = SelectObject(dc, CLfoPhaseSelector::LabelFont(dc));
    for (std::size_t i = 0; i < CLfoPhaseSelector::kLabels.size(); ++i) {
        SIZE size{};
        GetTextExtentPoint32(dc, CLfoPhaseSelector::kLabels[i], -1, &size);
        const int end = CLfoPhaseSelector::kLabelX[i] + static_cast<int>(size.cx);
        // The next label's x minus 2 leaves at least two blank columns between labels; the last
        // label must end within the selector's width.
        const int limit = i + 1 < CLfoPhaseSelector::kLabels.size() ? CLfoPhaseSelector::kLabelX[i + 1] - 2
                                                                    : CLfoPhaseSelector::kWidth;
        EXPECT_LE(end, limit) << CLfoPhaseSelector::kLabels[i];
    }
    SelectObject(dc, previous);
    ReleaseDC(selector_->GetSafeHwnd(), dc);
}

TEST_F(LfoPhaseSelector, PictureOverTheChorusPanel)
{
    // Engine value 3 selects button 4.
    SetEngineValue(3); // "90"
    CreateSelector();
    Pump();
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(host_.GetSafeHwnd(), std::string(folder) + "/lfo_phase_selector.png"));
    }
    const BitmapPixels picture = WindowPicture(host_.GetSafeHwnd());
    ASSERT_FALSE(picture.pixels.empty());
    // Button 4's lamp is lit, button 1's is not: the two faces differ.
    const int lampY = kSelectorAt.y + 10;
    // Samples 8 pixels into button 4 (at 19 × 3) and 8 pixels into button 1, on the lamp row 10
    // pixels below the selector's top.
    EXPECT_NE(picture.At(kSelectorAt.x + 19 * 3 + 8, lampY), picture.At(kSelectorAt.x + 8, lampY));
    // The labels are dark ink below the buttons.
    bool ink = false;
    // Searches the band from 20 to 34 pixels below the selector's top for a pixel whose red and
    // green are both under 70.
    for (int x = kSelectorAt.x; x < kSelectorAt.x + 99 && !ink; ++x)
        for (int y = kSelectorAt.y + 20; y < kSelectorAt.y + 34 && !ink; ++y)
            ink = GetRValue(picture.ColorAt(x, y)) < 70 && GetGValue(picture.ColorAt(x, y)) < 70;
    EXPECT_TRUE(ink);
}

} // namespace
} // namespace lfo_phase_selector
