// The SoundFont 1 side of a bank file slot: naming the converted file and
// running the converter.
#include "banks/bankconv/sf_converter.h"
#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/slots/bank_file_slot.h"
#include "banks/bankdesk/slots/convert_sbk_dlg.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/win_app.h"
#include "platform/os/files.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/os/replacing_file.h"
#include "platform/os/safe_open.h"
#include "platform/os/temporary_folder.h"

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

std::string& ConverterModuleName()
{
    static std::string name = "Bankconv.DLL";
    return name;
}

HWND MainWindowHandle()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

// The message of a converter result other than success.
UINT ConvertErrorText(int result)
{
    switch (result) {
    case SFC_INVALID_PATH: return IDS_ERROR_INVALID_PATH;
    case SFC_INVALID_FORMAT: return IDS_CONVERT_INVALID_FORMAT;
    case SFC_ACCESS_DENIED: return IDS_ERROR_ACCESS_NOT_PERMITTED;
    case SFC_INVALID_VERSION: return IDS_ERROR_INVALID_VERSION;
    case SFC_OUT_OF_MEMORY: return IDS_ERROR_INSUFFICIENT_SYSTEM_MEMORY;
    default: return IDS_CONVERT_UNDEFINED_ERROR;
    }
}

// A file that is there but may not be written (no owner write permission,
// as the converter judges it too).
bool IsReadOnly(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return !error && fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// The converter's library, loaded for one conversion and freed when this goes.
class CConverterLibrary {
  public:
    CConverterLibrary()
    {
        const auto file = ModuleFileNameFor(ConverterModuleName());
        if (file) module_ = LoadLibrary((places::InstallDir() / *file).string().c_str());
    }
    ~CConverterLibrary()
    {
        if (module_) FreeLibrary(module_);
    }
    CConverterLibrary(const CConverterLibrary&) = delete;
    CConverterLibrary& operator=(const CConverterLibrary&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    // The method table through the export's query entry; null when the
    // export is missing or refuses.
    const SFConverterMethods* Methods() const
    {
        const auto* table = reinterpret_cast<const SFConverterExport*>(GetProcAddress(module_, "SFConverter"));
        const SFConverterMethods* methods = nullptr;
        if (!table || !table->Query || table->Query(0, &methods) != SFC_OK || !methods || !methods->Convert)
            return nullptr;
        return methods;
    }

  private:
    HMODULE module_ = nullptr;
};

int RunConverter(const SFConverterMethods& methods, const std::string& source, const std::string& target)
{
    const SFConverterPath from{static_cast<std::uint32_t>(source.size() + 1), source.c_str()};
    const SFConverterPath to{static_cast<std::uint32_t>(target.size() + 1), target.c_str()};
    return methods.Convert(&from, &to, SFC_TYPE_SF2);
}

// Converts into a scratch file of a private temporary folder (the converter
// writes no file that exists already) and then writes it over the existing
// target as a new version of it (ReplacingFile), which keeps the target's
// permissions and follows the links of its path only as the file layer's
// rules allow. A failed conversion or replacement leaves the target as it
// was, and the scratch file goes with its folder.
int ReplaceByConversion(const SFConverterMethods& methods, const std::string& source, const fs::path& target)
{
    TemporaryFolder scratch;
    if (!scratch.Create("bankdesk-conversion", nullptr)) return SFC_ACCESS_DENIED;
    const fs::path converted = scratch.Path() / "converted.sf2";
    const int result = RunConverter(methods, source, converted.string());
    if (result != SFC_OK) return result;
    const UniqueFd in = OpenFileForReading(converted, nullptr);
    const std::optional<FileIdentity> made = in ? IdentityOfOpenFile(in.get()) : std::nullopt;
    ReplacingFile out;
    if (!made || !out.Begin(target, nullptr) || !out.CopyFrom(in.get(), 0, made->size) ||
        !out.Commit(nullptr))
        return SFC_ACCESS_DENIED;
    return SFC_OK;
}

} // namespace

void CBankFileSlot::SetConverterModuleName(const std::string& name)
{
    ConverterModuleName() = name;
}

int CBankFileSlot::ChooseConvertedFileName(const std::string& defaultTitle, std::string& path)
{
    const std::string filter = LoadResString(IDS_SF2_FILTER);
    // Neither box's caption is in the resource library: the bank manager's own.
    const char* caption = kBankdeskCaption;
    std::string name = defaultTitle;
    for (;;) {
        CConvertSBKToSF2Dlg dialog(TRUE, "SF2", name.c_str(),
                                   OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                                   AfxGetMainWnd());
        if (dialog.DoModal() != IDOK) return 0;
        const std::string chosen = dialog.GetPathName();
        const fs::path file = fs::u8path(chosen);
        std::error_code error;
        if (!fs::exists(file, error)) {
            path = chosen;
            return 1;
        }
        if (IsReadOnly(file)) {
            const std::string text = chosen + LoadResString(IDS_FILE_READ_ONLY);
            if (MessageBox(MainWindowHandle(), text.c_str(), caption, MB_ICONWARNING | MB_OKCANCEL) != IDOK)
                return 0;
            name = chosen;
            continue;
        }
        const std::string text = chosen + LoadResString(IDS_FILE_EXISTS);
        const int answer =
            MessageBox(MainWindowHandle(), text.c_str(), caption, MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON2);
        if (answer == IDYES) {
            path = chosen;
            return 1;
        }
        if (answer != IDNO) return 0;
        name = chosen;
    }
}

int CBankFileSlot::ConvertSoundFont1File(const std::string& source, const std::string& target)
{
    const std::string caption = LoadResString(IDS_BANKDESK_TITLE);
    CConverterLibrary library;
    if (!library.Loaded()) {
        MessageBox(nullptr, LoadResString(IDS_CONVERTER_LOAD_ERROR).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
        return -1;
    }
    const SFConverterMethods* methods = library.Methods();
    if (!methods) {
        MessageBox(nullptr, LoadResString(IDS_CONVERTER_LOAD_ERROR_2).c_str(), caption.c_str(),
                   MB_OK | MB_ICONERROR);
        return -1;
    }
    const fs::path file = fs::u8path(target);
    const int result = FileExists(target) ? ReplaceByConversion(*methods, source, file)
                                          : RunConverter(*methods, source, target);
    if (result == SFC_OK)
        MessageBox(MainWindowHandle(), LoadResString(IDS_CONVERT_DONE).c_str(), caption.c_str(),
                   MB_OK | MB_ICONINFORMATION);
    else
        MessageBox(MainWindowHandle(), LoadResString(ConvertErrorText(result)).c_str(), caption.c_str(),
                   MB_OK | MB_ICONERROR);
    return result;
}
