/*
 * Sets up and drives the insert popup for the popup tests. SetUp loads the resource library and
 * creates the strip window. Open asks the popup class to open the strip's popup, or reuse the open
 * one; the strip holds that pointer until ForgetInsertPopup clears it. The other helpers read the
 * panels of the open popup, feed it engine insert events and save its picture. They pump messages,
 * so the windows have caught up before anything is read or checked.
 */
#include "mixer/surface/inserts/tests/insert_popup_fixture.h"

#include "mixer/surface/inserts/insert_controls.h"

#include "mixer/mixtext/mixtext_resource_ids.h"

#include "platform/resources/resource_chain.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"

#include <cstdlib>

namespace inserts_tests {

void InsertPopupTest::SetUp()
{
    InsertsTest::SetUp();
    std::string why;
    ASSERT_TRUE(mixtext_.Load(&why)) << why;
    strip_.doc = doc.get();
    ASSERT_TRUE(strip_.CreateAt(RECT{10, 10, 66, 449}));
}

void InsertPopupTest::TearDown()
{
    // The popup goes first, while the strip it reports to still exists; the resources are unloaded
    // only after both windows are gone.
    Close();
    strip_.DestroyWindow();
    InsertsTest::TearDown();
    mixtext_.Unload();
}

CInsertPopupFrameWnd* InsertPopupTest::Open(WORD type, WORD index, BOOL stereo, int x, int y)
{
    params_ = doc->GetStripParams(type, index);
    EXPECT_NE(params_, nullptr);
    // The current popup is passed in, so a popup that is already open comes back rather than a
    // second one.
    strip_.popup =
        CInsertPopupFrameWnd::OpenInsertPopup(strip_.popup, &strip_, x, y, "Mic 1", stereo, params_);
    Pump();
    return strip_.popup;
}

void InsertPopupTest::Close()
{
    if (strip_.popup) strip_.popup->DestroyWindow();
    Pump();
}

std::vector<WORD> InsertPopupTest::PanelEffects() const
{
    std::vector<WORD> effects;
    if (!View()) return effects;
    for (const CInsertControls* panel : View()->Panels())
        effects.push_back(panel->GetEffectId());
    return effects;
}

std::vector<std::string> InsertPopupTest::PanelPlaces() const
{
    std::vector<std::string> places;
    if (!View()) return places;
    for (const CInsertControls* panel : View()->Panels()) {
        RECT r{};
        panel->GetWindowRect(&r);
        // A panel's top-left corner is moved from screen into view coordinates, so y is its offset
        // in the chain: "12@18" sits right under the 18-pixel header.
        POINT topLeft{r.left, r.top};
        ::ScreenToClient(View()->GetSafeHwnd(), &topLeft);
        places.push_back(std::to_string(panel->GetEffectId()) + "@" + std::to_string(topLeft.y));
    }
    return places;
}

void InsertPopupTest::InsertEvent(LPARAM event, BYTE type, BYTE index, BYTE channel, BYTE position)
{
    ASSERT_NE(strip_.popup, nullptr);
    // The four bytes are packed into the event's parameter as the strip passes them on, and the
    // pump lets the popup rebuild its panels before a test looks.
    strip_.popup->OnInsertEvent(event, VarimixParamBytes(type, index, channel, position));
    Pump();
}

void InsertPopupTest::Look(const char* name)
{
    Pump();
    if (!strip_.popup) return;
    // Nothing is written unless a popup is open and ZARN_SCREENSHOTS is set. The picture is named
    // after the given name in that folder.
    const char* folder = std::getenv("ZARN_SCREENSHOTS");
    if (!folder) return;
    EXPECT_TRUE(WriteWindowPng(strip_.popup->GetSafeHwnd(), std::string(folder) + "/" + name + ".png"));
}

} // namespace inserts_tests
