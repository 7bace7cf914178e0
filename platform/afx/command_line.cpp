/*
 * Turns argv into a CCommandLineInfo. ParseCommandLineArguments decides for each argument whether
 * it is a flag and strips its lead character. ParseParam then sends flags to ParseFlag and plain
 * words to ParsePlain, and settles the shell command and splash when the last argument arrives.
 * The /pt flag leaves a countdown in printToArgumentsLeft_ that ParsePlain uses to fill the
 * print-to fields.
 */
#include "platform/afx/command_line.h"

#include <cctype>
#include <strings.h>

namespace {

bool Is(const std::string& flag, const char* name)
{
    return strcasecmp(flag.c_str(), name) == 0;
}

// On Linux a file's absolute path starts with '/' too: only a slash before
// a plain word ("/p", "/Embedding") makes a flag.
bool IsWord(const std::string& text)
{
    for (char c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

} // namespace

void CCommandLineInfo::ParseParam(const char* param, BOOL isFlag, BOOL isLast)
{
    if (isFlag)
        ParseFlag(param);
    else
        ParsePlain(param);
    // These are settled only at the last argument: a file given with no flag turns FileNew into
    // FileOpen. With no arguments ParseParam never runs, and the defaults stay.
    if (isLast && m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
    if (isLast) m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void CCommandLineInfo::ParseFlag(const CString& flag)
{
    if (Is(flag, "p")) {
        m_nShellCommand = FilePrint;
    } else if (Is(flag, "pt")) {
        m_nShellCommand = FilePrintTo;
        printToArgumentsLeft_ = 4; // file, printer, driver, port
    } else if (Is(flag, "dde")) {
        m_nShellCommand = FileDDE;
    } else if (Is(flag, "Embedding")) {
        m_bRunEmbedded = TRUE;
        m_nShellCommand = FileNothing;
    } else if (Is(flag, "Automation")) {
        m_bRunAutomated = TRUE;
        m_nShellCommand = FileNothing;
    } else if (Is(flag, "Register") || Is(flag, "Regserver")) {
        m_nShellCommand = AppRegister;
    } else if (Is(flag, "Unregister") || Is(flag, "Unregserver")) {
        m_nShellCommand = AppUnregister;
    }
}

void CCommandLineInfo::ParsePlain(const char* param)
{
    if (m_nShellCommand == FilePrintTo && printToArgumentsLeft_ > 0) {
        // The fields are filled from the back: after /pt, the arguments a.mxs P D Port set the
        // file, printer, driver and port in that order as the count goes 4, 3, 2, 1.
        CString* fields[] = {&m_strPortName, &m_strDriverName, &m_strPrinterName, &m_strFileName};
        *fields[--printToArgumentsLeft_] = param;
        return;
    }
    // Only the first plain argument is kept as the file; later ones are ignored.
    if (m_strFileName.empty()) m_strFileName = param;
}

void ParseCommandLineArguments(const CStringArray& arguments, CCommandLineInfo& info)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" or "/" counts as plain, since a flag needs at least one more character.
        bool isFlag =
            argument.size() > 1 && (argument[0] == '-' || (argument[0] == '/' && IsWord(argument.substr(1))));
        const char* param = isFlag ? argument.c_str() + 1 : argument.c_str();
        info.ParseParam(param, isFlag, i + 1 == arguments.size());
    }
}
