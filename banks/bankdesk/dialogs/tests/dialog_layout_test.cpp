// The bank manager's small dialogs as a person sees them: every text of
// their controls whole inside its control, under no other and across no
// frame, and no control covering another.

#include "banks/bankdesk/dialogs/global_preferences_dlg.h"
#include "banks/bankdesk/dialogs/midi_in_device_dlg.h"
#include "banks/bankdesk/dialogs/select_instrument_dlg.h"
#include "banks/bankdesk/dialogs/select_synth_mode_dlg.h"

#include "banks/bankdesk/drawing/tests/drawing_test.h"
#include "banks/banktext/banktext_ids.h"
#include "platform/afx/win_app.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/testing/text_clearance.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bank_drawing_tests {
namespace {

// Copies the name into the fixed-size field; a shorter name is padded with zeros.
PresetHeaderEntry Entry(const char* name, WORD preset, WORD bank)
{
    PresetHeaderEntry entry{preset, bank, {}};
    std::strncpy(entry.name, name, sizeof entry.name);
    return entry;
}

// One row of the MIDI In dialog's device list.
struct MidiPort {
    UINT deviceId = 0;
    std::string name;
};

class BankDialogsLayout : public DrawingTest {
  protected:
    CWinApp app{"Bankdesk Test"};
};

TEST_F(BankDialogsLayout, EveryDialogShowsItsTextsWholeAndItsControlsApart)
{
    // Each dialog has a name, used for the trace and the screenshot, and a factory that fills it
    // with sample content, so the layout check measures real texts.
    const struct {
        const char* what;
        std::function<std::unique_ptr<CDialog>(CWnd* parent, const CDib* skin)> make;
    } dialogs[] = {
        {"Select Instrument",
         [](CWnd* parent, const CDib* skin) {
             auto dialog = std::make_unique<CSelectInstrumentDlg>(parent, skin);
             dialog->SetPresets({Entry("Acoustic Grand Piano", 0, 0), Entry("Standard Kit", 0, 128)});
             return dialog;
         }},
        {"Global Preferences",
         [](CWnd* parent, const CDib* skin) {
             return std::make_unique<CGlobalPreferencesDlg>(parent, skin);
         }},
        {"Select Synthesizer Mode",
         [](CWnd* parent, const CDib* skin) {
             // No browser is passed, so Browse starts disabled. The long first path exercises the
             // file column's shortening.
             return std::make_unique<CSelectSynthModeDlg>(
                 std::vector<SynthModeItem>{{"User Standard", 0, TRUE, "/banks/Concert Grand Piano XL.sf2"},
                                            {"User GM - Off", 1, FALSE, "/banks/Orchestra.sf2"}},
                 "/banks/Concert Grand Piano XL.sf2", nullptr, parent, skin);
         }},
        {"Select MIDI In Device",
         [](CWnd* parent, const CDib* skin) {
             auto dialog = std::make_unique<CMidiInDeviceDlg>(parent, skin);
             dialog->SetDevices(std::vector<MidiPort>{{0, "Zarn MIDI In"}, {1, "USB Keyboard Controller"}});
             // Device 0 is marked as open.
             dialog->SetOpenDevices({0});
             return dialog;
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        // A fresh dialog for each entry, over the fixture's parent and skin.
        std::unique_ptr<CDialog> dialog = d.make(&parent, &skin);
        std::vector<std::string> faults;
        // Runs while the dialog is showing: it takes the picture, collects the layout faults, then
        // posts Cancel so that DoModal returns.
        win_script::ActInDialog([&](HWND hwnd) {
            Look(hwnd, (std::string("bankdesk_layout_") + d.what).c_str());
            faults = win_testing::LayoutFaults(hwnd);
            ::PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        dialog->DoModal();
        // Checked only after DoModal has returned, outside the dialog's message loop.
        EXPECT_THAT(faults, ::testing::IsEmpty());
    }
}

} // namespace
} // namespace bank_drawing_tests
