#pragma once
// The insert popup's tests: the inserts fixture with the mixer's resource
// library (texts, menus, skin) and a strip window standing in for the
// channel strip that owns the popup.

#include "mixer/mixtext/testing/skinned_mixtext.h"
#include "mixer/surface/inserts/tests/inserts_fixture.h"

#include "mixer/surface/inserts/insert_popup_frame.h"
#include "mixer/surface/inserts/insert_popup_view.h"

#include "mixer/surface/tests/rect_compare.h"

#include "controls/dib.h"

namespace inserts_tests {

// A channel strip as the popup sees it: its window, the document, and what
// the popup tells it.
class CTestStrip : public CPlainWnd, public IInsertPopupStrip {
  public:
    CWnd* GetStripWindow() override { return this; }
    CMixdeskDoc* GetDocument() override { return doc; }
    void ForgetInsertPopup() override
    {
        popup = nullptr;
        ++forgotten;
    }
    std::string GetRegistryPrefix() override { return prefix; }

    CMixdeskDoc* doc = nullptr;
    std::string prefix = "Mono Analog 0";
    CInsertPopupFrameWnd* popup = nullptr;
    int forgotten = 0;
};

class InsertPopupTest : public InsertsTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The popup of strip (type, index) opened as the strip opens it, at (x, y).
    CInsertPopupFrameWnd* Open(WORD type, WORD index, BOOL stereo, int x = 400, int y = 200);
    void Close();
    CInsertPopupView* View() const { return strip_.popup ? strip_.popup->GetInsertView() : nullptr; }
    // The effects of the panels, in order.
    std::vector<WORD> PanelEffects() const;
    // The panels' places in the view: "effect@y".
    std::vector<std::string> PanelPlaces() const;
    // An engine insert event of (type, index, channel, position), as the strip hands it on.
    void InsertEvent(LPARAM event, BYTE type, BYTE index, BYTE channel, BYTE position);
    // Writes the popup's picture when ZARN_SCREENSHOTS names a folder.
    void Look(const char* name);

    SkinnedMixtext mixtext_;
    CTestStrip strip_;
    CStripParamSet* params_ = nullptr;
};

} // namespace inserts_tests
