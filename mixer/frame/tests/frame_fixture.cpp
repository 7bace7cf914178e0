/*
 * Gives the frame tests their way into the started mixer. Each accessor walks down one step from
 * the one before it: application, main window as frame, active view, the view's command panel
 * window, then a button of it. Each answers null as soon as a step is missing, so a test can
 * ASSERT on the result instead of crashing. StartMixer must run before the accessors find
 * anything. Click and Picture pump messages so that queued handlers and painting have run before a
 * test looks. MixtextText opens the text library on its own and borrows its resources for a single
 * lookup.
 */
#include "mixer/frame/tests/frame_fixture.h"

#include "mixer/mixtext/mixtext_library.h"
#include "mixer/surface/standin_windows.h"

#include "controls/resource_strings.h"
#include "platform/resources/resource_chain.h"
#include "platform/os/module.h"

#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>

namespace frame_tests {

void FrameTest::SetUp()
{
    MixdeskAppTest::SetUp();
    // The real panel, whatever another test registered under its name.
    RegisterCreatableClass<CCommandButtonPanel>();
}

CMainFrame* FrameTest::StartMixer()
{
    MakeApp();
    // A failed start answers null, so a caller's ASSERT_NE stops the test before any accessor is
    // used; the pump lets the frame's creation and first painting messages run before the frame is
    // handed back.
    if (!Start()) return nullptr;
    Pump();
    return Frame();
}

CMainFrame* FrameTest::Frame() const
{
    // dynamic_cast answers null when there is no application yet or its main window is not a
    // CMainFrame.
    return app ? dynamic_cast<CMainFrame*>(app->GetMainWnd()) : nullptr;
}

CMainMixerView* FrameTest::View() const
{
    CMainFrame* frame = Frame();
    return frame ? dynamic_cast<CMainMixerView*>(frame->GetActiveView()) : nullptr;
}

CCommandButtonPanel* FrameTest::Panel() const
{
    CMainMixerView* view = View();
    // Null when the view holds no window under the command panel's id or that window is not a
    // CCommandButtonPanel.
    return view ? dynamic_cast<CCommandButtonPanel*>(view->GetPanelWindow(surface_ids::kCommandPanel)) : nullptr;
}

HWND FrameTest::PanelButton(UINT id) const
{
    CCommandButtonPanel* panel = Panel();
    return panel ? GetDlgItem(panel->GetSafeHwnd(), static_cast<int>(id)) : nullptr;
}

void FrameTest::Click(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // Clicks the centre of the window rectangle in screen coordinates: a button spanning 100..140
    // across and 20..44 down is clicked at (120, 32). The pump afterwards delivers the injected
    // input before the caller checks anything.
    win_input::Click(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    Pump();
}

std::string FrameTest::MixtextText(UINT id)
{
    std::string why;
    HMODULE mixtext = OpenMixtextLibrary(kMixtextModuleName, &why);
    EXPECT_NE(mixtext, nullptr) << why;
    if (!mixtext) return {};
    // The previous resource handle is put back before the library is freed, so later lookups never
    // reach an unloaded module; the text is copied out while the library is still loaded.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(mixtext);
    std::string text = LoadResString(id);
    AfxSetResourceHandle(previous);
    FreeLibrary(mixtext);
    return text;
}

BitmapPixels FrameTest::Picture(const std::string& name)
{
    Pump();
    HWND frame = Frame()->GetSafeHwnd();
    // The picture is always returned; a PNG is written only when the variable names a folder, and
    // a failed write fails the test without stopping it.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(frame, std::string(folder) + "/" + name + ".png"));
    }
    return WindowPicture(frame);
}

} // namespace frame_tests
