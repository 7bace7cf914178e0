/*
 * Widens the framework's open dialog to multiple selection and points its file field at names_, a
 * zeroed 65535-byte buffer the dialog owns.
 */
#include "wavrate/app/multi_file_dialog.h"

CMyMultiFileDialog::CMyMultiFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName,
                                       DWORD flags, const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent), names_(kBufferBytes, '\0')
{
    OPENFILENAME& ofn = GetOFN();
    ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    ofn.lpstrFile = names_.data();
    ofn.nMaxFile = kBufferBytes;
}
