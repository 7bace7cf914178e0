// The batch window's file list: adding files (Add dialog, drops, command
// line), reading their formats, removing, selecting, resetting, target rates.
#include "wavrate/app/wavrate_view.h"

#include "wavrate/app/multi_file_dialog.h"
#include "wavrate/app/wavrate_app.h"
#include "wavrate/app/wavrate_ids.h"

#include "platform/formats/wave/wave_file.h"
#include "platform/formats/wave/wave_form_text.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kNotConverted = "Not converted yet";
constexpr int kLowestRate = 8000, kHighestRate = 96000;

// A message about a file with OK and Cancel: true for OK.
bool AskToGoOn(const std::string& text)
{
    return AfxMessageBox(text.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

bool AskToGoOn(const char* message, const std::string& path)
{
    return AskToGoOn(WithPath(message, path));
}

// Whether nothing is at path (a link that leads nowhere included); a file
// that cannot be looked at counts as there.
bool Missing(const std::string& path)
{
    std::error_code error;
    return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
}

// Why the file could not be opened: a file that is not there is said to be
// missing, a WAVE file whose samples have no converter is named as one, with
// their form; anything else is asked about.
bool AskAboutUnopened(const CWaveFile& file, const std::string& path)
{
    if (Missing(path)) return AskToGoOn("Error! %s does not exist.", path);
    if (file.LastError() != WaveError::UnsupportedFormat) return AskToGoOn("Error! Is %s a wav file?", path);
    return AskToGoOn(
        path + " is a WAVE file in a form Wavrate does not convert: " + DescribeWaveForm(file.Format()) +
        ".\nWavrate converts 8-bit and 16-bit PCM files, not those of the extensible format.");
}

} // namespace

std::string CWavrateView::ItemPath(int item) const
{
    return list_.GetItemText(item, kColumnPath);
}

bool CWavrateView::AddFile(const std::string& path)
{
    // Paths are compared exactly: names that differ in case are different files here.
    for (int i = 0, n = list_.GetItemCount(); i < n; ++i)
        if (ItemPath(i) == path) return AskToGoOn("%s is already in the file list.", path);
    const int item = list_.InsertItem(list_.GetItemCount(), path.c_str());
    if (item < 0) return true;
    return ReadFileAttributes(item, true);
}

bool CWavrateView::ReadFileAttributes(int item, bool resetTarget)
{
    const std::string path = ItemPath(item);
    CWaveFile file;
    file.SetPath(path);
    if (!file.OpenRead()) {
        list_.DeleteItem(item);
        return AskAboutUnopened(file, path);
    }
    const float rate = file.SampleRate();
    if (rate != 48000.0f && rate != 44100.0f) {
        list_.DeleteItem(item);
        file.Close();
        return AskToGoOn("%s doesn't have a sample rate of 48000 or 44100.", path);
    }
    const char* target = rate == 48000.0f ? "44100" : "48000";
    const int channels = file.Channels();
    const std::string format = std::to_string(static_cast<int>(rate)) + " Hz, " +
                               std::to_string(file.BitsPerSample()) + " bit, " + std::to_string(channels) +
                               (channels == 1 ? " channel" : " channels");
    list_.SetItemText(item, kColumnFormat, format.c_str());
    file.Close();
    if (resetTarget) {
        list_.SetItemText(item, kColumnTarget, target);
        list_.SetItemText(item, kColumnStatus, kNotConverted);
    }
    list_.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    return true;
}

void CWavrateView::AddCommandLineFiles()
{
    const CWavrateApp* app = TheWavrateApp();
    if (!app) return;
    for (const std::string& file : app->CommandLineFiles())
        if (!AddFile(file)) break;
}

void CWavrateView::OnAddFiles()
{
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    CMyMultiFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                              "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||", this);
    OPENFILENAME& ofn = dialog.GetOFN();
    ofn.lpstrTitle = "Add Files";
    ofn.lpstrInitialDir = current.c_str(); // empty when the current folder cannot be read
    ofn.nFilterIndex = filterIndex_;
    if (dialog.DoModal() == IDOK) {
        for (POSITION at = dialog.GetStartPosition(); at != 0;)
            if (!AddFile(dialog.GetNextPathName(at))) break;
    }
    filterIndex_ = ofn.nFilterIndex;
}

void CWavrateView::OnDropFiles(HDROP drop)
{
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The whole path, however long.
        std::vector<char> path(DragQueryFile(drop, i, nullptr, 0) + 1, '\0');
        DragQueryFile(drop, i, path.data(), static_cast<UINT>(path.size()));
        if (!AddFile(path.data())) break;
    }
    DragFinish(drop);
}

void CWavrateView::RemoveSelectedItems()
{
    for (int item = list_.GetItemCount() - 1; item >= 0; --item)
        if (list_.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) list_.DeleteItem(item);
}

void CWavrateView::OnRemoveFiles()
{
    if (!batchRunning_) RemoveSelectedItems();
}

void CWavrateView::OnListKeyDown(NMHDR* header, LRESULT* result)
{
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(header);
    if (key->wVKey == VK_DELETE && !batchRunning_) RemoveSelectedItems();
    *result = 0;
}

void CWavrateView::OnSelectAll()
{
    for (int item = 0, n = list_.GetItemCount(); item < n; ++item)
        list_.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
}

void CWavrateView::OnResetSelected()
{
    if (batchRunning_) return;
    // From the last: an item that leaves the list moves only those after it.
    for (int item = list_.GetItemCount() - 1; item >= 0; --item)
        if (list_.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) ReadFileAttributes(item, true);
}

void CWavrateView::OnSetRate()
{
    BOOL number = FALSE;
    const UINT rate = ::GetDlgItemInt(GetSafeHwnd(), IDC_NEW_RATE, &number, FALSE);
    if (!number || rate < kLowestRate || rate > kHighestRate) {
        AfxMessageBox("Sample rate must be between 8kHz and 96kHz.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString text = Item(IDC_NEW_RATE)->GetWindowText();
    for (int item = 0, n = list_.GetItemCount(); item < n; ++item)
        if (list_.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED)
            list_.SetItemText(item, kColumnTarget, text.c_str());
}
