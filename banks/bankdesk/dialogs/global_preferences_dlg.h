#pragma once
// CGlobalPreferencesDlg: the Global Preferences dialog (template 149 of
// Banktext), two owner-drawn switches over the bank manager's skin: release
// the MIDI devices while another application is active (1038) and lock the
// sound configuration (1039). The main dialog sets both values, runs the
// dialog modally and takes them back on IDOK; on Cancel it ignores them.
// Help (1042, F1) shows the help's context 235. UI thread.

#include "banks/bankdesk/dialogs/bank_skin_dialog.h"

class CGlobalPreferencesDlg : public CBankSkinDialog {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // skin: the main dialog's skin picture (none: a plain black dialog).
    CGlobalPreferencesDlg(CWnd* parent, const CDib* skin);

    void SetRelease(int release) { release_ = release; }
    int GetRelease() const { return release_; }
    void SetLock(int lock) { lock_ = lock; }
    int GetLock() const { return lock_; }
    // 0 until help was asked with F1, then 235.
    int GetHelpContext() const { return helpContext_; }

    BOOL OnInitDialog() override;

  protected:
    void DrawTexts(HDC dc) override;
    void OnOK() override;

  private:
    void OnToggleRelease();
    void OnToggleLock();
    void OnHelpButton();
    LRESULT OnHelpInfo(WPARAM, LPARAM helpInfo);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    void DrawSwitch(const DRAWITEMSTRUCT& item, bool on) const;
    void DrawLargeButton(const DRAWITEMSTRUCT& item) const;
    void RedrawControl(UINT id);
    void Place(UINT id, int left, int top, int right, int bottom);

    int helpContext_ = 0;
    int lock_ = 0;
    int release_ = 0;
};
