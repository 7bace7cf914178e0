// The editor frame: its size per effect, its title, where it opens (first
// start, stored places on and off the screen, the work area) with injected
// screen metrics, what it stores when it closes, the work-area rules on
// a live frame, and its maximised state.

#include "mixer/editors/tests/editor_fixture.h"

#include "mixer/editors/window_rules.h"

#include <cstdlib>

#include "controls/registry_settings.h"
#include "controls/skin_layout.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/caption_parts.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

namespace editor_tests {
namespace {

// Deletes the "Settings" key before and after each test so that no stored place or flag carries
// into the next test. The screen is set to 1024 by 768 with the work area ending at 740.
class EditorFrame : public EditorTest {
  protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        settings_.DeleteKey("Settings");
        win_testing::SetScreen(1024, 768, RECT{0, 0, 1024, 740});
        StartMixer();
    }
    void TearDown() override
    {
        settings_.DeleteKey("Settings");
        EditorTest::TearDown();
    }
    RECT FrameRect(WORD effect) const
    {
        RECT rect{};
        GetWindowRect(doc->GetEffectEditor(effect)->GetSafeHwnd(), &rect);
        return rect;
    }
    // Starts from kMissingDword, which the tests compare against for a name that was never stored.
    DWORD Stored(const char* name) const
    {
        DWORD value = CRegistrySettings::kMissingDword;
        settings_.GetDword("Settings", name, &value);
        return value;
    }
    void Store(const char* name, DWORD value) const { settings_.SetDword("Settings", name, value); }
    // Pumps after destroying the frame so that the close's stores and the document's release of
    // the editor are done before anything is checked.
    void Close(WORD effect)
    {
        doc->GetEffectEditor(effect)->DestroyWindow();
        Pump();
    }

    CRegistrySettings settings_;
};

TEST_F(EditorFrame, EachEditorIs268WideAndAsHighAsItsEffectsTable)
{
    // Indexed by effect number 0 to 7. Each frame's height must equal EditorHeight for that
    // effect.
    const int heights[] = {326, 234, 234, 199, 268, 152, 230, 266};
    for (WORD effect = 0; effect < kEditorEffectCount; ++effect) {
        SCOPED_TRACE(effect);
        EXPECT_EQ(CEffectsFrameWnd::EditorHeight(effect), heights[effect]);
        // Opens each editor at a different x, so that all eight can stand at once.
        ASSERT_NE(Open(effect, 20 + effect * 10, 40), nullptr);
        const RECT rect = FrameRect(effect);
        EXPECT_EQ(rect.right - rect.left, 268);
        EXPECT_EQ(rect.bottom - rect.top, heights[effect]);
        // The view (when its editor is built) fills the client area: 262 wide,
        // the header band and the panel below it.
        if (CEffectPanelView* view = ViewOf(effect)) {
            RECT client{};
            view->GetClientRect(&client);
            EXPECT_EQ(client.right, 268 - kEditorNonClientWidth);
            EXPECT_EQ(client.bottom, heights[effect] - kEditorNonClientHeight);
        }
    }
    // One past the last effect has no height.
    EXPECT_EQ(CEffectsFrameWnd::EditorHeight(8), 0);
}

TEST_F(EditorFrame, TheTitleIsTheEffectsOwnUnlessOneIsGiven)
{
    // Effects 1 to 3 are never opened here, so their null entries are only placeholders.
    const char* titles[] = {"Reverb", nullptr, nullptr, nullptr, "Auto-Wah", "Pitch", "Distortion", "Compressor"};
    for (WORD effect : {0, 4, 5, 6, 7}) {
        Open(effect);
        EXPECT_EQ(Title(effect), titles[effect]);
    }
    Close(0);
    // A title given to OpenEffectEditor replaces the effect's own title.
    doc->OpenEffectEditor(0, 40, 60, "My Hall", nullptr);
    Pump();
    EXPECT_EQ(Title(0), "My Hall");
}

TEST_F(EditorFrame, FirstStartOpensWhereTheCallerSays)
{
    Open(0, 123, 77);
    const RECT rect = FrameRect(0);
    EXPECT_EQ(rect.left, 123);
    EXPECT_EQ(rect.top, 77);
}

TEST_F(EditorFrame, AStoredPlaceOffTheScreenIsIgnoredAndATopAboveTheWorkAreaIsRaised)
{
    // The work area now starts at 30. The stored left of 2000 lies off the 1024-wide screen, so
    // the caller's 50 is used, and the stored top of 0 is raised to 30.
    win_testing::SetScreen(1024, 768, RECT{0, 30, 1024, 740});
    Store("Reverb Left", 2000);
    Store("Reverb Top", 0);
    Open(0, 50, 90);
    RECT rect = FrameRect(0);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, 30);
    Close(0);

    // Stored as a DWORD, -40 becomes a large unsigned value. The stored left is ignored while the
    // top of 200 is kept.
    Store("Reverb Left", static_cast<DWORD>(-40));
    Store("Reverb Top", 200);
    Open(0, 50, 90);
    rect = FrameRect(0);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, 200);
    Close(0);

    // Only the left is replaced; the stored top of 200 still holds from the previous case.
    Store("Reverb Left", 600);
    Open(0, 50, 90);
    EXPECT_EQ(FrameRect(0).left, 600);
}

// A stored place on the screen that would leave part of the editor off the
// work area (dragged to the screen's corner, then closed) opens whole on it.
TEST_F(EditorFrame, AStoredPlaceAtTheScreensBottomRightOpensWholeOnTheWorkArea)
{
    // 1000 + 268 passes the screen's right edge and 760 + 326 passes the work area's bottom. The
    // frame is shifted to left 756, top 414, right 1024 and bottom 740, keeping its size.
    Store("Reverb Left", 1000);
    Store("Reverb Top", 760);
    Open(0, 50, 90);
    const RECT rect = FrameRect(0);
    EXPECT_EQ(rect.right, 1024);
    EXPECT_EQ(rect.bottom, 740);
    EXPECT_EQ(rect.right - rect.left, 268);
}

TEST_F(EditorFrame, ClosingStoresThePlaceAndOnlyAClosingMixerAsksForTheReopen)
{
    // The auto-wah frame is 268 by 268, so both Right and Bottom are stored as the corner plus
    // 268.
    Open(4, 70, 80);
    Close(4);
    EXPECT_EQ(Stored("Auto-Wah Left"), 70u);
    EXPECT_EQ(Stored("Auto-Wah Top"), 80u);
    EXPECT_EQ(Stored("Auto-Wah Right"), 70u + 268);
    EXPECT_EQ(Stored("Auto-Wah Bottom"), 80u + 268);
    EXPECT_EQ(Stored("Auto-Wah"), CRegistrySettings::kMissingDword); // the effect's name (11380)
    EXPECT_EQ(doc->GetEffectEditor(4), nullptr);

    Open(4, 70, 80);
    // Hiding the main window before the close is what makes the close store the reopen flag of 1.
    ShowWindow(MainWindow(), SW_HIDE);
    Close(4);
    EXPECT_EQ(Stored("Auto-Wah"), 1u);
    // The compressor's flag is named by its effect name, not by its title.
    ShowWindow(MainWindow(), SW_SHOW);
    Open(7);
    ShowWindow(MainWindow(), SW_HIDE);
    Close(7);
    EXPECT_EQ(Stored("Comp"), 1u);
}

TEST_F(EditorFrame, AShrinkingWorkAreaPullsTheEditorBackInside)
{
    // 400 + 326 puts the bottom at 726.
    Open(0, 100, 400); // bottom at 726
    // The work area's bottom drops to 700. The frame moves up to top 374 and keeps its height and
    // left.
    win_testing::SetScreen(1024, 768, RECT{0, 0, 1024, 700});
    Pump();
    RECT rect = FrameRect(0);
    EXPECT_EQ(rect.bottom, 700);
    EXPECT_EQ(rect.bottom - rect.top, 326);
    EXPECT_EQ(rect.left, 100);

    // Here the top wins: 420 + 326 puts the bottom at 746, below the work area's 740.
    win_testing::SetScreen(1024, 768, RECT{0, 420, 1024, 740}); // a taskbar at the top
    Pump();
    rect = FrameRect(0);
    EXPECT_EQ(rect.top, 420);
    EXPECT_EQ(rect.bottom - rect.top, 326);

    // Other settings move nothing.
    SetWindowPos(doc->GetEffectEditor(0)->GetSafeHwnd(), nullptr, 100, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessage(doc->GetEffectEditor(0)->GetSafeHwnd(), WM_SETTINGCHANGE, SPI_GETWORKAREA, 0);
    EXPECT_EQ(FrameRect(0).top, 10);
}

TEST_F(EditorFrame, DraggingKeepsTheTitleBelowTheWorkAreasTop)
{
    win_testing::SetScreen(1024, 768, RECT{0, 30, 1024, 740});
    Open(5, 100, 100);
    // A drag to top 12 of a 152-high frame. Only the top is raised to 30 while the bottom stays at
    // 164, so the proposed rectangle gets shorter rather than shifting down.
    RECT dragged{100, 12, 368, 164};
    SendMessage(doc->GetEffectEditor(5)->GetSafeHwnd(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&dragged));
    EXPECT_EQ(dragged.top, 30);
    EXPECT_EQ(dragged.bottom, 164);
}

TEST_F(EditorFrame, ADoubleClickOnTheCaptionMaximisesTheEditorAtItsOwnSizeAndItsBoxRestoresIt)
{
    // Each effect's editor, its size kept; the caption's box shows the state.
    for (WORD effect : {0, 5}) {
        SCOPED_TRACE(effect);
        Open(effect, 300, 200);
        const HWND frame = doc->GetEffectEditor(effect)->GetSafeHwnd();
        const RECT before = FrameRect(effect);
        // A map from hit-test code to a screen point inside that part of the caption.
        const auto normal = win_testing::CaptionParts(frame);
        ASSERT_TRUE(normal.count(HTCAPTION));
        EXPECT_FALSE(normal.count(HTMAXBUTTON)); // a tool window's caption
        win_input::MoveMouse(normal.at(HTCAPTION));
        // Two press-and-release pairs at the same point make a double click.
        for (int click = 0; click < 2; ++click) {
            win_input::PressButton(win_input::Button::Left);
            win_input::ReleaseButton(win_input::Button::Left);
        }
        Pump();
        ASSERT_TRUE(IsZoomed(frame));
        const RECT maximised = FrameRect(effect);
        EXPECT_EQ(maximised.right - maximised.left, before.right - before.left);
        EXPECT_EQ(maximised.bottom - maximised.top, before.bottom - before.top);
        // Writes a screenshot only when the environment variable names a folder, and only for the
        // reverb.
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS"); folder && effect == 0) {
            EXPECT_TRUE(WriteWindowPng(frame, std::string(folder) + "/editor_reverb_maximised.png"));
        }

        const auto zoomed = win_testing::CaptionParts(frame);
        ASSERT_TRUE(zoomed.count(HTMAXBUTTON)) << "no restore box";
        // The maximise box appears only once the frame is zoomed, and clicking it must restore the
        // exact rectangle from before.
        win_input::Click(zoomed.at(HTMAXBUTTON));
        Pump();
        EXPECT_FALSE(IsZoomed(frame));
        const RECT restored = FrameRect(effect);
        EXPECT_TRUE(EqualRect(&restored, &before));
    }
}

} // namespace
} // namespace editor_tests
