// The Select Synthesizer Mode dialog run modally over Banktext's template
// and the skin, driven by injected clicks: the rows and their selection,
// Apply enabled only with a selected row, browsing for the file to
// associate (and Browse disabled without anyone to browse), Apply and
// Cancel, and its look.

#include "banks/bankdesk/dialogs/select_synth_mode_dlg.h"

#include "banks/bankdesk/dialogs/file_browser.h"
#include "banks/bankdesk/drawing/tests/drawing_test.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/testing/drawing_recorder.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/text_clearance.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <functional>

namespace bank_drawing_tests {
namespace {

// Stands in for the file dialog: it records each filter it is asked with and answers with the
// preset path, or returns 0 (cancelled) when none is set.
class CScriptedBrowser : public IFileBrowser {
  public:
    int Browse(const std::string& filter, std::string& path) override
    {
        filters.push_back(filter);
        if (answer.empty()) return 0;
        path = answer;
        return 1;
    }
    std::string answer;
    std::vector<std::string> filters;
};

class SelectSynthMode : public DrawingTest {
  protected:
    // Every step is handed to ActInDialog before DoModal starts; the tests read a click's result
    // in the step after the click.
    INT_PTR Run(CSelectSynthModeDlg& dialog, const std::vector<std::function<void()>>& steps)
    {
        for (const auto& step : steps)
            win_script::ActInDialog([step](HWND) { step(); });
        return dialog.DoModal();
    }
    static void Click(CWnd& dialog, UINT id)
    {
        RECT rect{};
        ::GetWindowRect(dialog.GetDlgItem(id)->GetSafeHwnd(), &rect);
        // GetWindowRect is in screen coordinates, which is what the injected click takes, so the
        // click lands on the control's centre.
        win_input::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    static void ClickRow(CSelectSynthModeDlg& dialog, int row)
    {
        RECT rect{};
        ASSERT_TRUE(dialog.List().GetItemRect(row, &rect, LVIR_BOUNDS));
        // A point 20 pixels into the row at its vertical centre; GetItemRect gives list client
        // coordinates, hence the conversion to screen.
        POINT at{rect.left + 20, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(dialog.List().GetSafeHwnd(), &at);
        win_input::Click(at);
    }
    static BOOL Enabled(CWnd& dialog, UINT id) { return dialog.GetDlgItem(id)->IsWindowEnabled(); }

    // Two user rows with modes 0 and 1; selected picks the row that starts selected, and any other
    // value selects none.
    static std::vector<SynthModeItem> UserRows(int selected)
    {
        return {{"User Standard", 0, selected == 0, "/banks/Studio Grand.sf2"},
                {"User GM - Off", 1, selected == 1, "/banks/Orchestra.sf2"}};
    }

    CWinApp app{"Bankdesk Test"};
    CScriptedBrowser browser;
};

TEST_F(SelectSynthMode, AUserModeTakesTheBrowsedFile)
{
    // The dialog starts with an association, shown as its file name only: "Dropped Piano.sf2"
    // without "/music/".
    CSelectSynthModeDlg dialog(UserRows(0), "/music/Dropped Piano.sf2", &browser, &parent, &skin);
    browser.answer = "/music/Strings.sf2";
    BOOL browseEnabled = FALSE, applyEnabled = FALSE;
    std::string before, after;
    RECT window{};
    const INT_PTR result = Run(dialog, {[&] {
                                            browseEnabled = Enabled(dialog, IDC_SYNTH_MODE_BROWSE);
                                            applyEnabled = Enabled(dialog, IDOK);
                                            before = dialog.GetAssociationName();
                                            dialog.GetWindowRect(&window);
                                            Look(dialog.GetSafeHwnd(), "bankdesk_select_synth_mode");
                                            Click(dialog, IDC_SYNTH_MODE_BROWSE);
                                        },
                                        [&] {
                                            after = dialog.GetAssociationName();
                                            // The row changes after the file was browsed for, and
                                            // the chosen path is still the browsed file, paired
                                            // with the newly chosen mode 1.
                                            ClickRow(dialog, 1);
                                        },
                                        [&] { Click(dialog, IDOK); }});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(browseEnabled);
    EXPECT_TRUE(applyEnabled);
    // 285 x 220 is the size bank_skin_layout.h gives the Select Synthesizer Mode dialog's part of
    // the skin's dialog background.
    EXPECT_EQ(window.right - window.left, 285);
    EXPECT_EQ(window.bottom - window.top, 220);
    EXPECT_EQ(before, "Dropped Piano.sf2");
    EXPECT_EQ(after, "Strings.sf2");
    // Exactly one browse, asked with the bank file filter from the resources.
    EXPECT_EQ(browser.filters, std::vector<std::string>{LoadResString(IDS_BANK_FILTER)});
    EXPECT_EQ(dialog.GetChosenMode(), 1);
    EXPECT_EQ(dialog.GetChosenPath(), "/music/Strings.sf2");
}

TEST_F(SelectSynthMode, WithoutASelectionApplyWaitsForAClickAndBrowseIsOffWithoutABrowser)
{
    std::vector<SynthModeItem> rows = {{"2M Standard", 0, FALSE, "/sys/VIRUREV.SF2"},
                                       {"2M General MIDI", 1, FALSE, "/sys/VIRUREV.SF2"},
                                       {"8M Standard", 4, FALSE, "/sys/VIRUREV8.SF2"}};
    // With no browser, Browse must start disabled; no row is selected, so Apply starts disabled
    // too.
    CSelectSynthModeDlg dialog(rows, "", nullptr, &parent, &skin);
    BOOL browseEnabled = TRUE, applyBefore = TRUE, applyAfter = FALSE;
    const INT_PTR result = Run(dialog, {[&] {
                                            browseEnabled = Enabled(dialog, IDC_SYNTH_MODE_BROWSE);
                                            applyBefore = Enabled(dialog, IDOK);
                                            ClickRow(dialog, 2);
                                        },
                                        [&] {
                                            applyAfter = Enabled(dialog, IDOK);
                                            Look(dialog.GetSafeHwnd(), "bankdesk_select_synth_mode_factory");
                                            Click(dialog, IDOK);
                                        }});
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(browseEnabled);
    EXPECT_FALSE(applyBefore);
    EXPECT_TRUE(applyAfter);
    // The chosen mode is the third row's mode value 4, not its index 2.
    EXPECT_EQ(dialog.GetChosenMode(), 4);
    // The path stays empty because nothing was browsed for, even though the row carries its own
    // file.
    EXPECT_EQ(dialog.GetChosenPath(), "");

    // Cancel chooses nothing.
    CSelectSynthModeDlg cancelled(UserRows(1), "", &browser, &parent, &skin);
    EXPECT_EQ(Run(cancelled, {[&] { Click(cancelled, IDCANCEL); }}), IDCANCEL);
    // Cancel reports -1 even though row 1 started selected.
    EXPECT_EQ(cancelled.GetChosenMode(), -1);
}

// A file path longer than the list shows is shortened in its middle: what
// the list draws of it fits the room it is drawn in and shows the file's
// name, or, for a name too wide alone, its start and its extension.
TEST_F(SelectSynthMode, ALongPathKeepsItsFileNameInTheList)
{
    const struct {
        const char* what;
        std::string path;
        // The shown text must start with start and end with end; both cases expect an ellipsis,
        // placed before the name or inside it.
        std::string start, end; // of the text shown
    } cases[] = {
        {"a long path", "/home/someone/music/soundfonts/collected/Piano.sf2", "/home/", ".../Piano.sf2"},
        {"a 26-character name", "/banks/Concert Grand Piano XL.sf2", ".../Concert", ".sf2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SynthModeItem> rows = {{"User Standard", 0, TRUE, c.path},
                                           {"User GM - Off", 1, FALSE, "/b/Organ.sf2"}};
        CSelectSynthModeDlg dialog(rows, "", &browser, &parent, &skin);
        std::vector<DrawingCall> calls;
        HFONT font = nullptr;
        RECT client{};
        std::string first;
        const INT_PTR result =
            Run(dialog, {[&] {
                    Look(dialog.GetSafeHwnd(), "bankdesk_select_synth_mode_long_path");
                    // Column 1 of the first row, the path as the list holds it.
                    first = dialog.List().GetItemText(0, 1).c_str();
                    // The list's font is taken so the recorded texts can be measured the way the
                    // list draws them.
                    font = reinterpret_cast<HFONT>(dialog.List().SendMessage(WM_GETFONT));
                    dialog.List().GetClientRect(&client);
                    const HWND list = dialog.List().GetSafeHwnd();
                    // The recorder is made just before the forced repaint, so it holds only that
                    // repaint's calls.
                    DrawingRecorder recorder;
                    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                    calls = recorder.Calls();
                    Click(dialog, IDCANCEL);
                }});
        EXPECT_EQ(result, IDCANCEL);
        HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, font);
        int shown = 0;
        for (const DrawingCall& call : calls) {
            // Only drawn texts holding ".sf2" count: the two rows' paths, hence the expected count
            // of 2.
            if (std::string(call.name) != "DrawText" || call.text.find(".sf2") == std::string::npos) continue;
            ++shown;
            SIZE size{};
            GetTextExtentPoint32(dc, call.text.c_str(), static_cast<int>(call.text.size()), &size);
            // A text no wider than the rect it is drawn in was not clipped at its end.
            EXPECT_LE(size.cx, call.rect.right - call.rect.left) << call.text << " is cut at its end";
            EXPECT_LE(call.rect.right, client.right) << call.text;
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_EQ(shown, 2);
        // rfind at position 0 is a starts-with test.
        EXPECT_EQ(first.rfind(c.start, 0), 0u) << first;
        // Asserted first so the substr below cannot start before the string.
        ASSERT_GT(first.size(), c.end.size()) << first;
        EXPECT_EQ(first.substr(first.size() - c.end.size()), c.end) << first;
    }
}

// The name of the file browsed for is drawn after "Associate :" left of the
// Browse button, never under it; a name too wide for that room keeps its
// extension in sight.
TEST_F(SelectSynthMode, TheAssociatedFileNameStaysClearOfBrowse)
{
    CSelectSynthModeDlg dialog(UserRows(0), "", &browser, &parent, &skin);
    browser.answer = "/banks/Concert Grand Piano XL.sf2";
    BitmapPixels before;
    std::vector<std::string> faults, texts;
    // The focus on Browse before as after its click, so that only the name
    // changes what the dialog shows.
    Run(dialog, {[&] { dialog.GetDlgItem(IDC_SYNTH_MODE_BROWSE)->SetFocus(); },
                 [&] {
                     // The picture is taken once focus has settled on Browse.
                     before = WindowPicture(dialog.GetSafeHwnd());
                     Click(dialog, IDC_SYNTH_MODE_BROWSE);
                 },
                 [&] {
                     const HWND hwnd = dialog.GetSafeHwnd();
                     Look(hwnd, "bankdesk_select_synth_mode_associated");
                     // Where the name shows: the pictures before and after it came.
                     RECT ink = win_testing::InkBetween(WindowPicture(hwnd), before), window{};
                     dialog.GetWindowRect(&window);
                     OffsetRect(&ink, window.left, window.top);
                     MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&ink), 2);
                     RECT browse{}, list{};
                     ::GetWindowRect(dialog.GetDlgItem(IDC_SYNTH_MODE_BROWSE)->GetSafeHwnd(), &browse);
                     dialog.List().GetWindowRect(&list);
                     MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&browse), 2);
                     MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&list), 2);
                     // The name may only use the client area left of Browse, one pixel clear of
                     // it, and above the list.
                     faults =
                         win_testing::ClearanceFaults(hwnd, {"the associated file's name", ink,
                                                             RECT{0, 0, browse.left - 1, list.top}, nullptr});
                     DrawingRecorder recorder;
                     RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                     for (const DrawingCall& call : recorder.Calls())
                         if (call.text.find("Concert") != std::string::npos) texts.push_back(call.text);
                     Click(dialog, IDCANCEL);
                 }});
    EXPECT_THAT(faults, ::testing::IsEmpty());
    // Exactly one drawn text holds the name, so it is drawn once.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].substr(texts[0].size() - 4), ".sf2") << texts[0];
}

} // namespace
} // namespace bank_drawing_tests
