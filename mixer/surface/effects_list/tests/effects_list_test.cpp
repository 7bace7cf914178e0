// The effects list over the recording fake of the engine: its rows, the
// editors it opens and the equalisers it reveals, drags from it onto an aux
// bus button of the real panel and onto a real strip's insert button,
// Escape, its place and its picture.

#include "mixer/surface/effects_list/effects_list_dlg.h"

#include "mixer/surface/aux_bus/aux_bus_panel.h"
#include "mixer/surface/strip/mixer_strip.h"
#include "mixer/surface/tests/surface_fixture.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "platform/afx/frame_wnd.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/text_clearance.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace surface_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A function-local static shared by every recording editor and every test. SetUp clears it, so
// each test sees only the editors it opened.
std::vector<std::string>& EditorsOpened()
{
    static std::vector<std::string> opened;
    return opened;
}

// An editor frame that writes down what it was asked to show.
class CRecordingEditor : public CFrameWnd, public IEffectEditorFrame {
  public:
    // The runtime class carries the editor frame class name and a creator of this recorder, so
    // once SetUp registers it, a frame made under that name is this class.
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kEffectEditorFrameClassName, &CFrameWnd::Class,
                                       &CreatorOf<CRecordingEditor>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    BOOL CreateEditor(CWnd* parent, int x, int y, WORD effect, const std::string& title) override
    {
        // The recorded line is "effect E at X,Y", with the title appended only when it is
        // non-empty; effect 2 opened at 0,0 without a title gives "effect 2 at 0,0".
        EditorsOpened().push_back("effect " + std::to_string(effect) + " at " + std::to_string(x) + "," +
                                  std::to_string(y) + (title.empty() ? "" : " " + title));
        // A real 268 x 100 popup is created, so the caller gets a live window; Create's result is
        // returned as the editor's result.
        return Create(nullptr, "editor", WS_POPUP, RECT{x, y, x + 268, y + 100}, parent);
    }
};

// The fake keys a call's arguments as strings: Keys({12, 0}) gives {"12", "0"}.
std::vector<std::string> Keys(std::initializer_list<int> values)
{
    std::vector<std::string> keys;
    for (int value : values)
        keys.push_back(std::to_string(value));
    return keys;
}

POINT CentreOf(const RECT& rect)
{
    // Integer halves, truncated: left 100 and right 181 give x 140.
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class EffectsList : public SurfaceTest {
  protected:
    // The engine values and the stored place are set before StartSurface and ShowEffectsList, so
    // the list reads them when it is made.
    void SetUp() override
    {
        SurfaceTest::SetUp();
        EditorsOpened().clear();
        RegisterCreatableClass<CRecordingEditor>();
        RegisterCreatableClass<CAuxBusPanel>();
        RegisterStrips();
        // Sixteen effects, as many as the list has icons for, each starting with free inputs.
        fake->SetValue("ZarnGetEffectCount", {}, 16);
        for (int effect = 0; effect < 16; ++effect)
            Available(effect, 3);
        // Every aux bus and every aux bus return is reported connected to nothing.
        for (int bus = 0; bus < kAuxBuses; ++bus) {
            fake->SetValue("ZarnIsAuxBusConnectedToNothing", Keys({bus}), 1);
            fake->SetValue("ZarnIsAuxBusReturnConnectedToNothing", Keys({bus}), 1);
        }
        // The list stands left of the mixer, clear of it.
        const CRegistrySettings settings;
        // Only Left and Top are stored; the place test expects the list at (20, 60).
        settings.SetDword("Settings", "Effects List Left", 20);
        settings.SetDword("Settings", "Effects List Top", 60);
        StartSurface(TypicalMixer());
        doc->ShowEffectsList(TRUE);
        // The list is found by its caption. FromHandlePermanent yields the C++ object because the
        // framework created this window.
        list_ = dynamic_cast<CEffectsListDlg*>(CWnd::FromHandlePermanent(FindWindow(nullptr, "Effects")));
        ASSERT_NE(list_, nullptr);
        // The calls made while the surface and list open are taken away, so tests count only their
        // own.
        Pump();
        TakeCalls();
    }

    // The strips the surface makes: its recording stand-ins here.
    virtual void RegisterStrips() {}

    // The effect's free inputs (0: it takes no mono insert).
    void Available(int effect, int inputs)
    {
        // An effect with free inputs answers S_OK with `inputs` as its value, and 0 answers
        // S_FALSE.
        fake->SetReply("ZarnIsEffectAvailableForMonoInsertion", Keys({effect}),
                       {inputs ? S_OK : S_FALSE, {double(inputs)}, {}});
    }
    // Input `input` of the effect used by (type, index, channel), or free.
    void InputUsedBy(int effect, int input, int type, int index, int channel = 0)
    {
        // The four values are keyed by (effect, input), one per engine query about that input.
        fake->SetValue("ZarnEffectInputInUse", Keys({effect, input}), 1);
        fake->SetValue("ZarnGetEffectInputUsageType", Keys({effect, input}), type);
        fake->SetValue("ZarnGetEffectInputUsageTypeIndex", Keys({effect, input}), index);
        fake->SetValue("ZarnGetEffectInputUsageTypeChnlIndex", Keys({effect, input}), channel);
    }
    void InputFree(int effect, int input)
    {
        fake->SetValue("ZarnEffectInputInUse", Keys({effect, input}), 0);
    }

    RECT RowOnScreen(int row)
    {
        RECT rect{};
        // LVIR_LABEL gives the row's text area in list client coordinates. Mapping it as two
        // points to a null window turns it into screen coordinates.
        list_->GetList().GetItemRect(row, &rect, LVIR_LABEL);
        MapWindowPoints(list_->GetList().GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    void DoubleClickRow(int row)
    {
        const POINT at = CentreOf(RowOnScreen(row));
        // Two clicks at one point before any pumping, so they land within the double-click time
        // and the list sees a double-click.
        win_input::Click(at);
        win_input::Click(at);
        Pump();
    }
    // The image the list is given when it asks for the row's picture.
    int ImageOf(int row)
    {
        // An LVN_GETDISPINFO built as the list control would send it, asking only for the image.
        NMLVDISPINFO info{};
        info.hdr.hwndFrom = list_->GetList().GetSafeHwnd();
        info.hdr.idFrom = IDC_EFFECTS_LIST;
        info.hdr.code = LVN_GETDISPINFO;
        info.item.mask = LVIF_IMAGE;
        info.item.iItem = row;
        // The message is sent to the dialog, the list's parent, synchronously, so iImage holds the
        // dialog's answer on return.
        list_->SendMessage(WM_NOTIFY, IDC_EFFECTS_LIST, reinterpret_cast<LPARAM>(&info));
        return info.item.iImage;
    }
    // Presses on the row, drags to `to` and lets go there.
    void DragRowTo(int row, POINT to)
    {
        const POINT from = CentreOf(RowOnScreen(row));
        win_input::MoveMouse(from);
        win_input::PressButton(win_input::Button::Left);
        // The first small move goes past the drag threshold, so the list starts its drag before
        // the cursor travels to the target.
        win_input::MoveMouse(POINT{from.x + 12, from.y + 2});
        win_input::MoveMouse(to);
        // A last one-pixel move over the target, so it sees the cursor there before the button is
        // released.
        win_input::MoveMouse(POINT{to.x + 1, to.y});
        win_input::ReleaseButton(win_input::Button::Left);
        Pump();
    }
    POINT InsertButtonOf(WORD type, WORD index)
    {
        auto* strip = dynamic_cast<CMixerStrip*>(surface_->GetStripWindow(type, index));
        if (!strip) return POINT{-1, -1};
        RECT rect{};
        strip->GetInsertButton().GetWindowRect(&rect);
        return CentreOf(rect);
    }
    POINT SendButtonOf(int bus)
    {
        // The aux bus panel is the real class registered in SetUp, so its send buttons exist.
        auto* panel = dynamic_cast<CAuxBusPanel*>(surface_->GetPanelWindow(surface_ids::kAuxBusPanel));
        RECT rect{};
        panel->GetSendButton(bus)->GetWindowRect(&rect);
        return CentreOf(rect);
    }

    CEffectsListDlg* list_ = nullptr;
};

TEST_F(EffectsList, ShowsEveryEffectWithItsIconGreyedWhileItTakesNoMonoInsert)
{
    // Availability changes after the list is shown, yet images are asked for on demand, so ImageOf
    // sees them without a redraw.
    Available(5, 0);
    Available(12, 0);
    ASSERT_EQ(list_->GetList().GetItemCount(), 16);
    EXPECT_EQ(std::string(list_->GetList().GetItemText(0, 0).c_str()), "Reverb");
    EXPECT_EQ(std::string(list_->GetList().GetItemText(3, 0).c_str()), "Stereo Echo");
    EXPECT_EQ(std::string(list_->GetList().GetItemText(15, 0).c_str()), "Parametric EQ 4");
    EXPECT_EQ(ImageOf(4), 4);
    EXPECT_EQ(ImageOf(5), 5 + 16);
    EXPECT_EQ(ImageOf(12), 12 + 16);
    // Sixteen icons plus their sixteen greyed copies.
    EXPECT_EQ(list_->GetList().GetImageList(LVSIL_SMALL)->GetImageCount(), 32);
}

TEST_F(EffectsList, DoubleClickOrEnterOpensTheEditorOfAnEffect)
{
    DoubleClickRow(2);
    // The double-click opened the editor of effect 2 at 0,0.
    EXPECT_THAT(EditorsOpened(), ElementsAre("effect 2 at 0,0"));
    list_->GetList().SetItemState(6, LVIS_SELECTED, LVIS_SELECTED);
    list_->GetList().SetFocus();
    win_input::PressAndReleaseKey(VK_RETURN);
    MSG msg;
    // The queue is drained through the application's PreTranslateMessage, as the real message loop
    // would do, so the dialog's key handling sees Enter.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!app->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    EXPECT_THAT(EditorsOpened(), ElementsAre("effect 2 at 0,0", "effect 6 at 0,0"));
    EXPECT_TRUE(list_->IsWindowVisible()) << "Enter never closes the list";
}

TEST_F(EffectsList, AnEqualiserIsRevealedWhereItIsInsertedOrTheUserIsTold)
{
    // Shelving EQ 1 inserted nowhere.
    InputFree(8, 0);
    InputFree(8, 1);
    // The answer is set before the box appears, so the test does not block.
    win_script::AnswerMessageBox(IDOK);
    list_->OpenItem(8);
    const auto asked = win_script::MessageBoxesAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, LoadResString(IDS_EQ_NOT_INSERTED));
    EXPECT_EQ(asked[0].caption, "Zarn Mixer");

    // Parametric EQ 2 on input 1 only: nothing to show.
    InputFree(13, 0);
    InputUsedBy(13, 1, StripMonoAnalog, 1);
    TakeSurfaceLog();
    list_->OpenItem(13);
    // Only input 0's use would be revealed, so a free input 0 leaves the surface untouched.
    EXPECT_THAT(TakeSurfaceLog(), IsEmpty());

    // Parametric EQ 1 on mono strips 0 and 1: both insert popups open.
    InputUsedBy(12, 0, StripMonoAnalog, 0);
    InputUsedBy(12, 1, StripMonoAnalog, 1);
    list_->OpenItem(12);
    // With both inputs used, each strip's insert popup is revealed, in input order.
    EXPECT_THAT(TakeSurfaceLog(), ElementsAre("mono 0 reveal 0", "mono 1 reveal 0"));
    // Still the one box from the first case: no new message appeared.
    EXPECT_EQ(win_script::MessageBoxesAsked().size(), 1u);
}

TEST_F(EffectsList, ARowDraggedOntoAnAuxBusSendsTheBusToTheEffect)
{
    // Row 1 dropped on bus 2's send button: the call carries the bus first, then the effect.
    DragRowTo(1, SendButtonOf(2));
    EXPECT_EQ(fake->CountCalls("ZarnAssignAuxBusToStereoEffect"), 1);
    EXPECT_THAT(fake->Calls(), ::testing::Contains("ZarnAssignAuxBusToStereoEffect(2, 1)"));
}

// The list beside the mixer's real strips.
class EffectsListOnStrips : public EffectsList {
  protected:
    void RegisterStrips() override { RegisterCreatableClass<CMixerStrip>(); }
    void TearDown() override
    {
        EffectsList::TearDown();
        RegisterRecordingWindows();
    }
};

TEST_F(EffectsListOnStrips, ARowDraggedOntoAStripsInsertButtonIsInsertedInItsChain)
{
    // A reply of 1 is set for exactly the arguments the drop is expected to pass: strip (0, 1) and
    // effect 5.
    fake->SetValue("ZarnAddInsertEffect", Keys({0, 1, 0, 0, 5, 0, 0}), 1);
    DragRowTo(5, InsertButtonOf(StripMonoAnalog, 1));
    EXPECT_THAT(fake->Calls(), ::testing::Contains("ZarnAddInsertEffect(0, 1, 0, 0, 5, 0, 0)"));
    TakeCalls();
    // The Wave strip receives its effect through the stereo insert call instead.
    DragRowTo(6, InsertButtonOf(StripWave, 0));
    EXPECT_THAT(fake->Calls(), ::testing::Contains("ZarnInsertStereoEffect(2, 0, 0, 6)"));
}

TEST_F(EffectsList, AnEffectThatTakesNoMonoInsertCannotBeDragged)
{
    // A greyed row cannot start a drag, so the drop on bus 0 makes no call.
    Available(4, 0);
    DragRowTo(4, SendButtonOf(0));
    EXPECT_EQ(fake->CountCalls("ZarnAssignAuxBusToStereoEffect"), 0);
}

TEST_F(EffectsList, EscapeHidesItAndClearsTheViewsFlag)
{
    // The view's flag is set first, so its clearing by Escape can be seen.
    surface_->SendMessage(WM_COMMAND, ID_SHOW_EFFECTS_LIST);
    Pump();
    EXPECT_TRUE(surface_->IsEffectsListShown());
    // IDCANCEL takes the Escape path through OnCancel.
    list_->SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
    EXPECT_FALSE(list_->IsWindowVisible());
    EXPECT_FALSE(surface_->IsEffectsListShown());
    EXPECT_FALSE(doc->IsEffectsListVisible());
}

TEST_F(EffectsList, ItIsNeverSizedTallerThanItsRowsAndKeepsItsPlace)
{
    RECT rect{};
    list_->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.top, 60);
    // A proposal 2000 pixels tall, sent through the dialog's own WM_SIZING handler.
    RECT proposed{rect.left, rect.top, rect.right, rect.top + 2000};
    list_->SendMessage(WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed.bottom - proposed.top, list_->GetMaxHeight());
    // The move leaves left 30 and bottom 70 + 200 = 270. Destroying the window stores its place,
    // which the registry reads confirm.
    list_->MoveWindow(30, 70, 100, 200);
    list_->DestroyWindow();
    const CRegistrySettings settings;
    DWORD left = 0, bottom = 0;
    settings.GetDword("Settings", "Effects List Left", &left);
    settings.GetDword("Settings", "Effects List Bottom", &bottom);
    EXPECT_EQ(left, 30u);
    EXPECT_EQ(bottom, 270u);
}

// A stored place on the screen that would leave part of the list off the
// work area (dragged to the screen's corner, then closed) opens whole on it.
TEST_F(EffectsList, AStoredPlaceAtTheScreensBottomRightOpensWholeOnTheWorkArea)
{
    // The open list is destroyed first, so ShowEffectsList makes a new one that reads the new
    // stored place.
    list_->DestroyWindow();
    Pump();
    const CRegistrySettings settings;
    // A stored 140 x 300 rectangle. The list must open with its right and bottom edges on the work
    // area's, keeping its 140-pixel width.
    settings.SetDword("Settings", "Effects List Left", 1000);
    settings.SetDword("Settings", "Effects List Top", 730);
    settings.SetDword("Settings", "Effects List Right", 1140);
    settings.SetDword("Settings", "Effects List Bottom", 1030);
    doc->ShowEffectsList(TRUE);
    Pump();
    list_ = dynamic_cast<CEffectsListDlg*>(CWnd::FromHandlePermanent(FindWindow(nullptr, "Effects")));
    ASSERT_NE(list_, nullptr);
    RECT rect{}, work{};
    list_->GetWindowRect(&rect);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(rect.right, work.right);
    EXPECT_EQ(rect.bottom, work.bottom);
    EXPECT_EQ(rect.right - rect.left, 140);
}

TEST_F(EffectsList, ItStaysWithinTheWorkArea)
{
    RECT work{0, 40, 1024, 700};
    // This changes the system's work area for the rest of the test run.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0));
    RECT dragged{10, 5, 150, 305};
    // Moved with its top at 5, above the work area's 40: the top is clamped to 40 while the bottom
    // stays at 305.
    list_->SendMessage(WM_MOVING, WMSZ_TOP, reinterpret_cast<LPARAM>(&dragged));
    EXPECT_EQ(dragged.top, 40);
    EXPECT_EQ(dragged.bottom, 305);
    // The work area shrinks above the list's bottom: the list is pulled up.
    list_->MoveWindow(20, 500, 146, 300);
    work.bottom = 600;
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, &work, SPIF_SENDCHANGE));
    Pump();
    RECT now{};
    list_->GetWindowRect(&now);
    EXPECT_EQ(now.bottom, 600);
    EXPECT_EQ(now.bottom - now.top, 300);
}

TEST_F(EffectsList, Picture)
{
    // Two greyed rows and a selected row. RefreshRow(-1) redraws every row before the picture is
    // taken.
    Available(2, 0);
    Available(9, 0);
    list_->GetList().SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    list_->RefreshRow(-1);
    Pump();
    // The PNG is written only when the environment variable names a folder. The non-empty picture
    // and the layout check run every time.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(list_->GetSafeHwnd(), std::string(folder) + "/effects_list.png"));
    }
    EXPECT_FALSE(WindowPicture(list_->GetSafeHwnd()).pixels.empty());
    EXPECT_THAT(win_testing::LayoutFaults(list_->GetSafeHwnd()), ::testing::IsEmpty());
}

} // namespace
} // namespace surface_tests
