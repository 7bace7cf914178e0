// The skinned slider's look: the thumb band beside the tick marks, the
// thumb (purple face, light outline, dark lower and right edges that turn
// grey while disabled) over the skin's region, the navy focus frame drawn
// while it has the focus and gone when it loses it; and a PNG of the main
// dialog's sliders over the skin, one in each state.

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/tests/slider_test.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

namespace bank_drawing_tests {
namespace {

using namespace bank_layout;

constexpr COLORREF kThumbPurple = RGB(52, 0, 128);
constexpr COLORREF kFrameNavy = RGB(0, 0, 128);

TEST_F(SliderTest, TheThumbKeepsClearOfTheTickMarks)
{
    struct Case {
        bool vertical;
        int nearTicks;
        int farTicks;
        RECT band;
    };
    const Case cases[] = {
        {true, 2, 0, {0, 0, 14, 64}},  {true, 2, 3, {4, 0, 14, 64}},  {true, 0, 3, {0, 0, 18, 64}},
        {false, 1, 0, {0, 0, 64, 11}}, {false, 1, 1, {0, 3, 64, 11}}, {false, 0, 0, {0, 0, 64, 14}},
    };
    for (const Case& c : cases) {
        CSkinSlider slider;
        MakeSlider(slider, c.vertical ? RECT{10, 10, 28, 74} : RECT{10, 10, 74, 24}, c.vertical, 0, 3, 1, 15);
        slider.SetTickSide(c.nearTicks, 1);
        slider.SetTickSide(c.farTicks, 2);
        slider.PrepareDrawing();
        const RECT band = slider.ThumbBand();
        EXPECT_EQ(band.left, c.band.left) << c.vertical << c.nearTicks << c.farTicks;
        EXPECT_EQ(band.top, c.band.top) << c.vertical << c.nearTicks << c.farTicks;
        EXPECT_EQ(band.right, c.band.right) << c.vertical << c.nearTicks << c.farTicks;
        EXPECT_EQ(band.bottom, c.band.bottom) << c.vertical << c.nearTicks << c.farTicks;
    }
}

TEST_F(SliderTest, TheThumbIsDrawnOverTheSkinAndDarkensOnlyWhenEnabled)
{
    CSkinSlider slider;
    // The octave slider as the main dialog sets it up: thumb 15, marks on the near side.
    const SkinRect place = kOctaveSlider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE | 1, RECT{place.left, place.top, place.right, place.bottom},
                              &recorder, 1035));
    slider.SetSkin(&skin, place.left, place.top);
    slider.SetRange(0, 3);
    slider.SetPos(1, FALSE);
    slider.SetThumbSize(kOctaveThumbSize);
    slider.SetTickSide(2, 1);
    slider.PrepareDrawing();
    slider.Invalidate();
    slider.UpdateWindow();
    // Thumb {0, 33, 18, 47} (centre 7 + 49 - 16 = 40), in the band 0..14, shrunk by 2: {2, 35, 12, 45}.
    const RECT thumb = slider.ThumbRect(1);
    EXPECT_EQ(thumb.top, 33);
    EXPECT_EQ(ColorAt(slider, 2, 35), GetSysColor(COLOR_BTNHIGHLIGHT)); // the outline's corner
    EXPECT_EQ(ColorAt(slider, 11, 44), RGB(0, 0, 0));                   // the dark lower right corner
    EXPECT_EQ(ColorAt(slider, 10, 43), GetSysColor(COLOR_BTNSHADOW));   // the shadow line inside it
    int face = 0;
    for (int y = 36; y < 43; ++y)
        for (int x = 3; x < 10; ++x)
            face += ColorAt(slider, x, y) == kThumbPurple;
    EXPECT_GT(face, 0);
    // Beside the thumb and right of its band: the skin.
    EXPECT_EQ(ColorAt(slider, 1, 10), SkinColor(skin, place.left + 1, place.top + 10));
    EXPECT_EQ(ColorAt(slider, 15, 40), SkinColor(skin, place.left + 15, place.top + 40));
    // Disabled: the dark edges turn to the shadow colour.
    slider.EnableWindow(FALSE);
    Pump();
    EXPECT_EQ(ColorAt(slider, 11, 44), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(SliderTest, TheFocusFrameShowsWhileTheSliderHasTheFocus)
{
    CSkinSlider slider;
    MakeSlider(slider, RECT{37, 216, 101, 230}, false, 0, 127, 0, 10);
    slider.SetSkin(&skin, 37, 216);
    slider.Invalidate();
    slider.UpdateWindow();
    EXPECT_FALSE(slider.IsFrameDrawn());
    EXPECT_EQ(ColorAt(slider, 40, 0), SkinColor(skin, 37 + 40, 216));
    slider.SetFocus();
    Pump();
    EXPECT_TRUE(slider.IsFrameDrawn());
    for (POINT p : {POINT{40, 0}, POINT{0, 7}, POINT{63, 7}, POINT{40, 13}})
        EXPECT_EQ(ColorAt(slider, p.x, p.y), kFrameNavy) << p.x << "," << p.y;
    // A step redraws the thumb and keeps the frame.
    win_input::PressAndReleaseKey(VK_END);
    Pump();
    EXPECT_EQ(ColorAt(slider, 40, 0), kFrameNavy);
    // Losing the focus puts the skin back.
    ::SetFocus(recorder.GetSafeHwnd());
    Pump();
    EXPECT_FALSE(slider.IsFrameDrawn());
    EXPECT_EQ(ColorAt(slider, 40, 0), SkinColor(skin, 37 + 40, 216));
    EXPECT_EQ(ColorAt(slider, 0, 7), SkinColor(skin, 37, 216 + 7));
}

// The controllers' row of the face (and the octave slider above it), three
// times as large.
void LookAtRow(const CWnd& face, const char* name)
{
    constexpr int kTop = 60, kHeight = 180;
    const HWND top = GetAncestor(face.GetSafeHwnd(), GA_ROOT);
    const BitmapPixels picture = WindowPicture(top);
    POINT origin{0, 0};
    ClientToScreen(face.GetSafeHwnd(), &origin);
    RECT frame{};
    GetWindowRect(top, &frame);
    TestCanvas row(kBankSkinWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kBankSkinWidth; ++x) {
            const int px = origin.x - frame.left + x, py = origin.y - frame.top + kTop + y;
            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height)
                SetPixel(row.dc(), x, y, picture.ColorAt(px, py));
        }
    DrawingTest::LookAtCanvas(row, kBankSkinWidth, kHeight, name, 3);
}

TEST_F(SliderTest, PictureOfTheSlidersInEachState)
{
    parent.MoveWindow(0, 0, kBankSkinWidth + 8, 300);
    CSkinFace face;
    face.skin = &skin;
    recorder.MoveWindow(0, 0, kBankSkinWidth, 240);
    ASSERT_TRUE(face.CreateEx(0, AfxWndClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                              RECT{0, 0, kBankSkinWidth, 240}, &recorder, 9));
    CSkinSlider octave;
    const SkinRect o = kOctaveSlider;
    ASSERT_TRUE(octave.Create(WS_VISIBLE | 1, RECT{o.left, o.top, o.right, o.bottom}, &face, 1035));
    octave.SetSkin(&skin, o.left, o.top);
    octave.SetThumbCursor(LoadCursor(nullptr, IDC_ARROW));
    octave.SetRange(0, 3);
    octave.SetPos(1, FALSE);
    octave.SetThumbSize(kOctaveThumbSize);
    octave.SetTickSide(2, 1);
    octave.PrepareDrawing();
    CSkinSlider controllers[4];
    const int values[4] = {0, 64, 100, 30};
    for (int i = 0; i < 4; ++i) {
        const SkinRect r = kControllerSliders[i];
        ASSERT_TRUE(
            controllers[i].Create(WS_VISIBLE, RECT{r.left, r.top, r.right, r.bottom}, &face, 2000 + i));
        controllers[i].SetSkin(&skin, r.left, r.top);
        controllers[i].SetThumbCursor(LoadCursor(nullptr, IDC_ARROW));
        controllers[i].SetThumbSize(kControllerThumbSize);
        controllers[i].SetRange(0, 127);
        controllers[i].SetPos(values[i], FALSE);
        controllers[i].PrepareDrawing();
    }
    controllers[2].EnableWindow(FALSE);
    face.Invalidate();
    face.UpdateWindow();
    Pump();
    controllers[1].SetFocus();
    Pump();
    EXPECT_TRUE(controllers[1].IsFrameDrawn());
    Look(parent.GetSafeHwnd(), "bankdesk_sliders");
    LookAtRow(face, "bankdesk_sliders_zoomed");
    // The fourth held by its thumb and dragged (which takes the focus).
    const RECT thumb = controllers[3].ThumbRect(30);
    win_input::MoveMouse(OnScreen(controllers[3], (thumb.left + thumb.right) / 2, 7));
    win_input::PressButton(win_input::Button::Left);
    Pump();
    win_input::MoveMouse(OnScreen(controllers[3], 45, 7));
    Pump();
    EXPECT_TRUE(controllers[3].IsDragging()) << controllers[3].GetTrackState() << " capture " << GetCapture();
    LookAtRow(face, "bankdesk_sliders_dragging_zoomed");
    win_input::ReleaseButton(win_input::Button::Left);
    Pump();
}

} // namespace
} // namespace bank_drawing_tests
