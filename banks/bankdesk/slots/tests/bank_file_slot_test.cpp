// The file slots' common part: which chosen files count as SoundFont 1
// banks, the conversion question, naming the converted file (read-only and
// existing targets), each converter result with its message, a confirmed
// replacement that replaces and a refused one that keeps the target, the
// converter missing, the "&Convert" button, and drops on a slot's list and
// on the dialog.

#include "banks/bankdesk/slots/bank_file_slot.h"
#include "banks/bankdesk/slots/convert_sbk_dlg.h"

#include "banks/bankconv/sf_converter.h"
#include "banks/bankconv/testing/sf1_fixture.h"
#include "banks/bankdesk/drawing/tests/drawing_test.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/combo_box.h"
#include "platform/testing/temp_places.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace bank_drawing_tests {
namespace {

// Filter text in the bar-separated form ending in two bars: SoundFont banks, then all files.
const std::string kFilter = "SoundFont Bank (*.sf2;*.sbk)|*.sf2;*.sbk|All Files (*.*)|*.*||";

// A slot that takes dropped files while `accepts` says so.
class CRecordingSlot : public CBankFileSlot {
  public:
    // accepts lets a test refuse drops partway through; DropFile records each path and always
    // takes it.
    int AcceptsDrop() override { return accepts; }
    int DropFile(const std::string& path) override
    {
        dropped.push_back(path);
        return 1;
    }
    int accepts = 1;
    std::vector<std::string> dropped;
};

class CRecordingDialog : public IBankdeskDropOwner {
  public:
    // Always wants a drop and records each loaded path.
    int AcceptsDrop() override { return 1; }
    int LoadDroppedFile(const std::string& path) override
    {
        loaded.push_back(path);
        return 1;
    }
    std::vector<std::string> loaded;
};

class BankFileSlotTest : public DrawingTest {
  protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // A real main window, so dialog and box owners can be compared with its handle.
        ASSERT_TRUE(main.CreateMain());
        // Banks are written under the folder named by the ZARN_HOME variable, which the test
        // environment must set.
        folder = fs::path(std::getenv("ZARN_HOME")) / "banks";
        fs::create_directories(folder);
        sbk = (folder / "Piano.sbk").string();
        // Piano.sbk is a small valid SoundFont 1 bank, the source of the conversions.
        sf1_fixture::WriteFile(sbk, sf1_fixture::Build(sf1_fixture::SmallBank()));
    }
    void TearDown() override
    {
        // Restores the converter module name, which a test may change and which is shared by all
        // slots.
        CBankFileSlot::SetConverterModuleName("Bankconv.DLL");
        main.DestroyMain();
        DrawingTest::TearDown();
    }
    // The boxes' texts, in order.
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        // One entry per box the script answered, in the order they were asked.
        for (const auto& box : win_script::MessageBoxesAsked()) texts.push_back(box.text);
        return texts;
    }
    static bool IsSoundFont2(const std::string& path)
    {
        const std::string bytes = sf1_fixture::ReadFile(path);
        // Needs RIFF at offset 0 and sfbk at offset 8. The ifil name and the given two bytes may
        // occur anywhere, so this is a rough check.
        return bytes.size() > 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "sfbk") == 0 &&
               bytes.find("ifil") != std::string::npos && bytes.find(std::string("\2\0", 2)) != std::string::npos;
    }
    // Only the target's own files in the folder (no file left from a replacement).
    std::vector<std::string> FolderFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // Sorted, because directory iteration order is unspecified.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestBankdeskApp app;
    TestBankdeskOwner main;
    fs::path folder;
    std::string sbk;
    CBankFileSlot slot;
};

TEST_F(BankFileSlotTest, OnlyAnSbkExtensionAsksToConvert)
{
    // Only a name ending in .sbk, in any letter case, asks to convert. A name with .sbk inside it,
    // a bare sbk and .sbkx do not ask.
    const struct {
        const char* name;
        bool asks;
    } cases[] = {{"a.sbk", true}, {"B.SBK", true}, {"c.Sbk", true}, {"d.sbk.sf2", false}, {"e.sf2", false},
                 {"sbk", false},  {"f.sbkx", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win_script::Reset();
        const std::string chosen = (folder / c.name).string();
        // The contents never matter: an .sbk choice is declined at the question, and any other
        // file is taken as chosen.
        sf1_fixture::WriteFile(chosen, "x");
        std::string path = "/elsewhere/Old.sf2";
        win_script::AnswerFileDialog({chosen});
        // Answers No to the conversion question, so an .sbk choice ends with 0 and the old path
        // kept.
        win_script::AnswerMessageBox(IDNO);
        EXPECT_EQ(slot.Browse(kFilter, path), c.asks ? 0 : 1);
        EXPECT_EQ(path, c.asks ? "/elsewhere/Old.sf2" : chosen);
        const auto dialogs = win_script::FileDialogsAsked();
        ASSERT_EQ(dialogs.size(), 1u);
        // The dialog starts at the old path's file name without its folder.
        EXPECT_EQ(dialogs[0].initialFile, "Old.sf2");
        EXPECT_EQ(dialogs[0].title, "Browse");
        EXPECT_EQ(dialogs[0].flags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(boxes[0].text, chosen + LoadResString(IDS_CONVERT_QUESTION));
            EXPECT_EQ(boxes[0].caption, LoadResString(IDS_BANKDESK_TITLE));
            EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
            EXPECT_EQ(boxes[0].owner, main.GetSafeHwnd());
        }
    }
    // The file dialog takes the focus: the MIDI devices stay open meanwhile.
    EXPECT_EQ(main.releaseChanges.size() % 2, 0u);
    ASSERT_GE(main.releaseChanges.size(), 2u);
    EXPECT_EQ(main.releaseChanges[0], FALSE);
    EXPECT_EQ(main.releaseChanges[1], TRUE);
    EXPECT_EQ(main.releaseMidi, TRUE);
}

TEST_F(BankFileSlotTest, ConvertingIntoANewFileTakesIt)
{
    const std::string target = (folder / "Piano.sf2").string();
    std::string path = "Old.sf2";
    // Answers are used in order: the .sbk in Browse, Yes to convert, then the new target in the
    // naming dialog.
    win_script::AnswerFileDialog({sbk});
    win_script::AnswerMessageBox(IDYES);
    win_script::AnswerFileDialog({target});
    EXPECT_EQ(slot.Browse(kFilter, path), 1);
    EXPECT_EQ(path, target);
    EXPECT_TRUE(IsSoundFont2(target));
    const auto dialogs = win_script::FileDialogsAsked();
    ASSERT_EQ(dialogs.size(), 2u);
    // The naming dialog starts at the source's title without extension, with SF2 as the default
    // extension.
    EXPECT_EQ(dialogs[1].initialFile, "Piano");
    EXPECT_EQ(dialogs[1].defaultExt, "SF2");
    EXPECT_EQ(dialogs[1].owner, main.GetSafeHwnd());
    // A hook is installed, the one that renames the OK button.
    EXPECT_NE(dialogs[1].hook, nullptr);
    EXPECT_EQ(dialogs[1].flags & (OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLEHOOK),
              OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLEHOOK);
    // Two filter pairs come from IDS_SF2_FILTER, the first for *.sf2.
    ASSERT_EQ(dialogs[1].filters.size(), 2u);
    EXPECT_EQ(dialogs[1].filters[0].second, "*.sf2");
    const auto boxes = win_script::MessageBoxesAsked();
    // The conversion question, then the success message.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, LoadResString(IDS_CONVERT_DONE));
    EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(BankFileSlotTest, AReadOnlyTargetAsksForAnotherName)
{
    const std::string locked = (folder / "Locked.sf2").string();
    const std::string fresh = (folder / "Fresh.sf2").string();
    sf1_fixture::WriteFile(locked, "old");
    // Owner read only, so IsReadOnly finds no owner write permission.
    fs::permissions(locked, fs::perms::owner_read);
    std::string path;
    win_script::AnswerFileDialog({locked});
    // OK to the warning reopens the dialog, starting at the full locked path.
    win_script::AnswerMessageBox(IDOK);
    win_script::AnswerFileDialog({fresh});
    ASSERT_EQ(slot.ChooseConvertedFileName("Piano", path), 1);
    EXPECT_EQ(path, fresh);
    const auto dialogs = win_script::FileDialogsAsked();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].initialFile, locked);
    const auto boxes = win_script::MessageBoxesAsked();
    // Only the warning is shown: the fresh name does not exist, so it is taken without a question.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, locked + LoadResString(IDS_FILE_READ_ONLY));
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING | MB_OKCANCEL));
    EXPECT_FALSE(boxes[0].caption.empty());

    // Cancel there ends it all.
    win_script::Reset();
    win_script::AnswerFileDialog({locked});
    win_script::AnswerMessageBox(IDCANCEL);
    // Cancel answers 0, and path keeps what the earlier call set.
    EXPECT_EQ(slot.ChooseConvertedFileName("Piano", path), 0);
    EXPECT_EQ(path, fresh);
    // Write permission is given back so the folder can be removed later.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(BankFileSlotTest, AnExistingTargetIsReplacedOnlyWhenConfirmed)
{
    const std::string target = (folder / "Piano.sf2").string();
    const struct {
        int answer;
        bool replaced;
    } cases[] = {{IDYES, true}, {IDCANCEL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        win_script::Reset();
        // Rewritten each round, so the Cancel case starts from the old contents after the Yes case
        // replaced them.
        sf1_fixture::WriteFile(target, "the old bank");
        std::string path = "Old.sf2";
        win_script::AnswerFileDialog({sbk});
        win_script::AnswerMessageBox(IDYES);
        win_script::AnswerFileDialog({target});
        win_script::AnswerMessageBox(c.answer);
        EXPECT_EQ(slot.Browse(kFilter, path), c.replaced ? 1 : 0);
        EXPECT_EQ(path, c.replaced ? target : "Old.sf2");
        EXPECT_EQ(IsSoundFont2(target), c.replaced);
        if (!c.replaced) {
            EXPECT_EQ(sf1_fixture::ReadFile(target), "the old bank");
        }
        // Only the two files remain in either case: no scratch file is left beside the target.
        EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Piano.sbk", "Piano.sf2"}));
        const auto texts = BoxTexts();
        // Yes adds the success message as a third box.
        ASSERT_EQ(texts.size(), c.replaced ? 3u : 2u);
        EXPECT_EQ(texts[1], target + LoadResString(IDS_FILE_EXISTS));
        EXPECT_EQ(win_script::MessageBoxesAsked()[1].type,
                  static_cast<UINT>(MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON2));
        if (c.replaced) {
            EXPECT_EQ(texts[2], LoadResString(IDS_CONVERT_DONE));
        }
    }
    // No: the dialog again with the name, then a new one.
    win_script::Reset();
    std::string path;
    win_script::AnswerFileDialog({target});
    // No reopens the dialog; the next name does not exist, so it is taken.
    win_script::AnswerMessageBox(IDNO);
    win_script::AnswerFileDialog({(folder / "Other.sf2").string()});
    EXPECT_EQ(slot.ChooseConvertedFileName("Piano", path), 1);
    EXPECT_EQ(path, (folder / "Other.sf2").string());
}

TEST_F(BankFileSlotTest, EachConverterResultHasItsMessage)
{
    sf1_fixture::Bank oldVersion = sf1_fixture::SmallBank();
    // Info entry 0 gets version 2.1, which the converter answers with its version result.
    oldVersion.info[0].second = sf1_fixture::Version(2, 1);
    const std::string badVersion = (folder / "Version.sbk").string();
    sf1_fixture::WriteFile(badVersion, sf1_fixture::Build(oldVersion));
    const std::string garbage = (folder / "Garbage.sbk").string();
    // Starts like a RIFF file but holds no bank.
    sf1_fixture::WriteFile(garbage, "RIFF not a bank at all");
    const std::string existing = (folder / "Existing.sf2").string();
    sf1_fixture::WriteFile(existing, "kept");

    // Each case gives the source, the target, the raw result returned and the text of its single
    // box.
    const struct {
        std::string source, target;
        int result;
        UINT text;
    } cases[] = {
        {sbk, (folder / "Good.sf2").string(), 0, IDS_CONVERT_DONE},
        {(folder / "Missing.sbk").string(), (folder / "M.sf2").string(), 107, IDS_ERROR_INVALID_PATH},
        {garbage, (folder / "G.sf2").string(), 108, IDS_CONVERT_INVALID_FORMAT},
        {badVersion, (folder / "V.sf2").string(), 112, IDS_ERROR_INVALID_VERSION},
        {sbk, (folder / "no-such-folder" / "P.sf2").string(), 107, IDS_ERROR_INVALID_PATH},
        // A failed replacement keeps the target and leaves nothing beside it.
        {garbage, existing, 108, IDS_CONVERT_INVALID_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        win_script::Reset();
        EXPECT_EQ(slot.ConvertSoundFont1File(c.source, c.target), c.result);
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, LoadResString(c.text));
        EXPECT_EQ(boxes[0].caption, LoadResString(IDS_BANKDESK_TITLE));
        // An error icon for a nonzero result, an information icon for 0.
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | (c.result ? MB_ICONERROR : MB_ICONINFORMATION)));
        // Result boxes are owned by the main window.
        EXPECT_EQ(boxes[0].owner, main.GetSafeHwnd());
    }
    // The existing target keeps its contents after the failed replacement.
    EXPECT_EQ(sf1_fixture::ReadFile(existing), "kept");
    // No file named with .converting is left in the folder.
    for (const auto& name : FolderFiles()) EXPECT_EQ(name.find(".converting"), std::string::npos) << name;
}

// A converted bank replaces an existing target as every save does: through
// the user's own link, to the file it leads to, which keeps its permissions,
// while the link stays a link; another user's link in a folder open to all
// with the sticky bit is not followed, nor replaced, and the conversion says
// that access was not permitted.
TEST_F(BankFileSlotTest, AConversionOntoALinkWritesOnlyWhereTheFileLayerFollowsIt)
{
    const fs::path root = testing_support::CurrentPlaces().root(), shared = root / "shared";
    const fs::path real = root / "real" / "Piano.sf2";
    fs::create_directories(real.parent_path());
    fs::create_directories(shared);
    // 01777 makes the folder writable by all, with the sticky bit set.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    struct Case {
        const char* what;
        bool ofAnotherUser;
        int result;
    } cases[] = {{"the user's own link", false, SFC_OK}, {"another user's link", true, SFC_ACCESS_DENIED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only root can change a link's owner, so other users skip the rest of the test here.
        if (c.ofAnotherUser && ::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
        win_script::Reset();
        sf1_fixture::WriteFile(real.string(), "the old bank");
        // 0640 on the real file, which must still hold after the replacement.
        ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
        const fs::path link = shared / "Piano.sf2";
        fs::remove(link);
        fs::create_symlink(real, link);
        if (c.ofAnotherUser) {
            // lchown changes the owner of the link itself, not of the file it leads to.
            ASSERT_EQ(::lchown(link.c_str(), 54321, 54321), 0);
        }
        EXPECT_EQ(slot.ConvertSoundFont1File(sbk, link.string()), c.result);
        // In both cases the link stays a link to the same real file.
        ASSERT_TRUE(fs::is_symlink(link)) << "the link was replaced";
        EXPECT_EQ(fs::read_symlink(link), real);
        // The real file holds a SoundFont 2 bank only when the conversion succeeded.
        EXPECT_EQ(IsSoundFont2(real.string()), c.result == SFC_OK);
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // Exactly one entry in each folder: the link, and the real file, with nothing left over.
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(real.parent_path()), fs::directory_iterator()), 1);
    }
}

TEST_F(BankFileSlotTest, AMissingConverterIsOneErrorAndNoConversion)
{
    // A module name that is not installed; TearDown restores the default name.
    CBankFileSlot::SetConverterModuleName("Nosuchconv.DLL");
    const std::string target = (folder / "Piano.sf2").string();
    EXPECT_EQ(slot.ConvertSoundFont1File(sbk, target), -1);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LoadResString(IDS_CONVERTER_LOAD_ERROR));
    // The load error box has no owner, unlike the result boxes.
    EXPECT_EQ(boxes[0].owner, nullptr);
    // Nothing is written to the target.
    EXPECT_FALSE(FileExists(target));
}

TEST_F(BankFileSlotTest, TheHookNamesTheOkButtonConvert)
{
    RegisterStandardControls();
    CWnd dialog;
    // A popup holding an IDOK button and a static child matches the explorer layout, where
    // HookProc finds the button through the child's parent.
    ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "Open", WS_POPUP, RECT{0, 0, 300, 200}, nullptr, 0));
    CWnd ok, hook;
    ASSERT_TRUE(ok.CreateEx(0, "BUTTON", "&Open", WS_CHILD, RECT{10, 10, 80, 30}, &dialog, IDOK));
    ASSERT_TRUE(hook.CreateEx(0, "STATIC", "", WS_CHILD, RECT{0, 0, 1, 1}, &dialog, 0x475));
    char text[32] = {};
    // WM_INITDIALOG renames the button with lParam 0.
    EXPECT_EQ(CConvertSBKToSF2Dlg::HookProc(hook.GetSafeHwnd(), WM_INITDIALOG, 0, 0), 0u);
    GetDlgItemText(dialog.GetSafeHwnd(), IDOK, text, sizeof text);
    EXPECT_STREQ(text, "&Convert");
    // Set back to &Open, so the next check shows that the notification path renames too.
    SetDlgItemText(dialog.GetSafeHwnd(), IDOK, "&Open");
    OFNOTIFY done{};
    done.hdr.code = CDN_INITDONE;
    // WM_NOTIFY with CDN_INITDONE in the header.
    EXPECT_EQ(CConvertSBKToSF2Dlg::HookProc(hook.GetSafeHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&done)), 0u);
    GetDlgItemText(dialog.GetSafeHwnd(), IDOK, text, sizeof text);
    EXPECT_STREQ(text, "&Convert");
    EXPECT_STREQ(CConvertSBKToSF2Dlg::Class()->Name(), "CConvertSBKToSF2Dlg");
    dialog.DestroyWindow();
}

TEST_F(BankFileSlotTest, DropsReachTheSlotOrTheDialog)
{
    RegisterStandardControls();
    CComboBox combo;
    // The combo sits at 20,20 in the parent's client area; the drop point 30,25 lies on it.
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, RECT{20, 20, 220, 120}, &parent, 1001));
    CRecordingSlot owner;
    owner.AttachCombo(&combo);
    // The drop target is registered on the slot's combo.
    ASSERT_TRUE(owner.RegisterDropTarget());
    POINT onCombo{30, 25};
    ClientToScreen(parent.GetSafeHwnd(), &onCombo);
    // One drag: move, press, pump, drop the paths at the point, release, pump again.
    const auto drop = [&](const std::vector<std::string>& paths, POINT at) {
        win_input::MoveMouse(at);
        win_input::PressButton(win_input::Button::Left);
        Pump();
        win_shell::DropFiles(at, paths);
        win_input::ReleaseButton(win_input::Button::Left);
        Pump();
    };
    const std::vector<std::string> files = {"/music/Studio.sbs", "/music/Piano.sf2", "/music/Old.SBK"};
    // Any single file is passed on whatever its extension; the slot decides what to do with it.
    for (const auto& file : files) drop({file}, onCombo);
    EXPECT_EQ(owner.dropped, files);

    owner.dropped.clear();
    // Two files are refused; then one file is refused because accepts is 0.
    drop({"/music/a.sf2", "/music/b.sf2"}, onCombo);
    owner.accepts = 0;
    drop({"/music/a.sf2"}, onCombo);
    EXPECT_TRUE(owner.dropped.empty());

    // The dialog-level target, without an owner slot.
    CWnd face;
    // A second window below the combo carries the dialog-level target.
    ASSERT_TRUE(face.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, RECT{20, 150, 220, 250}, &parent, 1002));
    CFileDropTarget dialogTarget;
    CRecordingDialog dialog;
    dialogTarget.SetOwnerDialog(&dialog);
    ASSERT_TRUE(dialogTarget.Register(&face));
    POINT onFace{30, 160};
    ClientToScreen(parent.GetSafeHwnd(), &onFace);
    drop({"/music/Studio.sbs"}, onFace);
    // Two files are refused here too, so only the single file is loaded.
    drop({"/music/a.sbs", "/music/b.sbs"}, onFace);
    EXPECT_EQ(dialog.loaded, std::vector<std::string>{"/music/Studio.sbs"});

    // Neither owner: nothing is taken.
    dialogTarget.SetOwnerDialog(nullptr);
    // With no owner the drag is refused and nothing is recorded.
    drop({"/music/Studio.sbs"}, onFace);
    EXPECT_EQ(dialog.loaded.size(), 1u);
    // The registration is revoked before the window goes.
    dialogTarget.Revoke();
}

} // namespace
} // namespace bank_drawing_tests
