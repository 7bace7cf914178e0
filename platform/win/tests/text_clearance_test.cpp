// The layout check the programs' dialogs are held to: a control inside a
// frame that lies on the frame's lines, which it paints over, is a fault;
// one clear of them is not.

#include "platform/win/controls/control_types.h"
#include "platform/win/testing/text_clearance.h"
#include "platform/win/tests/win_fixture.h"

#include <gmock/gmock.h>

#include <string>

using namespace win_tests;

namespace {

// Fixture for each case: a 300 by 120 popup host of the logging class, on a fresh window system
// with the standard controls registered; Control adds visible children to it.
class TextClearance : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        RegisterStandardControls();
        // host_ records into log_, so log_ must outlive it; TearDown destroys host_ before the
        // window system is reset.
        host_ = CreateLoggedAt(&log_, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 300, 120});
    }
    void TearDown() override
    {
        DestroyWindow(host_);
        WinTest::TearDown();
    }
    // place is a rectangle in host coordinates, turned into position and size: {10, 10, 210, 50}
    // becomes x 10, y 10, width 200, height 40.
    HWND Control(const char* cls, const char* text, DWORD style, RECT place)
    {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, host_, nullptr, nullptr,
                              nullptr);
    }

    WindowLog log_;
    HWND host_ = nullptr;
};

TEST_F(TextClearance, ALabelOnTheLinesOfTheFrameAroundItIsAFaultAndOneClearOfThemIsNot)
{
    const struct {
        const char* frame;
        const char* cls;
        DWORD style;
    } frames[] = {
        {"etched frame", "STATIC", SS_ETCHEDFRAME},
        {"black frame", "STATIC", SS_BLACKFRAME},
        {"group box", "BUTTON", BS_GROUPBOX},
    };
    const struct {
        const char* label;
        LONG bottom;
        bool onTheLines;
    } labels[] = {{"clear of the bottom line", 46, false}, {"down to the frame's bottom", 50, true}};
    for (const auto& frame : frames)
        for (const auto& label : labels) {
            SCOPED_TRACE(std::string(label.label) + " in the " + frame.frame);
            HWND box = Control(frame.cls, "", frame.style, {10, 10, 210, 50});
            HWND text = Control("STATIC", "Tag", SS_LEFT, {150, 30, 200, label.bottom});
            // Only this pass's frame and label are under host_, because each pass destroys both
            // before the next one begins.
            const std::vector<std::string> faults = win_testing::LayoutFaults(host_);
            // A label on the lines must give exactly one fault, and a clear label must give none.
            if (label.onTheLines)
                EXPECT_THAT(faults, ::testing::ElementsAre(::testing::HasSubstr("lies on the lines of")));
            else
                EXPECT_THAT(faults, ::testing::IsEmpty());
            DestroyWindow(text);
            DestroyWindow(box);
        }
}

} // namespace
