#pragma once
// The console side of a conversion: announce it, ask before an existing or
// write-protected target is replaced, then run the conversion driver.

#include "banks/bankconv/convert_status.h"

#include <string>

// Where the prompts go and the answer comes from. The real console writes to
// standard output and reads one key without echo from the controlling
// terminal; tests inject their own.
class ConverterConsole {
  public:
    virtual ~ConverterConsole() = default;
    virtual void Write(const std::string& text) = 0;
    // False when there is no terminal to ask: no prompt is shown and every
    // question is answered no.
    virtual bool CanAsk() = 0;
    // One key (0..255), or -1 at the end of input.
    virtual int ReadKey() = 0;
};

// The process's console.
ConverterConsole& ProcessConsole();

// What stands at the target: 0 nothing, 6 a file that can be replaced,
// 5 a write-protected file (no write permission in its mode bits).
int GetTargetState(const std::string& target);

// Gives the owner write permission on the target; false when that fails.
bool MakeWritable(const std::string& target);

// Only a lower-case "y" confirms.
bool IsYesKey(int key);

// Announces the conversion, asks before replacing an existing target
// (CONVERT_TARGET_EXISTS or CONVERT_WRITE_PROTECTED when declined), then runs
// ConvertBankFile and returns its status.
ConvertStatus ConfirmAndConvert(const std::string& source, const std::string& target,
                                ConverterConsole& console);
