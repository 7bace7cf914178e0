#pragma once
// CProcessingDialog: the modeless "Processing" dialog the batch window shows
// while it converts: the file being converted, its output, the percent done
// and a Cancel button. Cancel (or Escape) only raises a request; the batch
// window reads and clears it on its next timer tick, stops the job and hides
// the dialog itself. UI thread only.

#include "platform/afx/afx.h"

#include <string>

class CProcessingDialog : public CDialog {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // Makes the dialog, hidden, owned by `owner`.
    BOOL Create(CWnd* owner);

    BOOL OnInitDialog() override;
    void OnCancel() override;

    void SetSourceName(const std::string& path);
    void SetOutputName(const std::string& path);
    void SetPercent(int percent);

    bool CancelRequested() const { return cancelRequested_; }
    void ClearCancelRequest() { cancelRequested_ = false; }

  private:
    bool cancelRequested_ = false;
};
