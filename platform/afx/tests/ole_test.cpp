// The framework's OLE-style drag and drop: a data source dragged from one
// window to a drop target of another, the target's calls with the key
// state and client points, its data read through a COleDataObject, the
// refusals (right button, a target that takes nothing) and Escape; OLE's
// start-up bookkeeping.
#include "platform/afx/tests/framework_fixture.h"

#include "platform/com/com.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"

#include <cstring>
#include <string>
#include <vector>

namespace afx_tests {
namespace {

using win_input::Button;

// A plain record copied byte for byte into the dragged block and back out at the drop.
struct DragRecord {
    WORD effect;
    WORD detail;
    char name[12];
};

// A target in the mixer's manner: moves only, with the left button; reads
// the record at the drop.
class CRecordTarget : public COleDropTarget {
  public:
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override
    {
        events.push_back("enter " + Describe(keyState, point));
        offersText = data->IsDataAvailable(CF_TEXT);
        offersFiles = data->IsDataAvailable(CF_HDROP);
        // The effect on entry follows the same rules as a move over the window.
        return OnDragOver(wnd, data, keyState, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keyState, POINT) override
    {
        // The right button refuses the drag and clears `accepted`, so a later drop is refused too.
        if (keyState & MK_RBUTTON) {
            accepted = false;
            return DROPEFFECT_NONE;
        }
        // With neither button down, the earlier choice stands.
        if (keyState & MK_LBUTTON) accepted = true;
        return accepted ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { events.push_back("leave"); }
    DROPEFFECT OnDropEx(CWnd*, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT, POINT point) override
    {
        // The drop is logged with keys 0.
        events.push_back("drop " + Describe(0, point));
        if (!accepted) return DROPEFFECT_NONE;
        HGLOBAL block = data->GetGlobalData(CF_TEXT);
        if (!block) return DROPEFFECT_NONE;
        // Copies no more than the record's size, even if GlobalSize reports a larger block.
        std::memcpy(&dropped, GlobalLock(block), std::min(sizeof dropped, GlobalSize(block)));
        GlobalUnlock(block);
        // GetGlobalData hands out a copy, which the caller frees.
        GlobalFree(block);
        return dropDefault;
    }

    std::vector<std::string> events;
    bool accepted = false;
    bool offersText = false;
    bool offersFiles = false;
    DragRecord dropped{};

  private:
    static std::string Describe(DWORD keys, POINT point)
    {
        // Keys 1 (MK_LBUTTON) at (30, 30) give "1 (30,30)".
        return std::to_string(keys) + " (" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
    }
};

// A window that drags a record when the left or right button goes down on it.
class CDragSource : public CTestWnd {
  public:
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CTestWnd::ThisMessageMap, {
                                                                   on::LButtonDown(&CDragSource::OnPress),
                                                                   on::RButtonDown(&CDragSource::OnPress),
                                                               });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    DROPEFFECT result = 0xFF;

  private:
    void OnPress(UINT, POINT)
    {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(DragRecord));
        DragRecord record{7, 3, "Reverb"};
        std::memcpy(GlobalLock(block), &record, sizeof record);
        GlobalUnlock(block);
        COleDataSource source;
        FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        EXPECT_TRUE(source.CacheGlobalData(CF_TEXT, block, &format));
        // Runs the drag loop until the button is released or Escape is pressed, and keeps the
        // effect it returns.
        result = source.DoDragDrop(DROPEFFECT_MOVE);
    }
};

class OleTest : public FrameworkTest {
  protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        ASSERT_TRUE(from.CreateChild(&window, 1, RECT{10, 10, 110, 110}));
        ASSERT_TRUE(to.CreateChild(&window, 2, RECT{200, 10, 300, 110}));
        // Drops over `to` go to `target`.
        ASSERT_TRUE(target.Register(&to));
    }
    POINT At(const CWnd& wnd, int x, int y) const
    {
        POINT point{x, y};
        // The injected input takes screen points, so client points are converted.
        ClientToScreen(wnd.GetSafeHwnd(), &point);
        return point;
    }
    // Presses `button` on the source, moves over the target to (x, y) and lets go.
    void Drag(Button button, int x, int y)
    {
        win_input::MoveMouse(At(from, 50, 50));
        win_input::PressButton(button);
        // Enters at (x - 10, y) and moves on to (x, y): Drag(Left, 40, 30) logs enter at (30, 30)
        // and drops at (40, 30).
        win_input::MoveMouse(At(to, x - 10, y));
        win_input::MoveMouse(At(to, x, y));
        win_input::ReleaseButton(button);
        // Lets the queued messages reach the windows before the checks.
        Pump();
    }

    CDragSource from;
    CTestWnd to;
    CRecordTarget target;
};

TEST_F(OleTest, ADraggedRecordReachesTheTargetInItsWindowsCoordinates)
{
    Drag(Button::Left, 40, 30);
    EXPECT_EQ(from.result, DROPEFFECT_MOVE);
    EXPECT_EQ(target.events, (std::vector<std::string>{"enter 1 (30,30)", "drop 0 (40,30)"}));
    EXPECT_TRUE(target.offersText);
    EXPECT_FALSE(target.offersFiles);
    EXPECT_EQ(target.dropped.effect, 7);
    EXPECT_EQ(target.dropped.detail, 3);
    EXPECT_STREQ(target.dropped.name, "Reverb");
}

TEST_F(OleTest, TheRightButtonAndEscapeDropNothing)
{
    Drag(Button::Right, 40, 30);
    EXPECT_EQ(from.result, DROPEFFECT_NONE);
    // The refused drag never reached the read, so the record stays zeroed.
    EXPECT_EQ(target.dropped.effect, 0);

    target.events.clear();
    win_input::MoveMouse(At(from, 50, 50));
    win_input::PressButton(Button::Left);
    win_input::MoveMouse(At(to, 40, 30));
    // Escape cancels the drag, so the target gets a leave instead of a drop; one move means it
    // entered at (40, 30).
    win_input::PressAndReleaseKey(VK_ESCAPE);
    win_input::ReleaseButton(Button::Left);
    Pump();
    EXPECT_EQ(from.result, DROPEFFECT_NONE);
    EXPECT_EQ(target.events, (std::vector<std::string>{"enter 1 (40,30)", "leave"}));
}

TEST_F(OleTest, TheBaseTargetTakesNothingAndARevokedWindowIsNoTarget)
{
    target.Revoke();
    EXPECT_EQ(target.RegisteredWindow(), nullptr);
    COleDropTarget plain;
    EXPECT_TRUE(plain.Register(&to));
    // The window already has the plain target.
    EXPECT_FALSE(target.Register(&to)); // one target per window
    Drag(Button::Left, 40, 30);
    // The base target takes nothing, so the drag ends with no effect, and the revoked target saw
    // no calls.
    EXPECT_EQ(from.result, DROPEFFECT_NONE);
    EXPECT_TRUE(target.events.empty());
}

TEST_F(OleTest, ADataObjectHandsOutCopiesOfWhatTheSourceOffers)
{
    COleDataSource source;
    HGLOBAL block = GlobalAlloc(GHND, 4);
    std::memcpy(GlobalLock(block), "abc", 4);
    GlobalUnlock(block);
    ASSERT_TRUE(source.CacheGlobalData(CF_TEXT, block));
    // A description of another format is refused, and its block freed.
    FORMATETC other{CF_HDROP};
    EXPECT_FALSE(source.CacheGlobalData(CF_TEXT, GlobalAlloc(GHND, 4), &other));

    COleDataObject data;
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT)); // holds nothing yet
    data.Attach(source.GetIDataObject(FALSE));
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_FALSE(data.IsDataAvailable(CF_UNICODETEXT));
    for (int copy = 0; copy < 2; ++copy) {
        HGLOBAL got = data.GetGlobalData(CF_TEXT);
        ASSERT_NE(got, nullptr);
        // Each read returns a new block, not the cached one.
        EXPECT_NE(got, block);
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "abc");
        GlobalUnlock(got);
        GlobalFree(got);
    }
    source.Empty();
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT)); // the object it holds keeps its data
    data.Release();
    // After Release the object holds nothing, so no data comes back.
    EXPECT_EQ(data.GetGlobalData(CF_TEXT), nullptr);
}

TEST_F(OleTest, OleAndControlContainmentAreStartedOnceAndEndedAtExit)
{
    EXPECT_FALSE(OleIsInitialized());
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(AfxOleInit()); // a second call holds nothing more
    EXPECT_TRUE(OleIsInitialized());
    EXPECT_TRUE(AfxOleInitialized());
    // Exiting the application ends OLE.
    app->ExitInstance();
    EXPECT_FALSE(OleIsInitialized());
    EXPECT_FALSE(AfxOleInitialized());

    AfxEnableControlContainer();
    EXPECT_TRUE(AfxControlContainerEnabled());
}

} // namespace
} // namespace afx_tests
