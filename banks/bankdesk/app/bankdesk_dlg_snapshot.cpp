// The main dialog as the snapshot commands' host and as the owner of the
// drop targets: a file dropped on the dialog (or a snapshot dropped on a
// slot) is loaded as a bank snapshot.

#include "banks/bankdesk/app/bankdesk_dlg.h"

int CBankdeskDlg::AcceptsDrop()
{
    return 1;
}

int CBankdeskDlg::LoadDroppedFile(const std::string& path)
{
    return LoadSnapshot(path);
}

// SNAPSHOT-SECTIONS: the sections are collected and applied by the section
// functions over the dialog's parts, which are not there yet; until then a
// save stores the empty configuration and a load applies nothing and says so.
BankSnapshot CBankdeskDlg::CollectSnapshot()
{
    return BankSnapshot{};
}

BOOL CBankdeskDlg::ApplySnapshot(const SnapshotDecodeResult&)
{
    return FALSE;
}
