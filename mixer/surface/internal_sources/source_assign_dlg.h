#pragma once
// CInternalSourceAssignDlg: the modal dialog (template 4102) in which the
// internal-sources window asks which channel of which internal source to
// route (Add) and into which user strip (Add and Change). Its three drop-down
// lists offer the kinds (MIDI synth A, MIDI synth B, Wave), the channels of
// the chosen kind not yet routed, and the user strips (in add mode preceded
// by "New user strip", item data -1). In change mode the kind and channel
// lists are disabled: only the destination is chosen.
//
// OK is enabled only while the choice is complete: a destination chosen
// and, in add mode, a free channel offered. So a kind whose channels are all
// routed, or a change whose current destination has no name, can only be
// cancelled. The dialog is drawn over the main frame's skin. UI thread only.

#include "mixer/surface/internal_sources/source_texts.h"

#include "platform/afx/dialog.h"

#include <array>
#include <string>
#include <vector>

class CInternalSourceAssignDlg : public CDialog {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CInternalSourceAssignDlg(CWnd* parent = nullptr);

    // Filled by the caller before DoModal: the channels already routed to
    // user strips (per InternalSourceDevice) and the user strips' names.
    void SetRoutedChannels(WORD device, std::vector<WORD> channels);
    void SetNames(std::vector<std::string> names) { names_ = std::move(names); }

    void SetKind(int kind) { kindIndex_ = kind; }
    int GetKind() const { return kindIndex_; }
    // The chosen channel (-1 when none was offered).
    int GetChannel() const { return channel_; }
    // In: the current destination (change mode). Out: the chosen user strip,
    // -1 for a new one.
    void SetDestination(int destination) { destination_ = destination; }
    int GetDestination() const { return destination_; }
    void SetChangeMode(BOOL change) { changeMode_ = change != FALSE; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

  private:
    void OnKindChanged();
    void OnDestinationChanged();
    void FillDestinations();
    // OK only while a channel (add mode) and a destination are chosen.
    void UpdateOkButton();
    BOOL OnEraseBkgnd(HDC dc);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    HBRUSH OnCtlColor(HDC dc, CWnd* control, UINT kind);

    // The combo box messages on one of the dialog's lists.
    LRESULT List(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void AddEntry(int id, const std::string& text, int data) const;
    int EntryData(int id, int entry) const;

    std::array<std::vector<WORD>, kInternalSourceDevices> routedChannels_;
    std::vector<std::string> names_;
    int kindIndex_ = 0;
    int channelIndex_ = 0;
    int destinationIndex_ = 0;
    int channel_ = -1;
    int destination_ = -1;
    bool changeMode_ = false;
};
