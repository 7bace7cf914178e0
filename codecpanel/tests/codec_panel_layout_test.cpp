// The panel's dialogs as a person sees them: every text of their controls
// whole inside its control, under no other and across no frame, and no
// control covering another.
#include "codecpanel/codecpanel_ids.h"
#include "codecpanel/tests/codec_panel_test_support.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/testing/text_clearance.h"

#include <gmock/gmock.h>

namespace codecpanel_tests {
namespace {

TEST_F(CodecPanelTest, ItsDialogsShowTheirTextsWholeAndTheirControlsApart)
{
    CCodecPanelDlg dlg;
    win_script::ChooseMenuCommand(IDM_ABOUTBOX);
    std::vector<std::string> panelFaults, aboutFaults;
    RunPanel(dlg, {
                      [&](HWND d) {
                          Look(d, "codecpanel_dialog_layout.png");
                          panelFaults = win_testing::LayoutFaults(d);
                          OpenSystemMenu();
                      },
                      [&](HWND about) {
                          Look(about, "codecpanel_about_layout.png");
                          aboutFaults = win_testing::LayoutFaults(about);
                          ClickItem(about, IDOK);
                      },
                      [](HWND) { win_input::PressAndReleaseKey(VK_ESCAPE); },
                  });
    EXPECT_THAT(panelFaults, ::testing::IsEmpty());
    EXPECT_THAT(aboutFaults, ::testing::IsEmpty());
}

} // namespace
} // namespace codecpanel_tests
