/*
 * Builds the About box's text listing of installed module versions. Each name in the two fixed
 * lists goes through FindListedModule, which trims it, maps it to a file name and checks that the
 * file exists in the folder. FormatFileVersion then reads that file's version record through
 * ReadFileVersion and writes three labelled lines. A module that is absent or has no record adds
 * nothing. ReadFileVersion finds the string block from the record's first translation, and
 * QueryVersionString reads each value from that block.
 */
#include "credits/version_listing.h"

#include "platform/os/module.h"
#include "platform/resources/version_info.h"

#include <array>
#include <cstring>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The modules the installation put in the system folder, then those beside
// the credits library, as the installation names them (a trailing blank is
// part of some names).
constexpr std::array<const char*, 11> kDriverFiles = {
    "\\VIRUREV.VXD",     "\\VIRUREV.DRV",   "\\Cardhrm.DLL",  "\\Cardsrm.DLL",
    "\\Cardvxc.DLL ",    "\\Bankengine.DLL ", "\\Fxhostsvr.EXE ", "\\Algolib.DLL ",
    "\\Asiodrv.DLL ",    "\\Mixcore.EXE ",  "\\Mixcore.DLL ",
};
constexpr std::array<const char*, 5> kApplicationFiles = {
    "Mixdesk.EXE ", "Bankdesk.EXE ", "Creditroll.DLL", "Banktext.DLL", "Mixtext.DLL",
};

// Strips any mix of leading backslashes and blanks but only trailing blanks, so "\\Cardvxc.DLL "
// becomes "Cardvxc.DLL"; an empty or all-blank name ends up empty.
std::string_view Trimmed(std::string_view name)
{
    while (!name.empty() && (name.front() == '\\' || name.front() == ' '))
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

} // namespace

BOOL QueryVersionString(const void* block, const std::string& blockPath, const char* name,
                        std::string* value)
{
    void* text = nullptr;
    UINT length = 0;
    const std::string path = blockPath + name;
    // A missing value returns FALSE and leaves *value as it was.
    if (!VerQueryValue(block, path.c_str(), &text, &length) || !text) return FALSE;
    *value = std::string(static_cast<const char*>(text), length > 0 ? length - 1 : 0);
    return TRUE;
}

BOOL ReadFileVersion(const std::filesystem::path& path, FileVersionStrings* strings)
{
    // An empty path is refused before any file call is made.
    if (path.empty()) return FALSE;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(path.c_str(), &handle);
    // A size of 0 stands for both a missing file and a file without a version record.
    if (size == 0) return FALSE;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfo(path.c_str(), handle, size, block.data())) return FALSE;

    void* translation = nullptr;
    UINT length = 0;
    // The translation table must hold at least one language/code-page pair; only the first pair is
    // used.
    if (!VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &translation, &length) ||
        length < sizeof(DWORD))
        return FALSE;
    DWORD first = 0;
    std::memcpy(&first, translation, sizeof first);
    // The low word is the language and the high word the code page, swapped so that the language
    // comes first: 0x04B00409 gives 0x040904B0, which prints as "040904b0" (8 digits plus the null
    // fit digits[9]).
    const DWORD key = (first & 0xFFFF) * 65536u + (first >> 16); // language, then code page
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(key));
    const std::string blockPath = std::string("\\StringFileInfo\\") + digits + "\\";

    const std::pair<const char*, std::string*> values[] = {
        {"CompanyName", &strings->companyName},
        {"FileDescription", &strings->fileDescription},
        {"FileVersion", &strings->fileVersion},
        {"InternalName", &strings->internalName},
        {"LegalCopyright", &strings->legalCopyright},
        {"OriginalFilename", &strings->originalFilename},
        {"ProductName", &strings->productName},
        {"ProductVersion", &strings->productVersion},
    };
    // Values the block lacks keep their prior contents, which are empty on a fresh struct; the
    // read still counts as a success.
    for (const auto& [name, value] : values)
        QueryVersionString(block.data(), blockPath, name, value);
    return TRUE;
}

std::string FormatFileVersion(const std::filesystem::path& path, const VersionListingTexts& texts)
{
    FileVersionStrings strings;
    // A module without a readable record formats to "", so BuildVersionListing can append the
    // result unconditionally.
    if (!ReadFileVersion(path, &strings)) return {};
    return texts.fileNameLabel + strings.originalFilename + "\n" + texts.fileVersionLabel +
           strings.fileVersion + "\n" + texts.productVersionLabel + strings.productVersion + "\n \n";
}

std::filesystem::path FindListedModule(const std::filesystem::path& folder, const char* listedName)
{
    const auto file = ModuleFileNameFor(Trimmed(listedName));
    // A name that ModuleFileNameFor cannot map, including the empty name, yields an empty path.
    if (!file) return {};
    std::error_code error;
    std::filesystem::path path = folder / *file;
    // The error_code overload turns a failed status check into "not a file" instead of throwing.
    return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path{};
}

std::string BuildVersionListing(const std::filesystem::path& folder, const VersionListingTexts& texts)
{
    // The three headings always come first, even when no listed module is found.
    std::string listing = texts.productHeading + texts.filesHeading + texts.driversHeading;
    for (const char* name : kDriverFiles)
        listing += FormatFileVersion(FindListedModule(folder, name), texts);
    listing += texts.applicationsHeading;
    for (const char* name : kApplicationFiles)
        listing += FormatFileVersion(FindListedModule(folder, name), texts);
    // This closing text is appended even when both lists contributed nothing.
    listing += "\n \n \n" + texts.copyright + "\n \n";
    return listing;
}
