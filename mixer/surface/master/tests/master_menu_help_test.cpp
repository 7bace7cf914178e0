// F1 in the master section's menus, as a person presses it: the menu's
// context reaches the help file through the window that owns the menu.

#include "mixer/surface/master/tests/master_fixture.h"
#include "mixer/surface/tests/menu_help_probe.h"

#include "mixer/mixtext/mixdesk_command_ids.h"

#include "platform/win/dialogs/ui_script.h"

namespace master_tests {
namespace {

using ::testing::ElementsAre;
using MasterMenus = MasterTest;

TEST_F(MasterMenus, F1InEachMenuAsksForTheMenusContext)
{
    StoredRecordSelection(11, 0, 0);
    StartSurface(TypicalMixer());
    ASSERT_NE(Strip(), nullptr);
    ASSERT_NE(Panel(), nullptr);
    const struct {
        const char* name;
        CWnd* window;   // the button's window
        UINT button;
        CWnd* owner;    // the menu's owner
        UINT item;
        ULONG_PTR context;
    } rows[] = {
        {"stereo mix's outputs", Strip(), CStereoMixStrip::kRoutingButtonId, Strip(), ID_STEREO_ANALOG_12, 123},
        {"record sources (the view owns them)", Panel(), CRecordPanel::kSourceButtonId, surface_, ID_RECORD_WAVE,
         120},
        {"record sources' aux buses (a submenu)", Panel(), CRecordPanel::kSourceButtonId, surface_,
         ID_RECORD_AUX_2, 120},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THAT(HelpContextsOfF1(row.owner->GetSafeHwnd(), row.item,
                                     [&] {
                                         ClickMiddleOf(row.window->GetDlgItem(row.button)->GetSafeHwnd());
                                         Pump();
                                     }),
                    ElementsAre(row.context));
        EXPECT_EQ(win_script::TrackedMenus().back().chosen, 0u); // F1 chooses nothing
    }
}

} // namespace
} // namespace master_tests
