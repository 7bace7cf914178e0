#pragma once
// CEffectsListDlg: the small modeless effects list (template 200), one row
// per engine effect with its icon and name. A row's icon is greyed while the
// effect cannot take another mono insert; such a row cannot be dragged. Any
// other row is dragged onto a strip's insert button, an aux bus button or an
// insert popup (the effect drag record). Double-clicking a row or Enter
// opens the editor of effects 0-7, or reveals where an equaliser is
// inserted.
//
// The document makes it on first use (CMixdeskDoc::ShowEffectsList, through
// IEffectsListWindow), owns it and shows or hides it; Escape and the close
// box hide it and clear the main view's flag. Its rows' texts and images are
// asked for on demand, so a redraw (RefreshRow, after insert and aux bus
// changes) shows the engine's usage of that moment. Its rectangle is kept in
// the registry; it is never sized taller than its rows.
//
// UI thread only.

#include "mixer/app/mixdesk_windows.h"

#include "platform/afx/dialog.h"
#include "platform/afx/list_ctrl.h"

#include <memory>
#include <string>

// The effects the list has icons for: image e is effect e's icon, image
// e + kListedEffectIcons its greyed icon.
inline constexpr int kListedEffectIcons = 16;

class CEffectsListDlg : public CDialog, public IEffectsListWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CEffectsListDlg();
    ~CEffectsListDlg() override;

    // IEffectsListWindow.
    BOOL CreateForDocument(CMixdeskDoc* document) override;
    void RefreshRow(int row) override { RedrawItems(row); }

    void SetDocument(CMixdeskDoc* document) { document_ = document; }
    // Redraws a row, or every row for -1, at once.
    void RedrawItems(int row);
    // Opens the row's editor, or reveals where its equaliser is inserted.
    void OpenItem(int row);
    // The first selected row, -1 for none.
    int GetSelectedItem();
    // Drags the row's effect (its free inputs in whichInputs) until it is
    // dropped or cancelled; nothing for an effect the list does not have or
    // row -1.
    void BeginEffectDrag(int row, WORD effect, WORD whichInputs);

    CListCtrl& GetList() { return list_; }
    int GetEffectCount() const { return effectCount_; }
    int GetMaxHeight() const { return maxHeight_; }
    int GetMaxWidth() const { return maxWidthBase_ + 10; }
    // The row's text: the effect's display name.
    std::string RowText(int row) const;
    // The image a row shows now: its icon, or its greyed icon while the
    // effect cannot take a mono insert; -1 for an effect without an icon.
    int RowImage(WORD effect);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

  private:
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnRightClick(NMHDR* header, LRESULT* result);
    void OnDestroy();
    LRESULT OnSizing(WPARAM edge, LPARAM rect);
    void OnSize(UINT kind, int width, int height);
    void OnMoving(UINT edge, RECT* rect);
    void OnSettingChange(UINT flags, const char* section);
    LRESULT OnHelpInfo(WPARAM, LPARAM helpInfo);
    LRESULT OnCommandHelp(WPARAM, LPARAM);

    BOOL LoadEffectIcons();
    // The stored rectangle applied to the window (OnInitDialog's placing).
    void PlaceFromRegistry();
    void SavePlace() const;

    CListCtrl list_;
    CMixdeskDoc* document_ = nullptr;
    std::unique_ptr<CImageList> icons_;
    int effectCount_ = 0;
    int maxHeight_ = 0;
    int maxWidthBase_ = 0;
    int helpId_ = -1;
};
