#include "platform/afx/printing.h"

#include "platform/afx/win_app.h"
#include "platform/win/dialogs/dialogs.h"

BOOL AfxFindPrinter(const CPrintInfo&)
{
    // Shortcut: no print spooler is bound (printing.h), so there is never a printer.
    AfxMessageBox(kNoPrinterText, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
