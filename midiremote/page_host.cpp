/*
 * Runs the host's page life cycle. AddPage makes a page object and its window, moves it onto the
 * placeholder's corner and enables it, leaving it hidden. SelectPage swaps the shown page, and
 * DestroyPages ends every page when the host window is destroyed. Each PageEntry is owned by
 * pages_ through a unique_ptr and owns its page object.
 */
#include "midiremote/page_host.h"

#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

const MessageMap& CControlPage::ThisMessageMap()
{
    static const MessageMap map(&CDialog::ThisMessageMap, {});
    return map;
}

void CControlPage::OnOK()
{
    // Commits the controls into the fields but does not end the page.
    UpdateData(TRUE);
}

// Empty, so Escape leaves the page as it is.
void CControlPage::OnCancel() {}

const MessageMap& CPageHostDlg::ThisMessageMap()
{
    static const MessageMap map(&CDialog::ThisMessageMap, {
                                                              on::Destroy(&CPageHostDlg::OnDestroy),
                                                          });
    return map;
}

CPageHostDlg::~CPageHostDlg()
{
    // A host whose window never existed still owns its page objects.
    pages_.clear();
}

PageEntry& CPageHostDlg::AddPage(UINT pageId)
{
    // The entry is stored before the page is made, so an id that CreatePage does not know still
    // gets an entry, with no page, marked created.
    auto& entry = *pages_.emplace_back(std::make_unique<PageEntry>());
    entry.pageId = pageId;
    entry.host = this;
    entry.page = CreatePage(pageId);
    if (CControlPage* page = entry.page.get()) {
        page->Create(pageId, this);
        RECT place{};
        if (CWnd* placeholder = GetDlgItem(placeholderId_)) placeholder->GetWindowRect(&place);
        POINT corner{place.left, place.top};
        ::ScreenToClient(GetSafeHwnd(), &corner);
        page->SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Page templates are disabled (REMOTE_PAGE_STYLE); enabling the page here lets it take
        // input once it is shown.
        page->EnableWindow(TRUE);
        page->OnPageCreated();
    }
    entry.created = true;
    return entry;
}

void CPageHostDlg::SelectPage(UINT pageId)
{
    PageEntry* matching = nullptr;
    PageEntry* visible = nullptr;
    for (const auto& entry : pages_) {
        if (!matching && entry->pageId == pageId) matching = entry.get();
        if (!visible && entry->visible) visible = entry.get();
    }
    if (visible) HidePage(*visible);
    if (matching) ShowPage(*matching);
}

void CPageHostDlg::ShowPage(PageEntry& entry)
{
    if (CControlPage* page = entry.page.get()) {
        page->ShowWindow(SW_SHOW);
        // The page and every control on it, erased and painted at once.
        RedrawWindow(page->GetSafeHwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        page->OnShowPage();
    }
    entry.visible = true;
    OnPageVisibility(entry.pageId, true);
}

void CPageHostDlg::HidePage(PageEntry& entry)
{
    if (CControlPage* page = entry.page.get()) {
        page->OnHidePage();
        page->ShowWindow(SW_HIDE);
    }
    entry.visible = false;
    OnPageVisibility(entry.pageId, false);
}

void CPageHostDlg::DestroyPages()
{
    for (const auto& entry : pages_) {
        if (!entry->created) continue;
        // Cleared first, and pages_ is emptied at the end, so a second call, such as the main
        // dialog's destructor after OnDestroy, finds nothing to do.
        entry->created = false;
        if (CControlPage* page = entry->page.get()) {
            page->OnHidePage();
            page->OnPageDestroyed();
            page->DestroyWindow();
        }
        entry->page.reset();
    }
    pages_.clear();
}

void CPageHostDlg::OnDestroy()
{
    // Pages end while the host window still exists, before the default handling runs.
    DestroyPages();
    Default();
}
