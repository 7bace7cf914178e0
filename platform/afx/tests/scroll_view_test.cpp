// CScrollView: the logical size, the scroll position and the drawing origin.
#include "platform/afx/tests/afx_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"

namespace afx_tests {
namespace {

// CLongView draws nothing and only records the viewport origin it is handed, so the test can see
// the offset that OnPrepareDC applied before OnDraw ran.
class CLongView : public CScrollView {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls("CLongView", &CScrollView::Class, CreatorOf<CLongView>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    void OnDraw(CDC* dc) override { drawnOrigins.push_back(dc->GetViewportOrg()); }
    std::vector<POINT> drawnOrigins;
};

TEST_F(NotesTest, AScrollViewClampsItsPositionAndDrawsFromIt)
{
    CCreateContext context;
    context.m_pNewViewClass = CLongView::Class();
    context.m_pCurrentDoc = Doc();
    // The creation context names the view class and the document, so the new view registers with
    // Doc() as it is created.
    auto* view = dynamic_cast<CLongView*>(Frame()->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 100, 80);
    view->SetScrollSizes(MM_TEXT, SIZE{400, 300});
    EXPECT_EQ(view->GetTotalSize().cx, 400);
    RECT client{};
    view->GetClientRect(&client);

    const struct {
        POINT asked;
        POINT expected;
    } cases[] = {
        {{50, 60}, {50, 60}},
        {{-5, 10}, {0, 10}},
        {{1000, 1000}, {400 - client.right, 300 - client.bottom}}, // the content's end meets the window's
    };
    // The first case fits as asked, the second clamps a negative x to 0, and the third clamps to
    // the total size less the client size, so the content's end lines up with the window's edge.
    for (const auto& c : cases) {
        view->ScrollToPosition(c.asked);
        EXPECT_EQ(view->GetScrollPosition().x, c.expected.x);
        EXPECT_EQ(view->GetScrollPosition().y, c.expected.y);
    }
    view->ScrollToPosition(POINT{0, 0});
    // No line size was given, so the line height is 300 / 100 = 3 pixels, and three lines give 9.
    view->ScrollByLines(0, 3); // a line is a hundredth of the height
    EXPECT_EQ(view->GetScrollPosition().y, 9);

    view->drawnOrigins.clear();
    view->Invalidate();
    view->UpdateWindow();
    ASSERT_FALSE(view->drawnOrigins.empty());
    // OnPrepareDC sets the viewport origin to minus the scroll position, so a position of 9 draws
    // with an origin of -9.
    EXPECT_EQ(view->drawnOrigins.back().y, -9);
}

} // namespace
} // namespace afx_tests
