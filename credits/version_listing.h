#pragma once
// The credits' file-version listing: the version records of the suite's
// installed modules as one text in the credits mark-up (credit_markup.h),
// three centred lines per module (file name, file version, product
// version) under the headings of the library's strings.
//
// The modules are named as the installation named them ("\Mixcore.EXE ",
// "Creditroll.DLL"); each name, blanks trimmed, is found in the install
// folder through the module names' mapping ("Mixcore.EXE" -> mixcore). A
// module that is missing or has no version record is left out.

#include "platform/base/types.h"

#include <filesystem>
#include <string>

struct FileVersionStrings {
    std::string companyName;
    std::string fileDescription;
    std::string fileVersion;
    std::string internalName;
    std::string legalCopyright;
    std::string originalFilename;
    std::string productName;
    std::string productVersion;
};

// The labels and headings the listing is made of (the library's strings).
struct VersionListingTexts {
    std::string fileNameLabel;       // "File Name  :  "
    std::string fileVersionLabel;    // "File Version  :  "
    std::string productVersionLabel; // "Product Version  :  "
    std::string productHeading;      // the product and its version, then a blank line
    std::string filesHeading;        // "^File Versions" ...
    std::string driversHeading;      // "^Zarn Drivers" ...
    std::string applicationsHeading; // "\n \n^Zarn Applications\n \n"
    std::string copyright;
};

// Value `name` of the string block at `blockPath` ("\StringFileInfo\040904b0\")
// of a version block; FALSE (and *value untouched) when it does not exist.
BOOL QueryVersionString(const void* block, const std::string& blockPath, const char* name,
                        std::string* value);

// Reads the module file's version strings through its first translation;
// FALSE when the file has no version record or no translation.
BOOL ReadFileVersion(const std::filesystem::path& path, FileVersionStrings* strings);

// The three lines of one module and a blank line; empty when it has no
// version record.
std::string FormatFileVersion(const std::filesystem::path& path, const VersionListingTexts& texts);

// The module file an installation name stands for, in the install folder
// `folder`; empty when there is none.
std::filesystem::path FindListedModule(const std::filesystem::path& folder, const char* listedName);

// The whole listing of the modules in `folder` (the install folder).
std::string BuildVersionListing(const std::filesystem::path& folder, const VersionListingTexts& texts);
