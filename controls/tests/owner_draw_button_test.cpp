// The owner-drawn button driven by injected input: clicks reach its owner,
// a toggle flips only when released over it, a held auto-repeat button
// steps every 250 ms of the test clock until it is released, loses the
// focus or loses the capture, and each look draws its state.
#include "controls/gdi_tables.h"
#include "controls/owner_draw_button.h"
#include "controls/tests/control_fixture.h"
#include "platform/gdi/gdi.h"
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

class OwnerDrawButton : public ControlTest {
  protected:
    // A skin-look button (56 x 22) cut from the control skin at (20, 20).
    void MakeSkin(COwnerDrawButton& button, UINT id = 40, int x = 20)
    {
        button.SetSkin(&skin_, &kButtonNormal, &skin_, &kButtonPressed, &skin_, &kButtonDisabled, &skin_,
                       IDB_TEST_BUTTON_MASK, SkinKeyIndex, kPanel.left + x, kPanel.top + 20, TRUE);
        ASSERT_TRUE(button.Create(&host_, id, x, 20, WS_CHILD | WS_VISIBLE));
    }
    int Commands() const { return host_.Count(WM_COMMAND); }
    int Steps() const { return host_.Count(WM_AUTOREPEAT_STEP); }
    void Wait(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            clock_.Advance(10);
            Pump();
        }
    }
    const POINT inside_{20, 10};
};

TEST_F(OwnerDrawButton, AClickSendsTheOwnerItsCommand)
{
    COwnerDrawButton button;
    MakeSkin(button);
    RECT r{};
    button.GetClientRect(&r);
    EXPECT_EQ(r.right, 56);
    EXPECT_EQ(r.bottom, 22);
    EXPECT_TRUE(button.GetStyle() & BS_OWNERDRAW);
    Press(button.GetSafeHwnd(), inside_);
    EXPECT_TRUE(button.IsPressed()); // follows the button while held
    EXPECT_EQ(Commands(), 0);
    Release();
    EXPECT_FALSE(button.IsPressed());
    ASSERT_EQ(Commands(), 1);
    EXPECT_EQ(host_.received[0].wParam, MAKEWPARAM(40, BN_CLICKED));
    EXPECT_EQ(host_.received[0].lParam, reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
    EXPECT_EQ(GetFocus(), button.GetSafeHwnd());
    // Space on the focused button clicks it too; a release away from it does not.
    Key(VK_SPACE);
    EXPECT_EQ(Commands(), 2);
    Press(button.GetSafeHwnd(), inside_);
    MoveTo(button.GetSafeHwnd(), {80, 10});
    Release();
    EXPECT_EQ(Commands(), 2);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(OwnerDrawButton, AToggleFlipsOnlyWhenReleasedOverIt)
{
    COwnerDrawButton button;
    MakeSkin(button);
    button.SetToggleMode();
    Click(button.GetSafeHwnd(), inside_);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(Commands(), 1);
    Click(button.GetSafeHwnd(), inside_);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(Commands(), 2);
    // Released outside: no flip, no command.
    clock_.Advance(1000);
    Press(button.GetSafeHwnd(), inside_);
    EXPECT_FALSE(button.IsPressed()); // a toggle shows its own state while held
    MoveTo(button.GetSafeHwnd(), {-10, 10});
    Release();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(Commands(), 2);
    EXPECT_EQ(GetCapture(), nullptr);
    button.SetPressed(TRUE);
    Click(button.GetSafeHwnd(), inside_);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(OwnerDrawButton, AHeldAutoRepeatButtonStepsEvery250Ms)
{
    COwnerDrawButton button;
    MakeSkin(button);
    button.SetAutoRepeat(TRUE);
    Press(button.GetSafeHwnd(), inside_);
    ASSERT_EQ(Commands(), 1); // at once
    EXPECT_EQ(host_.received[0].wParam, 40u);
    EXPECT_EQ(Steps(), 0);
    Wait(240);
    EXPECT_EQ(Steps(), 0);
    Wait(10);
    EXPECT_EQ(Steps(), 1);
    Wait(750);
    EXPECT_EQ(Steps(), 4);
    EXPECT_EQ(host_.received.back().wParam, 40u);
    EXPECT_EQ(host_.received.back().lParam, 0);
    Release();
    Wait(1000);
    EXPECT_EQ(Steps(), 4);
    EXPECT_EQ(Commands(), 1); // the release sends no second command
    EXPECT_EQ(GetCapture(), nullptr);
}

// What ends the repeat of a held button.
TEST_F(OwnerDrawButton, TheRepeatStopsWithTheFocusOrTheCapture)
{
    struct Case {
        const char* name;
        std::function<void(HWND button, HWND other)> interrupt;
    };
    const Case cases[] = {
        {"WM_KILLFOCUS", [](HWND, HWND other) { SetFocus(other); }},
        {"another window takes the capture", [](HWND, HWND other) { SetCapture(other); }},
        {"WM_CANCELMODE", [](HWND button, HWND) { SendMessage(button, WM_CANCELMODE, 0, 0); }},
    };
    for (const Case& c : cases) {
        host_.received.clear();
        COwnerDrawButton button, other;
        MakeSkin(button, 40, 20);
        MakeSkin(other, 41, 100);
        button.SetAutoRepeat(TRUE);
        clock_.Advance(1000);
        Press(button.GetSafeHwnd(), inside_);
        Wait(260);
        ASSERT_EQ(Steps(), 1) << c.name;
        c.interrupt(button.GetSafeHwnd(), other.GetSafeHwnd());
        Pump();
        Wait(1000);
        EXPECT_EQ(Steps(), 1) << c.name;
        Release();
        if (GetCapture()) ReleaseCapture();
    }
}

TEST_F(OwnerDrawButton, ADisabledButtonIgnoresClicks)
{
    COwnerDrawButton skinned;
    MakeSkin(skinned);
    skinned.SetDisabled(TRUE);
    Click(skinned.GetSafeHwnd(), inside_);
    EXPECT_EQ(Commands(), 0);
    EXPECT_FALSE(skinned.IsPressed());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(skinned.IsWindowEnabled()); // the skin look keeps the window enabled

    // The bitmap look disables the window itself when it next paints.
    COwnerDrawButton drawn(IDB_TEST_BUTTON_NORMAL, IDB_TEST_BUTTON_PRESSED, IDB_TEST_BUTTON_DISABLED);
    ASSERT_TRUE(drawn.Create(&host_, 41, 100, 20, WS_CHILD | WS_VISIBLE));
    drawn.SetDisabled(TRUE);
    EXPECT_TRUE(drawn.IsWindowEnabled());
    drawn.Invalidate(TRUE);
    Pump();
    EXPECT_FALSE(drawn.IsWindowEnabled());
    Click(drawn.GetSafeHwnd(), inside_);
    EXPECT_EQ(Commands(), 0);
    drawn.SetDisabled(FALSE);
    drawn.Invalidate(TRUE);
    Pump();
    EXPECT_TRUE(drawn.IsWindowEnabled());
    Click(drawn.GetSafeHwnd(), inside_);
    EXPECT_EQ(Commands(), 1);
}

TEST_F(OwnerDrawButton, ATextLookButtonIsItsTextWithTwoPixelsAround)
{
    ButtonTextStyle style;
    style.text = "Presets";
    style.font = FontArial14;
    style.format = DT_CENTER;
    COwnerDrawButton button;
    button.SetTextStyle(TRUE, &style);
    ASSERT_TRUE(button.Create(&host_, 42, 10, 10, WS_CHILD | WS_VISIBLE));
    HDC measure = GetDC(nullptr);
    SelectObject(measure, GetTableFont(FontArial14));
    SIZE text{};
    GetTextExtentPoint32(measure, "Presets", 7, &text);
    ReleaseDC(nullptr, measure);
    RECT r{};
    button.GetWindowRect(&r);
    POINT at{r.left, r.top};
    ::ScreenToClient(host_.GetSafeHwnd(), &at);
    EXPECT_EQ(at.x, 8);
    EXPECT_EQ(at.y, 8);
    EXPECT_EQ(r.right - r.left, text.cx + 4);
    EXPECT_EQ(r.bottom - r.top, text.cy + 4);

    HWND window = button.GetSafeHwnd();
    DrawingRecorder recorder([window](HDC dc) { return WindowFromDC(dc) == window; });
    button.Invalidate(TRUE);
    Pump();
    const std::string box = "0,0 " + std::to_string(text.cx + 4) + "," + std::to_string(text.cy + 4);
    // Over the owner's background brush (WM_CTLCOLORBTN): the state's own
    // background, the text and its edge.
    EXPECT_THAT(recorder.Lines(), ElementsAre("FillRect " + box, "FillRect " + box,
                                              "DrawText " + box + " \"Presets\"", "DrawEdge " + box));
    // Normal: a raised edge (lit top-left); pressed: sunken (shaded top-left).
    BitmapPixels normal = WindowPicture(host_.GetSafeHwnd());
    button.SetPressed(TRUE);
    Pump();
    BitmapPixels pressed = WindowPicture(host_.GetSafeHwnd());
    EXPECT_EQ(normal.ColorAt(9, 9), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(pressed.ColorAt(8, 8), GetSysColor(COLOR_3DSHADOW));
}

TEST_F(OwnerDrawButton, TextChangesOnlyWhereThereIsAText)
{
    COwnerDrawButton bitmap(IDB_TEST_BUTTON_NORMAL, IDB_TEST_BUTTON_PRESSED, IDB_TEST_BUTTON_DISABLED);
    bitmap.SetText("Load");
    EXPECT_EQ(bitmap.GetText(), "");
    ButtonTextStyle style;
    style.text = "Mute";
    COwnerDrawButton overlay;
    overlay.SetTextOverlay(TRUE, &style);
    overlay.SetText("Solo");
    EXPECT_EQ(overlay.GetText(), "Solo");
    // The bitmap look takes the picture's size, or the fixed one.
    ASSERT_TRUE(bitmap.Create(&host_, 43, 20, 60, WS_CHILD | WS_VISIBLE));
    RECT r{};
    bitmap.GetClientRect(&r);
    EXPECT_EQ(r.right, 56);
    EXPECT_EQ(r.bottom, 22);
    bitmap.SetSize(40, 16);
    bitmap.GetClientRect(&r);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 16);
    RECT place{};
    bitmap.GetWindowRect(&place);
    EXPECT_EQ(place.left, CTestHost::kHostX + 20);
}

// Each look draws its state's picture as one call (a masked one through a
// picture of its own), and the text overlay over it.
TEST_F(OwnerDrawButton, EachLookDrawsTheStatesPicture)
{
    ButtonTextStyle style;
    style.text = "MUTE";
    style.font = FontArial12;
    COwnerDrawButton skinned;
    skinned.SetTextOverlay(TRUE, &style);
    MakeSkin(skinned);
    ButtonDibImages images;
    images.normalId = IDB_TEST_BUTTON_NORMAL;
    images.pressedId = IDB_TEST_BUTTON_PRESSED;
    images.disabledId = IDB_TEST_BUTTON_DISABLED;
    images.dibLook = 1;
    images.pressedMaskId = IDB_TEST_BUTTON_MASK;
    images.normalMaskId = IDB_TEST_BUTTON_MASK;
    images.background = &skin_;
    images.backgroundX = kPanel.left + 100;
    images.backgroundY = kPanel.top + 20;
    COwnerDrawButton dib;
    dib.SetDibImages(&images);
    ASSERT_TRUE(dib.Create(&host_, 44, 100, 20, WS_CHILD | WS_VISIBLE));
    RECT r{};
    dib.GetClientRect(&r);
    EXPECT_EQ(r.right, 56);
    Pump();
    HWND a = skinned.GetSafeHwnd(), b = dib.GetSafeHwnd();
    DrawingRecorder recorder([a, b](HDC dc) { return WindowFromDC(dc) == a || WindowFromDC(dc) == b; });
    for (COwnerDrawButton* button : {&skinned, &dib}) {
        button->SetPressed(TRUE);
        Pump();
        button->SetDisabled(TRUE);
        button->Invalidate(TRUE);
        Pump();
    }
    // Each over the owner's background brush; the DIB look's disabled
    // picture comes twice: the window it disables repaints itself.
    std::vector<std::string> pictures;
    for (const std::string& line : recorder.Lines())
        if (line.rfind("FillRect", 0) != 0) pictures.push_back(line);
    EXPECT_THAT(pictures,
                ElementsAre("StretchDIBits 0,0 56,22", "DrawText 0,0 56,22 \"MUTE\"",
                            "StretchDIBits 0,0 56,22", "DrawText 0,0 56,22 \"MUTE\"",
                            "StretchDIBits 0,0 56,22", "StretchDIBits 0,0 56,22", "StretchDIBits 0,0 56,22"));
    EXPECT_EQ(recorder.Lines("FillRect").size(), 5u);
    // The masked corners show the panel behind the button.
    BitmapPixels shown = WindowPicture(host_.GetSafeHwnd());
    RGBQUAD panel = skin_.GetColor(*skin_.PixelAt(kPanel.left + 100, kPanel.top + 20));
    EXPECT_EQ(shown.ColorAt(100, 20), RGB(panel.rgbRed, panel.rgbGreen, panel.rgbBlue));
}

} // namespace
} // namespace controls_test
