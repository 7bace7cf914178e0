#pragma once
// CSelectSynthModeDlg: "Select Synthesizer Mode" (template 153 of Banktext).
// Lists the modes of one list (factory or user) with their files; the user
// picks a mode and, in the user list, may browse for the file to associate
// with it. Apply ends with the chosen row's mode index; the chosen path is
// the one given, or the one browsed. A file's column fills the rest of the
// list, and a path wider than it is shortened in its middle, so that the
// file's name always shows. UI thread only.

#include "banks/bankdesk/dialogs/bank_skin_dialog.h"
#include "platform/afx/list_ctrl.h"

#include <string>
#include <vector>

class IFileBrowser;

// One row of the dialog.
struct SynthModeItem {
    std::string name;
    int index = 0;
    BOOL selected = FALSE;
    std::string file;
};

class CSelectSynthModeDlg : public CBankSkinDialog {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // browser: who browses for a file (none: Browse is disabled); parent:
    // the owner (none: the main window).
    CSelectSynthModeDlg(std::vector<SynthModeItem> rows, const std::string& path, IFileBrowser* browser,
                        CWnd* parent, const CDib* skin = nullptr);

    int GetChosenMode() const { return chosenMode_; }
    const std::string& GetChosenPath() const { return path_; }
    const std::string& GetAssociationName() const { return associationName_; }
    CListCtrl& List() { return list_; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

  protected:
    void DrawTexts(HDC dc) override;

  private:
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnBrowse();
    void OnHelpButton();
    LRESULT OnHelpInfo(WPARAM, LPARAM helpInfo);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    void EnableApply();
    // The file column as wide as the list leaves it, each path fitted to it.
    void FitFileColumn();

    CListCtrl list_;
    std::vector<SynthModeItem> rows_;
    std::string associationName_;
    std::string path_;
    IFileBrowser* browser_;
    int chosenMode_ = -1;
    UINT helpContext_;
};
