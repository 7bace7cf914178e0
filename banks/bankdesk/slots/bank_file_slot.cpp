/*
 * Holds the shared machinery of the bank file slots. It has small path helpers, a check for the
 * SBK extension taken from the resources, and a hand-off that sends dropped snapshot files to an
 * opener set by the dialog. It registers a drop target on the slot's combo box. Browse runs the
 * file-open dialog in the named file's folder and returns a chosen path as is. A SoundFont 1 path
 * is first turned into a converted SoundFont 2 file through ChooseConvertedFileName and
 * ConvertSoundFont1File. While the dialog is open, a scoped guard keeps the MIDI devices from
 * being released.
 */
#include "banks/bankdesk/slots/bank_file_slot.h"

#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/combo_box.h"
#include "platform/afx/file_dialog.h"
#include "platform/afx/win_app.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// The main window, and the main dialog behind it when there is one.
CWnd* MainWindow()
{
    return AfxGetMainWnd();
}

// Keeps the MIDI devices open while a window of the slot's takes the focus:
// the "release when the application loses focus" preference is off until
// the object goes, then as it was.
class CKeepMidiDevices {
  public:
    // The guard does nothing when the main window is not an IBankdeskOwner, because the cast then
    // gives null.
    CKeepMidiDevices() : owner_(dynamic_cast<IBankdeskOwner*>(MainWindow()))
    {
        // Keeps the returned setting so the destructor can restore it.
        if (owner_) previous_ = owner_->SetReleaseMidiDriver(FALSE);
    }
    ~CKeepMidiDevices()
    {
        if (owner_) owner_->SetReleaseMidiDriver(previous_);
    }
    CKeepMidiDevices(const CKeepMidiDevices&) = delete;
    CKeepMidiDevices& operator=(const CKeepMidiDevices&) = delete;

  private:
    IBankdeskOwner* owner_;
    BOOL previous_ = FALSE;
};

} // namespace

int FileExists(const std::string& path)
{
    std::error_code error;
    // The error_code overload turns a failed check into 0 instead of an exception. An empty path
    // is always 0.
    return !path.empty() && std::filesystem::exists(std::filesystem::u8path(path), error) ? 1 : 0;
}

std::string FileNameOfPath(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    // "C:\\Banks\\a.sf2" gives "a.sf2"; "a.sf2" comes back unchanged.
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool IsSoundFont1Path(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    // Reads the extension from the resources each time; an empty resource string makes every path
    // fail.
    const std::string extension = LoadResString(IDS_SBK_EXTENSION);
    const std::string tail = path.substr(dot + 1);
    // Compares the text after the last dot without regard to case, so "bank.SbK" matches "SBK"
    // while "bank.sbk2" fails on length.
    return !extension.empty() && tail.size() == extension.size() &&
           std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

CBankFileSlot::CBankFileSlot() = default;

CBankFileSlot::~CBankFileSlot() = default;

void CBankFileSlot::AttachCombo(CComboBox* combo)
{
    combo_ = combo;
}

int CBankFileSlot::AcceptsDrop()
{
    return 0;
}

int CBankFileSlot::DropFile(const std::string&)
{
    return 0;
}

void CBankFileSlot::SetSnapshotOpener(IBankdeskDropOwner* opener, std::function<bool(const std::string&)> isSnapshot)
{
    snapshotOpener_ = opener;
    isSnapshot_ = std::move(isSnapshot);
}

bool CBankFileSlot::OpenedAsSnapshot(const std::string& path, int& result)
{
    // Needs both the opener and the predicate; without either, the file stays the slot's and
    // result is left untouched.
    if (!snapshotOpener_ || !isSnapshot_ || !isSnapshot_(path)) return false;
    result = snapshotOpener_->LoadDroppedFile(path);
    return true;
}

void CBankFileSlot::SetOpenerMidiOutput(BOOL on)
{
    if (snapshotOpener_) snapshotOpener_->SetMidiOutput(on);
}

BOOL CBankFileSlot::RegisterDropTarget()
{
    dropTarget_.SetOwnerSlot(this);
    // The owner is set even when there is no combo to register on.
    return combo_ ? dropTarget_.Register(combo_) : FALSE;
}

int CBankFileSlot::Browse(const std::string& filter, std::string& path)
{
    const std::string title = LoadResString(IDS_BROWSE_TITLE);
    const std::string name = FileNameOfPath(path);
    CFileDialog dialog(TRUE, nullptr, name.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter.c_str(),
                       nullptr);
    dialog.GetOFN().lpstrTitle = title.c_str();
    // The dialog opens in the folder of the file it names, so that Open
    // finds that file.
    const std::size_t cut = path.find_last_of("/\\");
    // For "C:\\Banks\\a.sf2" the cut is at 8, giving "C:\\Banks". The max with 1 turns a path like
    // "\\a.sf2", cut at 0, into "\\" instead of an empty folder.
    const std::string folder =
        cut == std::string::npos ? std::string() : path.substr(0, std::max<std::size_t>(cut, 1));
    // The dialog keeps pointers to title and folder, which stay alive as locals until DoModal
    // returns.
    if (!folder.empty()) dialog.GetOFN().lpstrInitialDir = folder.c_str();
    INT_PTR answer;
    {
        // The guard's scope ends right after the dialog, so release on focus loss is restored
        // before any conversion box appears.
        CKeepMidiDevices keep;
        answer = dialog.DoModal();
    }
    // Cancel leaves path unchanged and returns 0.
    if (answer != IDOK) return 0;
    CWnd* main = MainWindow();
    // Repaints the main window under the closed dialog before a question box may appear.
    if (main) main->UpdateWindow();
    const std::string chosen = dialog.GetPathName();
    if (!IsSoundFont1Path(chosen)) {
        path = chosen;
        return 1;
    }
    const std::string question = chosen + LoadResString(IDS_CONVERT_QUESTION);
    // Declining the conversion returns 0 with path unchanged, as does any failure in choosing a
    // name or converting.
    if (MessageBox(main ? main->GetSafeHwnd() : nullptr, question.c_str(),
                   LoadResString(IDS_BANKDESK_TITLE).c_str(), MB_ICONQUESTION | MB_YESNO) != IDYES)
        return 0;
    std::string target;
    if (!ChooseConvertedFileName(dialog.GetFileTitle(), target)) return 0;
    if (ConvertSoundFont1File(chosen, target) != 0) return 0;
    path = target;
    return 1;
}
