// CFileDialog: the request it makes of the window layer, the paths it reads
// back (one, or many through a big buffer of the program's own), and a hook
// that renames the real dialog's OK button once the dialog is up.
#include "platform/afx/tests/framework_fixture.h"

#include "platform/win/dialogs/real_dialogs.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace afx_tests {
namespace {

namespace fs = std::filesystem;

using FileDialogTest = FrameworkTest;

constexpr const char* kWaveFilter = "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||";

// The filter lists description and pattern alternately, split by '|' and ended by '||'. The first
// test expects it read back as two (description, pattern) pairs, such as "Wave Files (*.wav)" with
// "*.wav".
TEST_F(FileDialogTest, AsksTheWindowLayerAsTheProgramDescribedIt)
{
    // No parent window is passed here, yet the recorded request is expected to be owned by the
    // main window that SetUp gives the fixture's application.
    CFileDialog dialog(TRUE, "SF2", "bank.sbk", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kWaveFilter);
    dialog.GetOFN().lpstrTitle = "Add Files";
    dialog.GetOFN().lpstrInitialDir = "/music";
    dialog.GetOFN().nFilterIndex = 2;
    // The file is written before the answer is scripted, so the path returned under
    // OFN_FILEMUSTEXIST names a file that is really there.
    const fs::path chosen = fs::path(std::getenv("ZARN_HOME")) / "drums.wav";
    std::ofstream(chosen) << "RIFF";
    win_script::AnswerFileDialog({chosen.string()});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The accessors split the one chosen path. For ".../drums.wav" the name is "drums.wav", the
    // title is the name without its extension ("drums"), and the extension has no dot ("wav").
    EXPECT_EQ(dialog.GetPathName(), chosen.string());
    EXPECT_EQ(dialog.GetFileName(), "drums.wav");
    EXPECT_EQ(dialog.GetFileTitle(), "drums");
    EXPECT_EQ(dialog.GetFileExt(), "wav");

    auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, win_script::FileDialogKind::Open);
    EXPECT_EQ(asked[0].owner, window.GetSafeHwnd()); // the main window owns it
    EXPECT_EQ(asked[0].title, "Add Files");
    EXPECT_EQ(asked[0].initialDir, "/music");
    EXPECT_EQ(asked[0].initialFile, "bank.sbk");
    EXPECT_EQ(asked[0].defaultExt, "SF2");
    // nFilterIndex counts from 1, so 2 selects the second pair, "All Files (*.*)".
    EXPECT_EQ(asked[0].filterIndex, 2u);
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(asked[0].filters,
              (std::vector<Pair>{{"Wave Files (*.wav)", "*.wav"}, {"All Files (*.*)", "*.*"}}));
    // OFN_ENABLEHOOK was not set, so the request carries no hook.
    EXPECT_EQ(asked[0].hook, nullptr);

    // FALSE makes this a Save dialog, which the kind of the last recorded request confirms.
    CFileDialog cancelled(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, "Snapshots|*.mxs|", &window);
    win_script::CancelFileDialog();
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // A user's cancel is not an error, so the extended error stays 0. GetStartPosition gives 0, so
    // reading the chosen paths yields none.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(cancelled.GetStartPosition(), 0u);
    EXPECT_EQ(win_script::FileDialogsAsked().back().kind, win_script::FileDialogKind::Save);
}

// The converter's multi-file dialog: its own 65535-byte buffer.
class CMultiFileDialog : public CFileDialog {
  public:
    // Multiple selection takes OFN_ALLOWMULTISELECT together with OFN_EXPLORER. buffer_ is built
    // before this body runs, so its data() is valid here and the OFN points into this object's own
    // buffer.
    CMultiFileDialog() : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kWaveFilter)
    {
        GetOFN().Flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
        GetOFN().lpstrFile = buffer_.data();
        GetOFN().nMaxFile = static_cast<DWORD>(buffer_.size());
    }

  private:
    // The buffer is zero-filled, so it starts as an empty string: no initial file name. nMaxFile
    // counts all 65535 chars.
    std::vector<char> buffer_ = std::vector<char>(65535, '\0');
};

// GetStartPosition is nonzero while a path remains. GetNextPathName returns that path and advances
// p, leaving 0 after the last one. A cancelled dialog therefore gives an empty list.
std::vector<std::string> ChosenPaths(const CFileDialog& dialog)
{
    std::vector<std::string> paths;
    for (POSITION p = dialog.GetStartPosition(); p;)
        paths.push_back(dialog.GetNextPathName(p));
    return paths;
}

TEST_F(FileDialogTest, ManyChosenFilesComeBackOneByOne)
{
    // 300 files with long names: far more than a MAX_PATH buffer holds.
    std::vector<std::string> files;
    // Each name is 15 chars of folder, 120 copies of one letter (cycling a..z by i % 26), the
    // index and ".wav". That makes 140 chars for i 0–9, 141 for 10–99 and 142 for 100–299: about
    // 42,490 in all. This is far past a MAX_PATH buffer, yet under 65535.
    for (int i = 0; i < 300; ++i)
        files.push_back("/sessions/take/" + std::string(120, 'a' + i % 26) + std::to_string(i) + ".wav");
    CMultiFileDialog dialog;
    win_script::AnswerFileDialog(files);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ChosenPaths(dialog), files);
    // With several files chosen, GetPathName gives the first of them.
    EXPECT_EQ(dialog.GetPathName(), files[0]);

    // The same choice does not fit the dialog's own buffer: refused, not cut.
    CFileDialog small(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, kWaveFilter);
    win_script::AnswerFileDialog(files);
    // The refusal also comes back as IDCANCEL. Only CommDlgExtendedError tells it apart from a
    // user's cancel.
    EXPECT_EQ(small.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));

    // One file of a multiple selection is a plain path.
    CMultiFileDialog single;
    win_script::AnswerFileDialog({"/sessions/one.wav"});
    ASSERT_EQ(single.DoModal(), IDOK);
    EXPECT_EQ(ChosenPaths(single), std::vector<std::string>{"/sessions/one.wav"});
}

// What the hook saw.
struct HookCall {
    UINT msg;
    UINT code;
    HWND from;
    // In both recorded cases lParam holds the OPENFILENAME address, so the test can compare it
    // with &GetOFN(). For WM_INITDIALOG, code and from stay 0 and null.
    LPARAM lParam;
};
// The static Hook cannot reach the test, so it writes through this global. Hook uses it without
// checking, so it must point at a live vector whenever a hooked dialog runs. The tests set it
// before DoModal and null it after.
std::vector<HookCall>* g_hookCalls = nullptr;

// The bank manager's conversion dialog: its hook names the OK button "&Convert".
class CConvertDialog : public CFileDialog {
  public:
    CConvertDialog()
        : CFileDialog(TRUE, "SF2", "piano", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "SoundFont Bank (*.sf2)|*.sf2||")
    {
        // With OFN_EXPLORER, the hook procedure gets a child dialog of the visible file dialog.
        // That is why Hook goes to GetParent to reach the IDOK button.
        GetOFN().Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
        GetOFN().lpfnHook = &Hook;
    }

  private:
    // Returning 0 lets default processing go on for every message. The button is renamed both at
    // WM_INITDIALOG and at CDN_INITDONE.
    static UINT_PTR Hook(HWND hookDialog, UINT msg, WPARAM, LPARAM lParam)
    {
        if (msg == WM_INITDIALOG) {
            g_hookCalls->push_back({msg, 0, nullptr, lParam});
            SetDlgItemText(GetParent(hookDialog), IDOK, "&Convert");
        }
        if (msg == WM_NOTIFY) {
            // For an Explorer-style hook, WM_NOTIFY's lParam points to an OFNOTIFY, whose lpOFN is
            // the dialog's OPENFILENAME.
            auto* notify = reinterpret_cast<OFNOTIFY*>(lParam);
            g_hookCalls->push_back(
                {msg, notify->hdr.code, notify->hdr.hwndFrom, reinterpret_cast<LPARAM>(notify->lpOFN)});
            if (notify->hdr.code == CDN_INITDONE) SetDlgItemText(GetParent(hookDialog), IDOK, "&Convert");
        }
        return 0;
    }
};

TEST_F(FileDialogTest, AHookRenamesTheRealDialogsOkButton)
{
    // The real presenter shows actual windows, so the hook really runs. It is unset after DoModal
    // so later tests get the scripted answers again.
    win_dialogs::RealDialogPresenter presenter;
    win_script::SetDialogPresenter(&presenter);
    std::vector<HookCall> calls;
    g_hookCalls = &calls;
    const fs::path folder = fs::path(std::getenv("ZARN_HOME"));

    CConvertDialog dialog;
    HWND shown = nullptr;
    std::string okText;
    // step runs inside DoModal's modal loop when the posted WM_APP arrives. It reads the OK text,
    // takes a picture, types the path and clicks OK, and that click ends DoModal with IDOK.
    window.step = [&] {
        shown = GetActiveWindow();
        char text[64] = {};
        GetDlgItemText(shown, IDOK, text, sizeof text);
        okText = text;
        Look(shown, "afx_convert_dialog");
        SetDlgItemText(shown, win_dialogs::kFileName, (folder / "piano.sf2").string().c_str());
        SendMessage(shown, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(shown, IDOK)));
    };
    window.PostMessage(WM_APP);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    win_script::SetDialogPresenter(nullptr);
    g_hookCalls = nullptr;

    EXPECT_EQ(okText, "&Convert");
    EXPECT_EQ(dialog.GetPathName(), (folder / "piano.sf2").string());
    // Every WM_NOTIFY is recorded, so a count of two expects CDN_INITDONE to be the only
    // notification of this run.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].msg, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(calls[0].lParam, reinterpret_cast<LPARAM>(&dialog.GetOFN()));
    EXPECT_EQ(calls[1].msg, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(calls[1].code, CDN_INITDONE);
    // The notification comes from the visible dialog, the same window GetActiveWindow returned
    // inside step.
    EXPECT_EQ(calls[1].from, shown);
    EXPECT_EQ(calls[1].lParam, reinterpret_cast<LPARAM>(&dialog.GetOFN()));

    // The script answers without windows: it notes the hook and calls nothing.
    CConvertDialog scripted;
    win_script::AnswerFileDialog({(folder / "organ.sf2").string()});
    g_hookCalls = &calls;
    ASSERT_EQ(scripted.DoModal(), IDOK);
    g_hookCalls = nullptr;
    // The count is unchanged, so the scripted answer never calls the hook, even though the request
    // records it.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_NE(win_script::FileDialogsAsked().back().hook, nullptr);
}

} // namespace
} // namespace afx_tests
