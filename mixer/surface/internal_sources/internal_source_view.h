#pragma once
// CInternalSourceView: the report list of the internal-sources dialog, one
// row per internal source channel (a MIDI channel of either synthesizer
// device, or a wave channel pair) that plays into a user input strip instead
// of its submix strip. Column 0 names the channel, column 1 the user strip.
//
// It is one of the mixer document's views, so the engine's routing
// notifications reach it as hints: 23 (a channel left or rejoined the
// submix) adds or removes that channel's row, 24 (a channel moved between
// user strips) refreshes that channel's row. Its commands never change a
// row themselves: every row change waits for the engine's notification.
//
// Every row owns an InternalSourceRow record (its item data); the view keeps
// the records and frees one when the list reports its row deleted. A
// record is only used while the view still holds it.
//
// The view enables and disables the dialog's Remove, Change and Remove all
// buttons and passes the focus to its Add and Help buttons on Tab. UI thread
// only.

#include "platform/afx/list_view.h"

#include <memory>
#include <string>
#include <vector>

class CMixdeskDoc;

// The item data of a row.
struct InternalSourceRow {
    WORD device = 0;
    WORD channel = 0;
    // The user strip the row was inserted with.
    WORD destination = 0;
};

class CInternalSourceView : public CListView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CInternalSourceView();
    ~CInternalSourceView() override;

    CMixdeskDoc* GetDocument() const;

    // Routes the channel to user strip `destination`; -1 asks for a new user
    // strip first (message 4149 and FALSE when none can be made). FALSE,
    // with no engine call, for a channel the device does not have.
    BOOL AddRouting(WORD device, WORD channel, int destination);
    // Routes the selected row's channel to another user strip; nothing
    // without a selected row or for a destination outside 0..0xFFFE.
    void ChangeSelected(int destination);
    // Sends the selected row's channel back to its submix (message 4005
    // without a selected row).
    void RemoveSelected();
    // Sends every row's channel back to its submix and deletes every row.
    void RemoveAll();
    // Deletes every row without asking the engine.
    void ClearRows();
    // A row for every channel routed to a user strip, devices in order; the
    // Remove and Change buttons are enabled when there is any.
    void LoadRoutedChannels();

    // A row for the channel with the strip the engine routes it to.
    void AddRowFromEngine(WORD device, WORD channel);
    void AddChannelRow(WORD device, WORD channel, WORD destination);
    void RemoveRow(WORD device, WORD channel);
    // The destination column of the channel's row, re-read from the engine.
    void UpdateRow(WORD device, WORD channel);

    // The first selected row, -1 for none.
    int GetSelectedRow();
    // The selected row's device and channel, and the user strip the engine
    // routes it to now (0xFFFF for none); -1 without a selected row.
    int GetSelectedRouting(WORD* device, WORD* channel);
    // The device's channels routed to user strips, ascending.
    void GetRoutedChannels(WORD device, std::vector<WORD>& routed);
    // One name per user strip (empty for a strip without an input); the count.
    int GetUserSourceNames(std::vector<std::string>& names);
    void RefreshUserSourceNames();
    const std::vector<std::string>& UserSourceNames() const { return names_; }

    // The dialog that holds the list's frame.
    CWnd* GetOwnerDialog() const;
    int GetRowCount() const { return rowCount_; }
    int GetFocusIndex() const { return focusIndex_; }
    // The record of a row; null when the row has none the view holds.
    const InternalSourceRow* RowRecord(int row);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Makes the list window, then its columns, colours and image list (the
    // list view's own window procedure keeps WM_CREATE from the map).
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT_PTR idOrMenu, void* param = nullptr) override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    BOOL PreTranslateMessage(MSG* msg) override;

  private:
    void SetUpList();
    BOOL OnEraseBkgnd(HDC dc);
    void OnDeleteItem(NMHDR* header, LRESULT* result);
    void OnClick(NMHDR* header, LRESULT* result);
    LRESULT OnCommandHelp(WPARAM, LPARAM);

    // The destination's name; empty when it lies beyond the names even
    // after they were read again.
    std::string DestinationText(WORD destination);
    // Row count and focus index after rows came or went.
    void AfterRowsChanged();
    void EnableButton(int id, BOOL enable) const;
    void EnableRowButtons(BOOL enable) const;
    void SetOwnerFocus(int id) const;
    // The message box of text `textId` (caption 4004), owned by the list.
    void Inform(UINT textId);

    std::vector<std::string> names_;
    std::vector<std::unique_ptr<InternalSourceRow>> records_;
    int focusIndex_ = 0;
    int rowCount_ = 0;
    std::unique_ptr<CImageList> smallImages_;
};
