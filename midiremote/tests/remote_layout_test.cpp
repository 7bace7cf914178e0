// The remote control's dialogs as a person sees them: on each of the six
// pages and in the about box every text of the controls whole inside its
// control, under no other and across no frame, and no control covering
// another (a controller number's arrows included).
#include "midiremote/midiremote_ids.h"
#include "midiremote/remote_about_dlg.h"
#include "midiremote/tests/remote_test_support.h"

#include "platform/win/testing/text_clearance.h"

#include <gmock/gmock.h>

#include <string>

namespace midiremote_tests {
namespace {

using RemoteLayout = RemoteDialogTest;

TEST_F(RemoteLayout, EveryPageAndTheAboutBoxShowTheirTextsWholeAndTheirControlsApart)
{
    Start();
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ChoosePage(page);
        Look("midiremote_page_" + std::to_string(page) + ".png");
        EXPECT_THAT(win_testing::LayoutFaults(Dialog()), ::testing::IsEmpty());
    }
    CRemoteAboutDlg about(dialog.get());
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX, dialog.get()));
    about.ShowWindow(SW_SHOW);
    Settle();
    EXPECT_THAT(win_testing::LayoutFaults(about.GetSafeHwnd()), ::testing::IsEmpty());
    about.DestroyWindow();
    Close();
}

} // namespace
} // namespace midiremote_tests
