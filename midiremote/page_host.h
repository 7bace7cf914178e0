#pragma once
// CPageHostDlg: a dialog that owns pages (modeless child dialogs, one shown
// at a time) placed on the top-left corner of a hidden placeholder control;
// CControlPage: the base of the pages, with the hooks the host calls.
//
// The host calls, in order: on AddPage the page's own initialisation (its
// window is made), then OnPageCreated; on SelectPage the shown page's
// OnHidePage, then the chosen page's OnShowPage, each followed by the host's
// OnPageVisibility; when the host is destroyed every created page's
// OnHidePage and OnPageDestroyed, in the order the pages were added.
//
// Window thread only.

#include "platform/afx/dialog.h"

#include <memory>
#include <vector>

class CControlPage : public CDialog {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CControlPage(UINT templateId) : CDialog(templateId) {}

    // Enter commits the controls into the fields; Escape does nothing.
    void OnOK() override;
    void OnCancel() override;

    virtual void OnShowPage() {}
    virtual void OnHidePage() {}
    virtual void OnPageCreated() {}
    virtual void OnPageDestroyed() {}
    // Re-reads what the page shows from the engine.
    virtual void Refresh() {}
};

class CPageHostDlg;

struct PageEntry {
    bool created = false;
    bool visible = false;
    UINT pageId = 0; // the page's dialog template, which names it
    std::unique_ptr<CControlPage> page;
    CPageHostDlg* host = nullptr;
};

class CPageHostDlg : public CDialog {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CPageHostDlg(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
    ~CPageHostDlg() override;

    void SetPlaceholderId(int id) { placeholderId_ = id; }

    // Makes the page (CreatePage), its window from the template pageId, and
    // puts its top-left corner on the placeholder's; the page keeps its size.
    PageEntry& AddPage(UINT pageId);
    // Hides the page on screen, then shows the page pageId (when one has it):
    // selecting the shown page hides and shows it again.
    void SelectPage(UINT pageId);
    void ShowPage(PageEntry& entry);
    void HidePage(PageEntry& entry);
    // Hides (OnHidePage), ends (OnPageDestroyed) and destroys every created
    // page in the order of addition, then forgets them.
    void DestroyPages();

    const std::vector<std::unique_ptr<PageEntry>>& Pages() const { return pages_; }

  protected:
    // A new page for the id; nullptr for an id the dialog does not know.
    virtual std::unique_ptr<CControlPage> CreatePage(UINT pageId) = 0;
    virtual void OnPageVisibility(UINT pageId, bool shown) = 0;

    void OnDestroy();

  private:
    int placeholderId_ = 0;
    std::vector<std::unique_ptr<PageEntry>> pages_;
};
