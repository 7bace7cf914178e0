#pragma once
// The command line as the framework reads it: flags start with '-', or with
// '/' when only letters follow (so "/home/a.mxs" is a file), and the first
// plain argument is the file to open.
//   (none)          FileNew
//   file            FileOpen, the file name kept
//   /p file         FilePrint;  /pt file printer driver port: FilePrintTo
//   /dde            FileDDE
//   /Embedding      the program was started as a server: FileNothing
//   /Automation     the same, started for automation
//   /Register, /Regserver      AppRegister
//   /Unregister, /Unregserver  AppUnregister
// Flags are compared without regard to case. A program that takes flags of
// its own overrides ParseParam and calls the base for the rest.

#include "platform/afx/afx_string.h"
#include "platform/base/types.h"

#include <string>
#include <vector>

class CCommandLineInfo {
  public:
    enum Shell {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing
    };

    virtual ~CCommandLineInfo() = default;
    // One argument: `param` without its '/' or '-' when isFlag.
    virtual void ParseParam(const char* param, BOOL isFlag, BOOL isLast);

    Shell m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;

  private:
    void ParseFlag(const CString& flag);
    void ParsePlain(const char* param);
    // The print-to arguments still expected after /pt and a file.
    int printToArgumentsLeft_ = 0;
};

// Hands each argument (argv[1..]) to info.ParseParam.
void ParseCommandLineArguments(const CStringArray& arguments, CCommandLineInfo& info);
