// The converter's windows as a person sees them: in the batch window (in
// each of its output modes), the processing dialog and the about box every
// text of the controls whole inside its control, under no other and across
// no frame, and no control covering another.
#include "wavrate/app/tests/wavrate_window_fixture.h"

#include "wavrate/app/wavrate_ids.h"

#include "platform/win/testing/text_clearance.h"

#include <gmock/gmock.h>

namespace wavrate_window_test {
namespace {

using ::testing::IsEmpty;

TEST_F(WavrateWindowTest, ItsWindowsShowTheirTextsWholeAndTheirControlsApart)
{
    Start({Wav("Bass Loop 01.wav").string()});
    for (const int mode : {IDC_MODE_OUTPUT_FOLDER, IDC_MODE_NEW_FILE, IDC_MODE_OVERWRITE, IDC_MODE_BACKUP}) {
        SCOPED_TRACE("output mode " + std::to_string(mode));
        Click(mode);
        Pump();
        EXPECT_THAT(win_testing::LayoutFaults(View().GetSafeHwnd()), IsEmpty());
    }

    CProcessingDialog& processing = View().ProcessingDialog();
    processing.SetSourceName(Wav("Pad Strings C3.wav").string());
    processing.SetOutputName(Wav("Pad Strings C3 48k.wav").string());
    processing.SetPercent(40);
    processing.ShowWindow(SW_SHOWNA);
    Pump();
    Look(processing.GetSafeHwnd(), "wavrate_processing");
    EXPECT_THAT(win_testing::LayoutFaults(processing.GetSafeHwnd()), IsEmpty());
    processing.ShowWindow(SW_HIDE);

    std::vector<std::string> aboutFaults;
    win_script::ActInDialog([&](HWND dialog) {
        aboutFaults = win_testing::LayoutFaults(dialog);
        EndDialog(dialog, IDOK);
    });
    Command(ID_APP_ABOUT);
    EXPECT_THAT(aboutFaults, IsEmpty());
}

} // namespace
} // namespace wavrate_window_test
