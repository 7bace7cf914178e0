// The batch: Start's checks, the timer that hands file after file to the
// conversion job, each file's targets and questions, and the summary.
#include "wavrate/app/wavrate_view.h"

#include "wavrate/app/file_attributes.h"
#include "wavrate/app/wavrate_ids.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kDone = "Done!";
// The summary gives the reasons of at most this many files that could not be
// written; the rest are counted.
constexpr std::size_t kWriteFailuresTold = 5;

// The status of a file converted without some of its input's loops: done,
// with what it lacks ("Done! 2 loops left out").
std::string DoneWithoutLoops(std::uint32_t loops)
{
    return std::string(kDone) + " " + std::to_string(loops) + (loops == 1 ? " loop" : " loops") + " left out";
}

// Whether a status says the file was converted: a new batch passes it by.
bool IsDone(const std::string& status)
{
    return status == kDone || status.starts_with(std::string(kDone) + " ");
}

// A question about a file that is skipped: OK goes on, Cancel stops the batch.
bool SkipAndGoOn(const char* message, const std::string& path)
{
    return AfxMessageBox(WithPath(message, path).c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void SayError(const std::string& text)
{
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

std::string Files(int count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

} // namespace

void CWavrateView::StartBatch()
{
    if (batchRunning_) return;
    EnableBatchControls(false);
    successes_ = errors_ = loopsLeftOut_ = 0;
    writeFailures_.clear();
    if (!ValidateStart(PatternText())) {
        StopBatch(false);
        return;
    }
    processing_.CenterWindow(GetParentFrame());
    processing_.ShowWindow(SW_SHOW);
    currentIndex_ = -1;
    batchRunning_ = true;
    SetTimer(kBatchTimer, kBatchTimerMs);
}

bool CWavrateView::ValidateStart(const std::string& patternOrFolder)
{
    switch (mode_) {
    case kModeOverwrite:
        return AfxMessageBox("Your original file will be overwritten! Continue?", MB_YESNO | MB_ICONQUESTION) ==
               IDYES;
    case kModeNewFile:
        if (!patternOrFolder.empty()) return true;
        SayError("Please enter a new filename pattern.");
        return false;
    case kModeBackup:
        if (!patternOrFolder.empty()) return true;
        SayError("Please enter a backup filename pattern.");
        return false;
    case kModeOutputFolder:
        break;
    }
    if (patternOrFolder.empty()) {
        SayError("Please enter an output folder.");
        return false;
    }
    return ValidateOutputFolder(patternOrFolder);
}

bool CWavrateView::ValidateOutputFolder(const std::string& folder)
{
    const FileAttributes found = FileAttributesOf(folder);
    if (found.Found()) {
        if (found.directory) return true;
        SayError(WithPath("%s is not a folder.", folder));
        return false;
    }
    if (!found.NotFound()) {
        SayError(found.ErrorText());
        return false;
    }
    if (AfxMessageBox(WithPath("The folder %s does not exist.\nWould you like to create it?", folder).c_str(),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    std::string why;
    if (MakeFolder(folder, &why)) return true;
    SayError(why);
    return false;
}

void CWavrateView::OnTimer(UINT_PTR id)
{
    if (id != kBatchTimer) {
        CFormView::OnTimer(id);
        return;
    }
    if (inTimer_ || !batchRunning_) return;
    inTimer_ = true;
    PollBatch();
    inTimer_ = false;
}

void CWavrateView::PollBatch()
{
    if (processing_.CancelRequested()) {
        processing_.ClearCancelRequest();
        if (jobActive_) {
            job_->Stop(); // waits for the worker to end
            FinishFile();
            jobActive_ = false;
        }
        StopBatch(true);
        return;
    }
    if (job_->IsRunning()) {
        processing_.SetPercent(static_cast<int>(job_->PercentDone()));
        return;
    }
    if (jobActive_) {
        FinishFile();
        jobActive_ = false;
    }
    while (batchRunning_ && !StartNextFile()) {
    }
}

bool CWavrateView::StartNextFile()
{
    int item = currentIndex_ + 1;
    const int count = list_.GetItemCount();
    while (item < count && IsDone(list_.GetItemText(item, kColumnStatus)))
        ++item;
    if (item >= count) {
        StopBatch(true);
        return false;
    }
    currentIndex_ = item;
    const std::string path = ItemPath(item);
    const FileTargets targets = TargetsFor(mode_, path, PatternText());

    const FileAttributes input = FileAttributesOf(path);
    if (!input.Found()) {
        SayError(input.ErrorText());
        return false;
    }
    if (targets.inPlace && input.readOnly) {
        if (!SkipAndGoOn("%s is read only. Skipping to next. \n\t(Cancel to abort all)", path)) StopBatch(true);
        return false;
    }
    if (!targets.checked.empty()) {
        // A name that only a link the file layer does not follow leads on
        // from (another user's) names no file of the user's to ask about: it
        // is refused as its write would be.
        if (const std::string refused = WriteRefusal(targets.checked); !refused.empty()) {
            RefuseFile(item, refused);
            return false;
        }
        const FileAttributes there = FileAttributesOf(targets.checked);
        if (!there.NotFound()) {
            // A lookup that failed for another reason counts as every attribute set.
            const bool readOnly = there.readOnly || !there.Found();
            const bool directory = there.directory || !there.Found();
            if (readOnly || directory) {
                const char* message =
                    readOnly ? "%s already exists and is read only. Skipping to next.\n\t(Cancel to abort all)"
                             : "%s is a directory. Skipping to next.\n\t(Cancel to abort all)";
                if (!SkipAndGoOn(message, targets.checked)) StopBatch(true);
                return false;
            }
            const int answer =
                AfxMessageBox(WithPath("%s already exists. Overwrite it?\n\t(Cancel to abort all)", targets.checked)
                                  .c_str(),
                              MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL) StopBatch(true);
            if (answer != IDYES) return false;
        }
    }

    job_->SetInput(path.c_str());
    job_->SetOutput(targets.output.c_str());
    job_->SetBackup(targets.backup.c_str());
    job_->SetInPlace(targets.inPlace);
    job_->SetTargetRate(static_cast<float>(std::atof(list_.GetItemText(item, kColumnTarget).c_str())));
    if (!job_->Start()) {
        list_.SetItemText(item, kColumnStatus, CConversionJob::ErrorText(kJobUnexpected));
        ++errors_;
        return false;
    }
    processing_.SetPercent(0);
    processing_.SetSourceName(path);
    processing_.SetOutputName(targets.output);
    jobActive_ = true;
    return true;
}

void CWavrateView::RefuseFile(int item, const std::string& why)
{
    list_.SetItemText(item, kColumnStatus, CConversionJob::kWriteFailedText);
    writeFailures_.push_back(std::filesystem::path(ItemPath(item)).filename().string() + ": " + why);
    ++errors_;
}

void CWavrateView::FinishFile()
{
    if (currentIndex_ < 0 || currentIndex_ >= list_.GetItemCount()) return;
    if (!job_->Succeeded()) {
        list_.SetItemText(currentIndex_, kColumnStatus, job_->GetStatusText());
        if (const std::string why = job_->WriteFailureReason(); !why.empty())
            writeFailures_.push_back(std::filesystem::path(ItemPath(currentIndex_)).filename().string() +
                                     ": " + why);
        ++errors_;
        return;
    }
    const std::uint32_t loopsLeftOut = job_->LoopsLeftOut();
    const std::string status = loopsLeftOut ? DoneWithoutLoops(loopsLeftOut) : kDone;
    list_.SetItemText(currentIndex_, kColumnStatus, status.c_str());
    ++successes_;
    if (loopsLeftOut) ++loopsLeftOut_;
    // A file converted in place now shows its new rate. Should it have gone
    // meanwhile, its item leaves the list and the next one moves up.
    const int before = list_.GetItemCount();
    ReadFileAttributes(currentIndex_, false);
    if (list_.GetItemCount() < before) --currentIndex_;
}

void CWavrateView::StopBatch(bool summary)
{
    batchRunning_ = false;
    processing_.ShowWindow(SW_HIDE);
    processing_.SetPercent(0);
    processing_.SetSourceName("");
    processing_.SetOutputName("");
    if (summary) ShowSummary();
    EnableBatchControls(true);
    KillTimer(kBatchTimer);
}

void CWavrateView::ShowSummary()
{
    // A file converted without all of its loops lost data: never "no errors".
    std::string text = Files(successes_) + " converted successfully.\n";
    if (errors_) text += Files(errors_) + " not converted due to errors.";
    if (errors_ && loopsLeftOut_) text += "\n";
    if (loopsLeftOut_) text += "Sampler loops after the first were left out of " + Files(loopsLeftOut_) + ".";
    if (!errors_ && !loopsLeftOut_) text += "There were no errors.";
    // A file that could not be written for another reason than a full disk
    // (a link or a folder refused) says why: its row has room for no reason.
    if (!writeFailures_.empty()) text += "\n";
    for (std::size_t i = 0; i < writeFailures_.size() && i < kWriteFailuresTold; ++i)
        text += "\n" + writeFailures_[i];
    if (const std::size_t more = writeFailures_.size() - std::min(writeFailures_.size(), kWriteFailuresTold))
        text += "\n" + std::to_string(more) + (more == 1 ? " more file" : " more files") +
                " could not be written.";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}
