// The knob driven by injected input: a press opens the popup fader beside
// it, the held mouse drives the popup one position per pixel, the release or
// the loss of the capture closes it; a double click sets the centre frame;
// knobs in a group turn together.
#include "controls/knob.h"
#include "controls/observer_group.h"
#include "controls/testing/control_access.h"
#include "controls/testing/spy_observer.h"
#include "controls/tests/control_fixture.h"
#include "controls/travel.h"
#include "platform/gdi/testing/drawing_recorder.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <functional>

namespace controls_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Access = ControlTestAccess;

// The control skin's 31 knob frames of 24 x 24 through the knob mask over
// the skin itself, with the horizontal popup fader of the skin.
KnobStyle SkinKnobStyle(CDib* skin)
{
    KnobStyle style;
    // popupOrientation and popupSide keep the struct's defaults here. The placement test shows
    // that these match orientation 1 and side 1, a horizontal popup above the knob.
    style.skin = 1;
    style.maskBitmapId = IDB_TEST_KNOB_MASK;
    style.skinDib = skin;
    style.framesRect = kKnobFrames;
    style.skinBackground = skin;
    style.popupSkin = 1;
    style.popupTrackRect = kPopupTrackAcross;
    style.popupThumbRect = kPopupThumbAcross;
    return style;
}

class Knob : public ControlTest {
  protected:
    // The fourth and fifth arguments are the skin coordinates of the panel behind the knob. The
    // masking test compares the knob's corner with the skin pixel at kPanel plus (100, 120).
    void Make(CKnob& knob, CWordParameter& value, int x = 100, int y = 120, CTaper* taper = nullptr)
    {
        knob.SetStyle(&style_);
        knob.SetTaper(taper);
        knob.Bind(&value, FALSE);
        ASSERT_TRUE(knob.Create(&host_, x, y, kPanel.left + x, kPanel.top + y, 9));
    }
    KnobStyle style_ = SkinKnobStyle(&skin_);
    // This is the centre of the 24 × 24 knob.
    const POINT centre_{12, 12};
};

TEST_F(Knob, ShowsTheFrameOfTheValue)
{
    const struct {
        double value;
        int frame;
    } rows[] = {{0, 0}, {32768, 15}, {65535, 30}, {2114, 0}, {2115, 1}, {63421, 29}, {63422, 30}};
    CWordParameter value;
    CKnob knob;
    Make(knob, value);
    RECT r{};
    knob.GetClientRect(&r);
    EXPECT_EQ(r.right, 24);
    EXPECT_EQ(r.bottom, 24);
    for (const auto& row : rows) {
        value.SetValue(row.value);
        EXPECT_EQ(Access::Frame(knob), row.frame) << row.value;
    }
}

TEST_F(Knob, AnUnboundKnobShowsFrameZeroAndIgnoresPresses)
{
    CKnob knob;
    knob.SetStyle(&style_);
    ASSERT_TRUE(knob.Create(&host_, 100, 120, 0, 0, 1));
    EXPECT_EQ(Access::Frame(knob), 0);
    // The unbound knob opens no popup. The button is still held, so it is released at the end.
    Press(knob.GetSafeHwnd(), centre_);
    EXPECT_EQ(Access::Popup(knob), nullptr);
    EXPECT_EQ(GetFocus(), knob.GetSafeHwnd()); // the press still takes the focus
    Release();
}

TEST_F(Knob, APressOpensTheHorizontalPopupCentredAboveTheKnob)
{
    CWordParameter value;
    value.SetValue(32768);
    CKnob knob;
    Make(knob, value);
    SpyObserver spy;
    value.Attach(&spy, FALSE);
    Press(knob.GetSafeHwnd(), centre_);
    CPopupFader* popup = Access::Popup(knob);
    ASSERT_NE(popup, nullptr);
    RECT knobRect{}, popupRect = Access::PopupScreenRect(knob);
    knob.GetWindowRect(&knobRect);
    // The popup is centred across the knob: (24 − 150) / 2 = −63.
    EXPECT_EQ(popupRect.left, knobRect.left - 63);
    EXPECT_EQ(popupRect.right - popupRect.left, 150);
    EXPECT_EQ(popupRect.bottom - popupRect.top, 16);
    EXPECT_EQ((popupRect.left + popupRect.right) / 2, (knobRect.left + knobRect.right) / 2);
    EXPECT_EQ(popupRect.top, knobRect.top - 14); // 0.6 of the knob's height above
    EXPECT_EQ(GetCapture(), knob.GetSafeHwnd());
    EXPECT_EQ(GetActiveWindow(), host_.GetSafeHwnd()); // shown without activation
    // The popup uses the fader's mapping. 32768 gives popup position 64 of 128.
    EXPECT_EQ(Access::PopupPosition(knob), 64);
    EXPECT_THAT(spy.Events(), ElementsAre(ParamDragBegin));
    EXPECT_EQ(PointerShowCount(), -1);
    Release();
    EXPECT_EQ(PointerShowCount(), 0);
    EXPECT_EQ(Access::Popup(knob), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_THAT(spy.Events(), ElementsAre(ParamDragBegin, ParamDragEnd));
    // A press and release without a move leaves the value untouched.
    EXPECT_EQ(value.GetValue(), 32768);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, OnScreen(knob.GetSafeHwnd(), centre_).x);
    // After the release, the cursor is put back on the knob's centre, where the press was.
    EXPECT_EQ(cursor.y, OnScreen(knob.GetSafeHwnd(), centre_).y);
}

TEST_F(Knob, ThePopupsPlaceFollowsItsOrientationAndSide)
{
    const struct {
        int orientation, side;
        int dx, dy, width, height; // from the knob's top-left corner
    } rows[] = {
        {1, 1, -63, -14, 150, 16},
        {1, 0, -63, 28, 150, 16},
        {0, 1, -16, -65, 16, 150},
        {0, 0, -16 + 48, -65, 16, 150},
    };
    for (const auto& row : rows) {
        KnobStyle style = SkinKnobStyle(&skin_);
        style.popupOrientation = row.orientation;
        style.popupSide = row.side;
        style.popupTrackRect = row.orientation ? kPopupTrackAcross : kPopupTrackDown;
        style.popupThumbRect = row.orientation ? kPopupThumbAcross : kPopupThumbDown;
        CWordParameter value;
        CKnob knob;
        knob.SetStyle(&style);
        knob.Bind(&value, FALSE);
        ASSERT_TRUE(knob.Create(&host_, 200, 120, 0, 0, 1));
        Press(knob.GetSafeHwnd(), centre_);
        RECT knobRect{}, popupRect = Access::PopupScreenRect(knob);
        knob.GetWindowRect(&knobRect);
        EXPECT_EQ(popupRect.left - knobRect.left, row.dx) << row.orientation << row.side;
        EXPECT_EQ(popupRect.top - knobRect.top, row.dy) << row.orientation << row.side;
        EXPECT_EQ(popupRect.right - popupRect.left, row.width) << row.orientation << row.side;
        EXPECT_EQ(popupRect.bottom - popupRect.top, row.height) << row.orientation << row.side;
        // Releasing the button closes the popup before the next row makes its own knob.
        Release();
    }
}

TEST_F(Knob, InputTable)
{
    struct Case {
        const char* name;
        bool doubleClick; // enabled
        std::function<void(Knob&, HWND)> act;
        int frame;
        double value;
        std::vector<ParamEvent> drags; // the spy's drag events
    };
    const POINT c{12, 12};
    const std::vector<ParamEvent> pressAndRelease{ParamDragBegin, ParamDragEnd};
    const Case cases[] = {
        {"a click", false, [c](Knob& t, HWND k) { t.Click(k, c); }, 3, 8192, pressAndRelease},
        {"a drag right by 40 pixels", false,
         [c](Knob& t, HWND k) {
             // Forty pixels move the popup from 16 to 56. The value is 56 × 65535 / 127 ≈ 28897.3,
             // cut to 28897. That is frame 28897 × 31 / 65535 ≈ 13.67, so frame 13.
             t.Drag(k, c, {c.x + 40, c.y});
         },
         13, 28897, pressAndRelease},
        // Each move writes the popup position's value, moved or not.
        {"a drag up does not move a horizontal popup", false,
         [c](Knob& t, HWND k) {
             // The move rewrites the value of the unchanged popup position 16, which is 16 × 65535
             // / 127 ≈ 8256.3, cut to 8256. That is still frame 3.
             t.Drag(k, c, {c.x, c.y - 30});
         },
         3, 8256, pressAndRelease},
        {"a drag far left stops at 0", false,
         [c](Knob& t, HWND k) {
             // From 16, sixty pixels left would give −44. The popup clamps at 0, so the value is 0
             // and the frame 0.
             t.Drag(k, c, {c.x - 60, c.y});
         },
         0, 0, pressAndRelease},
        {"a double click, enabled", true,
         [c](Knob& t, HWND k) {
             t.Click(k, c);
             // With double click enabled, the second click sets the centre value 32768, which is
             // frame 15.
             t.ClickAgain(k, c);
         },
         15, 32768, pressAndRelease},
        {"a double click, not enabled", false,
         [c](Knob& t, HWND k) {
             t.Click(k, c);
             // With double click not enabled, the second click changes nothing.
             t.ClickAgain(k, c);
         },
         3, 8192, pressAndRelease},
        {"a right click",
         true,
         [c](Knob&, HWND k) { SendMessage(k, WM_RBUTTONDOWN, 0, MAKELPARAM(c.x, c.y)); },
         3,
         8192,
         {}},
        {"the wheel and keys", true,
         [c](Knob& t, HWND k) {
             t.Click(k, c);
             t.Wheel(WHEEL_DELTA);
             t.Key(VK_RIGHT);
             t.Key(VK_HOME);
         },
         3, 8192, pressAndRelease},
    };
    for (const Case& k : cases) {
        CWordParameter value;
        // 8192 × 31 / 65535 ≈ 3.88 gives frame 3. 8192 × 127 / 65535 ≈ 15.9 gives popup position
        // 16.
        value.SetValue(8192); // frame 3 of 31, position 16 of the popup's 128
        CKnob knob;
        Make(knob, value);
        knob.EnableDoubleClick(k.doubleClick);
        ASSERT_EQ(Access::Frame(knob), 3);
        SpyObserver spy;
        value.Attach(&spy, FALSE);
        k.act(*this, knob.GetSafeHwnd());
        std::vector<ParamEvent> drags;
        for (ParamEvent e : spy.Events())
            if (e == ParamDragBegin || e == ParamDragEnd) drags.push_back(e);
        EXPECT_EQ(Access::Frame(knob), k.frame) << k.name;
        EXPECT_EQ(value.GetValue(), k.value) << k.name;
        EXPECT_EQ(drags, k.drags) << k.name;
        // Whatever the input, every case must end with the popup closed and the capture released.
        EXPECT_EQ(Access::Popup(knob), nullptr) << k.name;
        EXPECT_EQ(GetCapture(), nullptr) << k.name;
        value.Detach(&spy, FALSE);
    }
}

// Each pixel of a slow drag moves the popup by one position, even where the
// taper's value read back lies a hair below the position it came from.
TEST_F(Knob, ATaperedPopupMovesOnePositionPerPixel)
{
    // The tapers are made with new and owned by the unique_ptr for one pass. The nullptr entry
    // tests the untapered mapping.
    for (CTaper* taper : std::initializer_list<CTaper*>{nullptr, new CFaderCurveTaper, new CKnobCurveTaper}) {
        std::unique_ptr<CTaper> owned(taper);
        CWordParameter value;
        value.SetValue(taper ? taper->FromScale(0.5) : 32768);
        CKnob knob;
        Make(knob, value, 100, 120, taper);
        Press(knob.GetSafeHwnd(), centre_);
        const int start = Access::PopupPosition(knob);
        std::vector<int> positions;
        for (int dx = 1; dx <= 12; ++dx) {
            MoveTo(knob.GetSafeHwnd(), {centre_.x + dx, centre_.y});
            positions.push_back(Access::PopupPosition(knob) - start);
        }
        EXPECT_THAT(positions, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)) << (taper != nullptr);
        Release();
        // The written value is the popup's end position mapped through the same taper, cut to a
        // WORD.
        EXPECT_EQ(value.GetValue(), static_cast<WORD>(FaderPositionToValue(start + 12, 128, taper)));
    }
}

TEST_F(Knob, LosingTheCaptureClosesThePopup)
{
    struct Case {
        const char* name;
        std::function<void(HWND knob, HWND other)> interrupt;
    };
    const Case cases[] = {
        {"another window takes the capture", [](HWND, HWND other) { SetCapture(other); }},
        {"WM_CANCELMODE", [](HWND knob, HWND) { SendMessage(knob, WM_CANCELMODE, 0, 0); }},
        {"the capture is released", [](HWND, HWND) { ReleaseCapture(); }},
    };
    for (const Case& c : cases) {
        CWordParameter value;
        CKnob knob, other;
        Make(knob, value);
        // The other knob is never bound. It serves only as a window that can take the capture.
        ASSERT_TRUE(other.Create(&host_, 300, 120, 0, 0, 2));
        SpyObserver spy;
        value.Attach(&spy, FALSE);
        Drag(knob.GetSafeHwnd(), centre_, {centre_.x + 8, centre_.y}, false);
        ASSERT_NE(Access::Popup(knob), nullptr) << c.name;
        HWND popup = Access::Popup(knob)->GetSafeHwnd();
        c.interrupt(knob.GetSafeHwnd(), other.GetSafeHwnd());
        Pump();
        EXPECT_EQ(Access::Popup(knob), nullptr) << c.name;
        EXPECT_FALSE(IsWindow(popup)) << c.name;
        EXPECT_EQ(spy.Events().back(), ParamDragEnd) << c.name;
        // While the popup was open, its fader was a third observer. Closing the popup detached it,
        // leaving the knob and the spy.
        EXPECT_EQ(value.GetObserverCount(), 2) << c.name; // the popup's fader left
        EXPECT_EQ(PointerShowCount(), 0) << c.name;
        POINT cursor{};
        GetCursorPos(&cursor);
        EXPECT_EQ(cursor.x, OnScreen(knob.GetSafeHwnd(), centre_).x) << c.name;
        // The button from the unreleased drag is still down. In the first case the other knob
        // keeps the capture, so that capture is released too.
        Release();
        if (GetCapture()) ReleaseCapture();
        // The next press opens a popup again.
        clock_.Advance(1000);
        Press(knob.GetSafeHwnd(), centre_);
        EXPECT_NE(Access::Popup(knob), nullptr) << c.name;
        Release();
        value.Detach(&spy, FALSE);
    }
}

TEST_F(Knob, ADisabledKnobIgnoresPresses)
{
    CWordParameter value;
    CKnob knob;
    Make(knob, value);
    knob.SetDisabled(TRUE);
    Drag(knob.GetSafeHwnd(), centre_, {centre_.x + 10, centre_.y});
    // The disabled knob neither opens a popup nor writes: the value stays 0.
    EXPECT_EQ(value.GetValue(), 0);
    EXPECT_EQ(Access::Popup(knob), nullptr);
}

TEST_F(Knob, KnobsOfAGroupTurnTogether)
{
    CWordParameter a, b;
    a.SetValue(KnobFrameToValue(10, 31, nullptr));
    b.SetValue(KnobFrameToValue(20, 31, nullptr));
    CKnob ka, kb;
    Make(ka, a, 100, 120);
    Make(kb, b, 140, 120);
    CObserverGroup group;
    group.Add(ka.GetObserver());
    group.Add(kb.GetObserver());
    // 20 pixels right: the popup moves 20 of 128 positions, the knob 5 frames.
    Drag(ka.GetSafeHwnd(), centre_, {centre_.x + 20, centre_.y});
    EXPECT_EQ(Access::Frame(ka), 15);
    EXPECT_EQ(Access::Frame(kb), 25);
    // Kb follows ka by the same five frames, 20 → 25, and its parameter takes the value of frame
    // 25.
    EXPECT_EQ(b.GetValue(), static_cast<WORD>(KnobFrameToValue(25, 31, nullptr)));
    // The other knob stops at its last frame.
    a.SetValue(KnobFrameToValue(23, 31, nullptr));
    // Ka jumps 8 frames, 15 → 23. Kb would reach 33, so it stops at 30.
    EXPECT_EQ(Access::Frame(kb), 30);
}

TEST_F(Knob, DestroyingAKnobWithAnOpenPopupClosesItFirst)
{
    CWordParameter value;
    HWND popup = nullptr;
    {
        CKnob knob;
        Make(knob, value);
        Press(knob.GetSafeHwnd(), centre_);
        ASSERT_NE(Access::Popup(knob), nullptr);
        popup = Access::Popup(knob)->GetSafeHwnd();
        // While the popup is open, the knob and the popup's fader both observe the value.
        EXPECT_EQ(value.GetObserverCount(), 2);
    }
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(value.GetObserverCount(), 0);
    EXPECT_EQ(PointerShowCount(), 0);
    // Destruction also puts back the pointer and the capture. The held button is released
    // afterwards.
    EXPECT_EQ(GetCapture(), nullptr);
    Release();
}

TEST_F(Knob, FramesAreDrawnThroughTheMaskOverThePictureBehind)
{
    CWordParameter value;
    CKnob knob;
    Make(knob, value);
    Pump();
    HWND window = knob.GetSafeHwnd();
    DrawingRecorder recorder([window](HDC dc) { return WindowFromDC(dc) == window; });
    value.SetValue(65535);
    // A masked blit of the whole frame when told before the change (the
    // same frame, drawn again) and after it (the new frame).
    EXPECT_THAT(recorder.Lines(), ElementsAre("StretchDIBits 0,0 24,24", "StretchDIBits 0,0 24,24"));
    // The knob's corners show the panel behind it, its face the frame.
    BitmapPixels shown = WindowPicture(host_.GetSafeHwnd());
    const COLORREF corner = shown.ColorAt(100, 120);
    RGBQUAD panel = skin_.GetColor(*skin_.PixelAt(kPanel.left + 100, kPanel.top + 120));
    EXPECT_EQ(corner, RGB(panel.rgbRed, panel.rgbGreen, panel.rgbBlue));
    // The face pixel at host (112, 132), the knob's centre, comes from frame 30, the frame for
    // 65535. That is 30 frames of 24 pixels along the strip plus 12.
    RGBQUAD face = skin_.GetColor(*skin_.PixelAt(kKnobFrames.left + 30 * 24 + 12, kKnobFrames.top + 12));
    EXPECT_EQ(shown.ColorAt(112, 132), RGB(face.rgbRed, face.rgbGreen, face.rgbBlue));
}

TEST_F(Knob, TheBitmapLookCopiesTheFrameWithoutMask)
{
    KnobStyle style;
    style.framesBitmapId = IDB_TEST_KNOB_FRAMES;
    CWordParameter value;
    value.SetValue(65535);
    CKnob knob;
    knob.SetStyle(&style);
    knob.Bind(&value, FALSE);
    ASSERT_TRUE(knob.Create(&host_, 100, 120, 0, 0, 1));
    RECT r{};
    knob.GetClientRect(&r);
    // The frames bitmap is one strip of 31 frames. Its width divided by 31 gives the knob's width.
    EXPECT_EQ(r.right, 24); // 744 / 31
    EXPECT_EQ(r.bottom, 24);
    Pump();
    BitmapPixels shown = WindowPicture(host_.GetSafeHwnd());
    RGBQUAD outside = skin_.GetColor(*skin_.PixelAt(kKnobFrames.left + 30 * 24, kKnobFrames.top));
    // Without a mask, the knob's corner shows frame 30's own top-left pixel, not the panel behind
    // it. This compares the resource with the skin's frame strip.
    EXPECT_EQ(shown.ColorAt(100, 120), RGB(outside.rgbRed, outside.rgbGreen, outside.rgbBlue));
}

TEST_F(Knob, AStyleWithoutFramesIsRefused)
{
    KnobStyle style = SkinKnobStyle(&skin_);
    style.frames = 0;
    CKnob knob;
    knob.SetStyle(&style);
    // A style with no frames makes Create fail.
    EXPECT_FALSE(knob.Create(&host_, 0, 0, 0, 0, 1));
    KnobStyle odd = SkinKnobStyle(&skin_);
    odd.skin = 3;
    CKnob other;
    other.SetStyle(&odd);
    // As with the fader, SetStyle rewrites an unknown skin flag to 0 in the caller's style.
    EXPECT_EQ(odd.skin, 0);
}

} // namespace
} // namespace controls_test
