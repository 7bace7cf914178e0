// CSoundConfiguration: the two audition lists of the main dialog (bank
// combo 1027, preset combo 1028) and what is sent when they change.

#include "banks/bankdesk/model/sound_configuration.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/combo_box.h"
#include "platform/afx/dc.h"
#include "platform/base/format.h"
#include "platform/win/windows/system_metrics.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr BYTE kBankSelectStatus = 0xB0;
constexpr BYTE kProgramChangeStatus = 0xC0;
constexpr BYTE kBankSelectController = 0;
// Bank and program are data bytes: 7 bits.
constexpr int kMaxDataValue = 127;
constexpr int kNoBankReceived = 0xFFFF;

std::string Entry(int number, const std::string& text)
{
    std::string entry = Format("%03d - %s", number, text);
    entry.erase(entry.find_last_not_of(' ') + 1);
    return entry;
}

// A combo that stops redrawing while its entries change and is repainted
// after, whatever happened meanwhile.
class RedrawPause {
  public:
    explicit RedrawPause(CComboBox& combo) : combo_(combo) { combo_.SendMessage(WM_SETREDRAW, FALSE); }
    ~RedrawPause()
    {
        combo_.SendMessage(WM_SETREDRAW, TRUE);
        combo_.Invalidate();
    }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

  private:
    CComboBox& combo_;
};

// The text's width in the combo's device context, with the combo's font.
int MeasuredWidth(CComboBox& combo, const std::string& text)
{
    CClientDC dc(&combo);
    const auto font = reinterpret_cast<HFONT>(combo.SendMessage(WM_GETFONT));
    const HFONT old = font ? dc.SelectObject(font) : nullptr;
    const int width = dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
    if (old) dc.SelectObject(old);
    return width;
}

// What a drop-down list takes beside its rows' texts: its border, its
// scroll bar and the margin a row keeps on either side of its text.
int DropDownRoom()
{
    constexpr int kRowTextMargins = 2 * 2;
    return 2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXVSCROLL) + kRowTextMargins;
}

} // namespace

void CSoundConfiguration::SetDroppedWidthToLongest(CComboBox& combo, const std::vector<std::string>& texts)
{
    if (texts.empty()) return;
    // The widest entry whole in its row (the one with the most characters
    // need not be the widest), beside the list's border, scroll bar and the
    // margins a row keeps around its text.
    int widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, metrics_ ? metrics_->TextWidth(combo, text) : MeasuredWidth(combo, text));
    combo.SetDroppedWidth(static_cast<UINT>(widest + DropDownRoom()));
}

void CSoundConfiguration::RefreshAuditionLists()
{
    if (bankCombo_ && bankCombo_->GetSafeHwnd()) {
        RedrawPause pause(*bankCombo_);
        RebuildBankList();
        FillAuditionPresets();
        RefreshMemory();
    } else {
        FillAuditionPresets();
        RefreshMemory();
    }
}

void CSoundConfiguration::RebuildBankList()
{
    const int previous = std::max(bankCombo_->GetCurSel(), 0);
    bankCombo_->ResetContent();
    bankTexts_.clear();
    bankNumbers_.clear();
    const auto add = [&](int number, const std::string& text) {
        bankTexts_.push_back(Entry(number, text));
        bankNumbers_.push_back(static_cast<BYTE>(number));
        bankCombo_->AddString(bankTexts_.back().c_str());
    };
    try {
        std::string name;
        engine_.GetCurrentSynthBank(name);
        add(0, name);
        const std::string notUsed = LoadResString(IDS_NOT_USED);
        for (int bank = 1; bank <= kMaxDataValue; ++bank) {
            std::string description;
            BOOL isFile = FALSE;
            engine_.GetUserBankDescription(static_cast<BYTE>(bank), description, &isFile);
            // A bank of its own file is named by the file's name, as the
            // variation list names it: its folder would push the name out of
            // the combo.
            if (isFile) description = std::filesystem::path(description).filename().string();
            if (description != notUsed) add(bank, description);
        }
        bankCombo_->SetCurSel(previous < static_cast<int>(bankTexts_.size()) ? previous : 0);
        SetDroppedWidthToLongest(*bankCombo_, bankTexts_);
    } catch (const CCPVoskException& error) {
        error.ReportError();
    }
}

int CSoundConfiguration::SelectedBankNumber() const
{
    const int selected = bankCombo_ && bankCombo_->GetSafeHwnd() ? bankCombo_->GetCurSel() : -1;
    // With no bank listed (the engine did not name the synth bank) the
    // presets shown are the synth bank's.
    if (selected < 0 || selected >= static_cast<int>(bankNumbers_.size())) return 0;
    return bankNumbers_[static_cast<size_t>(selected)];
}

void CSoundConfiguration::FillAuditionPresets()
{
    if (!presetCombo_ || !presetCombo_->GetSafeHwnd()) return;
    RedrawPause pause(*presetCombo_);
    RebuildPresetList();
}

void CSoundConfiguration::RebuildPresetList()
{
    const int previous = std::max(presetCombo_->GetCurSel(), 0);
    const int bank = SelectedBankNumber();
    presetCombo_->ResetContent();
    presetTexts_.clear();
    presetNumbers_.clear();
    try {
        std::vector<std::string> names;
        engine_.FillPresetList(static_cast<BYTE>(bank), names);
        if (names.size() > 1) {
            presetCombo_->EnableWindow(TRUE);
            for (size_t program = 0; program < names.size(); ++program) {
                if (names[program].empty()) continue;
                presetTexts_.push_back(Entry(static_cast<int>(program), names[program]));
                presetNumbers_.push_back(static_cast<BYTE>(program));
                presetCombo_->AddString(presetTexts_.back().c_str());
            }
            presetCombo_->SetCurSel(previous < static_cast<int>(presetTexts_.size()) ? previous : 0);
            SetDroppedWidthToLongest(*presetCombo_, presetTexts_);
        } else {
            // One text (or none): shown alone, unnumbered, nothing to choose.
            presetTexts_.push_back(names.empty() ? std::string(" ") : names.front());
            presetCombo_->AddString(presetTexts_.back().c_str());
            presetCombo_->EnableWindow(FALSE);
            presetCombo_->SetCurSel(0);
        }
        SendAuditionSelection();
    } catch (const CCPVoskException& error) {
        error.ReportError();
    }
}

void CSoundConfiguration::OnAuditionBankSelected()
{
    if (presetCombo_ && presetCombo_->GetSafeHwnd()) presetCombo_->SetCurSel(0);
    FillAuditionPresets();
}

void CSoundConfiguration::SendAuditionSelection()
{
    if (presetNumbers_.empty() || !presetCombo_ || !presetCombo_->GetSafeHwnd()) return;
    const int selected = presetCombo_->GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(presetNumbers_.size())) return;
    const int program = std::min<int>(presetNumbers_[static_cast<size_t>(selected)], kMaxDataValue);
    const int bank = std::min(SelectedBankNumber(), kMaxDataValue);
    const int channel = owner_ ? owner_->GetMidiChannel() - 1 : 0;
    try {
        engine_.SendShortMessage(kBankSelectStatus, static_cast<BYTE>(channel), kBankSelectController,
                                 static_cast<BYTE>(bank));
        engine_.SendShortMessage(kProgramChangeStatus, static_cast<BYTE>(channel), static_cast<BYTE>(program), 0);
    } catch (const CCPVoskException&) {
        // Auditioning is best effort: a missing port is told when the user plays.
    }
}

BOOL CSoundConfiguration::HasBank(int bank) const
{
    return std::find(bankNumbers_.begin(), bankNumbers_.end(), static_cast<BYTE>(bank & 0xFF)) != bankNumbers_.end();
}

int CSoundConfiguration::IndexOfBank(int bank) const
{
    const auto found = std::find(bankNumbers_.begin(), bankNumbers_.end(), static_cast<BYTE>(bank & 0xFF));
    return found == bankNumbers_.end() ? 0 : static_cast<int>(found - bankNumbers_.begin());
}

BOOL CSoundConfiguration::HasPreset(int program) const
{
    return std::find(presetNumbers_.begin(), presetNumbers_.end(), static_cast<BYTE>(program & 0xFF)) !=
           presetNumbers_.end();
}

int CSoundConfiguration::IndexOfPreset(int program) const
{
    const auto found = std::find(presetNumbers_.begin(), presetNumbers_.end(), static_cast<BYTE>(program & 0xFF));
    return found == presetNumbers_.end() ? program : static_cast<int>(found - presetNumbers_.begin());
}

void CSoundConfiguration::SelectPresetEntry(int index)
{
    if (presetCombo_ && presetCombo_->GetSafeHwnd()) presetCombo_->SetCurSel(index);
}

void CSoundConfiguration::SelectAuditionBank(int bank)
{
    if (!HasBank(bank) || !bankCombo_ || !bankCombo_->GetSafeHwnd()) return;
    bankCombo_->SetCurSel(IndexOfBank(bank));
    SelectPresetEntry(0);
    FillAuditionPresets();
}

void CSoundConfiguration::SelectFirstBank(int program)
{
    if (bankCombo_ && bankCombo_->GetSafeHwnd()) bankCombo_->SetCurSel(0);
    FillAuditionPresets();
    SelectPresetEntry(HasPreset(program) ? IndexOfPreset(program) : 0);
}

void CSoundConfiguration::SelectAudition(int program, int bank)
{
    RefreshAuditionLists();
    if (bank != kNoBankReceived && HasBank(bank) && bankCombo_ && bankCombo_->GetSafeHwnd()) {
        bankCombo_->SetCurSel(IndexOfBank(bank));
        FillAuditionPresets();
        if (HasPreset(program)) SelectPresetEntry(IndexOfPreset(program));
        else if (HasPreset(0)) SelectPresetEntry(IndexOfPreset(0));
        else SelectFirstBank(program);
    } else {
        SelectFirstBank(program);
    }
    SendAuditionSelection();
}

void CSoundConfiguration::EnableAuditionControls(BOOL enable)
{
    if (bankCombo_ && bankCombo_->GetSafeHwnd()) bankCombo_->EnableWindow(enable);
    if (presetCombo_ && presetCombo_->GetSafeHwnd())
        presetCombo_->EnableWindow(enable && presetCombo_->GetCount() > 1 ? TRUE : FALSE);
}
