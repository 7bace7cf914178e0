#pragma once
// CWavrateView: the batch window, a form view filling the main frame, made
// from the form template (dialog 101): the template's controls are the
// view's children and it has the dialog keys (Tab, arrows, mnemonics, Enter)
// after the frame's accelerators. It keeps the list of WAV files to convert with each file's format,
// target rate and status; it offers the four output modes with their pattern
// or folder; and it runs the batch: Start checks the settings, then a 200 ms
// timer hands each listed file in turn to the conversion job, shows its
// progress in the processing dialog and ends with a summary. Files come from
// the Add dialog, from drops and from the command line; only 44100 Hz and
// 48000 Hz files enter the list, each converted to the other rate.
//
// Everything here runs on the UI thread; the conversion runs on the job's
// thread and is only polled by the timer. The job outlives its thread:
// Cancel, closing the window and destroying the view wait for it to end.

#include "wavrate/app/output_names.h"
#include "wavrate/app/processing_dialog.h"
#include "wavrate/job/conversion_job.h"

#include "platform/afx/afx.h"

#include <memory>
#include <string>
#include <vector>

class CWavrateView : public CFormView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The timer that polls the job while a batch runs, and its period.
    static constexpr UINT_PTR kBatchTimer = 5;
    static constexpr UINT kBatchTimerMs = 200;
    // The list's columns.
    enum Column { kColumnPath = 0, kColumnFormat = 1, kColumnTarget = 2, kColumnStatus = 3 };

    CWavrateView();
    ~CWavrateView() override;

    void OnInitialUpdate() override;

    // The form (the view itself, a dialog window) and one of its controls.
    HWND Form() const { return GetSafeHwnd(); }
    CWnd* Item(int id) const;

    // Appends a file to the list unless it is there already (the user is told,
    // and may cancel). false when the user chose Cancel: stop adding.
    bool AddFile(const std::string& path);
    // Reads the format of the item's file into its columns (resetTarget: the
    // target rate and the status start over). A file that cannot be read or
    // has another rate leaves the list with a message; false when the user
    // chose Cancel there.
    bool ReadFileAttributes(int item, bool resetTarget);
    // Start: checks the settings and starts the batch.
    void StartBatch();

    // What tests and the frame read back.
    CListCtrl& FileList() { return list_; }
    CProcessingDialog& ProcessingDialog() { return processing_; }
    const CConversionJob& Job() const { return *job_; }
    bool BatchRunning() const { return batchRunning_; }
    int SuccessCount() const { return successes_; }
    int ErrorCount() const { return errors_; }
    OutputMode Mode() const { return mode_; }

  private:
    // The file list.
    void MakeColumns();
    void LayOutList(int clientWidth);
    void AddCommandLineFiles();
    std::string ItemPath(int item) const;
    void OnAddFiles();
    void OnRemoveFiles();
    void RemoveSelectedItems();
    void OnSelectAll();
    void OnResetSelected();
    void OnListKeyDown(NMHDR* header, LRESULT* result);
    void OnDropFiles(HDROP drop);
    void OnSetRate();

    // The output modes.
    void OnModeButton(UINT id);
    void SelectMode(OutputMode mode);
    void OnPatternChange();
    void OnBrowseFolder();
    std::string PatternText() const;
    void ShowExample();

    // The batch.
    bool ValidateStart(const std::string& patternOrFolder);
    bool ValidateOutputFolder(const std::string& folder);
    void OnStartButton() { StartBatch(); }
    void OnTimer(UINT_PTR id);
    void PollBatch();
    bool StartNextFile();
    // The item is not converted: its output would be written where the file
    // layer refuses to write, for the reason why.
    void RefuseFile(int item, const std::string& why);
    void FinishFile();
    void StopBatch(bool summary);
    void ShowSummary();
    void EnableBatchControls(bool enable);

    // Window events.
    void OnSize(UINT kind, int width, int height);
    void OnDestroy();
    void OnUpdateWhileIdle(CCmdUI* state);
    void OnUpdateStart(CCmdUI* state);

    std::unique_ptr<CConversionJob> job_;
    int currentIndex_ = -1;
    bool batchRunning_ = false;
    bool inTimer_ = false;   // a tick arriving while a message box of an earlier tick is up does nothing
    bool jobActive_ = false; // a job was started for the current item
    int successes_ = 0;
    int errors_ = 0;
    int loopsLeftOut_ = 0; // files converted without some of their loops
    // Why files of the batch could not be written ("<file>: <reason>"), for the summary.
    std::vector<std::string> writeFailures_;
    DWORD filterIndex_ = 1;
    std::string newFilePattern_;
    std::string backupPattern_;
    std::string outputFolder_;
    OutputMode mode_ = kModeNewFile;
    CListCtrl list_;
    CProcessingDialog processing_;
};
