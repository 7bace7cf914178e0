#pragma once
// Printing as the framework offers it. The framework's print commands reach
// its handlers where a program's message maps list them: ID_FILE_PRINT_SETUP
// CWinApp::OnFilePrintSetup, ID_FILE_PRINT and ID_FILE_PRINT_DIRECT
// CView::OnFilePrint, ID_FILE_PRINT_PREVIEW CView::OnFilePrintPreview. Each
// first needs the system's printer (a view through its OnPreparePrinting,
// which calls DoPreparePrinting); without one the framework says so in a
// message box ("No printers are installed on this system.", with an
// exclamation mark, captioned with the program's title) and nothing else
// happens.
//
// Shortcut: the platform binds no print spooler, so the system has no
// printer for the framework, and every print command ends at that message; a
// platform with a spooler would ask for the printer here (the print dialog,
// or the default printer for preview and direct printing) and go on to the
// view's pages.
//
// UI thread only.

#include "platform/base/types.h"

// What one print command asks for, handed to the view's print steps.
struct CPrintInfo {
    BOOL m_bPreview = FALSE; // print preview
    BOOL m_bDirect = FALSE;  // print to the default printer without the print dialog
};

// The framework's message when the system has no printer.
constexpr const char* kNoPrinterText = "No printers are installed on this system.";

// The printer a print command uses: TRUE when there is one; otherwise the
// framework's message is shown and the answer is FALSE.
BOOL AfxFindPrinter(const CPrintInfo& info);
