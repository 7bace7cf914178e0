/*
 * Runs one conversion from the console. ConfirmAndConvert announces it, checks the target with
 * GetTargetState and, for an existing or write-protected file, asks through Confirm; a declined
 * question returns that state as the status and nothing is converted. A write-protected target the
 * user agrees to replace first gets owner write permission. ProcessConsole shares one
 * StandardConsole.
 */
#include "banks/bankconv/confirm_and_convert.h"

#include "banks/bankconv/convert_bank_file.h"
#include "platform/os/console.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

class StandardConsole : public ConverterConsole {
  public:
    void Write(const std::string& text) override
    {
        std::fputs(text.c_str(), stdout);
        // Flushed at once so that a prompt with no closing newline is shown before the key is
        // read.
        std::fflush(stdout);
    }
    bool CanAsk() override { return ConsoleInputAvailable(); }
    int ReadKey() override { return ReadConsoleKey(); }
};

// Shows the question and reads the answer; no terminal answers no unasked.
bool Confirm(ConverterConsole& console, const std::string& question)
{
    // Without a terminal the question is not even written, and the answer is no.
    if (!console.CanAsk()) return false;
    console.Write("\n" + question + "\n");
    return IsYesKey(console.ReadKey());
}

} // namespace

ConverterConsole& ProcessConsole()
{
    static StandardConsole console;
    return console;
}

int GetTargetState(const std::string& target)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    // A status error and a missing path both count as nothing there, so the conversion goes ahead
    // and creates the target.
    if (error || !fs::exists(status)) return 0;
    // Only the mode bits are checked: mode 0444 gives CONVERT_WRITE_PROTECTED, 0644 gives
    // CONVERT_TARGET_EXISTS.
    const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & writable) == fs::perms::none ? CONVERT_WRITE_PROTECTED
                                                                : CONVERT_TARGET_EXISTS;
}

bool MakeWritable(const std::string& target)
{
    std::error_code error;
    std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, error);
    return !error;
}

bool IsYesKey(int key)
{
    return key == 'y';
}

ConvertStatus ConfirmAndConvert(const std::string& source, const std::string& target,
                                ConverterConsole& console)
{
    console.Write("\nConverting " + source + " to " + target + " ...\n");
    switch (GetTargetState(target)) {
    case CONVERT_WRITE_PROTECTED:
        if (!Confirm(console,
                     "< " + target + " > is a write protected file. Do you want to overwrite it?(y/n)"))
            return CONVERT_WRITE_PROTECTED;
        if (!MakeWritable(target)) return CONVERT_WRITE_PROTECTED;
        break;
    case CONVERT_TARGET_EXISTS:
        if (!Confirm(console, "< " + target + " > already exist. Do you want to overwrite it ?(y/n)"))
            return CONVERT_TARGET_EXISTS;
        break;
    default:
        break;
    }
    return ConvertBankFile(source, target);
}
