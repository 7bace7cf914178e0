#pragma once
// CSelectInstrumentDlg: "Select Instrument" (template 133 of Banktext), the
// modal list of every preset of a SoundFont bank from which the user picks
// the one instrument to load into a user instrument slot. Three columns
// (name, preset number, bank number) sort by a click on their heading; OK
// takes the first selected row. CBankEngine::LoadUserPreset runs it over the
// bank's preset headers.
//
// UI thread only.

#include "banks/bankdesk/dialogs/bank_skin_dialog.h"
#include "banks/bankdesk/soundfont/preset_headers.h"
#include "platform/afx/list_ctrl.h"

#include <array>
#include <string>

// Posted to itself after any key in the list: OK then follows the selection.
constexpr UINT WM_SELECTINSTRUMENT_CHECK_SELECTION = 2025;

class CSelectInstrumentDlg : public CBankSkinDialog {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    enum Column { kNameColumn = 0, kPresetColumn = 1, kBankColumn = 2 };

    // parent: the owner (none: the main window); skin: the bank manager's skin picture, or none.
    explicit CSelectInstrumentDlg(CWnd* parent, const CDib* skin = nullptr);

    // Appends a copy of every entry; before the dialog runs.
    void SetPresets(const CPresetHeaderArray& presets);
    // The entry chosen with OK; false when none was.
    bool GetSelection(WORD& preset, WORD& bank) const;

    // The texts of a row's cells: the name without surrounding blanks, the
    // preset and the bank as three digits.
    static std::string CellText(const PresetHeaderEntry& entry, int column);
    // The sort order (see the .cpp); lParam1 and lParam2 point to entries,
    // sortParam to the dialog.
    static int ComparePresetRows(LPARAM lParam1, LPARAM lParam2, LPARAM sortParam);

    int SortColumn() const { return sortColumn_; }
    CListCtrl& List() { return list_; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

  protected:
    void DrawTexts(HDC dc) override;

  private:
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnClick(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnKeyDown(NMHDR* header, LRESULT* result);
    LRESULT OnCheckSelection(WPARAM, LPARAM);
    void InsertColumn(int column, UINT headingId, int format, int width);
    void Sort();
    void EnableOk(BOOL enable);

    CListCtrl list_;
    CPresetHeaderArray presets_;
    bool chosen_ = false;
    PresetHeaderEntry choice_{};
    int sortColumn_ = kNameColumn;
    std::array<BOOL, 3> ascending_{TRUE, FALSE, FALSE};
    std::string cellText_; // the text last handed to the list
};
